// The process runner's core and worker without a user interface: the line splitter, the
// argument vector and the environment, and real children started through small scripts,
// with the worker's hand-overs served by CheckSynchronize.

#include "output/QorAppRunner.h"
#include "output/QorAppRunnerThreadWrapper.h"
#include "output/TQorAppRunner.h"

#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Serves hand-overs until pred holds or the deadline passed.
bool ServeUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        CheckSynchronize(20);
    }
    return true;
}

// A core whose line hook records the lines.
class LineRecorder : public QorAppRunner {
public:
    using QorAppRunner::DeliverPartialLine;
    using QorAppRunner::SplitOutput;
    std::vector<std::string> Lines;

protected:
    void DoProcessLine(const AnsiString& line) override { Lines.push_back(line.str()); }
};

TEST(QorAppRunnerLines, ChunksAreCutIntoLinesLikeTheOutputOfAConsole)
{
    const std::string longLine(2500, 'x');
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF is one break, LF LF only one, the rest at the end", {"a\r\nb\n\nc"}, {"a", "b", "c"}},
        {"the same fed one byte at a time", {"a", "\r", "\n", "b", "\n", "\n", "c"}, {"a", "b", "c"}},
        {"CR CR gives an empty line", {"a\r\rb"}, {"a", "", "b"}},
        {"a line empty from the start is delivered", {"\rx\n"}, {"", "x"}},
        {"2000 characters, the 2001st dropped", {longLine}, {std::string(2000, 'x'), std::string(499, 'x')}},
        {"a NUL ends the chunk", {std::string("ab\0cd\nef", 8), "g\n"}, {"abg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineRecorder core;
        ASSERT_TRUE(core.CreatePipes());
        for (const std::string& chunk : c.chunks) core.SplitOutput(chunk.data(), chunk.size());
        core.DeliverPartialLine();
        EXPECT_EQ(core.Lines, c.lines);
    }
    LineRecorder withoutPipes;  // nothing is split before the pipes exist
    withoutPipes.SplitOutput("a\n", 2);
    EXPECT_TRUE(withoutPipes.Lines.empty());
}

TEST(QorAppRunnerCommand, ArgumentVectorAndProgram)
{
    const std::string cwd = fs::current_path().string();
    const struct {
        const char* appName;
        const char* args;
        std::string program;
        bool searchPath;
        std::vector<std::string> argv;
    } cases[] = {
        {"/opt/my tools/prog", "-x", "/opt/my tools/prog", false, {"/opt/my tools/prog", "-x"}},
        {"/opt/my tools/prog", "", "/opt/my tools/prog", false, {"/opt/my tools/prog"}},
        {"/bin/prog", "\"a b\" \"\" c\\\\\"d\"", "/bin/prog", false, {"/bin/prog", "a b", "", "c\\d"}},
        {"", "sh -c \"echo hi\"", "sh", true, {"sh", "-c", "echo hi"}},
        {"bin/prog", "", cwd + "/bin/prog", false, {"bin/prog"}},  // not from CurrentDir
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appName) + " | " + c.args);
        QorAppRunner core;
        core.AppName = c.appName;
        core.ComlineArgs = c.args;
        core.CurrentDir = "/elsewhere";
        const QorAppRunner::TCommand command = core.BuildCommand();
        EXPECT_EQ(command.Program.str(), c.program);
        EXPECT_EQ(command.SearchPath, c.searchPath);
        std::vector<std::string> argv;
        for (const AnsiString& a : command.Argv) argv.push_back(a.str());
        EXPECT_EQ(argv, c.argv);
    }
}

TEST(QorAppRunnerCommand, PriorityClassesBecomeNiceValues)
{
    const std::pair<int, int> table[] = {{32, 0}, {64, 19}, {128, -10}, {256, -20}, {16384, 0}, {0, 0}};
    for (const auto& [priorityClass, nice] : table)
        EXPECT_EQ(QorAppRunner::NiceOfPriorityClass(priorityClass), nice) << priorityClass;
}

