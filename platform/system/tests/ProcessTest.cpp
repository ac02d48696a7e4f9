#include "platform/system/Process.h"

#include "platform/core/tests/ScratchDir.h"
#include "platform/system/DescriptorWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = fs::path(scratch_.File("")).parent_path(); }

    static void WriteFile(const fs::path& p, const std::string& text, fs::perms perms = fs::perms(0644))
    {
        ScratchDir::Write(p, text);
        fs::permissions(p, perms);
    }

    ScratchDir scratch_;
    fs::path dir_;
};

TEST_F(ProcessTest, ArgumentsArriveUnchangedInTheWorkingFolder)
{
    int error = -1;
    // sh is the program here; the arguments after the script must reach it literally.
    const int pid = StartProcess("sh", {"-c", "pwd > out; printf '%s\\n' \"$@\" >> out; exit 3", "sh", "a b", "$HOME",
                                        "*", "; rm -rf x", ""},
                                 dir_.string().c_str(), &error);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(WaitForProcess(pid), 3);
    EXPECT_EQ(ScratchDir::Read(dir_ / "out"), dir_.string() + "\na b\n$HOME\n*\n; rm -rf x\n\n");
    EXPECT_EQ(WaitForProcess(pid), -1);  // already collected
}

TEST_F(ProcessTest, StartFailuresReportTheReason)
{
    WriteFile(dir_ / "data.txt", "not a program", fs::perms(0755));
    WriteFile(dir_ / "plain", "#!/bin/sh\n", fs::perms(0644));
    const struct {
        std::string program;
        int error;
    } cases[] = {
        {"pictavo-no-such-program", ENOENT},
        {(dir_ / "missing").string(), ENOENT},
        {(dir_ / "plain").string(), EACCES},
        {(dir_ / "data.txt").string(), ENOEXEC},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        int error = 0;
        EXPECT_EQ(StartProcess(c.program.c_str(), {}, AnsiString(), &error), -1);
        EXPECT_EQ(error, c.error);
    }
    int error = 0;
    EXPECT_EQ(StartProcess("true", {}, (dir_ / "no-folder").string().c_str(), &error), -1);
    EXPECT_EQ(error, ENOENT);
}

// The program ignores SIGPIPE; its children must not inherit that.
TEST_F(ProcessTest, ChildrenGetDefaultSignals)
{
    struct sigaction old {};
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    const int pid = StartProcess("sh", {"-c", "kill -PIPE $$; exit 0"});
    sigaction(SIGPIPE, &old, nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForProcess(pid), 128 + SIGPIPE);
}

TEST_F(ProcessTest, OpenWithDesktopHandsTheTargetToXdgOpen)
{
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + (dir_ / "log").string() + "'\n",
              fs::perms(0755));
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const bool opened = OpenWithDesktop("https://example.org/a b?x=1&y=$HOME") && OpenWithDesktop("-name.png");
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    const std::string expected = "1|https://example.org/a b?x=1&y=$HOME\n1|./-name.png\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ScratchDir::Read(dir_ / "log").size() < expected.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string log = ScratchDir::Read(dir_ / "log");
    // The two launches may finish in either order.
    if (log.rfind("1|./", 0) == 0) log = log.substr(log.find('\n') + 1) + log.substr(0, log.find('\n') + 1);
    EXPECT_EQ(log, expected);
}

// The GUI's watcher, polled by hand.
class PollingWatcher : public IDescriptorWatcher {
public:
    void Watch(int fd, std::function<void()> onReadable) override { watched[fd] = std::move(onReadable); }
    void Unwatch(int fd) override { watched.erase(fd); }
    // Runs the handlers of readable descriptors until pred holds or 20 s passed.
    bool RunUntil(const std::function<bool()>& pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred() && std::chrono::steady_clock::now() < deadline) {
            for (auto& [fd, handler] : std::map<int, std::function<void()>>(watched)) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 0) > 0) handler();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pred();
    }
    std::map<int, std::function<void()>> watched;
};

