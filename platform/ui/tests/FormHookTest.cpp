// Form hooks: a component on its form's message road, the system's move and size loop as
// messages, the application window's hooks, and the system values of the loop.
#include "platform/core/Clock.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/ui/AcFormHook.h"
#include "platform/ui/Application.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Log = std::vector<std::pair<UINT, const char*>>;

// Records the loop's messages (not the window's own events), answers the hit test as told.
class Recorder : public TacCustomAppHookComponent {
public:
    Recorder(TComponent* owner, std::shared_ptr<Log> log) : TacCustomAppHookComponent(owner), log_(std::move(log)) {}
    LRESULT Hit = HTCLIENT;
    bool Take = false;
    bool SwallowApp = false;
    int MaxWidth = 0;
    std::vector<TRect> Rects;
    std::vector<TPoint> Positions;

protected:
    static bool Recorded(UINT msg) {
        static const UINT kRecorded[] = {WM_USER + 1,     WM_CLOSE,          WM_DESTROY,         WM_QUERYENDSESSION,
                                         WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE,  WM_MOVING,          WM_SIZING,
                                         WM_GETMINMAXINFO, WM_CAPTURECHANGED, WM_NCLBUTTONUP,     WM_NCLBUTTONDBLCLK};
        return std::find(std::begin(kRecorded), std::end(kRecorded), msg) != std::end(kRecorded);
    }
    bool MessageBefore(TMessage& m) override {
        if (Recorded(m.Msg)) log_->push_back({m.Msg, "before"});
        return Take;
    }
    void MessageAfter(TMessage& m) override {
        if (Recorded(m.Msg)) log_->push_back({m.Msg, "after"});
        if (m.Msg == WM_NCHITTEST) m.Result = Hit;
        if (m.Msg == WM_MOVING || m.Msg == WM_SIZING) {
            Rects.push_back(*reinterpret_cast<TRect*>(m.LParam));
            Positions.push_back(MessagePos());
        }
        if (m.Msg == WM_GETMINMAXINFO && MaxWidth) reinterpret_cast<MINMAXINFO*>(m.LParam)->ptMaxTrackSize.x = MaxWidth;
    }
    bool AppMessageBefore(TMessage& m) override {
        log_->push_back({m.Msg, "app"});
        return SwallowApp;
    }

private:
    std::shared_ptr<Log> log_;
};

class FormHook : public ::testing::Test {
protected:
    void SetUp() override {
        SetTestTicks(500'000);
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 200, 50);
        hook = CreateComponent<Recorder>(form, log);
        form->Show();
        log->clear();
    }
    void TearDown() override {
        if (form) form->Free();
        ClearTestClock();
    }
    std::shared_ptr<Log> log = std::make_shared<Log>();
    TForm* form = nullptr;
    Recorder* hook = nullptr;
};

TEST_F(FormHook, MessagesPassTheHookBeforeAndAfterTheForm) {
    form->Perform(WM_USER + 1);
    EXPECT_EQ(*log, (Log{{WM_USER + 1, "before"}, {WM_USER + 1, "after"}}));
    log->clear();
    hook->Take = true;
    int closes = 0;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& can) {
        ++closes;
        can = false;
    });
    form->Perform(WM_CLOSE);
    EXPECT_EQ(closes, 0) << "taken before the form";
    EXPECT_EQ(*log, (Log{{WM_CLOSE, "before"}}));
    form->OnCloseQuery = nullptr;
    hook->Take = false;

    log->clear();
    form->Free();
    form = nullptr;
    EXPECT_EQ(*log, (Log{{WM_DESTROY, "before"}, {WM_DESTROY, "after"}})) << "the window goes first";
}

TEST_F(FormHook, ACaptionDragIsTheSystemsMoveLoop) {
    hook->Hit = HTCAPTION;
    int downs = 0;
    form->OnMouseDown = TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
    uitest::MouseDown(form, 10, 10);
    EXPECT_TRUE(hook->Tracking());
    EXPECT_EQ(downs, 0) << "a press on the caption is not the form's";
    uitest::MouseMove(form, 30, 15);  // by (20, 5): the form follows to (120, 105)
    uitest::MouseMove(form, 30, 20);  // by (20, 10) from the moved form: to (140, 115)
    uitest::MouseUp(form, 30, 20);
    EXPECT_FALSE(hook->Tracking());
    EXPECT_EQ(*log, (Log{{WM_ENTERSIZEMOVE, "before"},
                         {WM_ENTERSIZEMOVE, "after"},
                         {WM_MOVING, "before"},
                         {WM_MOVING, "after"},
                         {WM_MOVING, "before"},
                         {WM_MOVING, "after"},
                         {WM_CAPTURECHANGED, "before"},
                         {WM_CAPTURECHANGED, "after"},
                         {WM_EXITSIZEMOVE, "before"},
                         {WM_EXITSIZEMOVE, "after"}}));
    EXPECT_EQ(hook->Rects, (std::vector<TRect>{Bounds(120, 105, 200, 50), Bounds(140, 115, 200, 50)}));
    EXPECT_EQ(hook->Positions, (std::vector<TPoint>{TPoint(130, 115), TPoint(150, 125)}));
    EXPECT_EQ(form->BoundsRect(), Bounds(140, 115, 200, 50));

    // A click without motion; a second one made later than the double-click time is a click
    // again, however soon it is handled.
    const Log click{{WM_NCLBUTTONUP, "before"}, {WM_NCLBUTTONUP, "after"}};
    log->clear();
    uitest::Click(form, 50, 20);
    EXPECT_EQ(*log, click);
    log->clear();
    uitest::Click(form, 51, 21);
    EXPECT_EQ(*log, click);
    // Two made in quick succession at the same place are a double-click, whenever handled.
    log->clear();
    uitest::DblClick(form, 50, 20);
    EXPECT_EQ(*log, (Log{{WM_NCLBUTTONUP, "before"}, {WM_NCLBUTTONUP, "after"}, {WM_NCLBUTTONDBLCLK, "before"},
                         {WM_NCLBUTTONDBLCLK, "after"}}));
    EXPECT_EQ(downs, 0);

    // The client area stays the form's.
    hook->Hit = HTCLIENT;
    uitest::Click(form, 50, 20);
    EXPECT_EQ(downs, 1);
}

