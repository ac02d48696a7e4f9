// The region overlay driven by synthetic mouse and key input on a fake desktop, and the
// region capture's results.

#include "capture/CaptureTheRect.h"
#include "capture/tests/CaptureFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <functional>

using namespace desktop;

namespace {

class RegionCaptureTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        SetTestTicks(1000000);
    }
    void TearDown() override {
        ClearTestClock();
        CaptureTest::TearDown();
    }

    // The pointer goes to overlay point (x, y); the overlay handles the move as its timer
    // would.
    void Move(TCaptureRectForm* f, int x, int y) {
        fake_->SetCursorPos(TPoint(x + f->Left(), y + f->Top()));
        uitest::MouseMove(f, x, y);
        f->TimerMouseMove->Tick();
    }
    void Press(TCaptureRectForm* f, int x, int y, TShiftState shift = {}) {
        Move(f, x, y);
        uitest::MouseDown(f, x, y, mbLeft, shift);
    }
    void Release(TCaptureRectForm* f, int x, int y) { uitest::MouseUp(f, x, y); }
    // Press, drag to (x2, y2), hold long enough that the release finishes.
    void Drag(TCaptureRectForm* f, int x1, int y1, int x2, int y2) {
        Press(f, x1, y1);
        Move(f, x2, y2);
        AdvanceTestTicks(800);
        Release(f, x2, y2);
    }
    void Key(TCaptureRectForm* f, Word vk, TShiftState shift = {}) { uitest::KeyStroke(f, vk, shift); }

    // Runs CaptureSelection with action driving the overlay.
    std::unique_ptr<TBitmap> Select(std::function<void(TCaptureRectForm*)> action, int x = 0, int y = 0, int w = 0,
                                    int h = 0) {
        uitest::WhenModal([&](TCustomForm* f) { action(dynamic_cast<TCaptureRectForm*>(f)); });
        return std::unique_ptr<TBitmap>(capture_->CaptureSelection(x, y, w, h));
    }
};

TEST_F(RegionCaptureTest, DraggedRegionIsCutFromTheFrozenPictureInEitherDirection) {
    struct Case {
        TPoint from, to;
    } cases[] = {{{100, 50}, {300, 170}}, {{300, 170}, {100, 50}}, {{300, 50}, {100, 170}}};
    for (const Case& c : cases) {
        events_.clear();
        auto b = Select([&](TCaptureRectForm* f) {
            // What the screen shows after the overlay opened must not reach the picture.
            fake_->ScreenPixels().Canvas()->Brush()->SetColor(clWhite);
            fake_->ScreenPixels().Canvas()->FillRect(Rect(0, 0, 1040, 480));
            Drag(f, c.from.x, c.from.y, c.to.x, c.to.y);
            EXPECT_EQ(f->HintText(), "200 x 120 pixels");
        });
        PaintScreen();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Width(), 200);
        EXPECT_EQ(b->Height(), 120);
        EXPECT_TRUE(ShowsScreenAt(*b, 100, 50));
        EXPECT_EQ(ObjectRRect(*capture_), Bounds(100, 50, 200, 120));
        EXPECT_EQ(capture_->ObjectHwnd(), 0u);
        EXPECT_EQ(events_, std::vector<std::string>{"capture"});
    }
}

// The drag starts at the press, also when no move was handled before it: the pointer stood
// still since the overlay opened, or its last move still waits for the mouse timer.
TEST_F(RegionCaptureTest, TheDragStartsWhereTheButtonWentDown) {
    struct Case {
        const char* name;
        std::function<void(TCaptureRectForm*)> before;
    } cases[] = {
        {"no move", [](TCaptureRectForm*) {}},
        {"a move not handled yet",
         [&](TCaptureRectForm* f) {
             Move(f, 100, 60);
             fake_->SetCursorPos(TPoint(300 + f->Left(), 150 + f->Top()));
             uitest::MouseMove(f, 300, 150);
         }},
        {"Enter without a move", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_->SetCursorPos(TPoint(300, 150));
        auto b = Select([&](TCaptureRectForm* f) {
            if (c.before) {
                c.before(f);
                uitest::MouseDown(f, 300, 150);
            } else {
                Key(f, VK_RETURN);
            }
            EXPECT_EQ(f->Anchor(), TPoint(300, 150));
            Move(f, 500, 250);
            EXPECT_EQ(f->HintText(), "200 x 100 pixels");
            AdvanceTestTicks(800);
            if (c.before) Release(f, 500, 250);
            else Key(f, VK_RETURN);
        });
        ASSERT_TRUE(b);
        EXPECT_EQ(ObjectRRect(*capture_), Bounds(300, 150, 200, 100));
        EXPECT_TRUE(ShowsScreenAt(*b, 300, 150));
    }
}

TEST_F(RegionCaptureTest, QuickClickStartsClickClickSelection) {
    auto b = Select([&](TCaptureRectForm* f) {
        Press(f, 10, 10);
        AdvanceTestTicks(100);
        Release(f, 15, 14);  // 9 pixels away within 750 ms: ignored
        EXPECT_EQ(f->SelectionStage(), 1);
        EXPECT_EQ(f->ModalResult(), mrNone);
        Move(f, 60, 40);
        Press(f, 60, 40);  // the second press finishes
    });
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(10, 10, 50, 30));
}

