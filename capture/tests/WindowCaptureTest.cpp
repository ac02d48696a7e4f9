// Window, object and Deluxe captures on a fake desktop; the margin, shift and merge rules.

#include "capture/CaptureTheObject.h"
#include "capture/CurtainFormunit.h"
#include "capture/Pixelformatfix.h"
#include "capture/tests/CaptureFixture.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

namespace {

std::shared_ptr<TBitmap> TwoColourPicture(int w, int h) {
    auto b = std::make_shared<TBitmap>(w, h, pf32bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, x < w / 2 ? clRed : clBlue);
    return b;
}

}  // namespace

TEST_F(CaptureTest, CaptureObjectByHWNDRectangles) {
    desktop::FakeWindow w;
    w.Rect = Bounds(100, 80, 200, 120);
    w.FrameExtents = Rect(2, 20, 2, 2);
    w.GtkExtents = Rect(1, 1, 1, 1);
    w.Title = "Notes";
    const HWND wnd = fake_->AddWindow(w);
    struct Case {
        bool composition;
        bool clientOnly;
        TRect expected;
    } cases[] = {
        {false, false, Rect(98, 60, 302, 202)},  // client plus the manager's frame
        {true, false, Rect(99, 61, 301, 201)},   // less the invisible client-side margins
        {false, true, Bounds(100, 80, 200, 120)},
    };
    capture_->SetDoTryPrintWindow(false);
    for (const Case& c : cases) {
        fake_->SetComposition(c.composition);
        AnsiString title;
        std::unique_ptr<TBitmap> b(capture_->CaptureObjectByHWND(wnd, title, c.clientOnly));
        EXPECT_EQ(title, "Notes");
        EXPECT_EQ(ObjectRRect(*capture_), c.expected);
        EXPECT_EQ(ObjectRect(*capture_), Bounds(0, 0, c.expected.Width(), c.expected.Height()));
        EXPECT_EQ(capture_->ObjectHwnd(), wnd);
        EXPECT_TRUE(ShowsScreenAt(*b, c.expected.Left, c.expected.Top));
    }
}

TEST_F(CaptureTest, PrintedWindowIsUsedUnlessItIsOneColour) {
    desktop::FakeWindow w;
    w.Rect = Bounds(10, 10, 40, 30);
    w.Content = TwoColourPicture(40, 30);
    const HWND wnd = fake_->AddWindow(w);
    AnsiString title;
    std::unique_ptr<TBitmap> printed(capture_->CaptureObjectByHWND(wnd, title, false));
    EXPECT_EQ(printed->PixelRGB(0, 0), 0xFF0000u);
    EXPECT_EQ(printed->PixelRGB(39, 29), 0x0000FFu);

    fake_->Window(wnd)->Content = std::make_shared<TBitmap>(40, 30, pf32bit);  // all black
    std::unique_ptr<TBitmap> screen(capture_->CaptureObjectByHWND(wnd, title, false));
    EXPECT_TRUE(ShowsScreenAt(*screen, 10, 10));

    capture_->SetDoTryPrintWindow(false);
    fake_->Window(wnd)->Content = TwoColourPicture(40, 30);
    std::unique_ptr<TBitmap> notAsked(capture_->CaptureObjectByHWND(wnd, title, false));
    EXPECT_TRUE(ShowsScreenAt(*notAsked, 10, 10));
}

