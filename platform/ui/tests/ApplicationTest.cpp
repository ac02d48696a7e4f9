// The application as a whole: minimise and restore, the window manager's minimise as a
// system command, idle handling and the loop's refusal to run inside a paint.
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/Session.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/WindowRequests.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <malloc.h>
#include <poll.h>
#include <unistd.h>

namespace {

class TSysCommandForm : public TForm {
public:
    using TForm::TForm;
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_SYSCOMMAND) commands.push_back(m.WParam & 0xFFF0);
        messages.push_back(m.Msg);
        if (m.Msg == WM_QUERYENDSESSION && onQueryEndSession) onQueryEndSession();
        if (m.Msg == WM_CLOSE && swallowClose) return;
        TForm::Dispatch(m);
    }
    std::vector<WPARAM> commands;
    std::vector<UINT> messages;
    bool swallowClose = false;
    std::function<void()> onQueryEndSession;
};

struct ApplicationFixture : ::testing::Test {
    void SetUp() override {
        main = CreateComponent<TSysCommandForm>(Application);
        other = CreateComponent<TForm>(Application);
        previousMain = Application->MainForm();
        Application->SetMainFormForLayer(main);
        main->Show();
        other->Show();
    }
    void TearDown() override {
        Application->SetMainFormForLayer(previousMain);
        Application->MarkMinimized(false);
        other->Free();
        main->Free();
    }
    TSysCommandForm* main = nullptr;
    TForm* other = nullptr;
    TCustomForm* previousMain = nullptr;
};

TEST_F(ApplicationFixture, MinimizeAndRestoreTheApplication) {
    int minimized = 0, restored = 0;
    Application->OnMinimize = TNotifyEvent::FromFunction([&](TObject*) { ++minimized; });
    Application->OnRestore = TNotifyEvent::FromFunction([&](TObject*) { ++restored; });
    Application->Minimize();
    Application->Minimize();
    EXPECT_EQ(minimized, 1);
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_EQ(main->WindowState(), wsMinimized);
    EXPECT_TRUE(other->Visible()) << "other forms keep Visible";
    EXPECT_FALSE(other->Widget()->isVisible()) << "but their windows are gone";
    Application->Restore();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_TRUE(other->Widget()->isVisible());
    Application->OnMinimize = nullptr;
    Application->OnRestore = nullptr;
}

TEST_F(ApplicationFixture, TheWindowManagersMinimiseArrivesAsSystemCommand) {
    main->Widget()->showMinimized();  // as the window manager's minimise button does
    ASSERT_TRUE(uitest::WaitUntil([&] { return !main->commands.empty(); }));
    EXPECT_EQ(main->commands[0], SC_MINIMIZE);
    EXPECT_EQ(main->WindowState(), wsMinimized);
    EXPECT_TRUE(Application->IsMinimized()) << "the main form's minimise minimises the application";
    Application->Restore();
}

// The window manager's close takes the system's road, so a form's message map sees it.
TEST_F(ApplicationFixture, TheWindowManagersCloseArrivesAsSystemCommandThenClose) {
    int queries = 0;
    other->Hide();
    main->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        ++queries;
        canClose = false;
    });
    main->swallowClose = true;
    uitest::RequestWindowClose(main);
    EXPECT_EQ(main->commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(std::count(main->messages.begin(), main->messages.end(), UINT(WM_CLOSE)), 1);
    EXPECT_EQ(queries, 0) << "a swallowed WM_CLOSE closes nothing";
    main->swallowClose = false;
    uitest::RequestWindowClose(main);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(main->Visible());
    main->OnCloseQuery = nullptr;
}

TEST_F(ApplicationFixture, TerminationSignalEndsTheSessionThroughTheMainForm) {
    EndSessionOnSignals();
    main->messages.clear();
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(uitest::WaitUntil([&] {
        return std::count(main->messages.begin(), main->messages.end(), UINT(WM_ENDSESSION)) == 1;
    }));
    RemoveTerminationSignals();
    std::vector<UINT> session;
    for (UINT m : main->messages)
        if (m == WM_QUERYENDSESSION || m == WM_ENDSESSION) session.push_back(m);
    EXPECT_EQ(session, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION}));
}

std::vector<UINT> SessionMessages(const std::vector<UINT>& messages) {
    std::vector<UINT> session;
    for (UINT m : messages)
        if (m == WM_QUERYENDSESSION || m == WM_ENDSESSION) session.push_back(m);
    return session;
}