TEST_F(RegionCaptureTest, TinyRegionsFollowTheThreePixelRule) {
    struct Case {
        int w, h;
        bool closes;
        int resultW, resultH;
    } cases[] = {{2, 50, true, 2, 50}, {0, 50, true, 0, 0}, {2, 2, false, 0, 0}};
    for (const Case& c : cases) {
        auto b = Select([&](TCaptureRectForm* f) {
            Drag(f, 200, 200, 200 + c.w, 200 + c.h);
            EXPECT_EQ(f->ModalResult() == mrOk, c.closes);
            if (!c.closes) {
                Key(f, VK_ESCAPE);  // stage 1: drops the rectangle only
                EXPECT_EQ(f->SelectionStage(), 0);
                EXPECT_EQ(f->ModalResult(), mrNone);
                Key(f, VK_ESCAPE);
            }
        });
        if (!c.closes) {
            EXPECT_FALSE(b);
            continue;
        }
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Width(), c.resultW);
        EXPECT_EQ(b->Height(), c.resultH);
    }
}

TEST_F(RegionCaptureTest, EscapeCancelsWithABeep) {
    const int beeps = BeepCount();
    auto b = Select([&](TCaptureRectForm* f) { Key(f, VK_ESCAPE); });
    EXPECT_FALSE(b);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(capture_->LastCaptureError(), "cancel");
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});
    EXPECT_EQ(capture_->Bitmap()->Width(), 0);
}

TEST_F(RegionCaptureTest, HelpKeyShowsItsBoxWhileTheOverlayStepsAside) {
    uitest::ScriptMessageBoxes({mrOk});
    auto b = Select([&](TCaptureRectForm* f) {
        Key(f, 'H');
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "Region capture mode help info is coming soon.");
        EXPECT_TRUE(f->Visible());
        EXPECT_EQ(f->ModalResult(), mrNone);
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, PresetSizesComeFromTheDigitKeys) {
    capture_->SetPresetRegionSizes("A | 100x50\n\n200x100\n100X50");
    struct Case {
        Word digit;
        int w, h;
        bool beeps;
    } cases[] = {{'0', 100, 50, false}, {'1', 200, 100, false}, {'2', 64, 64, false}, {'5', 64, 64, true}};
    for (const Case& c : cases) {
        const int beeps = BeepCount();
        auto b = Select([&](TCaptureRectForm* f) {
            Move(f, 400, 300);
            Key(f, c.digit);
            EXPECT_EQ(f->SelectionStage(), 2);
            Move(f, 500, 350);  // the preset rectangle moves with the pointer
            Key(f, VK_RETURN);
        });
        ASSERT_TRUE(b) << char(c.digit);
        EXPECT_EQ(ObjectRRect(*capture_), Bounds(500, 350, c.w, c.h)) << char(c.digit);
        EXPECT_EQ(BeepCount() - beeps, c.beeps ? 1 : 0);
    }
}

TEST(RegionSizeText, ParsesLabelledAndPlainSizes) {
    struct Case {
        const char* line;
        int w, h;
    } cases[] = {{"Small | 320x240", 320, 240}, {"800x600", 800, 600}, {" 640 x 480 ", 640, 480},
                 {"100X50", 7, 9},          {"abcx60", 7, 60},     {"x", 7, 9},
                 {"a|b|30x40", 7, 40},       {"|  12x", 12, 9}};
    for (const Case& c : cases) {
        int w = 7, h = 9;
        TCaptureRectForm::ParseRegionSize(c.line, w, h);
        EXPECT_EQ(w, c.w) << c.line;
        EXPECT_EQ(h, c.h) << c.line;
    }
}

TEST_F(RegionCaptureTest, FixedModeOpensWithTheGivenRectangleReadyToMove) {
    fake_->SetCursorPos(TPoint(164, 98));
    auto b = Select(
        [&](TCaptureRectForm* f) {
            EXPECT_EQ(f->SelectionStage(), 2);
            EXPECT_EQ(f->Anchor(), TPoint(100, 50));
            EXPECT_EQ(f->MovingCorner(), TPoint(164, 98));
            Move(f, 174, 108);
            uitest::MouseDown(f, 174, 108);
        },
        100, 50, 64, 48);
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(110, 60, 64, 48));
    EXPECT_TRUE(ShowsScreenAt(*b, 110, 60));
}

