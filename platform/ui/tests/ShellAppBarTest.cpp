// The shell's application-bar interface on a fake desktop: registration, the work area the
// other docks leave, struts only along the root's outer edges, and the notices.
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShellAppBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr UINT kCallback = WM_USER + 77;

class NoticeForm : public TForm {
public:
    using TForm::TForm;
    std::vector<std::pair<WPARAM, LPARAM>> Notices;
    void Dispatch(TMessage& m) override {
        if (m.Msg == kCallback) Notices.push_back({m.WParam, m.LParam});
        TForm::Dispatch(m);
    }
};

// A (primary) and B side by side, 1000 x 800 each; a panel of 30 along the top of both.
class ShellAppBar : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<desktop::FakeDesktop>();
        fake_ = fake.get();
        previous_ = desktop::Desktop::Replace(std::move(fake));
        fake_->SetMonitors({desktop::MonitorInfo{kA, kA, true, "A"}, desktop::MonitorInfo{kB, kB, false, "B"}});
        desktop::FakeWindow panel;
        panel.Struts = Struts(0, 0, 30, 0, 0, 1999);
        panelWindow_ = fake_->AddWindow(panel);
        Screen->RefreshMonitors();
        form = CreateComponent<NoticeForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(100, 300, 200, 40);
        data.hWnd = form->Handle();
        data.uCallbackMessage = kCallback;
        ASSERT_EQ(SHAppBarMessage(ABM_NEW, &data), 1u);
    }
    void TearDown() override {
        SHAppBarMessage(ABM_REMOVE, &data);
        form->Free();
        desktop::Desktop::Replace(std::move(previous_));
        Screen->RefreshMonitors();
    }
    // Struts with the spans of the top and bottom strips; the side ones run the whole height.
    static desktop::Strut Struts(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint32_t start,
                                 uint32_t end) {
        desktop::Strut s;
        s.Left = left;
        s.Right = right;
        s.Top = top;
        s.Bottom = bottom;
        s.TopStartX = s.BottomStartX = start;
        s.TopEndX = s.BottomEndX = end;
        s.LeftEndY = s.RightEndY = 799;
        return s;
    }
    TRect QueryPos(UINT edge, const TRect& rc) {
        data.uEdge = edge;
        data.rc = rc;
        SHAppBarMessage(ABM_QUERYPOS, &data);
        return data.rc;
    }
    std::optional<std::array<uint32_t, 12>> SetPos(UINT edge, const TRect& rc) {
        data.uEdge = edge;
        data.rc = rc;
        EXPECT_EQ(SHAppBarMessage(ABM_SETPOS, &data), 1u);
        uint32_t s[12];
        if (!AppBarStruts(data.hWnd, s)) return std::nullopt;
        std::array<uint32_t, 12> out;
        std::copy(std::begin(s), std::end(s), out.begin());
        return out;
    }

    static constexpr TRect kA = Rect(0, 0, 1000, 800), kB = Rect(1000, 0, 2000, 800);
    desktop::FakeDesktop* fake_ = nullptr;
    HWND panelWindow_ = 0;
    NoticeForm* form = nullptr;
    APPBARDATA data;

private:
    std::unique_ptr<desktop::IDesktop> previous_;
};

TEST_F(ShellAppBar, RegistrationAndTheShellsOtherAnswers) {
    EXPECT_EQ(SHAppBarMessage(ABM_NEW, &data), 0u) << "registered already";
    EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data), 0u) << "no edge has an auto-hide bar";
    EXPECT_EQ(SHAppBarMessage(ABM_SETAUTOHIDEBAR, &data), 1u);
    EXPECT_EQ(SHAppBarMessage(ABM_ACTIVATE, &data), 1u);
    EXPECT_EQ(SHAppBarMessage(ABM_REMOVE, &data), 1u);
    EXPECT_EQ(SHAppBarMessage(ABM_REMOVE, &data), 0u);
    EXPECT_EQ(SHAppBarMessage(ABM_SETPOS, &data), 0u);
    EXPECT_EQ(SHAppBarMessage(ABM_NEW, &data), 1u);
}

