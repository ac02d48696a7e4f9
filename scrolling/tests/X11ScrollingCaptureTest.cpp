// The scrolling capture on the real desktop (Xvfb + openbox) against the fixture program: a
// window of another process scrolled by XTest keys and wheel clicks. Every automatic method
// reaches the document's end by duplicates, and the guesses and the assembly give back the
// document exactly; a run stops sending input when the fixture ends or is moved, waits while a
// menu of the program holds the input, and starts at the top whatever the user scrolled
// before; the object image shows the cursor; a manual capture gives the automatic one's
// blocks; the window test finds what moves the window and probes its line steps, and Escape
// through the real keyboard hook ends it; the object capture runs from the pick to the
// pipeline, with a picture of each page of the wizard (tests/reference, looked at by a
// person; rewrite them with PICTAVO_UPDATE_REFERENCE_PICTURES=1 and look again).
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/HookLibrary.h"
#include "capturectl/WinPickerForm.h"
#include "capturectl/tests/X11ProgramTest.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "scrolling/tests/ScrollingTestSupport.h"
#include "scrolling/tests/fixture/ScrollDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using desktoptest::WaitFor;
using scrollfixture::ScrollDocument;
desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }

// The fixture program, started with a window of doc's size; gone again with this object.
class FixtureProcess {
public:
    explicit FixtureProcess(const ScrollDocument& doc) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{PICTAVO_SCROLL_FIXTURE, std::to_string(doc.W), std::to_string(doc.H),
                                      std::to_string(doc.DocW), std::to_string(doc.DocH)};
        if (doc.Text) args.push_back("text");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (FILE* f = fdopen(out[0], "r")) {
            unsigned long id = 0;
            int x = 0, y = 0, w = 0, h = 0;
            if (std::fscanf(f, "window %lu viewport %d %d %d %d", &id, &x, &y, &w, &h) == 5) window_ = HWND(id);
            std::fclose(f);
        } else {
            close(out[0]);
        }
    }
    ~FixtureProcess() { Kill(); }
    // Ends the program, as when its user quits it, and waits until its window is gone.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        EXPECT_TRUE(WaitFor([this] { return !Desk().IsWindow(window_); })) << "the fixture's window stays after its end";
    }
    HWND Window() const { return window_; }

private:
    pid_t pid_ = 0;
    HWND window_ = 0;
};

// Runs a program of the system to its end, its output dropped; its exit status, -1 when it
// could not run.
int RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The monitors' bounding box, as the server tells it now.
TRect MonitorsBox() {
    TRect box;
    for (const desktop::MonitorInfo& m : Desk().Monitors()) UnionRect(box, box, m.Bounds);
    return box;
}

// The screen at another size, set with xrandr as its user would (Xvfb's one output is
// "screen", and it takes modes made on the spot); back at its size with this object.
class ScreenSize {
public:
    ScreenSize() : original_(MonitorsBox()) {}
    ~ScreenSize() {
        if (changed_) {
            EXPECT_TRUE(Set(original_.Width(), original_.Height())) << "the screen's size is back";
        }
    }
    [[nodiscard]] bool Set(int width, int height) {
        const std::string w = std::to_string(width), h = std::to_string(height), mode = w + "x" + h;
        // Made once and kept: the calls fail for a mode that is there already.
        RunProgram({"xrandr", "--newmode", mode, "0", w, w, w, w, h, h, h, h});
        RunProgram({"xrandr", "--addmode", "screen", mode});
        changed_ = true;
        return RunProgram({"xrandr", "--output", "screen", "--mode", mode}) == 0 &&
               WaitFor([&] { return MonitorsBox() == TRect(0, 0, width, height); });
    }

private:
    TRect original_;
    bool changed_ = false;
};

// The block shows the document's window scrolled to (0, docY), its top rows only.
void ExpectTopOfBlock(const TBitmap* block, const ScrollDocument& doc, int docY, int rows) {
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Width(), doc.W);
    ASSERT_EQ(block->Height(), rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < doc.W; ++x)
            ASSERT_EQ(scrolltest::Pixel24(*block, x, y), doc.Pixel(x, y, 0, docY)) << x << "," << y << " at " << docY;
}