// The fixed-size rectangle hangs up and left from the pointer; near the desktop's left or top
// edge it stays on the desktop, so the frame placed is the picture taken, never an area that
// was not on the screen. The desktop is monitor A (640 x 480) and monitor B (400 x 300) right
// of it.
TEST_F(RegionCaptureTest, AFixedRectangleStaysOnTheDesktopAndKeepsItsSize) {
    struct Case {
        const char* name;
        TPoint pointer;
        Word preset;  // 0: the 320 x 240 rectangle the capture opens with; else a preset's digit
        TRect expected;
    } cases[] = {
        {"inside", {400, 300}, 0, Bounds(80, 60, 320, 240)},
        {"near the left edge", {100, 400}, 0, Bounds(0, 160, 320, 240)},
        {"near the top edge", {500, 100}, 0, Bounds(180, 0, 320, 240)},
        {"in the top-left corner", {10, 5}, 0, Bounds(0, 0, 320, 240)},
        {"on the last column", {1039, 280}, 0, Bounds(720, 40, 320, 240)},
        {"in the bottom-right corner", {1039, 299}, 0, Bounds(720, 60, 320, 240)},
        // Before the rectangle is drawn, a preset hangs right and down from the pointer.
        {"a preset near the right edge", {1000, 100}, '1', Bounds(840, 100, 200, 100)},
    };
    capture_->SetPresetRegionSizes("A | 100x50\n200x100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_->SetCursorPos(TPoint(300, 300));
        auto b = Select(
            [&](TCaptureRectForm* f) {
                Move(f, c.pointer.x, c.pointer.y);
                if (c.preset) Key(f, c.preset);
                EXPECT_EQ(f->HintText(),
                          IntToStr(c.expected.Width()) + " x " + IntToStr(c.expected.Height()) + " pixels");
                Key(f, VK_RETURN);
            },
            0, 0, c.preset ? 0 : 320, c.preset ? 0 : 240);
        ASSERT_TRUE(b);
        EXPECT_EQ(ObjectRRect(*capture_), c.expected);
        EXPECT_EQ(b->Width(), c.expected.Width());
        EXPECT_EQ(b->Height(), c.expected.Height());
        EXPECT_TRUE(ShowsScreenAt(*b, c.expected.Left, c.expected.Top));
    }
}

