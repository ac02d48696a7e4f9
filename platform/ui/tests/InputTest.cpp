// Mouse and focus events reach the control under them in client coordinates, with the
// class library's click and double-click sequence; the window's close box goes through Close.
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 120);
        box = new TCustomControl(form);
        box->SetParent(form);
        box->SetBounds(20, 10, 80, 50);
        label = new TGraphicControl(form);
        label->SetParent(form);
        label->SetBounds(120, 10, 40, 20);
        for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(label), static_cast<TControl*>(form)}) {
            const std::string name = c == form ? "form" : c == box ? "box" : "label";
            c->OnMouseDown = TMouseEvent::FromFunction([=, this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
                log.push_back(name + " down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                              (s.Contains(ssDouble) ? " double" : "") + (s.Contains(ssCtrl) ? " ctrl" : ""));
            });
            c->OnMouseUp = TMouseEvent::FromFunction([=, this](TObject*, TMouseButton b, TShiftState, int x, int y) {
                log.push_back(name + " up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
            });
            c->OnClick = TNotifyEvent::FromFunction([=, this](TObject*) { log.push_back(name + " click"); });
            c->OnDblClick = TNotifyEvent::FromFunction([=, this](TObject*) { log.push_back(name + " dblclick"); });
        }
        form->Show();
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
    TCustomControl* box = nullptr;
    TGraphicControl* label = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputFixture, ClicksGoToTheControlUnderTheMouseOnly) {
    uitest::Click(box, 5, 7, mbLeft, TShiftState{ssCtrl});
    uitest::Click(label, 3, 4, mbRight);
    EXPECT_EQ(log, (std::vector<std::string>{"box down 0 5,7 ctrl", "box click", "box up 0 5,7", "label down 1 3,4",
                                             "label up 1 3,4"}))
        << "a right click is no click; the parent hears nothing";
}

TEST_F(InputFixture, DoubleClickGivesClickThenDblClick) {
    uitest::DblClick(box, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"box down 0 1,1", "box click", "box up 0 1,1", "box dblclick",
                                             "box down 0 1,1 double", "box up 0 1,1"}));
}

TEST_F(InputFixture, AReleaseOutsideTheControlIsNoClick) {
    uitest::MouseDown(box, 5, 5);
    uitest::MouseUp(box, 200, 5);  // the press grabbed the mouse: the release still comes here
    EXPECT_EQ(log, (std::vector<std::string>{"box down 0 5,5", "box up 0 200,5"}));
}

TEST_F(InputFixture, TheWheelTurnsWholeNotches) {
    int ups = 0, downs = 0;
    std::vector<int> deltas;
    box->OnMouseWheel = TMouseWheelEvent::FromFunction([&](TObject*, TShiftState, int d, TPoint, bool&) {
        deltas.push_back(d);
    });
    box->OnMouseWheelUp = TMouseWheelUpDownEvent::FromFunction([&](TObject*, TShiftState, TPoint, bool& h) {
        ++ups;
        h = true;
    });
    box->OnMouseWheelDown = TMouseWheelUpDownEvent::FromFunction([&](TObject*, TShiftState, TPoint, bool&) { ++downs; });
    uitest::Wheel(box, 60);
    EXPECT_EQ(ups, 0) << "half a notch waits";
    uitest::Wheel(box, 60);
    uitest::Wheel(box, -240);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(deltas, (std::vector<int>{60, 60, -240}));

    // A sideways tilt is not a turn: it has its own event, right positive.
    std::vector<int> sideways;
    box->OnMouseHWheel = TMouseWheelEvent::FromFunction([&](TObject*, TShiftState, int d, TPoint, bool&) {
        sideways.push_back(d);
    });
    uitest::HWheel(box, 120);
    uitest::HWheel(box, -120);
    EXPECT_EQ(sideways, (std::vector<int>{120, -120}));
    EXPECT_EQ(deltas.size(), 3u);
    EXPECT_EQ(ups + downs, 3);
}

TEST_F(InputFixture, EnterAndExitFollowTheFocusInsideTheForm) {
    auto* a = new TCustomEdit(form);
    a->SetParent(form);
    a->SetBounds(0, 70, 80, 20);
    auto* b = new TCustomEdit(form);
    b->SetParent(form);
    b->SetBounds(100, 70, 80, 20);
    std::vector<std::string> focus;
    a->OnEnter = TNotifyEvent::FromFunction([&](TObject*) { focus.push_back("enter a"); });
    a->OnExit = TNotifyEvent::FromFunction([&](TObject*) { focus.push_back("exit a"); });
    b->OnEnter = TNotifyEvent::FromFunction([&](TObject*) { focus.push_back("enter b"); });
    form->SetFocus();
    a->SetFocus();
    ASSERT_TRUE(uitest::WaitUntil([&] { return a->Focused(); }));
    b->SetFocus();
    ASSERT_TRUE(uitest::WaitUntil([&] { return b->Focused(); }));
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_EQ(focus, (std::vector<std::string>{"exit a", "enter b"}));
    b->Hide();
    EXPECT_THROW(b->SetFocus(), EInvalidOperation);
}

TEST_F(InputFixture, TheCloseBoxAsksTheForm) {
    bool asked = false;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        asked = true;
        canClose = false;
    });
    form->Widget()->close();  // what the window manager's close box does
    EXPECT_TRUE(asked);
    EXPECT_TRUE(form->Visible()) << "refused";
    form->OnCloseQuery = nullptr;
    form->Widget()->close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Widget()->isVisible());
}

}  // namespace
