// The auto-scroll capture: the overlap search on synthetic views, the rules text, and the
// capture's paths on a fake desktop (whose screen never scrolls).

#include "capture/AutoScrollSearch.h"
#include "capture/CaptureTheObject.h"
#include "capture/tests/CaptureFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <algorithm>

namespace {

// A tall picture whose rows all differ, except the blank runs it is given.
using Pic = std::unique_ptr<TBitmap>;

Pic Content(int width, int height, std::vector<std::pair<int, int>> blankRuns = {}) {
    auto p = std::make_unique<TBitmap>(width, height, pf32bit);
    TBitmap& b = *p;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(b.ScanLine(y));
        const bool blank = std::any_of(blankRuns.begin(), blankRuns.end(),
                                       [y](auto r) { return y >= r.first && y < r.first + r.second; });
        for (int x = 0; x < width; ++x)
            row[x] = blank ? 0x00F0F0F0u : (uint32_t(y) * 2654435761u ^ uint32_t(x) * 40503u) & 0x00FFFFFFu;
    }
    return p;
}

// The view of content scrolled down by offset: header rows of the window's own on top, then
// content, then footer rows (one colour) at the bottom.
Pic View(const Pic& contentPic, int offset, int height, int header = 0, int footer = 0) {
    const TBitmap& content = *contentPic;
    auto p = std::make_unique<TBitmap>(content.Width(), height, pf32bit);
    TBitmap& v = *p;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(v.ScanLine(y));
        for (int x = 0; x < v.Width(); ++x) {
            if (y < header) row[x] = 0x00102030u + uint32_t(y * 7 + x);
            else if (y >= height - footer) row[x] = 0x00404040u;
            else row[x] = reinterpret_cast<const uint32_t*>(content.ScanLine(offset + y - header))[x];
        }
    }
    return p;
}

Pic Transposed(const Pic& bp) {
    const TBitmap& b = *bp;
    auto p = std::make_unique<TBitmap>(b.Height(), b.Width(), pf32bit);
    TBitmap& t = *p;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            reinterpret_cast<uint32_t*>(t.ScanLine(x))[y] = reinterpret_cast<const uint32_t*>(b.ScanLine(y))[x];
    return p;
}

TEST(AutoScrollOverlap, FindsTheRowsTheViewBeforeAlreadyShowed) {
    const Pic content = Content(33, 600, {{150, 12}, {300, 3}});
    struct Case {
        const char* name;
        int shift, header, footer, expected;
    } cases[] = {
        {"one line", 1, 0, 0, 99},
        {"a third", 33, 0, 0, 67},
        {"blank rows in the content", 60, 0, 0, 40},
        {"window header of 6 rows", 30, 6, 0, 70},
        {"one-colour footer of 5 rows", 30, 0, 5, 65},
        {"header too tall to be taken for scrolling", 30, 12, 0, 0},
        {"a whole view or more", 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int start : {0, 120}) {
            const Pic previous = View(content, start, 100, c.header, c.footer);
            const Pic current = View(content, start + c.shift, 100, c.header, c.footer);
            EXPECT_EQ(autoscroll::LocateOverlap(*previous, *current, 33, 100, true), c.expected)
                << c.name << " from row " << start;
            // The same views turned sideways scroll to the right.
            EXPECT_EQ(autoscroll::LocateOverlap(*Transposed(previous), *Transposed(current), 100, 33, false),
                      c.expected)
                << c.name << " sideways";
        }
    }
}

TEST(AutoScrollOverlap, UnrelatedOrMismatchedViewsDoNotOverlap) {
    const Pic a = View(Content(20, 300), 0, 50);
    const Pic other = Content(20, 50);
    for (int y = 0; y < 50; ++y) reinterpret_cast<uint32_t*>(other->ScanLine(y))[0] ^= 0x00010101u;
    EXPECT_EQ(autoscroll::LocateOverlap(*a, *other, 20, 50, true), 0);
    TBitmap small(20, 10, pf32bit);
    EXPECT_EQ(autoscroll::LocateOverlap(*a, small, 20, 50, true), 0);
    EXPECT_EQ(TASGScreenCapture::LocateOverLapPositionVerticalScroll(a.get(), other.get(), 20, 0), 0);
}

TEST(AutoScrollOverlap, LineTestsAndTheUnchangedViewTest) {
    TBitmap b(7, 9, pf32bit);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 7, 9));
    b.SetPixel(6, 8, clRed);
    EXPECT_TRUE(autoscroll::LineIsBlank(b, 0, true));
    EXPECT_FALSE(autoscroll::LineIsBlank(b, 8, true));
    EXPECT_FALSE(autoscroll::LineIsBlank(b, 6, false));
    EXPECT_TRUE(autoscroll::LineMatch(b, b, 0, 7, true));
    EXPECT_FALSE(autoscroll::LineMatch(b, b, 0, 8, true));
    EXPECT_FALSE(autoscroll::LineMatch(b, b, 5, 6, false));
    EXPECT_THROW(autoscroll::LineIsBlank(b, 9, true), ERangeError);
    // The component's forms report the error in a box and count the line as not blank.
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(TASGScreenCapture::BitmapLineIsBlank(&b, 9, true));
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.Pos("Exception error raised in BitmapLineIsBlank, with message : "), 1);

    TBitmap black(7, 9, pf32bit);
    EXPECT_TRUE(autoscroll::IsBlank(black, 7, 9));
    black.SetPixel(6, 8, TColor(0x010000));
    EXPECT_FALSE(autoscroll::IsBlank(black, 7, 9));
    EXPECT_TRUE(autoscroll::IsBlank(black, 6, 9)) << "only width x height counts";
}

