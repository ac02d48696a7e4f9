#include "platform/system/OneInstance.h"

#include "platform/core/tests/ScratchDir.h"
#include "platform/system/tests/ForeignMeetingFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Environment variables set for one test, put back as they were at its end.
class Variables {
public:
    ~Variables() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->set) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }
    // A null value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    struct Saved {
        std::string name, value;
        bool set;
    };
    std::vector<Saved> saved_;
};

// This process's descriptors of the file.
std::vector<int> DescriptorsOf(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError && target == file) found.push_back(std::atoi(entry.path().filename().c_str()));
    }
    return found;
}

class OneInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.File("run");
        ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
    }

    std::unique_ptr<TOneInstance> Make(const std::vector<std::string>& args = {}, int waitMs = 5000) {
        auto one = std::make_unique<TOneInstance>(nullptr);
        one->SetSemaphoreAppName("Pictavo");
        one->SetFolder(folder_);
        one->SetDisplayName(":7/x");
        one->SetUseHaltToExit(false);
        one->SetWaitMs(waitMs);
        one->SetArguments(args);
        one->OnInstanceStarted = TInstanceStartedEvent::FromFunction([this](TObject*, TStrings* params) {
            std::vector<std::string> got;
            for (int i = 0; i < params->Count(); ++i) got.push_back(params->Strings(i).str());
            received_.push_back(got);
        });
        return one;
    }

    // Handles the first instance's connections until count hand-overs arrived or time is up.
    void Pump(TOneInstance& first, size_t count, int ms = 5000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (received_.size() < count && Clock::now() < deadline) {
            first.HandleConnections();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // A raw peer: sends bytes and answers what came back (empty when the server hung up).
    std::string SendRaw(TOneInstance& first, const std::string& bytes) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, first.SocketPath().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        (void)!write(fd, bytes.data(), bytes.size());
        shutdown(fd, SHUT_WR);
        first.HandleConnections();
        char answer[4];
        const ssize_t n = read(fd, answer, sizeof answer);
        close(fd);
        return n > 0 ? std::string(answer, size_t(n)) : std::string();
    }

    ScratchDir scratch_;
    std::string folder_;
    std::vector<std::vector<std::string>> received_;
};

TEST_F(OneInstanceTest, SecondStartInProcessHandsItsArgumentsOver) {
    auto first = Make();
    ASSERT_TRUE(first->Init());
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_GE(first->Handle(), 0);
    EXPECT_EQ(first->SocketPath(), folder_ + "/Pictavo.:7_x.socket");
    struct stat st{};
    ASSERT_EQ(stat(first->SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto second = Make({"-capture", "region"});
    bool secondFirst = true;
    std::thread t([&] {
        second->Init();
        secondFirst = second->IsFirstInstance();
    });
    Pump(*first, 1);
    t.join();
    EXPECT_FALSE(secondFirst);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0], (std::vector<std::string>{"-capture", "region"}));
}

TEST_F(OneInstanceTest, ForkedSecondStartSendsTenArgumentsCutAtACharacterAndExits) {
    auto first = Make();
    ASSERT_TRUE(first->Init());
    // 8190 bytes, then a two-byte character that does not fit in 8191.
    const std::string longArg = std::string(8190, 'a') + "\xC3\xA9";
    std::vector<std::string> args = {longArg};
    for (int i = 1; i < 11; ++i) args.push_back("a" + std::to_string(i));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        TOneInstance second(nullptr);
        second.SetSemaphoreAppName("Pictavo");
        second.SetFolder(folder_);
        second.SetDisplayName(":7/x");
        second.SetArguments(args);
        second.Init();  // halts with 0 after the hand-over
        _exit(3);
    }
    Pump(*first, 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(received_.size(), 1u);
    ASSERT_EQ(received_[0].size(), 10u);
    EXPECT_EQ(received_[0][0], std::string(8190, 'a'));
    EXPECT_EQ(received_[0][9], "a9");
}