bool IsZombie(int pid)
{
    const std::string stat = ScratchDir::Read("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// With the GUI's watcher a child is collected as soon as it ends (no defunct process stays
// behind), its exit code reaches the caller, and the desktop's opener reports its failure.
TEST_F(ProcessTest, ChildrenAreCollectedWhenTheyEndAndTellTheirCode)
{
    PollingWatcher watcher;
    SetDescriptorWatcher(&watcher);
    int code = -1;
    const int pid = StartProcess("sh", {"-c", "exit 4"}, AnsiString(), nullptr, [&](int c) { code = c; });
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(watcher.RunUntil([&] { return code != -1; }));
    EXPECT_EQ(code, 4);
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << "collected";
    EXPECT_TRUE(watcher.watched.empty());

    // Without a handler the code waits for WaitForProcess; the child is collected anyway.
    const int quiet = StartProcess("sh", {"-c", "exit 5"});
    EXPECT_TRUE(watcher.RunUntil([&] { return watcher.watched.empty(); }));
    EXPECT_FALSE(IsZombie(quiet));
    EXPECT_EQ(WaitForProcess(quiet), 5);

    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    WriteFile(bin / "xdg-open", "#!/bin/sh\nexit 3\n", fs::perms(0755));
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    int opener = -1;
    const bool started = OpenWithDesktop("https://example.org/", nullptr, [&](int c) { opener = c; });
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_TRUE(watcher.RunUntil([&] { return opener != -1; }));
    EXPECT_EQ(opener, 3) << "no program for the address";
    SetDescriptorWatcher(nullptr);
}

TEST_F(ProcessTest, ReadsTheExecutableBehindAProcess)
{
    const TProcessImage self = ReadProcessImage(getpid());
    EXPECT_TRUE(self.Exists);
    EXPECT_TRUE(self.FullPath);
    EXPECT_EQ(self.Path.str(), fs::read_symlink("/proc/self/exe").string());

    // A process whose exe link cannot be read: argv[0]'s base name, not comm's 15 characters.
    const fs::path proc = dir_ / "proc";
    fs::create_directories(proc / "4242");
    WriteFile(proc / "4242" / "cmdline", std::string("/usr/lib/a-rather-long-program-name\0--flag\0", 43));
    WriteFile(proc / "4242" / "comm", "a-rather-long-p\n");
    fs::create_directories(proc / "7");
    WriteFile(proc / "7" / "cmdline", "");
    WriteFile(proc / "7" / "comm", "kthreadd\n");
    const struct {
        int pid;
        bool exists;
        const char* path;
    } cases[] = {{4242, true, "a-rather-long-program-name"}, {7, true, "kthreadd"}, {99, false, ""}, {0, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid);
        const TProcessImage image = ReadProcessImage(c.pid, proc.string().c_str());
        EXPECT_EQ(image.Exists, c.exists);
        EXPECT_FALSE(image.FullPath);
        EXPECT_EQ(image.Path.str(), c.path);
    }
}

// What a piped child wrote, read until it has ended and its pipe is empty.
std::string ReadUntilEnd(TChildProcess& child, TPipe& out, int& code)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const TChildProcess::TState state = child.Poll(code);
        const int waiting = out.BytesWaiting();
        if (waiting > 0) {
            std::string chunk(size_t(waiting), '\0');
            chunk.resize(size_t(std::max(0, out.Read(chunk.data(), waiting))));
            text += chunk;
            continue;
        }
        if (state != TChildProcess::csRunning || std::chrono::steady_clock::now() > deadline) return text;
        child.WaitForEnd(10);
    }
}

int NiceOf(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i) {}
    return std::stoi(field);  // field 19
}