// The pointer cannot pass the last column or row of the screen: a drag that reaches it takes
// it in, whichever way it goes. Monitor B ends 300 rows down, left of it monitor A goes on.
TEST_F(RegionCaptureTest, ADragToTheScreensLastColumnOrRowTakesItIn) {
    struct Case {
        const char* name;
        TPoint from, to;
        TRect expected;
    } cases[] = {
        {"to the last column", {900, 100}, {1039, 200}, Bounds(900, 100, 140, 100)},
        {"from the last column", {1039, 200}, {900, 100}, Bounds(900, 100, 140, 100)},
        {"to the last row", {100, 400}, {200, 479}, Bounds(100, 400, 100, 80)},
        {"to monitor B's last row", {800, 299}, {700, 200}, Bounds(700, 200, 100, 100)},
        {"to the corner", {900, 200}, {1039, 299}, Bounds(900, 200, 140, 100)},
        {"one short of the edge", {900, 100}, {1038, 200}, Bounds(900, 100, 138, 100)},
        {"to A's last column, B goes on", {500, 100}, {639, 200}, Bounds(500, 100, 139, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Select([&](TCaptureRectForm* f) {
            Press(f, c.from.x, c.from.y);
            Move(f, c.to.x, c.to.y);
            EXPECT_EQ(f->HintText(), IntToStr(c.expected.Width()) + " x " + IntToStr(c.expected.Height()) + " pixels");
            AdvanceTestTicks(800);
            Release(f, c.to.x, c.to.y);
        });
        ASSERT_TRUE(b);
        EXPECT_EQ(ObjectRRect(*capture_), c.expected);
        EXPECT_TRUE(ShowsScreenAt(*b, c.expected.Left, c.expected.Top));
    }
}

TEST_F(RegionCaptureTest, ArrowKeysMoveThePointerFasterWhenHeld) {
    auto b = Select([&](TCaptureRectForm* f) {
        Move(f, 100, 100);
        int x = 100;
        for (int press = 1; press <= 16; ++press) {
            uitest::KeyDown(f, VK_RIGHT);
            TPoint p;
            fake_->GetCursorPos(p);
            x += press < 15 ? 1 : press / 5;
            EXPECT_EQ(p.x, x) << "press " << press;
        }
        uitest::KeyUp(f, VK_RIGHT);
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, ShiftArrowShiftsTheAnchorAndTSwapsTheCorners) {
    auto b = Select([&](TCaptureRectForm* f) {
        Press(f, 100, 100);
        Move(f, 200, 150);
        Key(f, 'R');  // to moving
        ASSERT_EQ(f->SelectionStage(), 2);
        Key(f, VK_LEFT, TShiftState{ssShift});
        EXPECT_EQ(f->Anchor(), TPoint(99, 100));
        Key(f, 'T');
        EXPECT_EQ(f->Anchor(), TPoint(200, 150));
        EXPECT_EQ(f->MovingCorner(), TPoint(99, 100));
        TPoint p;
        fake_->GetCursorPos(p);
        EXPECT_EQ(p, TPoint(99, 100));
        Key(f, VK_SPACE);
    });
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(99, 100, 101, 50));
}

TEST_F(RegionCaptureTest, AltLocksTheAspectRatioOnlyAfterItWasSeenReleased) {
    auto b = Select([&](TCaptureRectForm* f) {
        uitest::KeyDown(f, VK_MENU, TShiftState{ssAlt});  // still held from the hotkey
        Press(f, 100, 100, TShiftState{ssAlt});
        Move(f, 300, 200);  // ratio 0.5
        Move(f, 400, 220);
        EXPECT_EQ(f->MovingCorner(), TPoint(400, 220)) << "no lock before Alt was seen up";
        Move(f, 300, 200);
        uitest::KeyUp(f, VK_MENU);
        uitest::KeyDown(f, VK_MENU, TShiftState{ssAlt});
        Move(f, 500, 230);
        EXPECT_EQ(f->MovingCorner(), TPoint(500, 300));
        TPoint p;
        fake_->GetCursorPos(p);
        EXPECT_EQ(p, TPoint(500, 300)) << "the pointer follows the locked corner";
        uitest::KeyUp(f, VK_MENU);
        Key(f, VK_ESCAPE);
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, OutlineIsXorOverTheFrozenPictureAndLeavesNoTrace) {
    auto b = Select([&](TCaptureRectForm* f) {
        uitest::ProcessEvents();  // the first paint puts the frozen picture up
        Press(f, 100, 100);
        Move(f, 200, 160);
        TCanvas* c = f->Canvas();
        TBitmap* backdrop = f->BackdropBitmap();
        auto shown = [&](int x, int y) { return uint32_t(c->Pixels(x, y)); };
        auto frozen = [&](int x, int y) {
            const uint32_t v = backdrop->PixelRGB(x, y);
            return uint32_t(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
        };
        // The dotted outline XORs its red dots and its white gaps into the frozen pixels.
        int dots = 0;
        for (int x = 100; x < 200; ++x) {
            const uint32_t p = shown(x, 100), under = frozen(x, 100);
            EXPECT_TRUE(p == (under ^ 0x0000FF) || p == (under ^ 0xFFFFFF)) << x;
            dots += p == (under ^ 0x0000FF);
        }
        EXPECT_GT(dots, 25);
        Move(f, 150, 130);
        for (int x = 151; x < 200; ++x) EXPECT_EQ(shown(x, 100 + 60), frozen(x, 160)) << x;
        // The ants replace the outline once the mouse rests.
        AdvanceTestTicks(100);
        f->TimerRubberband->Tick();
        for (int x = 100; x < 150; ++x) {
            const uint32_t p = shown(x, 100);
            EXPECT_TRUE(p == 0x0000FF || p == 0xFFFFFF) << x;
        }
        Key(f, VK_ESCAPE);
        for (int x = 99; x < 152; ++x) EXPECT_EQ(shown(x, 100), frozen(x, 100)) << x;
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, MagnifierShowsTheFrozenPixelsAroundTheCursor) {
    capture_->SetFlagFullShowZoomPanel(true);
    capture_->SetZoomBoxCount(5);
    capture_->SetZoomBoxSize(4);
    auto b = Select([&](TCaptureRectForm* f) {
        EXPECT_EQ(f->ZoomBoxCount(), 5);
        Move(f, 300, 200);
        EXPECT_TRUE(f->ZoomPanel->Visible());
        // Left of and below the cursor while that fits.
        EXPECT_EQ(f->ZoomPanel->Left(), 300 - f->ZoomPanel->Width() - 60);
        EXPECT_EQ(f->ZoomPanel->Top(), 260);
        TBitmap* zoom = f->ImageZoom->Picture()->Bitmap();
        ASSERT_EQ(zoom->Width(), 20);
        // Cell (i, j) shows frozen pixel (298 + i, 198 + j), with the black grid between.
        EXPECT_EQ(zoom->PixelRGB(1, 1), ScreenColor(298, 198));
        EXPECT_EQ(zoom->PixelRGB(5, 13), ScreenColor(299, 201));
        EXPECT_EQ(zoom->PixelRGB(4, 4), 0u);
        EXPECT_EQ(zoom->PixelRGB(10, 2), 0xFF0000u) << "red cross";
        Key(f, 'Z');
        EXPECT_FALSE(f->ZoomPanel->Visible());
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, MagnifierKeepsInsideTheMonitor) {
    auto b = Select([&](TCaptureRectForm* f) {
        const int W = f->ZoomPanel->Width(), H = f->ZoomPanel->Height();
        const TRect allowed(20, 20, 620, 460);
        struct Case {
            TPoint c, place;
        } cases[] = {{{400, 100}, {400 - W - 60, 160}},  // left and below
                     {{50, 100}, {110, 100 - H - 60}},   // no room left: right and above
                     {{50, 30}, {170, 150}}};            // nowhere else: right and below
        for (const Case& c : cases) EXPECT_EQ(f->ZoomPanelPlace(c.c, allowed), c.place) << c.c.x << "," << c.c.y;
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, ForegroundWindowIsReportedRelativeToTheRegion) {
    struct Case {
        TRect window;
        TRect expected;
    } cases[] = {{Bounds(50, 20, 100, 80), Bounds(-50, -30, 100, 80)}, {Bounds(600, 400, 30, 30), TRect()}};
    for (const Case& c : cases) {
        const HWND w = AddWindow(c.window);
        fake_->SetForegroundWindow(w);
        auto b = Select([&](TCaptureRectForm* f) { Drag(f, 100, 50, 300, 170); });
        ASSERT_TRUE(b);
        EXPECT_EQ(ObjectRect(*capture_), c.expected);
        EXPECT_EQ(capture_->ObjectHwnd(), 0u);
        fake_->RemoveWindow(w);
    }
}

TEST_F(RegionCaptureTest, RegrabAndCursorKeysFreezeTheScreenAgain) {
    desktop::CursorImage cursor;
    cursor.Width = cursor.Height = 4;
    cursor.Pixels.assign(16, 0xFFFFFFFFu);
    fake_->SetCursorImage(cursor);
    auto b = Select([&](TCaptureRectForm* f) {
        Move(f, 10, 10);
        fake_->ScreenPixels().SetPixel(500, 300, clRed);
        EXPECT_NE(f->BackdropBitmap()->PixelRGB(500, 300), 0xFF0000u);
        Key(f, 'U');
        EXPECT_EQ(f->BackdropBitmap()->PixelRGB(500, 300), 0xFF0000u);
        EXPECT_TRUE(f->Visible());

        Key(f, 'C');  // the cursor is drawn into the picture where it stands
        EXPECT_TRUE(f->CaptureCursorFlag());
        EXPECT_EQ(f->BackdropBitmap()->PixelRGB(11, 11), 0xFFFFFFu);
        Key(f, 'C');  // not moved: taken out again
        EXPECT_FALSE(f->CaptureCursorFlag());
        EXPECT_EQ(f->BackdropBitmap()->PixelRGB(11, 11), ScreenColor(11, 11));
        Key(f, VK_ESCAPE);
    });
    EXPECT_FALSE(b);
}

TEST_F(RegionCaptureTest, NegativeDesktopOriginUsesRealScreenCoordinates) {
    fake_->SetMonitors({{Bounds(-400, 0, 400, 300), Bounds(-400, 0, 400, 300), false, "L"},
                        {Bounds(0, 0, 640, 480), Bounds(0, 0, 640, 480), true, "P"}});
    Screen->RefreshMonitors();
    PaintScreen();
    auto b = Select([&](TCaptureRectForm* f) {
        EXPECT_EQ(f->Left(), -400);
        Drag(f, 10, 20, 110, 70);  // overlay coordinates
    });
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(-390, 20, 100, 50));
    // The screen picture's pixel (0, 0) is the desktop's top-left.
    EXPECT_TRUE(ShowsScreenAt(*b, 10, 20));
}

}  // namespace
