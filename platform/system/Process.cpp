#include "platform/system/Process.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include <spawn.h>
#include <sys/stat.h>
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

struct SpawnAttr {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnAttr() { posix_spawnattr_init(&attr); posix_spawn_file_actions_init(&actions); }
    ~SpawnAttr() { posix_spawn_file_actions_destroy(&actions); posix_spawnattr_destroy(&attr); }
};

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int StartProcess(const AnsiString& program, const std::vector<AnsiString>& args,
                 const AnsiString& workingDir, int* error)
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

    SpawnAttr sp;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The program ignores SIGPIPE; an ignored signal would survive the exec.
    posix_spawnattr_setsigmask(&sp.attr, &none);
    posix_spawnattr_setsigdefault(&sp.attr, &all);
    posix_spawnattr_setflags(&sp.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    if (!workingDir.IsEmpty()) posix_spawn_file_actions_addchdir_np(&sp.actions, workingDir.c_str());

    std::lock_guard lock(childrenMutex);
    CollectFinishedLocked();
    pid_t pid = -1;
    const bool search = program.Pos("/") == 0;
    const int rc = search ? posix_spawnp(&pid, program.c_str(), &sp.actions, &sp.attr, argv.data(), environ)
                          : posix_spawn(&pid, program.c_str(), &sp.actions, &sp.attr, argv.data(), environ);
    if (rc != 0) {
        err = rc;
        return -1;
    }
    children[pid] = Running;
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

bool OpenWithDesktop(const AnsiString& target, int* error)
{
    // xdg-open would read a leading "-" as an option.
    const AnsiString arg = target.str().starts_with("-") ? "./" + target : target;
    return StartProcess("xdg-open", {arg}, AnsiString(), error) > 0;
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
