// Forms are created, shown and freed in the class library's order: OnCreate after the whole
// constructor, OnDestroy before the controls go, a destructor's body before the controls
// and components it holds go, Release only once no handler of the form runs, and the
// global pointer cleared with the form.
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class TLoggedControl : public TCustomControl {
public:
    TLoggedControl(TComponent* owner, const char* name) : TCustomControl(owner), name_(name) {}
    ~TLoggedControl() override {
        g_log.push_back(std::string("~") + name_ + (ControlCount() ? " with its child" : ""));
    }
    void BeforeDestruction() override {
        g_log.push_back(std::string("before ") + name_);
        TCustomControl::BeforeDestruction();
    }

private:
    std::string name_;
};

class TLifetimeForm : public TForm {
public:
    explicit TLifetimeForm(TComponent* owner) : TForm(owner) {
        constructed = true;
        OnCreate = TNotifyEvent::FromFunction([this](TObject*) {
            g_log.push_back(constructed ? "OnCreate after constructor" : "OnCreate too early");
        });
        OnDestroy = TNotifyEvent::FromFunction([this](TObject*) {
            g_log.push_back(ControlCount() == 1 ? "OnDestroy with controls" : "OnDestroy without controls");
        });
        // The child is the older component, so its owner alone would free it last; its
        // parent frees it first.
        child = new TLoggedControl(this, "child");
        panel = new TLoggedControl(this, "panel");
        panel->SetParent(this);
        child->SetParent(panel);
        timer = new TComponent(this);
        timer->SetName("Timer");
    }
    // The body of the destructor runs while the form's components and controls are there.
    ~TLifetimeForm() override {
        g_log.push_back(ControlCount() == 1 && panel->ControlCount() == 1 && timer->Name() == "Timer" ? "~form whole"
                                                                                                       : "~form");
    }

    bool constructed = false;
    TLoggedControl* panel;
    TLoggedControl* child;
    TComponent* timer;
};

TLifetimeForm* LifetimeForm = nullptr;

TEST(FormLifetime, OnCreateAfterConstructorAndDestructorsBeforeWhatTheyHold) {
    g_log.clear();
    Application->CreateForm(LifetimeForm);
    ASSERT_NE(LifetimeForm, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnCreate after constructor"}));
    EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1), LifetimeForm);

    g_log.clear();
    LifetimeForm->Free();
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnDestroy with controls", "~form whole", "before panel",
                                               "~panel with its child", "before child", "~child"}));
    EXPECT_EQ(LifetimeForm, nullptr) << "the global pointer goes with the form";
}

TEST(FormLifetime, ReleaseWaitsUntilNoHandlerOfTheFormRuns) {
    auto* form = CreateComponent<TForm>(Application);
    const auto alive = ui_detail::AliveToken(form);
    bool freedInsideHandler = false;
    form->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
        form->Release();
        // A nested loop inside the handler must not free the form under it.
        uitest::ProcessEvents();
        freedInsideHandler = alive.expired();
    });
    form->SetBounds(0, 0, 100, 100);
    form->SetPosition(poDesigned);
    form->Show();
    uitest::Click(form);
    EXPECT_FALSE(freedInsideHandler);
    EXPECT_TRUE(uitest::WaitUntil([&] { return alive.expired(); })) << "released once the handler returned";
}

TEST(FormLifetime, CloseWithCaFreeReleasesAndMainFormCloseTerminates) {
    auto* form = CreateComponent<TForm>(Application);
    const auto alive = ui_detail::AliveToken(form);
    form->OnClose = TCloseEvent::FromFunction([](TObject*, TCloseAction& a) { a = caFree; });
    form->Show();
    form->Close();
    EXPECT_TRUE(uitest::WaitUntil([&] { return alive.expired(); }));

    auto* main = CreateComponent<TForm>(Application);
    const auto mainAlive = ui_detail::AliveToken(main);
    TCustomForm* previous = Application->MainForm();
    Application->SetMainFormForLayer(main);
    main->Show();
    main->Close();
    EXPECT_TRUE(Application->Terminated()) << "closing the main form ends the loop";
    EXPECT_FALSE(mainAlive.expired());
    Application->SetMainFormForLayer(previous);
    main->Free();
}

TEST(FormLifetime, EventsOfADestroyingFormAreDropped) {
    auto* form = CreateComponent<TForm>(Application);
    int hides = 0;
    form->OnHide = TNotifyEvent::FromFunction([&](TObject*) { ++hides; });
    form->Show();
    form->Free();  // hides its window, but OnHide belongs to a form being destroyed
    EXPECT_EQ(hides, 0);
}

TEST(FormLifetime, QueuedThreadCallsRunInTheLoop) {
    bool ran = false;
    TThread::ForceQueue(nullptr, [&] { ran = true; });
    EXPECT_TRUE(uitest::WaitUntil([&] { return ran; }));
}

}  // namespace