TEST_F(OneInstanceTest, PeerOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    // A folder the other user can reach: the peer check, not the file system, must refuse.
    char shared[] = "/tmp/pictavo-peer-XXXXXX";
    ASSERT_NE(mkdtemp(shared), nullptr);
    folder_ = shared;
    auto first = Make();
    ASSERT_TRUE(first->Init());
    chmod(folder_.c_str(), 0711);
    chmod(first->SocketPath().c_str(), 0666);
    const std::string message = one_instance::EncodeArguments({"-capture", "screen"});
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, first->SocketPath().c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(4);
        (void)!write(fd, message.data(), message.size());
        char answer = 0;
        _exit(read(fd, &answer, 1) == 1 ? 5 : 0);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        first->HandleConnections();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    first.reset();
    std::filesystem::remove_all(shared);
    ASSERT_EQ(done, pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);  // connected, heard nothing
    EXPECT_TRUE(received_.empty());
}

TEST_F(OneInstanceTest, HolderKilledLeavesNoLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        TOneInstance holder(nullptr);
        holder.SetSemaphoreAppName("Pictavo");
        holder.SetFolder(folder_);
        holder.SetDisplayName(":7/x");
        holder.SetArguments({});
        holder.Init();
        (void)!write(ready[1], "r", 1);
        for (;;) pause();
    }
    char r = 0;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto next = Make({}, 2000);
    const auto start = Clock::now();
    ASSERT_TRUE(next->Init());
    EXPECT_TRUE(next->IsFirstInstance());
    EXPECT_GE(next->Handle(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    close(ready[0]);
    close(ready[1]);
}

TEST_F(OneInstanceTest, NoServerWithinTheWaitMakesAFurtherFirstInstance) {
    auto probe = Make();
    const int lock = open((folder_ + "/Pictavo.:7_x.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    auto late = Make({"x"}, 300);
    ASSERT_TRUE(late->Init());
    EXPECT_TRUE(late->IsFirstInstance());
    EXPECT_EQ(late->Handle(), -1);
    close(lock);
}

// The check runs before the component that keeps it exists: the lock and the socket move
// over, second starts are heard by the new owner, and its Init neither waits nor checks again.
TEST_F(OneInstanceTest, TakenOverCheckKeepsTheInstance) {
    auto early = Make();
    ASSERT_TRUE(early->Init());
    const int socket = early->Handle();
    auto kept = Make();
    kept->TakeOver(*early);
    early.reset();  // ends without taking the socket's name along
    EXPECT_TRUE(kept->Init());
    EXPECT_TRUE(kept->IsFirstInstance());
    EXPECT_EQ(kept->Handle(), socket);
    auto second = Make({"-show"});
    std::thread t([&] { second->Init(); });
    Pump(*kept, 1);
    t.join();
    EXPECT_FALSE(second->IsFirstInstance());
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{"-show"}}));

    // Nobody answered the early check: a further first instance, and no second wait.
    const int lock = open((folder_ + "/Pictavo.:7_x.lock").c_str(), O_RDWR | O_CREAT, 0600);
    kept.reset();
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    auto late = Make({"x"}, 300);
    ASSERT_TRUE(late->Init());
    auto further = Make({}, 5000);
    further->TakeOver(*late);
    const auto t0 = Clock::now();
    EXPECT_TRUE(further->Init());
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(2500)) << "the 5 s wait is not run again";
    EXPECT_TRUE(further->IsFirstInstance());
    EXPECT_EQ(further->Handle(), -1);
    close(lock);
}