TEST_F(CaptureTest, WindowHandleErrors) {
    AnsiString title;
    std::unique_ptr<TBitmap> none(capture_->CaptureObjectByHWND(0, title, false));
    ASSERT_TRUE(none);  // an empty bitmap, not null
    EXPECT_TRUE(none->Empty());
    EXPECT_EQ(capture_->LastCaptureError(), "NULL Handle for capturing");

    // A window closed during the wait: the capture fails and says why, by handle and Deluxe.
    const HWND gone = AddWindow(Bounds(10, 10, 40, 30));
    fake_->RemoveWindow(gone);
    EXPECT_EQ(capture_->CaptureObjectByHWND(gone, title, false), nullptr);
    EXPECT_EQ(capture_->CaptureObjectByHWNDDeluxe(gone, 1, title, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(capture_->LastCaptureError(), TASGScreenCapture::kWindowWentError);
    const std::string went = std::string("error:") + TASGScreenCapture::kWindowWentError;
    EXPECT_EQ(events_, (std::vector<std::string>{"error:NULL Handle for capturing", went, went}));
}

// Another program's window hidden or minimised during the wait (the screen would show what
// lies behind it) fails the capture and says so, as a closed one does.
TEST_F(CaptureTest, AWindowThatLeftTheScreenDuringTheWaitSaysSo) {
    capture_->SetMinimize(true);  // the wait for the program's own windows comes after the call
    capture_->SetDoTryPrintWindow(false);
    AnsiString title;
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "hidden");
        const HWND w = AddWindow(Bounds(10, 10, 40, 30));
        fake_->SetOwnConnectionSync([&] {
            if (minimised) fake_->Window(w)->Iconic = true;
            else fake_->Window(w)->Visible = false;
        });
        events_.clear();
        EXPECT_EQ(capture_->CaptureObjectByHWND(w, title, false), nullptr);
        EXPECT_EQ(capture_->CaptureObjectByHWNDDeluxe(w, 1, title, 0, 0, 0, 0, 0, 0), nullptr);
        const std::string hidden = std::string("error:") + TASGScreenCapture::kWindowHiddenError;
        EXPECT_EQ(events_, (std::vector<std::string>{hidden, hidden}));
        fake_->SetOwnConnectionSync(nullptr);
        fake_->RemoveWindow(w);
    }
}

TEST_F(CaptureTest, ActiveWindowAndControlCaptures) {
    const HWND back = AddWindow(Bounds(0, 0, 640, 480), "Back");
    const HWND front = AddWindow(Bounds(300, 200, 60, 40), "Front");
    fake_->SetForegroundWindow(front);
    std::unique_ptr<TBitmap> active(capture_->CaptureActiveWindow());
    EXPECT_EQ(capture_->ObjectHwnd(), front);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(300, 200, 60, 40));
    EXPECT_EQ(ObjectRect(*capture_), Bounds(0, 0, 60, 40));
    EXPECT_TRUE(ShowsScreenAt(*active, 300, 200));

    TForm* form = CreateComponent<TForm>(nullptr);
    form->SetBounds(20, 30, 100, 80);
    AnsiString title;
    std::unique_ptr<TBitmap> byControl(capture_->CaptureObjectByTControlp(form, title));
    EXPECT_EQ(capture_->ObjectHwnd(), back);
    EXPECT_EQ(title, "Back");
    form->Free();
}

TEST_F(CaptureTest, CaptureObjectCropsThePickedWindowFromTheFrozenDesktop) {
    capture_->SetDoTryPrintWindow(false);
    const HWND wnd = AddWindow(Bounds(650, 40, 100, 50));
    fake_->SetCursorPos(TPoint(700, 60));
    uitest::WhenModal([&](TCustomForm* f) {
        EXPECT_EQ(f, CaptureObjectForm);
        EXPECT_EQ(f->BoundsRect(), Rect(0, 0, 1040, 480));
        for (int x = 0; x < 1040; ++x) fake_->ScreenPixels().SetPixel(x, 45, clRed);
        uitest::MouseUp(f, 5, 5, mbRight);  // any button picks
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureObject());
    ASSERT_TRUE(b);
    EXPECT_EQ(CaptureObjectForm, nullptr);
    EXPECT_EQ(capture_->ObjectHwnd(), wnd);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(650, 40, 100, 50));
    EXPECT_EQ(ObjectRect(*capture_), Bounds(0, 0, 100, 50));
    EXPECT_TRUE(ShowsScreenAt(*b, 650, 40));  // row 45 as it was before the red line
}

TEST_F(CaptureTest, EscCancelsCaptureObject) {
    uitest::WhenModal([](TCustomForm* f) { uitest::KeyStroke(f, 0x1B); });
    EXPECT_EQ(capture_->CaptureObject(), nullptr);
    EXPECT_EQ(CaptureObjectForm, nullptr);
    EXPECT_TRUE(capture_->Bitmap()->Empty());
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});
}

// ---- the Deluxe capture ------------------------------------------------------------------------