TEST(QorAppRunnerCommand, ShowCommandsAndPriorityClassesMapThroughTheirValueLists)
{
    using R = TQorAppRunner;
    const struct {
        int showCommand;
        TQAR_WindowState fromShowCommand;  // ShowCmdToWindowState
        int stateIndex;                    // the enumerated property read back
    } shows[] = {
        {1, ShowWindow_Normal, ShowWindow_Normal},       {7, ShowWindow_Minimized, ShowWindow_Minimized},
        {2, ShowWindow_Minimized, ShowWindow_Normal},    {3, ShowWindow_Maximized, ShowWindow_Maximized},
        {0, ShowWindow_Hidden, ShowWindow_Hidden},       {9872, ShowWindow_Normal, ShowWindow_Paneled},
        {5, ShowWindow_Normal, ShowWindow_Normal},       {R::kEndMarker, ShowWindow_Normal, ShowWindow_Normal},
    };
    for (const auto& c : shows) {
        EXPECT_EQ(R::ShowCmdToWindowState(c.showCommand), c.fromShowCommand) << c.showCommand;
        EXPECT_EQ(R::IndexInValueList(R::kShowCommands, c.showCommand), c.stateIndex) << c.showCommand;
    }
    const std::pair<int, int> priorities[] = {{32, 0}, {64, 1}, {128, 2}, {256, 3}, {16384, 0}, {R::kEndMarker, 0}};
    for (const auto& [priorityClass, index] : priorities)
        EXPECT_EQ(R::IndexInValueList(R::kPriorityClasses, priorityClass), index) << priorityClass;
}

// ---- real children ------------------------------------------------------------------------

class QorAppRunnerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker_ = std::make_unique<QorAppRunnerThreadWrapper>();
        worker_->SetEvents(nullptr, nullptr, TNotifyEvent::FromFunction([this](TObject*) { ++exits_; }), nullptr,
                           nullptr, TQorProcessLineEvent::FromFunction([this](const AnsiString& line) {
                               std::lock_guard lock(mutex_);
                               lines_.push_back(line.str());
                           }));
    }
    void TearDown() override
    {
        worker_.reset();
        for (int pid : strays_) kill(pid, SIGKILL);
    }

    // An executable script in the scratch folder.
    std::string Script(const std::string& name, const std::string& body, fs::perms perms = fs::perms(0755))
    {
        const std::string path = scratch_.File(name);
        ScratchDir::Write(path, "#!/bin/sh\n" + body);
        fs::permissions(path, perms);
        return path;
    }
    QorAppRunner& Core() { return worker_->Core(); }
    bool Start()
    {
        if (!worker_->StartRun(nullptr)) return false;
        if (!worker_->Started()) worker_->Start();
        return true;
    }
    // Runs AppName to its end, serving the hand-overs; true when it started and ended.
    bool RunToEnd(const std::string& appName, const std::string& args = "")
    {
        Core().AppName = appName.c_str();
        Core().ComlineArgs = args.c_str();
        const int before = exits_;
        return Start() && ServeUntil([&] { return exits_ > before && !worker_->IsBusy(); });
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int ReadPid(const std::string& file)
    {
        int pid = 0;
        EXPECT_TRUE(ServeUntil([&] { return (std::istringstream(ScratchDir::Read(file)) >> pid) && pid > 0; }));
        strays_.push_back(pid);
        return pid;
    }

    ScratchDir scratch_;
    std::unique_ptr<QorAppRunnerThreadWrapper> worker_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::atomic<int> exits_{0};
    std::vector<int> strays_;
};

TEST_F(QorAppRunnerRun, OutputLinesExitCodesAndRunningTime)
{
    const std::string script = Script("lines", "printf 'one\\r\\ntwo\\n' ; echo err >&2; printf last; exit \"$1\"");
    ASSERT_TRUE(RunToEnd(script, "7"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "err", "last"}));
    EXPECT_EQ(Core().ExitCode(), 7u);
    EXPECT_EQ(worker_->LastLine().str(), "last");
    EXPECT_EQ(Core().ProcessId(), 0u);  // no window: nothing to remember

    ASSERT_TRUE(RunToEnd(Script("killed", "sleep 1.6; kill -TERM $$")));
    EXPECT_EQ(Core().ExitCode(), 128u + SIGTERM);
    EXPECT_GE(Core().RunningTime(), 1.0);
    EXPECT_EQ(exits_, 2);
}