// Instead of sleeping, waits until the fixture has drawn everything it was sent before: it
// answers a message with its title once the events before it are handled.
class FixtureSteps : public ICaptureSteps {
public:
    explicit FixtureSteps(HWND fixture) : fixture_(fixture) {}
    void Sleep(int ms) override {
        if (onSleep) onSleep(ms);
        ++serial_;
        desktop::WindowMessage m;
        m.Msg = 1;
        m.WParam = serial_;
        Desk().PostWindowMessage(fixture_, m);
        const std::string title = "scroll fixture " + std::to_string(serial_);
        // A fixture that was ended answers no more.
        if (!Desk().IsWindow(fixture_)) return;
        answered_ = WaitFor([&] { return Desk().GetWindowText(fixture_).str() == title; }) && answered_;
    }
    bool AllAnswered() const { return answered_; }
    std::function<void(int ms)> onSleep;

private:
    HWND fixture_;
    uint32_t serial_ = 0;
    bool answered_ = true;
};

class X11ScrollingCapture : public X11ProgramTest {
protected:
    void SetUp() override {
        X11ProgramTest::SetUp();
        form = CreateComponent<TScrollingCaptureForm>(nullptr);
    }
    void TearDown() override {
        THookLibrary::SetFolder("");
        if (steps_) SetCaptureSteps(nullptr);
        if (form) form->Free();
        fixture_.reset();
        X11ProgramTest::TearDown();
    }
    // Starts the fixture with doc's sizes; client is its window's area on the screen.
    void StartFixture(const ScrollDocument& doc, TRect& client) {
        fixture_ = std::make_unique<FixtureProcess>(doc);
        const HWND w = fixture_->Window();
        ASSERT_NE(w, 0u) << "the fixture did not come up";
        ASSERT_TRUE(WaitFor([&] { return Desk().IsWindowVisible(w); }));
        TPoint origin(0, 0);
        ASSERT_TRUE(Desk().ClientToScreen(w, origin));
        client = TRect(origin.x, origin.y, origin.x + doc.W, origin.y + doc.H);
        steps_ = std::make_unique<FixtureSteps>(w);
        SetCaptureSteps(steps_.get());
    }
    // The fixture's window as the target.
    void Start(const ScrollDocument& doc) {
        TRect client;
        ASSERT_NO_FATAL_FAILURE(StartFixture(doc, client));
        form->TargetWindow = fixture_->Window();
        form->TargetRect = client;
    }
    // The assembled preview against the document's part the capture covered: columns from 0
    // to width, rows from 0 to height.
    void ExpectPreviewIsDocument(int width, int height) {
        TIEBitmap* image = form->ImageEnViewPreview->IEBitmap();
        ASSERT_EQ(image->Width(), width);
        ASSERT_EQ(image->Height(), height);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = image->Scanline(y);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
                ASSERT_EQ(p, ScrollDocument::DocPixel(x, y)) << x << "," << y;
            }
        }
    }
    // The wizard as the server shows it, against its reference picture.
    static void ExpectLooksLike(TControl* wizard, const char* name) {
        EXPECT_TRUE(uitest::ShowsReferencePicture(wizard, std::string(SCROLLING_REFERENCE_DIR) + "/" + name, 24, 300))
            << name;
    }

    TScrollingCaptureForm* form = nullptr;
    std::unique_ptr<FixtureProcess> fixture_;
    std::unique_ptr<FixtureSteps> steps_;
};

// A window of 320 x 477: 440 rows of content, taller than ten notches, over a document of
// 480 x 1400.
ScrollDocument FixtureDocument() {
    ScrollDocument doc;
    doc.W = 320;
    doc.H = 477;
    doc.DocW = 480;
    doc.DocH = 1400;
    return doc;
}

TEST_F(X11ScrollingCapture, EveryMethodReachesTheEndAndAssemblesTheDocument) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    struct Case {
        const char* name;
        int scrollBy, methodIndex;
        int rows;  // distinct positions, then three repeats
    };
    for (const Case& c : {Case{"Page Down keys", 0, 0, 4}, Case{"page messages", 0, 1, 4},
                          Case{"line messages by 5", 1, 1, 6}, Case{"wheel pages", 0, 2, 4},
                          Case{"Down keys by 5", 1, 4, 11}}) {
        SCOPED_TRACE(c.name);
        form->ComboBox_Vert_ScrollBy->SetItemIndex(c.scrollBy);
        form->ComboBox_Vert_ScrollMethod->SetItemIndex(c.methodIndex);
        form->acNumberEdit_Vert_MaxScrolls->SetValue(30);
        form->ComboBox_Horz_ScrollBy->SetItemIndex(2);
        ASSERT_TRUE(form->RunScrollCapture(false));
        ASSERT_TRUE(steps_->AllAnswered());
        EXPECT_EQ(form->CapturedBlocks.Rows(), c.rows + 3);
        form->ResetAll(true, true);
        EXPECT_EQ(form->SpinEditTrimVert->Value(), 3);
        ASSERT_TRUE(form->GuessSettings(true, true));
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "no warning of the guesses";
        form->RefreshPreview();
        ExpectPreviewIsDocument(doc.W, doc.DocH);
    }
}

