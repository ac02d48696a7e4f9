// The program's own windows as the desktop layer sees them on a real X server: a form's
// handle is a client window its queries understand, a hidden form never shows in a grab,
// forms print themselves, and messages and hotkeys from the desktop layer's connection
// arrive through the event loop.
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class X11DesktopBridge : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_STREQ(desk.BackendName(), "x11") << "the x11 label runs under Xvfb"; }
    void TearDown() override {
        for (TForm* f : forms) {
            f->Hide();
            f->Free();
        }
    }
    TForm* ShowForm(const TRect& bounds, TColor colour, const char* caption = "pictavo bridge form") {
        auto* f = CreateComponent<TForm>(Application);
        forms.push_back(f);
        f->SetCaption(caption);
        f->SetPosition(poDesigned);
        f->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        f->SetColor(colour);
        f->Show();
        const HWND h = f->Handle();
        // Shown, managed, and where the form says it is.
        EXPECT_TRUE(uitest::WaitUntil([&] {
            TRect r;
            return desk.GetClientWindow(h) == h && desk.IsWindowVisible(h) && desk.GetWindowRect(h, r) &&
                   r == f->BoundsRect();
        }));
        return f;
    }
    // The screen's pixel as 0x00RRGGBB.
    uint32_t ScreenPixel(const TPoint& p) {
        TBitmap b;
        if (!desk.GrabScreen(Bounds(p.x, p.y, 1, 1), b)) return 0xFFFFFFFF;
        return b.PixelRGB(0, 0);
    }
    TPoint ClientCentre(TForm* f) {
        const TPoint o = f->ClientOrigin();
        return TPoint(o.x + f->ClientWidth() / 2, o.y + f->ClientHeight() / 2);
    }

    desktop::IDesktop& desk = desktop::Desktop::Current();
    std::vector<TForm*> forms;
};

TEST_F(X11DesktopBridge, AFormsHandleIsAClientWindowTheDesktopLayerUnderstands) {
    const char* caption = "Bridge \xE2\x9C\x93";
    TForm* plain = ShowForm(Rect(100, 100, 400, 300), clSilver, caption);
    const HWND h = plain->Handle();
    EXPECT_EQ(desk.GetWindowText(h), caption);
    EXPECT_EQ(desk.GetParent(h), 0u) << "an unowned form has no parent";
    TRect r;
    ASSERT_TRUE(desk.GetWindowRect(h, r));
    EXPECT_EQ(r, plain->BoundsRect()) << "both are the frame's rectangle";
    EXPECT_EQ(desk.WindowFromPoint(ClientCentre(plain)), h);

    auto* owned = CreateComponent<TForm>(Application);
    forms.push_back(owned);
    owned->SetOwnerWindow(owApplication);
    owned->SetBounds(450, 100, 200, 150);
    owned->Show();
    EXPECT_TRUE(uitest::WaitUntil([&] { return desk.GetParent(owned->Handle()) == Application->Handle(); }))
        << "an owned form's parent is its owner window";
}

TEST_F(X11DesktopBridge, AHiddenFormNeverAppearsInAGrab) {
    TForm* f = ShowForm(Rect(200, 150, 500, 350), clRed);
    const TPoint centre = ClientCentre(f);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ScreenPixel(centre) == 0x00FF0000u; }));
    f->Hide();
    EXPECT_TRUE(desk.WaitUntilUnmapped({f->Handle()}));
    EXPECT_NE(ScreenPixel(centre), 0x00FF0000u);
}

TEST_F(X11DesktopBridge, FormsPrintThemselvesWhereOtherWindowsCoverThem) {
    TForm* green = ShowForm(Rect(100, 100, 400, 300), clLime);
    auto* cover = CreateComponent<TForm>(Application);
    forms.push_back(cover);
    cover->SetOverrideRedirect(true);
    cover->SetPosition(poDesigned);
    cover->SetBounds(200, 150, 100, 80);
    cover->SetColor(clBlue);
    cover->Show();
    const TPoint covered(240, 180);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ScreenPixel(covered) == 0x000000FFu; }))
        << std::hex << ScreenPixel(covered);

    TBitmap printed;
    ASSERT_TRUE(desk.PrintWindow(green->Handle(), printed));
    EXPECT_EQ(printed.Width(), green->Width());
    EXPECT_EQ(printed.Height(), green->Height());
    EXPECT_EQ(printed.PixelRGB(covered.x - green->Left(), covered.y - green->Top()), 0x0000FF00u);
    EXPECT_EQ(printed.ScanLine(covered.y - green->Top())[4 * (covered.x - green->Left()) + 3], 0);
}

TEST_F(X11DesktopBridge, MessagesOfOtherConnectionsReachTheProgramsWindows) {
    std::vector<TMessage> got;
    const HWND target = AllocateHWnd([&](TMessage& m) { got.push_back(m); });
    ASSERT_TRUE(desk.PostWindowMessage(target, {WM_USER, 98, 99}));
    ASSERT_TRUE(desk.PostWindowMessage(target, {1224, WM_LBUTTONDOWN, 0x123456789ull}));
    ASSERT_TRUE(uitest::WaitUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0].Msg, WM_USER);
    EXPECT_EQ(got[0].WParam, 98u);
    EXPECT_EQ(got[0].LParam, 99);
    EXPECT_EQ(got[1].Msg, 1224u);
    EXPECT_EQ(got[1].LParam, LPARAM(0x123456789ll)) << "all 64 bits of lParam";
    DeallocateHWnd(target);
}

TEST_F(X11DesktopBridge, HotKeysArriveThroughTheEventLoop) {
    using namespace desktop;
    std::vector<int> hits;
    desk.SetHotKeyHandler([&](int id) { hits.push_back(id); });
    ASSERT_TRUE(desk.RegisterHotKey(3, MOD_CONTROL | MOD_SHIFT, VK_SNAPSHOT));
    for (uint8_t vk : {VK_LCONTROL, VK_LSHIFT, VK_SNAPSHOT}) desk.KeyEvent(vk, true);
    for (uint8_t vk : {VK_SNAPSHOT, VK_LSHIFT, VK_LCONTROL}) desk.KeyEvent(vk, false);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !hits.empty(); }));
    EXPECT_EQ(hits, std::vector<int>{3});
    EXPECT_TRUE(desk.UnregisterHotKey(3));
    desk.SetHotKeyHandler(nullptr);
}

}  // namespace