TEST(AutoScrollRules, ParseDelimitedKeepsEmptyItems) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {{"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {"", {}}, {"a;", {"a", ""}}, {" x ", {" x "}}};
    for (const Case& c : cases) {
        TStringList list;
        list.Add("stale");
        TASGScreenCapture::ParseDelimited(&list, c.text, ';');
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i) got.push_back(list[i].c_str());
        EXPECT_EQ(got, c.items) << c.text;
    }
}

TEST(AutoScrollRules, FirstMatchingLineGivesCutsAndMethod) {
    struct Case {
        const char* rules;
        int index, left, top, right, bottom, method;
        bool blankStop;
    } cases[] = {
        {"Cls;s;0;s;10;sendkeysl", 0, 14, 0, 14, 10, 3, false},
        {"Other;1;2;3;4\nCls;5;6;7;8;bylines;blankstop", 1, 5, 6, 7, 8, 1, true},
        {"Cls;1;2;3;4;sendkeys", 0, 1, 2, 3, 4, 2, false},
        {"Cls;1;2;3;4\nCls;9;9;9;9", 0, 1, 2, 3, 4, 7, false},
        // The documented form: the four cuts as one comma group.
        {"Cls;10,20,30,40", 0, 10, 20, 30, 40, 7, false},
        {"Cls;s, 2 ,s,4;sendkeys", 0, 14, 2, 14, 4, 2, false},
        // Skipped: too few fields, another case, a comma group of three.
        {"Cls;1;2;3\ncls;1;2;3;4\nCls;1,2,3", -1, -1, -1, -1, -1, 7, false},
        {"Other;x;y;z;w\n\nCls;0;0;0;0", 2, 0, 0, 0, 0, 7, false},
    };
    for (const Case& c : cases) {
        TASGScreenCapture capture(nullptr);
        int l = -1, t = -1, r = -1, b = -1, m = 7;
        bool blank = false;
        AnsiString flags;
        const int index = capture.CalcWindowExceptions("Cls", c.rules, l, t, r, b, m, blank, flags);
        // The scroll-bar cuts follow the style; compare through it.
        const int bar = TASGScreenCapture::HX_GetSystemMetrics_XVScroll();
        auto expect = [bar](int v) { return v == 14 ? bar : v; };
        EXPECT_EQ(index, c.index) << c.rules;
        EXPECT_EQ(TRect(l, t, r, b), TRect(expect(c.left), c.top, expect(c.right), c.bottom)) << c.rules;
        EXPECT_EQ(m, c.method) << c.rules;
        EXPECT_EQ(blank, c.blankStop) << c.rules;
    }
    EXPECT_GT(TASGScreenCapture::HX_GetSystemMetrics_XVScroll(), 0);
    EXPECT_EQ(TASGScreenCapture::HX_GetSystemMetrics_YHScroll(), TASGScreenCapture::HX_GetSystemMetrics_XVScroll());
}

TEST(AutoScrollRules, BadCutOfTheMatchingLineNamesTheField) {
    autoscroll::Rule rule;
    try {
        autoscroll::FindRule("Cls", "Cls;1;two;3;4", 14, 14, rule);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_GT(e.Message.Pos("'two'"), 0) << e.Message.c_str();
        EXPECT_GT(e.Message.Pos("field 3"), 0) << e.Message.c_str();
    }
}

// ---- the capture on a fake desktop --------------------------------------------------------

class AutoScrollCaptureTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        capture_->SetMinimize(false);
        window_ = AddWindow(Bounds(100, 100, 300, 200));
        fake_->SetCursorPos(TPoint(500, 400));
    }
    std::unique_ptr<TBitmap> Run(const AnsiString& rules = "") {
        return std::unique_ptr<TBitmap>(capture_->CaptureObjectByHWND_AutoScroll(window_, 0, rules));
    }
    int Count(desktop::FakeInput::Kind kind, int code, bool down = true) const {
        return int(std::count_if(fake_->Input().begin(), fake_->Input().end(), [&](const desktop::FakeInput& i) {
            return i.What == kind && i.Code == code && (kind != desktop::FakeInput::Key || i.Down == down);
        }));
    }
    HWND window_ = 0;
};