// The options of an automatic run by wheel pages over the fixture.
void WheelPages(TScrollingCaptureForm* form) {
    form->ComboBox_Vert_ScrollBy->SetItemIndex(0);
    form->ComboBox_Vert_ScrollMethod->SetItemIndex(2);
    form->acNumberEdit_Vert_MaxScrolls->SetValue(30);
    form->ComboBox_Horz_ScrollBy->SetItemIndex(2);
    form->acNumberEditScrollCapDelay->SetValue(77);
}
constexpr int kWheelPage = 10 * ScrollDocument::kNotch;  // rows

// The target's program ends while the run scrolls it by the wheel. No notch may follow: over
// the root window openbox takes the wheel for a switch of virtual desktop, which takes every
// window of the user away. The run ends with the pages taken before, none of them the empty
// screen, and says that the window closed.
TEST_F(X11ScrollingCapture, AClosedTargetGetsNoMoreInputAndKeepsThePagesBefore) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    const std::vector<long> desktop = client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP");
    ASSERT_EQ(desktop.size(), 1u) << "openbox shows one of its desktops";
    WheelPages(form);
    steps_->onSleep = [&](int ms) {
        if (ms == 77 && form->CaptureState.CurrentRow == 2) fixture_->Kill();
    };
    EXPECT_TRUE(form->RunScrollCapture(false));
    steps_->onSleep = nullptr;
    client_->Sync();
    EXPECT_EQ(client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP"), desktop) << "no wheel reached the root";
    EXPECT_EQ(form->InterruptionReason().str(), "The window being captured was closed.");
    ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
    for (int row = 0; row < 2; ++row) {
        std::unique_ptr<TBitmap> page(scrolltest::DocumentBlock(doc, 0, row * kWheelPage));
        EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(form->CapturedBlocks.Row(row)[0].Bitmap, page.get())) << row;
    }
}

// The user moves the target while the run scrolls it by the wheel (xdotool's move: the window
// manager moves the frame). No notch may go to the place it left, over the root window, where
// openbox takes the wheel for a switch of virtual desktop; no grab of that place is kept. The
// run ends with the pages taken before and says that the window moved.
TEST_F(X11ScrollingCapture, AMovedTargetGetsNoMoreInputAndKeepsThePagesBefore) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    const std::vector<long> desktop = client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP");
    ASSERT_EQ(desktop.size(), 1u) << "openbox shows one of its desktops";
    const HWND window = fixture_->Window();
    const TRect before = client_->RootRect(window);
    WheelPages(form);
    bool moved = false;
    steps_->onSleep = [&](int ms) {
        if (ms != 77 || form->CaptureState.CurrentRow != 2 || moved) return;
        moved = true;
        client_->Move(window, before.Left + 700, before.Top + 150);
        ASSERT_TRUE(WaitFor([&] { return client_->RootRect(window) != before; })) << "the manager moved it";
    };
    EXPECT_TRUE(form->RunScrollCapture(false));
    steps_->onSleep = nullptr;
    ASSERT_TRUE(moved);
    client_->Sync();
    EXPECT_EQ(client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP"), desktop) << "no wheel reached the root";
    EXPECT_EQ(form->InterruptionReason().str(), "The window being captured was moved or resized after it was picked.");
    ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
    for (int row = 0; row < 2; ++row) {
        std::unique_ptr<TBitmap> page(scrolltest::DocumentBlock(doc, 0, row * kWheelPage));
        EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(form->CapturedBlocks.Row(row)[0].Bitmap, page.get())) << row;
    }
}