TEST_F(ProcessTest, APipedChildWritesOutputAndErrorsIntoOnePipeAndKeepsOnlyItsOwnDescriptors)
{
    TPipe in, out, other;
    ASSERT_TRUE(in.Create() && out.Create() && other.Create());  // another runner's pipe stays ours
    TChildStart start;
    start.Program = "sh";
    start.SearchPath = true;
    start.Argv = {"sh", "-c", "echo out; echo err >&2; ls /proc/$$/fd | tr '\\n' ' '; exit 7"};
    start.StdIn = in.ReadEnd();
    start.StdOut = out.WriteEnd();
    TChildProcess child;
    ASSERT_TRUE(child.Start(start));
    int code = -1;
    const std::string text = ReadUntilEnd(child, out, code);
    ASSERT_EQ(text.rfind("out\nerr\n", 0), 0u) << text;
    // Its 0, 1 and 2 (and what the test itself inherited), none of the pipes' own ends.
    const std::string fds = " " + text.substr(8);
    for (const char* fd : {" 0 ", " 1 ", " 2 "}) EXPECT_NE(fds.find(fd), std::string::npos) << fds;
    for (int fd : {in.ReadEnd(), in.WriteEnd(), out.ReadEnd(), out.WriteEnd(), other.ReadEnd(), other.WriteEnd()})
        EXPECT_EQ(fds.find(" " + std::to_string(fd) + " "), std::string::npos) << fd << " in" << fds;
    EXPECT_EQ(code, 7);
    EXPECT_EQ(child.Poll(code), TChildProcess::csEnded);  // the code stays readable
    EXPECT_EQ(code, 7);
    EXPECT_EQ(out.BytesWaiting(), 0);
}

TEST_F(ProcessTest, APipedChildGetsItsEnvironmentFolderAndNiceValue)
{
    TPipe in, out;
    ASSERT_TRUE(in.Create() && out.Create());
    TChildStart start;
    start.Program = "/bin/sh";
    start.Argv = {"sh", "-c", "pwd; /usr/bin/env"};
    start.OwnEnvironment = true;
    start.Environment = {"A=1", "B=x y"};
    start.WorkingDir = dir_.string().c_str();
    start.StdIn = in.ReadEnd();
    start.StdOut = out.WriteEnd();
    TChildProcess child;
    ASSERT_TRUE(child.Start(start));
    int code = -1;
    // sh adds PWD of its own.
    EXPECT_EQ(ReadUntilEnd(child, out, code), dir_.string() + "\nA=1\nB=x y\nPWD=" + dir_.string() + "\n");

    TChildStart sleeper;
    sleeper.Program = "sleep";
    sleeper.SearchPath = true;
    sleeper.Argv = {"sleep", "30"};
    sleeper.Nice = 5;
    ASSERT_TRUE(child.Start(sleeper));
    EXPECT_EQ(NiceOf(child.Pid()), 5);
    EXPECT_TRUE(child.SetNice(12));
    EXPECT_EQ(NiceOf(child.Pid()), 12);
    EXPECT_FALSE(child.WaitForEnd(20));
    EXPECT_EQ(child.Poll(code), TChildProcess::csRunning);
    kill(child.Pid(), SIGTERM);
    EXPECT_TRUE(child.WaitForEnd(20000));
    EXPECT_EQ(child.Poll(code), TChildProcess::csEnded);
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_FALSE(child.SetNice(0));
}

TEST_F(ProcessTest, APipedStartFailsWithTheReason)
{
    WriteFile(dir_ / "plain", "#!/bin/sh\n", fs::perms(0644));
    const struct {
        std::string program;
        bool search;
        int error;
    } cases[] = {
        {"pictavo-no-such-program", true, ENOENT},
        {"sh", false, ENOENT},  // not searched: no "sh" in the current folder
        {(dir_ / "plain").string(), false, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TChildStart start;
        start.Program = c.program.c_str();
        start.SearchPath = c.search;
        TChildProcess child;
        int error = 0;
        EXPECT_FALSE(child.Start(start, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(child.Pid(), 0);
        int code = 0;
        EXPECT_EQ(child.Poll(code, &error), TChildProcess::csUnknown);
    }
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
}

// A child nobody watches any more keeps running and is reaped by the collector once it
// ended, so it never stays behind as a zombie.
TEST_F(ProcessTest, AReleasedChildRunsOnAndIsCollectedLater)
{
    TChildStart start;
    start.Program = "sleep";
    start.SearchPath = true;
    start.Argv = {"sleep", "30"};
    TChildProcess child;
    ASSERT_TRUE(child.Start(start));
    const int pid = child.Pid();
    child.Release();
    EXPECT_EQ(child.Pid(), 0);
    ASSERT_EQ(kill(pid, 0), 0);
    kill(pid, SIGKILL);
    // Gone for good once the next start collected it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fs::exists("/proc/" + std::to_string(pid)) && std::chrono::steady_clock::now() < deadline) {
        const int other = StartProcess("true", {});
        if (other > 0) WaitForProcess(other);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid)));
}

}  // namespace