TEST_F(AutoScrollCaptureTest, WindowThatDoesNotScrollGivesOneView) {
    capture_->SetDelay(200);
    auto b = Run();
    ASSERT_TRUE(b);
    // The window less 2 pixels at its left and top and its frame (here the lost bottom row).
    EXPECT_EQ(ObjectRRect(*capture_), TRect(102, 102, 400, 299));
    EXPECT_EQ(b->Width(), 298);
    EXPECT_EQ(b->Height(), 197);
    EXPECT_TRUE(ShowsScreenAt(*b, 102, 102));
    EXPECT_EQ(capture_->ObjectHwnd(), window_);
    EXPECT_EQ(capture_->Delay(), 1000) << "the raised delay is kept";
    EXPECT_EQ(events_, std::vector<std::string>{"capture"});
    TPoint p;
    fake_->GetCursorPos(p);
    EXPECT_EQ(p, TPoint(500, 400)) << "the pointer is back";
    EXPECT_EQ(fake_->GetForegroundWindow(), window_);
}

// A window reaching past the desktop (0, 0, 1040, 480) on the right and at the bottom: every
// view is its part on the screen, which shows nothing beyond the desktop.
TEST_F(AutoScrollCaptureTest, AWindowPastTheDesktopGivesViewsOfItsPartOnTheScreen) {
    fake_->Window(window_)->Rect = Bounds(900, 300, 300, 250);
    auto b = Run();
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), TRect(902, 302, 1040, 480));
    EXPECT_EQ(b->Width(), 138);
    EXPECT_EQ(b->Height(), 178);
    EXPECT_TRUE(ShowsScreenAt(*b, 902, 302));
    ASSERT_FALSE(fake_->GrabRects().empty());
    for (const TRect& grab : fake_->GrabRects()) EXPECT_EQ(grab, TRect(902, 302, 1040, 480));
}

TEST_F(AutoScrollCaptureTest, StepsAreWheelNotchesInsideTheWindowOrKeysByTheRules) {
    auto b = Run();
    ASSERT_TRUE(b);
    // Line steps: each notch with the pointer in the window's middle, then parked again.
    const auto& in = fake_->Input();
    auto wheel = std::find_if(in.begin(), in.end(), [](const desktop::FakeInput& i) {
        return i.What == desktop::FakeInput::Wheel && i.Code == -120 && !i.Down;
    });
    ASSERT_NE(wheel, in.end());
    ASSERT_NE(wheel, in.begin());
    EXPECT_EQ(std::prev(wheel)->Where, TPoint(250, 200));
    EXPECT_EQ(std::next(wheel)->What, desktop::FakeInput::Warp);
    EXPECT_GE(Count(desktop::FakeInput::Key, desktop::VK_HOME), 2) << "to the top: Home";
    EXPECT_EQ(Count(desktop::FakeInput::Key, desktop::VK_NEXT), 0);

    fake_->ClearInput();
    b = Run("TestClass;0;0;0;0;sendkeys");
    ASSERT_TRUE(b);
    EXPECT_EQ(ObjectRRect(*capture_), TRect(102, 102, 400, 300));
    EXPECT_GE(Count(desktop::FakeInput::Key, desktop::VK_NEXT), 1) << "page steps are Page Down";
    EXPECT_EQ(Count(desktop::FakeInput::Key, desktop::VK_NEXT, true), Count(desktop::FakeInput::Key, desktop::VK_NEXT, false))
        << "every key goes up again";
    EXPECT_GE(Count(desktop::FakeInput::Key, desktop::VK_LEFT), 100) << "to the left edge";
}

TEST_F(AutoScrollCaptureTest, NoWindowOrNoRectangleEndsEarly) {
    uitest::WhenModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });  // the picker
    std::unique_ptr<TBitmap> b(capture_->CaptureObjectByHWND_AutoScroll(0, 0, ""));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Empty());
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});

    events_.clear();
    std::unique_ptr<TBitmap> gone(capture_->CaptureObjectByHWND_AutoScroll(0x7777777, 0, ""));
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->Empty());
    EXPECT_EQ(events_, std::vector<std::string>{"error:Failed to GetWindowRect"});

    events_.clear();
    EXPECT_FALSE(Run("TestClass;200;0;200;0"));
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(capture_->LastCaptureError(), "");
}

TEST_F(AutoScrollCaptureTest, BadRuleAndCancelRaiseAfterPuttingThingsBack) {
    capture_->SetMinimize(true);
    EXPECT_THROW(Run("TestClass;1;2;three;4"), EConvertError);
    EXPECT_FALSE(Application->IsMinimized());
    TPoint p;
    fake_->GetCursorPos(p);
    EXPECT_EQ(p, TPoint(500, 400));

    TTimer cancel(nullptr);
    cancel.SetInterval(1);
    cancel.OnTimer = TNotifyEvent::FromFunction([this](TObject*) { capture_->Cancel_AutoScroll(); });
    events_.clear();
    try {
        Run();
        FAIL() << "not cancelled";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Autoscroll canceled");
    }
    cancel.SetEnabled(false);
    EXPECT_TRUE(events_.empty()) << "no OnCaptureError";
    EXPECT_FALSE(Application->IsMinimized());
    fake_->GetCursorPos(p);
    EXPECT_EQ(p, TPoint(500, 400));
    EXPECT_EQ(GlobalSleepingTime, MinGlobalSleepingTime);
}

}  // namespace