// The screen gets smaller and ends 200 rows into the target (openbox leaves a window that
// is partly shown where it is): a run takes those rows of every page, never the rows past the
// edge, and its notches reach the target.
TEST_F(X11ScrollingCapture, AfterTheScreenGetsSmallerARunTakesWhatItShows) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    const TRect client = form->TargetRect;
    ScreenSize screen;
    ASSERT_TRUE(screen.Set(1280, client.Top + 200));
    TPoint origin(0, 0);
    ASSERT_TRUE(Desk().ClientToScreen(fixture_->Window(), origin));
    ASSERT_EQ(origin, client.TopLeft()) << "the window stays where it was";
    WheelPages(form);
    ASSERT_TRUE(form->RunScrollCapture(false));
    ASSERT_TRUE(steps_->AllAnswered());
    EXPECT_TRUE(form->InterruptionReason().IsEmpty());
    ASSERT_EQ(form->CapturedBlocks.Rows(), 4 + 3) << "every page, then the three repeats";
    for (int row = 0; row < 4; ++row)
        ExpectTopOfBlock(form->CapturedBlocks.Row(row)[0].Bitmap, doc, std::min(row * kWheelPage, doc.MaxY()), 200);
}

// The target is minimised, or the screen gets smaller and shows only its top rows, while the
// run scrolls it by the wheel: no notch follows (over the root openbox would switch the virtual
// desktop), the run ends with the pages taken before, and it says what happened.
TEST_F(X11ScrollingCapture, AMinimizedTargetOrASmallerScreenEndsTheRunWithWhatHappened) {
    struct Case {
        bool minimize;
        const char* reason;
    };
    for (const Case& c : {Case{true, "The window being captured was minimized."},
                          Case{false, "The screen changed size during the capture."}}) {
        SCOPED_TRACE(c.reason);
        const ScrollDocument doc = FixtureDocument();
        Start(doc);
        const HWND window = fixture_->Window();
        const std::vector<long> desktop = client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP");
        ASSERT_EQ(desktop.size(), 1u) << "openbox shows one of its desktops";
        ScreenSize screen;
        WheelPages(form);
        bool done = false;
        steps_->onSleep = [&](int ms) {
            if (ms != 77 || form->CaptureState.CurrentRow != 2 || done) return;
            done = true;
            if (c.minimize) {
                ASSERT_EQ(RunProgram({"xdotool", "windowminimize", std::to_string(window)}), 0);
                ASSERT_TRUE(WaitFor([&] { return Desk().IsIconic(window); })) << "openbox minimised it";
            } else {
                ASSERT_TRUE(screen.Set(1280, form->TargetRect.Top + 200));
            }
        };
        EXPECT_TRUE(form->RunScrollCapture(false));
        steps_->onSleep = nullptr;
        ASSERT_TRUE(done);
        client_->Sync();
        EXPECT_EQ(client_->Cardinals(client_->Root(), "_NET_CURRENT_DESKTOP"), desktop) << "no wheel reached the root";
        EXPECT_EQ(form->InterruptionReason().str(), c.reason);
        ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
        for (int row = 0; row < 2; ++row)
            ExpectTopOfBlock(form->CapturedBlocks.Row(row)[0].Bitmap, doc, row * kWheelPage, doc.H);
        fixture_.reset();
    }
}

// A menu of the program opened during the run (the tray's, by a right click on its icon)
// holds the keyboard and the pointer: the run's notches would reach the menu, the grabs
// repeat and pass for the end of the document. The run waits until the menu is closed and
// goes on to the real end.
TEST_F(X11ScrollingCapture, ARunWaitsForAnOpenMenuOfTheProgram) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    WheelPages(form);
    TPopupMenu* menu = MainForm->PopupMenuMainTrayCancel;
    int waits = 0;
    steps_->onSleep = [&](int ms) {
        if (ms == 77 && form->CaptureState.CurrentRow == 1 && !waits) {
            ++waits;
            menu->Popup(1500, 700);
            ASSERT_TRUE(WaitFor([] { return !desktoptest::NobodyHoldsAGrab(); })) << "the menu holds the input";
        } else if (menu->Showing() && ++waits == 12) {
            menu->CloseMenu();
        }
    };
    EXPECT_TRUE(form->RunScrollCapture(false));
    steps_->onSleep = nullptr;
    ASSERT_TRUE(steps_->AllAnswered());
    EXPECT_EQ(waits, 12);
    EXPECT_EQ(form->CapturedBlocks.Rows(), 4 + 3) << "every page, then the three repeats";
    form->ResetAll(true, true);
    ASSERT_TRUE(form->GuessSettings(true, true));
    form->RefreshPreview();
    ExpectPreviewIsDocument(doc.W, doc.DocH);
}