// Raises the signal and waits until the GUI thread has taken it from the pipe.
void RaiseAndWaitTillHandled(int pipe) {
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_TRUE(uitest::WaitUntil([pipe] {
        pollfd p{pipe, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }));
}

// An end by a signal cannot wait: a question open when the signal comes closes unanswered,
// and the end goes on once, as one that asks nobody. From then on no box is shown and no
// exception waits in one: their text goes to stderr.
TEST_F(ApplicationFixture, ASignalClosesAnOpenQuestionAndNothingIsAskedAfterIt) {
    const int pipe = InstallTerminationSignals();
    EndSessionOnSignals();
    auto* question = CreateComponent<TForm>(Application);
    bool askingBefore = false, askingAfter = true, askedAtTheEnd = true;
    main->onQueryEndSession = [&] { askedAtTheEnd = SessionInteractionAllowed(); };
    uitest::WhenModal([&](TCustomForm*) {
        askingBefore = SessionInteractionAllowed();
        RaiseAndWaitTillHandled(pipe);
        RaiseAndWaitTillHandled(pipe);
        askingAfter = SessionInteractionAllowed();
    });
    main->messages.clear();
    const TModalResult answered = question->ShowModal();
    main->onQueryEndSession = nullptr;
    question->Free();
    EXPECT_TRUE(askingBefore);
    EXPECT_FALSE(askedAtTheEnd) << "the end may ask nobody";
    EXPECT_FALSE(askingAfter) << "nor may anything after it";
    EXPECT_EQ(answered, mrCancel) << "closed unanswered";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(EndingBySignal());
    EXPECT_EQ(SessionMessages(main->messages), (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION}))
        << "one end, not held by the question; the second signal adds nothing";

    const size_t shown = uitest::ShownMessageBoxes().size();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageDlg("Nobody reads this", mtError, TMsgDlgButtons() << mbOK << mbCancel, 0), int(mrCancel));
    try {
        throw Exception("Out of system resources");
    } catch (...) {
        Application->HandleException(Application);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    RemoveTerminationSignals();
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown) << "no box";
    EXPECT_NE(log.find("Nobody reads this"), std::string::npos) << log;
    EXPECT_NE(log.find("Out of system resources"), std::string::npos) << log;
}

// A dialog with typed input does not hold a signal's end either: the end runs at once, while
// the dialog is still open with what it holds (the main form's end finds it among the forms
// holding typed input, to keep it), before the command that opened the dialog goes on, and
// the dialog then closes unanswered.
TEST_F(ApplicationFixture, AModalFormWithTypedInputDoesNotHoldTheEnd) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed input" : "nothing typed");
        const int pipe = InstallTerminationSignals();
        EndSessionOnSignals();
        auto* dialog = CreateComponent<TForm>(Application);
        dialog->HoldsTypedInput = [typed] { return typed; };
        std::vector<UINT> seenWhileOpen;
        std::vector<TCustomForm*> holdingAtQuery{nullptr};
        bool commandDone = false, commandDoneAtQuery = true;
        main->onQueryEndSession = [&] {
            commandDoneAtQuery = commandDone;
            holdingAtQuery = FormsHoldingTypedInput();
        };
        main->messages.clear();
        uitest::WhenModal([&](TCustomForm*) {
            RaiseAndWaitTillHandled(pipe);
            seenWhileOpen = SessionMessages(main->messages);
        });
        const TModalResult answered = dialog->ShowModal();
        commandDone = true;
        RemoveTerminationSignals();
        main->onQueryEndSession = nullptr;
        EXPECT_TRUE(FormsHoldingTypedInput().empty()) << "closed, it holds nothing for the end";
        EXPECT_EQ(holdingAtQuery, typed ? std::vector<TCustomForm*>{dialog} : std::vector<TCustomForm*>{});
        dialog->Free();
        EXPECT_EQ(seenWhileOpen, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION})) << "the end did not wait";
        EXPECT_FALSE(commandDoneAtQuery);
        EXPECT_EQ(answered, mrCancel) << "closed unanswered";
        EXPECT_TRUE(EndingBySignal());
        ui_detail::ResetTerminated();  // the next case is a run of its own
    }
}

// A wait that handles no events (a capture's countdown) ends when a signal arrives during it,
// and leaves the signal to the GUI thread, which ends the session as usual.
TEST_F(ApplicationFixture, ASignalCutsASleepShortAndStillEndsTheSession) {
    ASSERT_GE(InstallTerminationSignals(), 0);
    EndSessionOnSignals();
    main->messages.clear();
    EXPECT_FALSE(ProgramEnding());
    // Whether it comes before the sleep or during it, the sleep ends.
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(getpid(), SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool slept = SleepUnlessEnding(60000);
    const auto waited = std::chrono::steady_clock::now() - start;
    sender.join();
    EXPECT_FALSE(slept);
    EXPECT_LT(waited, std::chrono::seconds(60)) << "cut short";
    EXPECT_TRUE(ProgramEnding()) << "until the GUI thread takes the signal";
    EXPECT_TRUE(SessionMessages(main->messages).empty()) << "nothing was handled during the sleep";
    EXPECT_TRUE(uitest::WaitUntil([&] { return SessionMessages(main->messages).size() == 2; }));
    EXPECT_FALSE(WaitForTerminationSignal(0));
    RemoveTerminationSignals();
}

class TPaintingControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool delivered = false;
    bool deliveredInsidePaint = false;

protected:
    void Paint() override {
        Application->ProcessMessages();
        deliveredInsidePaint = delivered;
    }
};

