#include "platform/system/Process.h"

#include "platform/core/Threads.h"
#include "platform/system/DescriptorWatch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Children started here that nobody has waited for yet, with the status of those
// collected early; guarded by childrenMutex.
std::mutex childrenMutex;
std::map<pid_t, int> children;  // -1: still running
constexpr int Running = -1;

int DecodeStatus(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Collects children that ended, keeping their codes for a later WaitForProcess; the codes
// of children nobody waits for are dropped once many have piled up.
void CollectFinishedLocked()
{
    size_t finished = 0;
    for (auto& [pid, code] : children) {
        int status = 0;
        if (code == Running && waitpid(pid, &status, WNOHANG) == pid) code = DecodeStatus(status);
        if (code != Running) ++finished;
    }
    if (finished > 1024) std::erase_if(children, [](const auto& child) { return child.second != Running; });
}

// The start every child gets: default signal dispositions (the program ignores SIGPIPE,
// and an ignored signal would survive the exec) and a session of its own.
struct SpawnAttr {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    explicit SpawnAttr(const AnsiString& workingDir)
    {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
        if (!workingDir.IsEmpty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    }
    ~SpawnAttr() { posix_spawn_file_actions_destroy(&actions); posix_spawnattr_destroy(&attr); }
    SpawnAttr(const SpawnAttr&) = delete;
    SpawnAttr& operator=(const SpawnAttr&) = delete;
};

int Spawn(pid_t& pid, const AnsiString& program, bool search, const SpawnAttr& sp, char* const* argv, char* const* envp)
{
    return search ? posix_spawnp(&pid, program.c_str(), &sp.actions, &sp.attr, argv, envp)
                  : posix_spawn(&pid, program.c_str(), &sp.actions, &sp.attr, argv, envp);
}

// Collects the child as soon as it ends: its pidfd turns readable on the GUI thread.
void WatchChild(pid_t pid, std::function<void(int)> onExit)
{
    IDescriptorWatcher* watcher = DescriptorWatcher();
    if (!watcher || !IsMainThread()) return;
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return;
    watcher->Watch(fd, [pid, fd, onExit = std::move(onExit)] {
        int code = Running;
        {
            std::lock_guard lock(childrenMutex);
            const auto it = children.find(pid);
            if (it == children.end()) return;  // WaitForProcess has it
            int status = 0;
            if (it->second == Running && waitpid(pid, &status, WNOHANG) == pid) it->second = DecodeStatus(status);
            code = it->second;
            if (code == Running) return;  // not yet after all
            if (onExit) children.erase(it);  // the code is handed on, nobody waits for it
        }
        if (IDescriptorWatcher* w = DescriptorWatcher()) w->Unwatch(fd);
        ::close(fd);
        if (onExit) onExit(code);
    });
}

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int StartProcess(const AnsiString& program, const std::vector<AnsiString>& args,
                 const AnsiString& workingDir, int* error, std::function<void(int)> onExit)
{
    int dummy = 0;
    int& err = error ? *error : dummy;
    err = 0;
    if (program.IsEmpty()) {
        err = ENOENT;
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const AnsiString& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    SpawnAttr sp(workingDir);
    pid_t pid = -1;
    {
        std::lock_guard lock(childrenMutex);
        CollectFinishedLocked();
        const int rc = Spawn(pid, program, program.Pos("/") == 0, sp, argv.data(), environ);
        if (rc != 0) {
            err = rc;
            return -1;
        }
        children[pid] = Running;
    }
    WatchChild(pid, std::move(onExit));
    return pid;
}

int WaitForProcess(int pid)
{
    {
        std::lock_guard lock(childrenMutex);
        auto it = children.find(pid);
        if (it == children.end()) return -1;
        if (it->second != Running) {
            const int code = it->second;
            children.erase(it);
            return code;
        }
        children.erase(it);  // from here on no collector touches it
    }
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid ? DecodeStatus(status) : -1;
}

bool OpenWithDesktop(const AnsiString& target, int* error, std::function<void(int)> onExit)
{
    // xdg-open would read a leading "-" as an option.
    const AnsiString arg = target.str().starts_with("-") ? "./" + target : target;
    return StartProcess("xdg-open", {arg}, AnsiString(), error, std::move(onExit)) > 0;
}

TProcessImage ReadProcessImage(int pid, const AnsiString& procRoot)
{
    TProcessImage image;
    if (pid <= 0) return image;
    const std::string dir = procRoot.str() + "/" + std::to_string(pid);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return image;
    image.Exists = true;

    std::string buf(4096, '\0');
    const ssize_t n = readlink((dir + "/exe").c_str(), buf.data(), buf.size());
    if (n > 0 && size_t(n) < buf.size()) {
        buf.resize(size_t(n));
        image.Path = buf;
        image.FullPath = true;
        return image;
    }
    std::string cmdline = ReadSmallFile(dir + "/cmdline");
    std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    if (!argv0.empty()) {
        const size_t slash = argv0.find_last_of('/');
        image.Path = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
        return image;
    }
    std::string comm = ReadSmallFile(dir + "/comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
    image.Path = comm;
    return image;
}

namespace {

// strerror_r comes in two forms; either gives the text.
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* ErrorTextOf(const char* result, const char*) { return result; }

void CloseFd(int& fd)
{
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

AnsiString SystemErrorText(int error)
{
    char buffer[256] = {};
    const char* text = ErrorTextOf(strerror_r(error, buffer, sizeof(buffer)), buffer);
    return text && *text ? AnsiString(text) : "Unknown error " + AnsiString(std::to_string(error));
}

bool TPipe::Create(int* error)
{
    Close();
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = errno;
        return false;
    }
    readEnd_ = fds[0];
    writeEnd_ = fds[1];
    return true;
}

void TPipe::Close()
{
    CloseFd(readEnd_);
    CloseFd(writeEnd_);
}

void TPipe::CloseWriteEnd() { CloseFd(writeEnd_); }

int TPipe::BytesWaiting() const
{
    int count = 0;
    if (readEnd_ < 0) {
        errno = EBADF;
        return -1;
    }
    return ioctl(readEnd_, FIONREAD, &count) == 0 ? count : -1;
}

int TPipe::Read(char* buffer, int size) const
{
    ssize_t n;
    do {
        n = read(readEnd_, buffer, size_t(size));
    } while (n < 0 && errno == EINTR);
    return int(n);
}

bool TChildProcess::Start(const TChildStart& start, int* error)
{
    Release();
    int dummy = 0;
    int& err = error ? *error : dummy;
    err = 0;
    if (start.Program.IsEmpty()) {
        err = ENOENT;
        return false;
    }
    std::vector<char*> argv;
    if (start.Argv.empty()) argv.push_back(const_cast<char*>(start.Program.c_str()));
    for (const AnsiString& a : start.Argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (start.OwnEnvironment) {
        for (const AnsiString& e : start.Environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    SpawnAttr sp(start.WorkingDir);
    if (start.StdIn >= 0 && start.StdOut >= 0) {
        // dup2 clears close-on-exec on the copies: the child keeps exactly these three.
        posix_spawn_file_actions_adddup2(&sp.actions, start.StdIn, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&sp.actions, start.StdOut, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&sp.actions, start.StdOut, STDERR_FILENO);
    }
    pid_t pid = -1;
    const bool search = start.SearchPath && start.Program.Pos("/") == 0;
    const int rc = Spawn(pid, start.Program, search, sp, argv.data(), start.OwnEnvironment ? envp.data() : environ);
    if (rc != 0) {
        err = rc;
        return false;
    }
    pid_ = pid;
    reaped_ = false;
    exitCode_ = 0;
    pidFd_ = int(syscall(SYS_pidfd_open, pid, 0));  // close-on-exec by itself
    setpriority(PRIO_PROCESS, id_t(pid), start.Nice);
    return true;
}

TChildProcess::TState TChildProcess::Poll(int& exitCode, int* error)
{
    if (reaped_) {
        exitCode = exitCode_;
        return csEnded;
    }
    if (!pid_) {
        if (error) *error = ECHILD;
        return csUnknown;
    }
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return csRunning;
    if (r != pid_) {
        if (error) *error = errno;
        return csUnknown;
    }
    reaped_ = true;
    exitCode_ = DecodeStatus(status);
    CloseFd(pidFd_);
    exitCode = exitCode_;
    return csEnded;
}

bool TChildProcess::WaitForEnd(int timeoutMs)
{
    if (!pid_ || reaped_) return true;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (pidFd_ >= 0) {
            pollfd p{pidFd_, POLLIN, 0};
            const int n = poll(&p, 1, left > 0 ? left : 0);
            if (n > 0) return true;
            if (n == 0) return false;
            if (errno != EINTR) return false;
            continue;
        }
        // Without a pidfd: look without reaping, in short steps.
        siginfo_t info{};
        if (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) return true;
        if (left <= 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
    }
}

bool TChildProcess::SetNice(int nice)
{
    if (!pid_ || reaped_) return false;
    return setpriority(PRIO_PROCESS, id_t(pid_), nice) == 0;
}

void TChildProcess::Release()
{
    if (pid_ && !reaped_) {
        int code = 0;
        if (Poll(code) == csRunning) {
            std::lock_guard lock(childrenMutex);
            children[pid_] = Running;
        }
    }
    CloseFd(pidFd_);
    pid_ = 0;
    reaped_ = false;
    exitCode_ = 0;
}