// After the window test the user scrolls the target down: the run still starts at its top.
TEST_F(X11ScrollingCapture, ARunAfterTheWindowTestStartsAtTheTopThoughTheUserScrolled) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    form->SpinEdit_WindowMargin_Top->SetValue(ScrollDocument::kToolbar);
    form->SpinEdit_WindowMargin_Bottom->SetValue(ScrollDocument::kStatus);
    form->TestWindow();
    form->BringTargetToFront();  // the user clicks into the target and pages down
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(Desk().KeyEvent(desktop::VK_NEXT, true));
        ASSERT_TRUE(Desk().KeyEvent(desktop::VK_NEXT, false));
    }
    steps_->Sleep(0);
    WheelPages(form);
    ASSERT_TRUE(form->RunScrollCapture(false));
    ASSERT_TRUE(steps_->AllAnswered());
    std::unique_ptr<TBitmap> top(scrolltest::DocumentBlock(doc, 0, 0));
    EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(form->CapturedBlocks.Row(0)[0].Bitmap, top.get()));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 4 + 3);
}

// A text view of 150 lines as toolkits draw one: blank rows between the lines, a wheel notch
// of 50 rows (almost three lines), a caret that blinks between any two waits.
ScrollDocument TextView(int height) {
    ScrollDocument doc;
    doc.Text = true;
    doc.W = 300;
    doc.H = height;
    doc.DocH = ScrollDocument::TextHeight(150);
    return doc;
}

// Five notches a step put blank rows at the top of one block and the bottom of the one above;
// Page Down keys keep the blinking caret in every block, also in those that repeat at the
// end. Both stop by the repeats, and the guesses stitch every line of the text once.
TEST_F(X11ScrollingCapture, ATextViewStitchesEveryLineOnce) {
    const ScrollDocument doc = TextView(348);
    Start(doc);
    struct Case {
        const char* name;
        int scrollBy, methodIndex;
    };
    for (const Case& c : {Case{"line messages by 5", 1, 1}, Case{"Page Down keys", 0, 0}}) {
        SCOPED_TRACE(c.name);
        form->ComboBox_Vert_ScrollBy->SetItemIndex(c.scrollBy);
        form->ComboBox_Vert_ScrollMethod->SetItemIndex(c.methodIndex);
        form->acNumberEditByRowMult_Vert->SetValue(5);
        form->acNumberEdit_Vert_MaxScrolls->SetValue(30);
        form->ComboBox_Horz_ScrollBy->SetItemIndex(2);
        ASSERT_TRUE(form->RunScrollCapture(false));
        ASSERT_TRUE(steps_->AllAnswered());
        form->ResetAll(true, true);
        EXPECT_EQ(form->SpinEditTrimVert->Value(), 3) << "ended by three repeats";
        ASSERT_TRUE(form->GuessSettings(true, true));
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "no warning of the guesses";
        form->RefreshPreview();
        scrolltest::ExpectPreviewIsText(form, doc);
    }
}

TEST_F(X11ScrollingCapture, RightKeysCaptureAcross) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    form->ComboBox_Vert_ScrollBy->SetItemIndex(2);
    form->ComboBox_Horz_ScrollBy->SetItemIndex(0);
    form->ComboBox_Horz_ScrollMethod->SetItemIndex(0);
    form->acNumberEdit_Horz_MaxScrolls->SetValue(20);
    ASSERT_TRUE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 1);
    EXPECT_EQ(form->CapturedBlocks.Cols(), 5 + 3) << "40 columns a key over 160";
    form->ResetAll(true, true);
    EXPECT_EQ(form->SpinEditTrimHorz->Value(), 3);
    ASSERT_TRUE(form->GuessSettings(true, true));
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    form->RefreshPreview();
    ExpectPreviewIsDocument(doc.DocW, doc.Content());
}