TEST(DeluxeRules, ShiftKeepsTheEdgeDistance) {
    const TRect area = Rect(0, 0, 1000, 700);
    struct Case {
        TRect window;
        int edge;
        TPoint shift;
    } cases[] = {
        {Rect(20, 100, 220, 200), 26, {6, 0}},      // near the left edge: moved right
        {Rect(100, 100, 990, 200), 26, {-16, 0}},   // near the right edge: moved left
        {Rect(100, 10, 200, 695), 26, {0, 16}},     // too near the top and the bottom: the top wins
        {Rect(300, 300, 400, 400), 26, {0, 0}},     // far from every edge
        {Rect(-50, -40, 100, 100), 0, {50, 40}},    // beyond the top-left corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(TASGScreenCapture::DeluxeShift(c.window, area, c.edge), c.shift) << c.window;
}

TEST(DeluxeRules, MergeRecoversAlphaAndColour) {
    struct Case {
        uint32_t onBlack, onWhite;  // 0x00RRGGBB
        uint32_t colour;
        int alpha;
    } cases[] = {
        {0xC86432, 0xFA9664, 0xF97C3E, 205},  // (200,100,50) / (250,150,100)
        {0x000000, 0xFFFFFF, 0x000000, 0},    // the curtain shows through: transparent
        {0x336699, 0x336699, 0x336699, 255},  // opaque
    };
    TBitmap white(3, 1, pf32bit), black(3, 1, pf32bit);
    for (int i = 0; i < 3; ++i) {
        auto put = [&](TBitmap& b, uint32_t c) {
            b.SetPixel(i, 0, TColor((c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16));
        };
        put(black, cases[i].onBlack);
        put(white, cases[i].onWhite);
    }
    white.ScanLine(0)[3] = 0x77;  // the fourth byte is left alone
    TASGScreenCapture::DoMergeWhiteImageIntoBlackExtractTransparency(&white, &black);
    ASSERT_EQ(black.Width(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(white.PixelRGB(i, 0), cases[i].colour) << i;
        EXPECT_EQ(black.ScanLine(0)[i * 4 + 2], cases[i].alpha) << i;
    }
    EXPECT_EQ(white.ScanLine(0)[3], 0x77);
}

TEST(DeluxeRules, MergeEmptiesTheMaskWhenNothingIsTransparentOrSizesDiffer) {
    TBitmap white(7, 3, pf32bit), black(7, 3, pf32bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) white.SetPixel(x, y, clGreen), black.SetPixel(x, y, clGreen);
    TASGScreenCapture::DoMergeWhiteImageIntoBlackExtractTransparency(&white, &black);
    EXPECT_TRUE(black.Empty());
    EXPECT_EQ(white.PixelRGB(6, 2), 0x008000u);

    TBitmap w2(7, 3, pf32bit), k2(9, 3, pf32bit);
    TASGScreenCapture::DoMergeWhiteImageIntoBlackExtractTransparency(&w2, &k2);
    EXPECT_TRUE(k2.Empty());
}

TEST(DeluxeRules, VerifyBitmapNotSolid) {
    TBitmap b(9, 2, pf32bit);
    EXPECT_FALSE(TASGScreenCapture::VerifyBitmapNotSolid(&b, 0));
    EXPECT_TRUE(TASGScreenCapture::VerifyBitmapNotSolid(&b, 255));
    b.ScanLine(1)[8 * 4 + 3] = 0xFF;  // the fourth byte is no colour
    EXPECT_FALSE(TASGScreenCapture::VerifyBitmapNotSolid(&b, 0));
    b.SetPixel(8, 1, TColor(0x000001));
    EXPECT_TRUE(TASGScreenCapture::VerifyBitmapNotSolid(&b, 0));
    TBitmap empty;
    EXPECT_FALSE(TASGScreenCapture::VerifyBitmapNotSolid(&empty, 0));
}

class DeluxeCaptureTest : public CaptureTest {
protected:
    TBitmap* Deluxe(HWND wnd, int margin) {
        AnsiString title;
        return capture_->CaptureObjectByHWNDDeluxe(wnd, 1, title, 0, 1, 0, margin, 1, 0);
    }
};

TEST_F(DeluxeCaptureTest, MarginMovesTheWindowInAndBackAfterOnCapture) {
    // Monitor 0's work area leaves the area (0, 0, 1040, 450).
    const HWND wnd = AddWindow(Rect(20, 100, 220, 200));
    TRect duringCapture;
    capture_->OnCapture = TNotifyEvent::FromFunction([&](TObject*) { fake_->GetWindowRect(wnd, duringCapture); });
    std::unique_ptr<TBitmap> b(Deluxe(wnd, 10));
    ASSERT_TRUE(b);
    EXPECT_EQ(duringCapture, Rect(26, 100, 226, 200));
    TRect after;
    fake_->GetWindowRect(wnd, after);
    EXPECT_EQ(after, Rect(20, 100, 220, 200));
    EXPECT_EQ(capture_->LastExtraMargin(), 10);
    EXPECT_EQ(ObjectRRect(*capture_), Rect(16, 90, 236, 210));
    EXPECT_EQ(b->Width(), 220);
    EXPECT_TRUE(ShowsScreenAt(*b, 16, 90));
    EXPECT_FALSE(capture_->HasAlphaMask());  // the same picture over both curtains: opaque
    ASSERT_TRUE(CurtainForm);
    EXPECT_FALSE(CurtainForm->Visible());
}

TEST_F(DeluxeCaptureTest, NoMarginWhereItDoesNotFitOrForChildWindows) {
    const HWND big = AddWindow(Rect(0, 0, 1040, 450));
    std::unique_ptr<TBitmap> b(Deluxe(big, 10));
    EXPECT_EQ(capture_->LastExtraMargin(), 0);
    EXPECT_EQ(ObjectRRect(*capture_), Rect(0, 0, 1040, 450));

    desktop::FakeWindow child;
    child.Parent = AddWindow(Rect(100, 100, 400, 300));
    child.Rect = Rect(120, 120, 200, 200);
    const HWND c = fake_->AddWindow(child);
    capture_->SetDisableAeroMarginForNonTops(true);
    std::unique_ptr<TBitmap> bc(Deluxe(c, 10));
    EXPECT_EQ(capture_->LastExtraMargin(), 0);
    EXPECT_EQ(ObjectRRect(*capture_), Rect(120, 120, 200, 200));
    capture_->SetDisableAeroMarginForNonTops(false);
    std::unique_ptr<TBitmap> withMargin(Deluxe(c, 10));
    EXPECT_EQ(capture_->LastExtraMargin(), 10);
}

TEST_F(DeluxeCaptureTest, FailuresAndTheForegroundFallback) {
    // No window at all.
    std::unique_ptr<TBitmap> none(Deluxe(0, 10));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Empty());
    EXPECT_EQ(capture_->LastCaptureError(), "NULL Handle for capturing");

    // A window with nothing to grab: the screen copy fails.
    const HWND flat = AddWindow(Rect(100, 100, 100, 100));
    EXPECT_EQ(Deluxe(flat, 0), nullptr);
    EXPECT_EQ(capture_->LastCaptureError(), "BitBlt Error.");
    EXPECT_TRUE(capture_->Bitmap()->Empty());
    EXPECT_FALSE(CurtainForm && CurtainForm->Visible());

    const HWND fg = AddWindow(Rect(300, 100, 400, 200));
    fake_->SetForegroundWindow(fg);
    std::unique_ptr<TBitmap> b(Deluxe(0, 0));
    EXPECT_EQ(capture_->ObjectHwnd(), fg);
    EXPECT_EQ(events_, (std::vector<std::string>{"error:NULL Handle for capturing", "error:BitBlt Error.", "capture"}));
}

TEST_F(DeluxeCaptureTest, WithoutCompositionThereIsNoMarginNorCurtain) {
    const HWND wnd = AddWindow(Rect(20, 100, 220, 200));
    AnsiString title;
    // Composition is asked for but the check finds no compositing manager.
    std::unique_ptr<TBitmap> b(capture_->CaptureObjectByHWNDDeluxe(wnd, 0, title, 0, 1, 0, 10, 0, 0));
    EXPECT_EQ(capture_->LastExtraMargin(), 0);
    EXPECT_EQ(ObjectRRect(*capture_), Rect(20, 100, 220, 200));
    EXPECT_EQ(title, "");
    EXPECT_EQ(CurtainForm, nullptr);
}

// The screen has nothing beyond the desktop (0, 0, 1040, 480): a window reaching past it is
// copied where it is on the screen, by the Deluxe capture without composition (the active
// window's road) and by the handle capture whose window does not print itself.
TEST_F(DeluxeCaptureTest, AWindowPastTheDesktopIsCopiedOnlyWhereItIsOnTheScreen) {
    struct Case {
        TRect window, copied;
    } cases[] = {
        {Rect(-200, 100, 100, 200), Rect(0, 100, 100, 200)},
        {Rect(1000, 50, 1202, 150), Rect(1000, 50, 1040, 150)},
        {Rect(100, 400, 300, 600), Rect(100, 400, 300, 480)},
        {Rect(100, 100, 300, 200), Rect(100, 100, 300, 200)},
    };
    capture_->SetDoTryPrintWindow(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window);
        const HWND wnd = AddWindow(c.window);
        AnsiString title;
        std::unique_ptr<TBitmap> deluxe(capture_->CaptureObjectByHWNDDeluxe(wnd, 0, title, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(deluxe);
        EXPECT_EQ(ObjectRRect(*capture_), c.copied);
        EXPECT_EQ(ObjectRect(*capture_), Bounds(0, 0, c.copied.Width(), c.copied.Height()));
        EXPECT_TRUE(ShowsScreenAt(*deluxe, c.copied.Left, c.copied.Top));
        EXPECT_EQ(deluxe->Width(), c.copied.Width());
        EXPECT_EQ(deluxe->Height(), c.copied.Height());

        std::unique_ptr<TBitmap> byHandle(capture_->CaptureObjectByHWND(wnd, title, false));
        EXPECT_EQ(ObjectRRect(*capture_), c.copied);
        EXPECT_EQ(byHandle->Width(), c.copied.Width());
        EXPECT_TRUE(ShowsScreenAt(*byHandle, c.copied.Left, c.copied.Top));
        fake_->RemoveWindow(wnd);
    }
}

TEST_F(CaptureTest, TopLevelWindowHelpers) {
    const HWND owner = AddWindow(Rect(10, 10, 100, 100));
    desktop::FakeWindow dialog;
    dialog.Rect = Rect(20, 20, 60, 60);
    dialog.Owner = owner;
    dialog.GtkExtents = Rect(3, 3, 3, 3);
    const HWND d = fake_->AddWindow(dialog);
    desktop::FakeWindow child;
    child.Parent = d;
    child.Rect = Rect(25, 25, 35, 35);
    const HWND c = fake_->AddWindow(child);
    EXPECT_EQ(MyIsTopLevelWindow(owner), -1);
    EXPECT_EQ(MyIsTopLevelWindow(d), 0);
    EXPECT_EQ(MyGetTopLevelWindow(c), owner);
    EXPECT_EQ(MyGetTopLevelWindow(0), 0u);

    // Composition bounds only for windows without a parent.
    fake_->SetComposition(true);
    desktop::FakeWindow top;
    top.Rect = Rect(200, 200, 300, 300);
    top.GtkExtents = Rect(4, 4, 4, 4);
    const HWND t = fake_->AddWindow(top);
    TRect r;
    ASSERT_TRUE(capture_->MyAeroCompatibleGetWindowRect(t, r, true));
    EXPECT_EQ(r, Rect(204, 204, 296, 296));
    ASSERT_TRUE(capture_->MyAeroCompatibleGetWindowRect(t, r, false));
    EXPECT_EQ(r, Rect(200, 200, 300, 300));
    ASSERT_TRUE(capture_->MyAeroCompatibleGetWindowRect(d, r, true));
    EXPECT_EQ(r, Rect(20, 20, 60, 60));

    // An owner loop another program made ends instead of hanging.
    fake_->Window(owner)->Owner = d;
    const HWND looped = MyGetTopLevelWindow(c);
    EXPECT_TRUE(looped == owner || looped == d);

    bool enabled = false;
    EXPECT_EQ(capture_->DSiDwmIsCompositionEnabled(enabled), 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(capture_->DSiAeroIsEnabled());
    EXPECT_FALSE(capture_->DSiAeroEnable());  // there is no switch to turn
}