// The launcher's check: it hands over to a listening instance, leaves the start to the
// program when nobody holds the lock, and gives up on a holder that never listens.
TEST_F(OneInstanceTest, LauncherCheckBeforeTheProgramStarts) {
    using one_instance::LaunchCheck;
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "", savedDisplay = oldDisplay ? oldDisplay : "";
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("DISPLAY", ":7/x", 1);
    EXPECT_EQ(one_instance::CheckBeforeStart("Pictavo", {"a"}, 300), LaunchCheck::NoInstance) << "no lock file yet";
    {
        auto first = Make();
        ASSERT_TRUE(first->Init());
        LaunchCheck result = LaunchCheck::NoInstance;
        std::thread t([&] { result = one_instance::CheckBeforeStart("Pictavo", {"-capture", "workspace"}); });
        Pump(*first, 1);
        t.join();
        EXPECT_EQ(result, LaunchCheck::Delivered);
        EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{"-capture", "workspace"}}));
    }
    EXPECT_EQ(one_instance::CheckBeforeStart("Pictavo", {"a"}, 300), LaunchCheck::NoInstance) << "the holder ended";
    const int lock = open((folder_ + "/Pictavo.:7_x.lock").c_str(), O_RDWR);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(one_instance::CheckBeforeStart("Pictavo", {"a"}, 300), LaunchCheck::Further);
    close(lock);
    EXPECT_EQ(received_.size(), 1u);
    if (oldRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (oldDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
}

// An ending instance takes no start in: a start that connected before the end began is told
// so, and a launcher that comes later waits for the end (and says so on stderr), then starts
// as the instance itself. No argument reaches the ending instance.
TEST_F(OneInstanceTest, AnEndingInstanceTakesNoStartAndTheLauncherWaitsForItsEnd) {
    using one_instance::HandOverResult;
    using one_instance::LaunchCheck;
    Variables env;
    env.Set("XDG_RUNTIME_DIR", folder_.c_str());
    env.Set("DISPLAY", ":7/x");
    auto first = Make();
    ASSERT_TRUE(first->Init());
    ASSERT_TRUE(first->TakesStarts());

    HandOverResult early = HandOverResult::Delivered;
    std::thread connected([&] {
        early = one_instance::HandOver(first->SocketPath(), {"-file", "/a.png"}, Clock::now() + std::chrono::seconds(30));
    });
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    pollfd queued{first->Handle(), POLLIN, 0};
    while (poll(&queued, 1, 10) == 0 && Clock::now() < deadline) {
    }
    ASSERT_TRUE(queued.revents & POLLIN) << "the early start is queued";
    first->StopTakingStarts();
    connected.join();
    EXPECT_EQ(early, HandOverResult::Ending);
    EXPECT_FALSE(first->TakesStarts());
    EXPECT_FALSE(std::filesystem::exists(first->SocketPath()));

    // The instance's own hold on its lock, before the launcher opens the file too.
    const std::string lockPath = first->LockPath();
    const std::vector<int> held = DescriptorsOf(lockPath);
    ASSERT_EQ(held.size(), 1u);

    // The launcher's word goes to stderr: read through a pipe while it waits.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const int savedStderr = dup(2);
    dup2(out[1], 2);
    LaunchCheck launched = LaunchCheck::Further;
    std::thread launcher([&] { launched = one_instance::CheckBeforeStart("Pictavo", {"-show"}, 0, 60000); });
    std::string said;
    while (said.find("is ending") == std::string::npos && Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        char buffer[256];
        if (poll(&p, 1, 10) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) said.append(buffer, size_t(n));
        }
    }
    // The component goes before its process does: the lock stays until the process ends.
    first.reset();
    const int probe = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0) << "the ending instance still holds the lock";
    close(probe);
    // The end of the process: its hold on the lock file closes.
    for (const int fd : held) close(fd);
    launcher.join();
    dup2(savedStderr, 2);
    close(savedStderr);
    close(out[0]);
    close(out[1]);
    EXPECT_NE(said.find("the running Pictavo is ending"), std::string::npos) << said;
    EXPECT_EQ(launched, LaunchCheck::NoInstance) << "the start became the instance after the end";
    EXPECT_TRUE(received_.empty());

    // The next instance clears the mark: a start finds it taking starts again.
    auto next = Make();
    ASSERT_TRUE(next->Init());
    EXPECT_TRUE(next->TakesStarts());
    const int lock = open(next->LockPath().c_str(), O_RDONLY);
    EXPECT_FALSE(one_instance::InstanceEnding(lock));
    close(lock);
}

TEST_F(OneInstanceTest, FolderOpenToOthersIsNotUsed) {
    chmod(folder_.c_str(), 0755);
    auto one = Make();
    EXPECT_TRUE(one->Init());
    EXPECT_TRUE(one->IsFirstInstance());
    EXPECT_EQ(one->Handle(), -1);
    EXPECT_NE(one->Problem().find(folder_), std::string::npos) << one->Problem();
}