TEST_F(X11ScrollingCapture, TheObjectImageShowsTheCursorAtThePointer) {
    const ScrollDocument doc = FixtureDocument();
    Start(doc);
    const TRect& target = form->TargetRect;
    const TPoint at(target.Left + 100, target.Top + 200);
    ASSERT_TRUE(Desk().SetCursorPos(at));
    desktop::CursorImage cursor;
    ASSERT_TRUE(Desk().GetCursorImage(cursor));

    // Without the cursor: the window as it is.
    form->SetCursorOptions(true, false);
    ASSERT_TRUE(form->GrabObjectImage());
    std::unique_ptr<TBitmap> plain(new TBitmap);
    plain->Assign(form->ObjectImage);

    // With it: the same grab with the cursor's picture, its hot spot at the pointer.
    form->SetCursorOptions(true, true);
    ASSERT_TRUE(form->GrabObjectImage());
    TBitmap expected;
    expected.Assign(plain.get());
    expected.SetPixelFormat(pf32bit);
    desktop::DrawCursorImage(cursor, expected, at.x - target.Left, at.y - target.Top);
    expected.SetPixelFormat(pf24bit);
    EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(form->ObjectImage, &expected));
    EXPECT_FALSE(TScrollingCaptureForm::BitmapsEqual(form->ObjectImage, plain.get())) << "the cursor shows";
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), doc.W);
}

// Three pages by Page Down keys, once by the automatic walk and once by hand: the user's keys
// (XTest to the fixture) and a capture hotkey's step for each block.
TEST_F(X11ScrollingCapture, AManualCaptureGivesTheAutomaticBlocks) {
    Start(FixtureDocument());
    form->ComboBox_Vert_ScrollBy->SetItemIndex(0);
    form->ComboBox_Vert_ScrollMethod->SetItemIndex(0);
    form->ComboBox_Vert_StopMode->SetItemIndex(1);
    form->acNumberEdit_Vert_MaxScrolls->SetValue(3);
    form->ComboBox_Horz_ScrollBy->SetItemIndex(2);
    ASSERT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Rows(), 3);
    std::vector<std::unique_ptr<TBitmap>> automatic;
    for (int row = 0; row < 3; ++row) {
        automatic.push_back(std::make_unique<TBitmap>());
        automatic.back()->Assign(form->CapturedBlocks.Row(row)[0].Bitmap);
    }

    const auto press = [this](uint8_t key) {
        form->BringTargetToFront();  // the user clicks into the target
        ASSERT_TRUE(Desk().KeyEvent(key, true));
        ASSERT_TRUE(Desk().KeyEvent(key, false));
        steps_->Sleep(0);
    };
    // The user keeps the instructions clear of the target.
    ManualScrollForm->SetPosition(poDesigned);
    ManualScrollForm->SetBounds(1200, 600, ManualScrollForm->Width(), ManualScrollForm->Height());
    TThread::ForceQueue(nullptr, [&] {
        ManualScrollForm->RadioGroupScrollType->SetItemIndex(0);
        ManualScrollForm->ButtonOkClick(nullptr);
        // The manager gives the new window the focus; only then does the user click away. The
        // window is the client the manager activates: asked for its client before the manager
        // took it, the desktop knows none yet.
        const HWND instructions = ManualScrollForm->Handle();
        if (!uitest::WaitUntil([&] { return Desk().GetForegroundWindow() == instructions; })) {
            ADD_FAILURE() << "the window manager did not activate the instructions window";
            ManualScrollForm->CancelCapture();
            return;
        }
        press(desktop::VK_HOME);
        for (int row = 0; row < 3; ++row) {
            if (row > 0) press(desktop::VK_NEXT);
            form->ManualCaptureStep();
        }
        ManualScrollForm->ButtonOkClick(nullptr);
        if (ManualScrollForm->IsActive()) ManualScrollForm->CancelCapture();
    });
    ASSERT_TRUE(form->RunScrollCapture(true));
    ASSERT_TRUE(steps_->AllAnswered());
    ASSERT_EQ(form->CapturedBlocks.Rows(), 3);
    ASSERT_EQ(form->CapturedBlocks.Cols(), 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(form->CapturedBlocks.Row(row)[0].Bitmap, automatic[row].get()))
            << row;
}