TEST_F(QorAppRunnerRun, StartFailuresLeaveTheReasonToBeTakenOnce)
{
    Script("document", "echo never", fs::perms(0644));
    const struct {
        std::string program;
        const char* reason;
    } cases[] = {
        {scratch_.File("missing"), "No such file or directory"},
        {scratch_.File("document"), "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Core().AppName = c.program.c_str();
        EXPECT_FALSE(worker_->StartRun(nullptr));
        EXPECT_FALSE(worker_->IsBusy());
        EXPECT_TRUE(Core().AnyErrors());
        EXPECT_EQ(Core().TakeErrorText().str(), std::string("Unable to create process:\r\n") + c.reason);
        EXPECT_EQ(Core().TakeErrorText().str(), "");
        EXPECT_FALSE(Core().AnyErrors());
    }
    EXPECT_EQ(exits_, 0);  // no run began
}

TEST_F(QorAppRunnerRun, ScriptsStartDirectlyWithTheirOwnEnvironmentAndFolder)
{
    ASSERT_TRUE(RunToEnd(Script("x.sh", "echo ran; pwd")));
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ran", cwd}));

    lines_.clear();
    Core().EnvironmentStrings = "A=1\r\nB=2";
    Core().CurrentDir = scratch_.Path().c_str();
    ASSERT_TRUE(RunToEnd("/usr/bin/env"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A=1", "B=2"}));

    // The replacement arguments stay; the relative program comes from our folder.
    lines_.clear();
    Core().EnvironmentStrings = "";
    const AnsiString args = "\"a b\" c";
    Core().AppName = fs::relative(Script("args", "pwd; printf '%s\\n' \"$@\""), cwd).c_str();
    ASSERT_TRUE(worker_->StartRun(&args));
    ASSERT_TRUE(ServeUntil([&] { return exits_ == 3; }));
    EXPECT_EQ(Lines(), (std::vector<std::string>{scratch_.Path(), "a b", "c"}));
    EXPECT_EQ(Core().ComlineArgs.str(), "\"a b\" c");
}

TEST_F(QorAppRunnerRun, PriorityReachesARunningChild)
{
    const auto niceOf = [](int pid) {
        std::istringstream stat(ScratchDir::Read("/proc/" + std::to_string(pid) + "/stat"));
        std::string field;
        for (int i = 0; i < 19 && stat >> field;) {
            if (i == 1 && field.back() != ')') continue;  // a name with blanks
            ++i;
        }
        return std::stoi(field);
    };
    Core().AppName = Script("sleeper", "echo $$ > pid; exec sleep 30").c_str();
    Core().CurrentDir = scratch_.Path().c_str();
    Core().SetPriorityClass(64);
    ASSERT_TRUE(Start());
    const int pid = ReadPid(scratch_.File("pid"));
    EXPECT_EQ(niceOf(pid), 19);
    if (geteuid() == 0) {  // only a privileged parent may raise it again
        Core().SetPriorityClass(128);
        EXPECT_EQ(niceOf(pid), -10);
    }
    kill(pid, SIGKILL);
    ASSERT_TRUE(ServeUntil([&] { return exits_ == 1; }));
    EXPECT_EQ(Core().ExitCode(), 128u + SIGKILL);
}

TEST_F(QorAppRunnerRun, TheEndOfEveryRunIsReportedExactlyOnce)
{
    Core().AppName = "/bin/true";
    for (int run = 1; run <= 200; ++run) {
        ASSERT_TRUE(ServeUntil([&] { return !worker_->IsBusy(); })) << run;
        ASSERT_TRUE(Start()) << run;
    }
    ASSERT_TRUE(ServeUntil([&] { return exits_ == 200 && !worker_->IsBusy(); }));
    CheckSynchronize(300);  // a second report would come now
    EXPECT_EQ(exits_, 200);
}

TEST_F(QorAppRunnerRun, ASecondStartDuringARunIsRefusedAndTheChildGoesOn)
{
    std::vector<std::string> shown;
    worker_->ShowBusyMessage = [&](const AnsiString& text) { shown.push_back(text.str()); };
    Core().AppName = Script("slow", "echo $$ > pid; until [ -e go ]; do sleep 0.05; done; echo done").c_str();
    Core().CurrentDir = scratch_.Path().c_str();
    ASSERT_TRUE(Start());
    ReadPid(scratch_.File("pid"));
    EXPECT_FALSE(worker_->StartRun(nullptr));
    EXPECT_EQ(shown, (std::vector<std::string>{"Not allowed to execute a new thread until current one is stopped."}));
    ScratchDir::Write(scratch_.File("go"), "");  // the child may end now
    ASSERT_TRUE(ServeUntil([&] { return exits_ == 1; }));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"done"}));
    EXPECT_EQ(Core().ExitCode(), 0u);
}

TEST_F(QorAppRunnerRun, DestroyingTheWorkerDuringLineHandOversEndsWithoutEndingTheChild)
{
    std::atomic<int> handled{0};
    worker_->SetEvents(nullptr, TNotifyEvent::FromFunction([&](TObject*) { ++handled; }),
                       TNotifyEvent::FromFunction([this](TObject*) { ++exits_; }), nullptr, nullptr, nullptr);
    Core().AppName = Script("chatty", "echo $$ > pid; trap '' PIPE; while :; do echo line; done").c_str();
    Core().CurrentDir = scratch_.Path().c_str();
    ASSERT_TRUE(Start());
    const int pid = ReadPid(scratch_.File("pid"));
    ASSERT_TRUE(ServeUntil([&] { return handled > 10; }));
    worker_.reset();  // waits for the worker, serving the hand-over it may be in
    EXPECT_EQ(kill(pid, 0), 0) << "the child was ended";
}

}  // namespace