TEST_F(FormHook, ASizingDragKeepsTheTrackLimits) {
    hook->Hit = HTRIGHT;
    hook->MaxWidth = 250;
    uitest::MouseMove(form, 199, 20);
    EXPECT_EQ(form->Widget()->cursor().shape(), Qt::SizeHorCursor) << "the cursor shows the hit test";
    uitest::MouseDown(form, 199, 20);
    uitest::MouseMove(form, 229, 20);
    uitest::MouseMove(form, 299, 20);  // wider than allowed
    uitest::MouseUp(form, 299, 20);
    EXPECT_EQ(hook->Rects, (std::vector<TRect>{Bounds(100, 100, 230, 50), Bounds(100, 100, 250, 50)}));
    EXPECT_EQ((*log)[0], (std::pair<UINT, const char*>{WM_GETMINMAXINFO, "before"}));
    EXPECT_EQ(form->BoundsRect(), Bounds(100, 100, 250, 50));
    hook->Hit = HTCLIENT;
    uitest::MouseMove(form, 50, 20);
    EXPECT_NE(form->Widget()->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(FormHook, TheSystemCommandStartsTheLoopFromAControl) {
    auto* panel = CreateComponent<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 50);
    panel->OnMouseDown = TMouseEvent::FromFunction(
        [&](TObject*, TMouseButton, TShiftState, int, int) { form->Perform(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOM); });
    auto fake = std::make_unique<desktop::FakeDesktop>();
    fake->SetCursorPos(TPoint(110, 120));
    auto previous = desktop::Desktop::Replace(std::move(fake));
    uitest::MouseDown(panel, 10, 20);
    uitest::MouseMove(panel, 10, 45);
    uitest::MouseUp(panel, 10, 45);
    desktop::Desktop::Replace(std::move(previous));
    EXPECT_EQ(hook->Rects, (std::vector<TRect>{Bounds(100, 100, 200, 75)}));
    EXPECT_EQ(form->BoundsRect(), Bounds(100, 100, 200, 75));
}

TEST_F(FormHook, TheHiddenWindowAndItsTimers) {
    ASSERT_NE(hook->Handle(), HWND(0));
    EXPECT_NE(hook->Handle(), form->Handle());
    EXPECT_EQ(hook->TimerInterval(1), 0u);
}

TEST_F(FormHook, TheApplicationsRequestsReachTheHook) {
    TCustomForm* main = Application->MainForm();
    Application->SetMainFormForLayer(form);
    int minimizes = 0;
    const TNotifyEvent programs = Application->OnMinimize;
    Application->OnMinimize = TNotifyEvent::FromFunction([&](TObject*) { ++minimizes; });
    hook->SwallowApp = true;
    Application->Minimize();
    EXPECT_FALSE(Application->IsMinimized());
    EXPECT_EQ(minimizes, 0);
    EXPECT_EQ(*log, (Log{{WM_SYSCOMMAND, "app"}}));
    hook->SwallowApp = false;
    Application->Minimize();
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_EQ(minimizes, 1);
    Application->Restore();
    Application->OnMinimize = programs;
    Application->SetMainFormForLayer(main);

    // The end of the session reaches a form that is not the main one as its own message.
    log->clear();
    TMessage query{WM_QUERYENDSESSION, 0, 0, 0};
    EXPECT_FALSE(Application->CallWindowHooks(query));
    EXPECT_EQ(*log, (Log{{WM_QUERYENDSESSION, "before"}, {WM_QUERYENDSESSION, "after"}, {WM_QUERYENDSESSION, "app"}}));

    // A hook may go while the hooks run.
    int calls = 0;
    int self = 0;
    self = Application->HookMainWindow([&](TMessage&) {
        ++calls;
        Application->UnhookMainWindow(self);
        return false;
    });
    Application->CallWindowHooks(query);
    Application->CallWindowHooks(query);
    EXPECT_EQ(calls, 1);
}

TEST(SystemValues, TheMoveLoopsMetrics) {
    auto previous = desktop::Desktop::Replace(std::make_unique<desktop::FakeDesktop>());
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
    EXPECT_GT(GetSystemMetrics(SM_CYSMICON), 8);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    desktop::Desktop::Current().SwapMouseButton(true);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    int full = 0;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0));
    EXPECT_EQ(full, 1);
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &full, 0));
    desktop::Desktop::Replace(std::move(previous));
}

}  // namespace