// Another program's scroll bars read -1 here, so only the "might work" results occur: every
// method that moves the still content, none by position. Line messages (wheel notches of 40
// pixels) win; with the fixture's bands as margins the probe measures 440 - 40 n rows (nearest
// 100 at 8 steps, which 9 steps only tie) and 320 - 40 n columns until the document's right
// edge after 4 steps.
TEST_F(X11ScrollingCapture, TheWindowTestFindsWhatMightWorkAndProbesTheNotch) {
    Start(FixtureDocument());
    form->TargetProcessFileName = "scrolling_fixture";
    form->TargetClassName = "scroll fixture";
    form->SpinEdit_WindowMargin_Top->SetValue(ScrollDocument::kToolbar);
    form->SpinEdit_WindowMargin_Bottom->SetValue(ScrollDocument::kStatus);
    form->TestWindow();
    ASSERT_TRUE(steps_->AllAnswered());
    EXPECT_EQ(form->MemoAppInfo->Text().str(),
              "Application being captured: scrolling_fixture (scroll fixture)\r\n"
              "Window Message vertical page scroll *might* work.\r\n"
              "Window Message horizontal page scroll *might* work.\r\n"
              "Window Message vertical line scroll *might* work.\r\n"
              "Window Message horizontal line scroll *might* work.\r\n"
              "Simulated PageDown key *might* work.\r\n"
              "Summary: Vertical AND horizontal content found.\r\n");
    EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 1) << "By single rows";
    EXPECT_EQ(form->ComboBox_Vert_ScrollMethod->ItemIndex(), 1) << "Send Windows Messages";
    EXPECT_EQ(form->acNumberEditByRowMult_Vert->Value(), 8);
    EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 1);
    EXPECT_EQ(form->ComboBox_Horz_ScrollMethod->ItemIndex(), 1);
    EXPECT_EQ(form->acNumberEditByRowMult_Horz->Value(), 4);
    EXPECT_FALSE(form->CaptureState.VertPositionTrusted || form->CaptureState.HorzPositionTrusted);

    // The window is back at its top-left: a capture with those settings starts there.
    std::unique_ptr<TBitmap> top(scrolltest::DocumentBlock(FixtureDocument(), 0, 0));
    TBitmap* now = nullptr;
    ASSERT_TRUE(form->GrabRegion(now, false, false));
    EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(now, top.get()));
    delete now;
}

// A text view whose caret blinks between the two grabs that tell still content: the caret
// leaves it still, and only what moves the text might work. Its notches are probed with the
// blank rows at both ends of the first measurements: five notches leave 107 rows, the
// nearest 100. The pointer is back where it was.
TEST_F(X11ScrollingCapture, TheWindowTestProbesATextViewsNotches) {
    Start(TextView(357));
    form->TargetProcessFileName = "scrolling_fixture";
    form->TargetClassName = "scroll fixture";
    const TPoint pointer(1000, 700);
    ASSERT_TRUE(Desk().SetCursorPos(pointer));
    form->TestWindow();
    ASSERT_TRUE(steps_->AllAnswered());
    EXPECT_TRUE(form->StaticContent);
    EXPECT_EQ(form->MemoAppInfo->Text().str(),
              "Application being captured: scrolling_fixture (scroll fixture)\r\n"
              "Window Message vertical page scroll *might* work.\r\n"
              "Window Message vertical line scroll *might* work.\r\n"
              "Simulated PageDown key *might* work.\r\n"
              "Summary: Vertical content found.\r\n");
    EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 1) << "By single rows";
    EXPECT_EQ(form->ComboBox_Vert_ScrollMethod->ItemIndex(), 1) << "Send Windows Messages";
    EXPECT_EQ(form->acNumberEditByRowMult_Vert->Value(), 5);
    EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 2) << "Don't Scroll";
    TPoint now;
    ASSERT_TRUE(Desk().GetCursorPos(now));
    EXPECT_EQ(now, pointer);
}

// Escape typed on the desktop while the first method is tried: the keyboard hook ends the test
// there, with nothing more waited for, and the report says so.
TEST_F(X11ScrollingCapture, EscapeEndsARunningTestPromptly) {
    THookLibrary::SetFolder(PICTAVO_BIN_DIR);
    Start(FixtureDocument());
    int sleepsAfterEscape = -1;
    steps_->onSleep = [&](int) {
        if (sleepsAfterEscape >= 0) {
            ++sleepsAfterEscape;
            return;
        }
        if (!form->StaticContent) return;  // the first method is being tried
        sleepsAfterEscape = 0;
        ASSERT_TRUE(Desk().KeyEvent(desktop::VK_ESCAPE, true));
        ASSERT_TRUE(Desk().KeyEvent(desktop::VK_ESCAPE, false));
        EXPECT_TRUE(uitest::WaitUntil([&] { return form->IsAborted(); })) << "the hook saw Escape";
    };
    form->TestWindow();
    EXPECT_EQ(sleepsAfterEscape, 0);
    EXPECT_EQ(form->MemoAppInfo->Text().str(),
              "Application being captured:  ()\r\n"
              "Window Message vertical page scroll *might* work.\r\n"
              "User aborted tests.\r\n");
    EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 0) << "By pages";
    EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 2);
}

