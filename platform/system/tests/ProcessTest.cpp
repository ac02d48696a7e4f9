#include "platform/system/Process.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

}  // namespace