// Without a runtime folder, the meeting folder of the temporary folder made by another user
// (or open to others) is not used: the starts meet in the user's cache folder, where the first
// one listens and a second start, the launcher's check too, hands over.
TEST_F(OneInstanceTest, AMeetingFolderOfAnotherUserGivesWayToTheCacheFolder) {
    const std::string tmp = scratch_.File("tmp"), cache = scratch_.File("cache");
    const std::string taken = MakeForeignMeetingFolder(tmp);
    ASSERT_FALSE(taken.empty());
    Variables env;
    env.Set("XDG_RUNTIME_DIR", nullptr);
    env.Set("TMPDIR", tmp.c_str());
    env.Set("XDG_CACHE_HOME", cache.c_str());
    env.Set("DISPLAY", ":7/x");

    auto first = Make();
    first->SetFolder("");
    ASSERT_TRUE(first->Init());
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_GE(first->Handle(), 0) << first->Problem();
    EXPECT_EQ(first->Problem(), "");
    EXPECT_EQ(first->SocketPath().rfind(cache + "/pictavo/instance-", 0), 0u) << first->SocketPath();

    one_instance::LaunchCheck launched = one_instance::LaunchCheck::NoInstance;
    std::thread launcher([&] { launched = one_instance::CheckBeforeStart("Pictavo", {"-show"}); });
    Pump(*first, 1);
    launcher.join();
    EXPECT_EQ(launched, one_instance::LaunchCheck::Delivered);

    auto second = Make({"b"});
    second->SetFolder("");
    std::thread start([&] { second->Init(); });
    Pump(*first, 2);
    start.join();
    EXPECT_FALSE(second->IsFirstInstance());
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{"-show"}, {"b"}}));
    EXPECT_TRUE(std::filesystem::is_empty(taken)) << "nothing goes into the other user's folder";
}

// Without any private place to meet, the instance runs on unreachable and tells why.
TEST_F(OneInstanceTest, WithoutAPrivatePlaceToMeetTheInstanceTellsWhy) {
    const std::string tmp = scratch_.File("tmp"), home = scratch_.File("home");
    const std::string taken = tmp + "/pictavo-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);
    ScratchDir::Write(home, "a file where the home folder should be");
    Variables env;
    env.Set("XDG_RUNTIME_DIR", nullptr);
    env.Set("TMPDIR", tmp.c_str());
    env.Set("XDG_CACHE_HOME", nullptr);
    env.Set("HOME", home.c_str());

    auto one = Make();
    one->SetFolder("");
    ASSERT_TRUE(one->Init());
    EXPECT_TRUE(one->IsFirstInstance());
    EXPECT_EQ(one->Handle(), -1);
    const std::string& why = one->Problem();
    EXPECT_NE(why.find("belongs to another user,\nor others may change it:\n    " + taken + "\n"), std::string::npos)
        << why;
    EXPECT_NE(why.find(home + "/.cache/pictavo/instance-"), std::string::npos) << why;

}

TEST_F(OneInstanceTest, MalformedMessagesAreDropped) {
    auto first = Make();
    ASSERT_TRUE(first->Init());
    std::string good = one_instance::EncodeArguments({"a", "b"});
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string tooMany = good;
    tooMany[4] = 11;
    std::string tooLong = one_instance::EncodeArguments({"a"});
    tooLong[8] = char(0x00);
    tooLong[9] = char(0x20);  // 8192 bytes announced
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bad magic", badMagic},
        {"eleven announced", tooMany},
        {"argument over the limit", tooLong},
        {"trailing bytes", good + "z"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendRaw(*first, c.bytes), "");
    }
    EXPECT_TRUE(received_.empty());
    EXPECT_EQ(SendRaw(*first, good), "A");
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0], (std::vector<std::string>{"a", "b"}));
}

TEST(OneInstanceCut, KeepsWholeCharacters) {
    EXPECT_EQ(one_instance::CutAtCharacter("abc", 5), "abc");
    EXPECT_EQ(one_instance::CutAtCharacter("ab\xE2\x82\xAC", 4), "ab");          // euro sign split
    EXPECT_EQ(one_instance::CutAtCharacter("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
    EXPECT_EQ(one_instance::CutAtCharacter("\xF0\x9F\x98\x80z", 4), "\xF0\x9F\x98\x80");
}

}  // namespace