// What the new-image pipeline was handed with the source "ObjectPicker"; the capture itself
// goes on, the picked image's run ends at the gate.
std::unique_ptr<TBitmap> gHanded;
bool KeepObjectPickerImage(bool, bool, bool, bool, const AnsiString& source, bool, bool, const AnsiString&) {
    if (source != "ObjectPicker") return true;
    if (ScrollingCaptureForm && ScrollingCaptureForm->ResultBitmap()) {
        gHanded = std::make_unique<TBitmap>();
        gHanded->Assign(ScrollingCaptureForm->ResultBitmap());
    }
    return false;
}

// Capture mode 4 from the start: the fixture's window picked, "3", the options page, a capture
// that Escape ends (back to the options without a message), the capture, both guesses, Ok;
// what reaches the pipeline is the document. Each page the wizard shows looks as it should.
TEST_F(X11ScrollingCapture, TheObjectCaptureRoadHandsTheDocumentOver) {
    THookLibrary::SetFolder(PICTAVO_BIN_DIR);
    form->Free();
    form = nullptr;  // the capture control makes its own wizard
    const ScrollDocument doc = FixtureDocument();
    TRect client;
    ASSERT_NO_FATAL_FAILURE(StartFixture(doc, client));
    MainForm->SaveGateStandIn = &KeepObjectPickerImage;
    gHanded.reset();
    OptionsForm->CheckBoxRedBoxAssumesObj->SetChecked(false);

    uitest::WhenModal([&](TCustomForm* f) {
        ASSERT_EQ(f, WinPickerForm);
        TWinPickerForm* p = WinPickerForm;
        p->SetObjectMode(false);
        p->SetFrameRect(client.Left - 1 - p->Left(), client.Top - 1 - p->Top(), client.Right + 1 - p->Left(),
                        client.Bottom + 1 - p->Top());
        p->ItemCaptureNowClick(nullptr);
    });
    uitest::WhenModal([&](TCustomForm* f) {
        TScrollingCaptureForm* w = ScrollingCaptureForm;
        ASSERT_EQ(f, w);
        ExpectLooksLike(w, "wizard-what-now.png");
        w->Button_PerformScrollingCapture->Click();
        ExpectLooksLike(w, "wizard-autoscroll-options.png");

        bool escaped = false;
        steps_->onSleep = [&](int) {
            if (escaped) return;
            escaped = true;
            ASSERT_TRUE(Desk().KeyEvent(desktop::VK_ESCAPE, true));
            ASSERT_TRUE(Desk().KeyEvent(desktop::VK_ESCAPE, false));
            EXPECT_TRUE(uitest::WaitUntil([&] { return w->IsAborted(); })) << "the hook saw Escape";
        };
        w->ButtonOk->Click();
        steps_->onSleep = nullptr;
        EXPECT_TRUE(escaped);
        EXPECT_EQ(w->Stage(), "beforescrollcap");
        EXPECT_TRUE(w->Visible());
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "no reason, no message";

        w->ButtonOk->Click();
        ASSERT_EQ(w->Stage(), "assembleconfig");
        EXPECT_EQ(w->CapturedBlocks.Rows(), 4 + 3);
        w->ButtonGuessMargins->Click();
        w->ButtonGuessOverlaps->Click();
        w->ButtonPreview->Click();
        ExpectLooksLike(w, "wizard-combine-images.png");
        w->ButtonOk->Click();
    }, 30000);
    MainForm->ScreenShot(capmode::object);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(ScrollingCaptureForm, nullptr) << "done with";
    ASSERT_NE(gHanded, nullptr) << "the pipeline had the built image";
    ASSERT_EQ(gHanded->Width(), doc.W);
    ASSERT_EQ(gHanded->Height(), doc.DocH);
    gHanded->SetPixelFormat(pf24bit);
    for (int y = 0; y < doc.DocH; ++y)
        for (int x = 0; x < doc.W; ++x)
            ASSERT_EQ(scrolltest::Pixel24(*gHanded, x, y), ScrollDocument::DocPixel(x, y)) << x << "," << y;
    gHanded.reset();
}

}  // namespace
