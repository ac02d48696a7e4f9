// The process runner with real X clients under Xvfb and openbox: the main window of the
// child found at start, the show state applied to it, and the close request when the
// component is freed, sent only to a window that takes part in WM_DELETE_WINDOW.

#include "output/TQorAppRunner.h"

#include "platform/core/tests/ScratchDir.h"
#include "platform/desktop/Desktop.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

namespace {

class X11QorAppRunner : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (runner_) runner_->Free();
        for (int pid : strays_) kill(pid, SIGKILL);
    }
    // Starts the helper in mode without waiting; its process id.
    int Start(const char* mode)
    {
        runner_->SetAppName(PICTAVO_WINDOW_HELPER);
        runner_->SetComlineArgs(JoinCommandLineArgs({mode, report_.c_str()}));
        runner_->SetRedirectStdio(false);
        EXPECT_TRUE(runner_->Execute(nullptr, true)) << runner_->roErrorStrings().str();
        int pid = 0;
        EXPECT_TRUE(uitest::WaitUntil([&] { return (std::istringstream(ScratchDir::Read(report_)) >> pid) && pid > 0; }));
        strays_.push_back(pid);
        return pid;
    }
    bool Closed() { return ScratchDir::Read(report_).find("closed") != std::string::npos; }
    // Frees the component, which sends its close request before it returns.
    void FreeRunner()
    {
        runner_->Free();
        runner_ = nullptr;
    }

    ScratchDir scratch_;
    std::string report_ = scratch_.File("report");
    TQorAppRunner* runner_ = new TQorAppRunner(nullptr);
    std::vector<int> strays_;
};

TEST_F(X11QorAppRunner, TheChildsWindowIsFoundAndAskedToCloseWhenTheComponentGoes)
{
    int exits = 0;
    runner_->OnProcessExits = TNotifyEvent::FromFunction([&](TObject*) { ++exits; });
    const int pid = Start("window");
    EXPECT_EQ(runner_->roProcessId(), uint32_t(pid));
    EXPECT_NE(runner_->Worker()->Core().MainWindow(), 0u);
    EXPECT_FALSE(Closed());
    FreeRunner();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Closed(); })) << "no WM_DELETE_WINDOW came";
}

TEST_F(X11QorAppRunner, AChildWithoutAWindowIsNotRememberedAndRunsOn)
{
    const int pid = Start("no-window");
    EXPECT_EQ(runner_->roProcessId(), 0u);
    FreeRunner();
    EXPECT_EQ(kill(pid, 0), 0);
}

TEST_F(X11QorAppRunner, AWindowOutsideTheCloseProtocolGetsNoRequestAndItsProgramRunsOn)
{
    const int pid = Start("no-delete");
    ASSERT_EQ(runner_->roProcessId(), uint32_t(pid));
    const uint32_t window = runner_->Worker()->Core().MainWindow();
    FreeRunner();
    EXPECT_EQ(kill(pid, 0), 0) << "the window manager ended the child";
    EXPECT_TRUE(desktop::Desktop::Current().IsWindow(window));
    EXPECT_FALSE(Closed());
}

TEST_F(X11QorAppRunner, TheMaximisedShowStateReachesTheFoundWindow)
{
    runner_->SetWindowShowState(ShowWindow_Maximized);
    const int pid = Start("window");
    ASSERT_EQ(runner_->roProcessId(), uint32_t(pid));
    const uint32_t window = runner_->Worker()->Core().MainWindow();
    EXPECT_TRUE(uitest::WaitUntil([&] { return desktop::Desktop::Current().IsZoomed(window); }, 10000));
}

}  // namespace