TEST_F(ShellAppBar, QueryPosLeavesOutTheBarsOwnStrip) {
    EXPECT_EQ(QueryPos(ABE_TOP, kA), Rect(0, 30, 1000, 800));
    EXPECT_EQ(QueryPos(ABE_LEFT, kB), Rect(1000, 30, 2000, 800));
    // The bar's own reservation (as the window manager reads it) does not push it away.
    desktop::FakeWindow own;
    own.Id = form->Handle();
    own.Struts = Struts(0, 0, 60, 0, 0, 999);
    fake_->AddWindow(own);
    EXPECT_EQ(QueryPos(ABE_TOP, kA), Rect(0, 30, 1000, 800));
    EXPECT_EQ(desktop::Desktop::Current().Monitors()[0].WorkArea.Top, 60);
}

TEST_F(ShellAppBar, StrutsOnlyAlongTheRootsOuterEdges) {
    using A = std::array<uint32_t, 12>;
    EXPECT_EQ(SetPos(ABE_TOP, Rect(0, 30, 1000, 62)), (A{0, 0, 62, 0, 0, 0, 0, 0, 0, 999, 0, 0}));
    EXPECT_EQ(SetPos(ABE_LEFT, Rect(0, 30, 40, 800)), (A{40, 0, 0, 0, 30, 799, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SetPos(ABE_RIGHT, Rect(1960, 30, 2000, 800)), (A{0, 40, 0, 0, 0, 0, 30, 799, 0, 0, 0, 0}));
    EXPECT_EQ(SetPos(ABE_BOTTOM, Rect(1000, 770, 2000, 800)), (A{0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 1000, 1999}));
    EXPECT_EQ(SetPos(ABE_RIGHT, Rect(960, 30, 1000, 800)), std::nullopt) << "A's right edge is inside the root";
    EXPECT_NE(SetPos(ABE_TOP, Rect(0, 30, 1000, 62)), std::nullopt);
    EXPECT_EQ(SetPos(4, TRect()), std::nullopt) << "released";
}

TEST_F(ShellAppBar, NoticesOfOtherDocksAndFullScreenPrograms) {
    using N = std::vector<std::pair<WPARAM, LPARAM>>;
    fake_->NotifyDesktopChange({desktop::DesktopChange::WorkArea, 0});
    uitest::ProcessEvents();
    EXPECT_EQ(form->Notices, N{}) << "nothing changed for the bar";

    fake_->Window(panelWindow_)->Struts = Struts(0, 0, 50, 0, 0, 1999);
    fake_->NotifyDesktopChange({desktop::DesktopChange::Struts, panelWindow_});
    ASSERT_TRUE(uitest::WaitUntil([&] { return !form->Notices.empty(); }, 2000));
    EXPECT_EQ(form->Notices, (N{{ABN_POSCHANGED, 0}}));
    EXPECT_EQ(Screen->Monitors(0)->WorkareaRect().Top, 50) << "the screen's monitors are read again";

    // The bar's own strut is its own business.
    form->Notices.clear();
    desktop::FakeWindow own;
    own.Id = form->Handle();
    own.Struts = Struts(0, 0, 90, 0, 0, 999);
    fake_->AddWindow(own);
    fake_->NotifyDesktopChange({desktop::DesktopChange::Struts, form->Handle()});
    fake_->NotifyDesktopChange({desktop::DesktopChange::WorkArea, 0});
    uitest::ProcessEvents();
    uitest::ProcessEvents();
    EXPECT_EQ(form->Notices, N{});

    // A full-screen program on the bar's monitor, then on the other one.
    desktop::FakeWindow game;
    game.Rect = kA;
    game.FullScreen = true;
    const HWND g = fake_->AddWindow(game);
    fake_->SetForegroundWindow(g);
    fake_->NotifyDesktopChange({desktop::DesktopChange::ActiveWindow, 0});
    ASSERT_TRUE(uitest::WaitUntil([&] { return !form->Notices.empty(); }, 2000));
    fake_->Window(g)->FullScreen = false;
    fake_->NotifyDesktopChange({desktop::DesktopChange::WindowState, g});
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->Notices.size() == 2; }, 2000));
    fake_->Window(g)->Rect = kB;
    fake_->Window(g)->FullScreen = true;
    fake_->NotifyDesktopChange({desktop::DesktopChange::WindowState, g});
    uitest::ProcessEvents();
    uitest::ProcessEvents();
    EXPECT_EQ(form->Notices, (N{{ABN_FULLSCREENAPP, 1}, {ABN_FULLSCREENAPP, 0}}));
}

}  // namespace
