// The process runner component on the GUI thread: events handed over while Execute waits,
// the message of a second start during a run, and the end of a run reported when the
// component is freed.

#include "output/TQorAppRunner.h"

#include "platform/core/tests/ScratchDir.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QorAppRunnerComponent : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (runner_) runner_->Free();
        for (int pid : strays_) kill(pid, SIGKILL);
    }
    std::string Script(const std::string& name, const std::string& body)
    {
        const std::string path = scratch_.File(name);
        ScratchDir::Write(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms(0755));
        return path;
    }
    // Records on which thread, with which Sender and in which order the events came.
    void Watch()
    {
        const auto record = [this](const char* what) {
            return TNotifyEvent::FromFunction([this, what](TObject* sender) {
                EXPECT_EQ(std::this_thread::get_id(), main_);
                EXPECT_EQ(sender, runner_->Worker());
                std::string entry = what;
                if (entry == "line") entry += " " + runner_->CurrentLine().str();
                if (entry != "tick") events_.push_back(entry);
            });
        };
        runner_->OnProcessBegins = record("begins");
        runner_->OnProcessLine = record("line");
        runner_->OnTick = record("tick");
        runner_->OnProcessExits = record("exits");
    }
    int ReadPid(const std::string& file)
    {
        int pid = 0;
        EXPECT_TRUE(uitest::WaitUntil([&] { return (std::istringstream(ScratchDir::Read(file)) >> pid) && pid > 0; }));
        strays_.push_back(pid);
        return pid;
    }

    ScratchDir scratch_;
    TQorAppRunner* runner_ = new TQorAppRunner(nullptr);
    std::thread::id main_ = std::this_thread::get_id();
    std::vector<std::string> events_;
    std::vector<int> strays_;
};

TEST_F(QorAppRunnerComponent, ExecuteWaitsAndServesTheEventsOnTheGuiThread)
{
    Watch();
    runner_->SetAppName(Script("lines", "echo one; sleep 0.3; printf 'two\\nthree'; exit 4").c_str());
    ASSERT_TRUE(runner_->Execute());
    EXPECT_FALSE(runner_->roIsRunning());
    // The run counts as ended once the child is marked so; its end event may come just after.
    EXPECT_TRUE(uitest::WaitUntil([&] { return !events_.empty() && events_.back() == "exits"; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"begins", "line one", "line two", "line three", "exits"}));
    EXPECT_EQ(runner_->roExitCode(), 4u);
    EXPECT_FALSE(runner_->roAnyErrors());
}

TEST_F(QorAppRunnerComponent, ASecondExecuteDuringARunShowsAMessageAndLeavesTheChild)
{
    Watch();
    runner_->SetAppName(Script("slow", "echo $$ > pid; until [ -e go ]; do sleep 0.05; done; echo done").c_str());
    runner_->SetCurrentDir(scratch_.Path().c_str());
    ASSERT_TRUE(runner_->Execute(nullptr, true));
    ReadPid(scratch_.File("pid"));
    ASSERT_TRUE(runner_->roIsRunning());
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(runner_->Execute(nullptr, true));
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
              "Not allowed to execute a new thread until current one is stopped.");
    ScratchDir::Write(scratch_.File("go"), "");  // the child may end now
    runner_->WaitForExitProcessingMessages();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !events_.empty() && events_.back() == "exits"; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"begins", "line done", "exits"}));
    EXPECT_EQ(runner_->roExitCode(), 0u);
}

TEST_F(QorAppRunnerComponent, FreeingTheComponentReportsTheEndAndLeavesTheChildRunning)
{
    Watch();
    runner_->SetAppName(Script("sleeper", "echo $$ > pid; exec sleep 30").c_str());
    runner_->SetCurrentDir(scratch_.Path().c_str());
    ASSERT_TRUE(runner_->Execute(nullptr, true));
    const int pid = ReadPid(scratch_.File("pid"));
    runner_->Free();
    runner_ = nullptr;
    EXPECT_EQ(events_, (std::vector<std::string>{"begins", "exits"}));
    EXPECT_EQ(kill(pid, 0), 0) << "the child was ended";
}

TEST_F(QorAppRunnerComponent, EnumeratedPropertiesReadBackThroughTheirValueLists)
{
    runner_->SetWindowShowState(ShowWindow_Paneled);
    EXPECT_EQ(runner_->WindowShowState(), ShowWindow_Paneled);
    runner_->SetRawWindowShowState(2);  // not in the list
    EXPECT_EQ(runner_->WindowShowState(), ShowWindow_Normal);
    runner_->SetPriority(ProcessPriority_High);
    EXPECT_EQ(runner_->Priority(), ProcessPriority_High);
    runner_->SetRawPriority(16384);
    EXPECT_EQ(runner_->Priority(), ProcessPriority_Normal);
    runner_->SetroExitCode(5);  // read-only figures ignore writes
    EXPECT_EQ(runner_->roExitCode(), 0u);
    runner_->SetroProcessId(77);  // this one stores
    EXPECT_EQ(runner_->roProcessId(), 77u);
}

}  // namespace