class TReceiver : public TForm {
public:
    using TForm::TForm;
    bool* flag = nullptr;
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_USER && flag) *flag = true;
        TForm::Dispatch(m);
    }
};

TEST_F(ApplicationFixture, ProcessMessagesDoesNothingInsidePaint) {
    auto* box = new TPaintingControl(main);
    box->SetParent(main);
    box->SetBounds(0, 0, 20, 20);
    auto* receiver = CreateComponent<TReceiver>(Application);
    receiver->flag = &box->delivered;
    box->Invalidate();
    PostMessage(receiver, WM_USER, 0, 0);
    box->Update();  // paints now, with the message still waiting
    EXPECT_FALSE(box->deliveredInsidePaint);
    EXPECT_TRUE(uitest::WaitUntil([&] { return box->delivered; }));
    receiver->Free();
}

TEST_F(ApplicationFixture, TheIdleHandlerRunsWhenNothingIsPending) {
    int idles = 0;
    Application->OnIdle = TIdleEvent::FromFunction([&](TObject*, bool& done) {
        ++idles;
        done = true;
    });
    uitest::ProcessEvents();
    Application->Terminate();  // so the wait after the idle handler returns at once
    for (int i = 0; i < 100 && idles == 0; ++i) Application->HandleMessage();
    EXPECT_GE(idles, 1);
    Application->OnIdle = nullptr;
}

TEST_F(ApplicationFixture, RunShowsTheMainFormAndReturnsOnTerminate) {
    main->Hide();
    bool shownWhileRunning = false;
    TThread::ForceQueue(nullptr, [&] {
        shownWhileRunning = main->Visible();
        Application->Terminate();
    });
    Application->Run();
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace

// A program that ends through exit() without DoneApplication: Qt's own tear-down runs then
// with caches that painting built (hatch patterns), and nothing of the layer may run after it.
TEST(ApplicationExit, ExitAfterPaintingAHatchedBrushEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process that starts as the program does
    EXPECT_EXIT(
        {
            TBitmap bitmap(16, 16);
            bitmap.Canvas()->Brush()->SetStyle(bsDiagCross);
            bitmap.Canvas()->Brush()->SetColor(clRed);
            bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGlibcHeap = false;
#else
constexpr bool kGlibcHeap = true;
#endif
#else
constexpr bool kGlibcHeap = true;
#endif

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

TEST(FreeHeap, FreePagesGoBackWhileLiveBlocksKeepTheirBytes) {
    // free() itself then returns nothing: what goes back is what the two steps give.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    constexpr size_t kSize = 4000, kCount = 4000;  // 16 MB
    std::vector<unsigned char*> blocks(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        blocks[i] = static_cast<unsigned char*>(std::malloc(kSize));
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], int(i & 0xFF), kSize);
    }
    // The first half with holes between live blocks; the second half freed whole joins the
    // heap's free top.
    std::vector<size_t> live;
    for (size_t i = 0; i < kCount; ++i) {
        if (i < kCount / 2 && i % 50 == 0) live.push_back(i);
        else std::free(std::exchange(blocks[i], nullptr));
    }
    const size_t full = ResidentBytes();
    ui_detail::ReleaseHeapTop();
    const size_t topless = ResidentBytes();
    ReturnFreeHeap();
    const size_t trimmed = ResidentBytes();
    // What goes back is measured only over glibc's heap: under AddressSanitizer the blocks
    // come from the sanitizer's own allocator, which neither step reaches. The live blocks
    // and the reuse below are checked all the same.
    if (kGlibcHeap) {
        constexpr size_t kMb = 1 << 20;
        EXPECT_GE(full, topless + 4 * kMb) << "the free top stays resident";
        EXPECT_GE(topless, trimmed + 4 * kMb) << "the holes stay resident";
    }
    for (const size_t i : live)
        for (size_t k = 0; k < kSize; ++k)
            ASSERT_EQ(blocks[i][k], i & 0xFF) << "block " << i << " byte " << k;
    // The heap serves as before over the pages that went back.
    for (size_t i = 0; i < kCount; ++i)
        if (!blocks[i]) {
            blocks[i] = static_cast<unsigned char*>(std::calloc(1, kSize));
            ASSERT_NE(blocks[i], nullptr);
            ASSERT_EQ(blocks[i][kSize / 2], 0);
            std::memset(blocks[i], 0x5A, kSize);
        }
    for (unsigned char* b : blocks) std::free(b);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}
