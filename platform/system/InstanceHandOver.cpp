#include "platform/system/InstanceHandOver.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace one_instance {

namespace {

constexpr char kMagic[4] = {'P', 'V', 'I', '1'};

using Clock = std::chrono::steady_clock;

void PutNumber(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

uint32_t GetNumber(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
    return v;
}

}  // namespace

Parse ParseMessage(const std::string& in, std::vector<std::string>& args) {
    args.clear();
    if (in.size() < 8) return std::memcmp(in.data(), kMagic, std::min<size_t>(in.size(), 4)) == 0 ? Parse::NeedMore : Parse::Bad;
    if (std::memcmp(in.data(), kMagic, 4) != 0) return Parse::Bad;
    const uint32_t count = GetNumber(in, 4);
    if (count > uint32_t(kMaxArguments)) return Parse::Bad;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (in.size() < at + 4) return Parse::NeedMore;
        const uint32_t length = GetNumber(in, at);
        if (length > uint32_t(kMaxArgumentBytes)) return Parse::Bad;
        at += 4;
        if (in.size() < at + length) return Parse::NeedMore;
        args.push_back(in.substr(at, length));
        at += length;
    }
    return at == in.size() ? Parse::Complete : Parse::Bad;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, int(left));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

namespace {

bool WriteAll(int fd, const std::string& data, Clock::time_point deadline) {
    size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n > 0) {
            at += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

uid_t PeerUid(int fd, bool& ok) {
    ucred cred{};
    socklen_t len = sizeof cred;
    ok = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred;
    return cred.uid;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string CutAtCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // Back to the start of the character that would be split.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string EncodeArguments(const std::vector<std::string>& args) {
    std::string out(kMagic, 4);
    const size_t count = std::min(args.size(), size_t(kMaxArguments));
    PutNumber(out, uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        const std::string arg = CutAtCharacter(args[i], size_t(kMaxArgumentBytes));
        PutNumber(out, uint32_t(arg.size()));
        out += arg;
    }
    return out;
}

bool DecodeArguments(const std::string& message, std::vector<std::string>& args) {
    return ParseMessage(message, args) == Parse::Complete;
}

bool IsPrivateFolder(const std::string& folder) {
    struct stat st{};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The machine's name as a file name: homes shared between machines see the same display
// names.
std::string HostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !*host) return "localhost";
    std::string name = host;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// The user's cache folder; empty without an absolute one.
std::string CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') return WithoutTrailingSlashes(cache);
    if (const char* home = std::getenv("HOME"); home && *home == '/') return WithoutTrailingSlashes(home) + "/.cache";
    return std::string();
}

}  // namespace

std::string MeetingFolder(bool create, std::string* problem) {
    if (problem) problem->clear();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsPrivateFolder(runtime))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = WithoutTrailingSlashes(tmp && *tmp ? tmp : "/tmp");
    const std::string shared = base + "/pictavo-" + std::to_string(geteuid());
    const int sharedError = create && mkdir(shared.c_str(), 0700) != 0 && errno != EEXIST ? errno : 0;
    if (IsPrivateFolder(shared)) return shared;
    // Another user made a folder of that name, or others may change what is in it: nothing
    // there can be trusted, so the user's own cache folder takes its place.
    const std::string cache = CacheFolder();
    const std::string folder = cache.empty() ? std::string() : cache + "/pictavo/instance-" + HostName();
    int error = 0;
    if (!folder.empty()) {
        if (create)
            for (const std::string& step : {cache, cache + "/pictavo", folder})
                if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) error = errno;
        if (IsPrivateFolder(folder)) return folder;
    }
    if (problem) {
        *problem = sharedError != 0 ? "The folder where starts of Pictavo meet could not be made (" +
                                          std::string(std::strerror(sharedError)) + "):\n    " + shared
                                    : "The folder where starts of Pictavo meet belongs to another user,\n"
                                      "or others may change it:\n    " + shared;
        if (folder.empty())
            *problem += "\nNo cache folder of yours can take its place: HOME is not set.";
        else
            *problem += "\nThe folder to take its place is not yours alone" +
                        (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string()) + ":\n    " +
                        folder;
    }
    return std::string();
}

std::string BaseName(const std::string& folder, const std::string& appName, const std::string& display) {
    std::string shown = display;
    for (char& c : shown)
        if (c == '/') c = '_';
    return folder + "/" + appName + "." + shown;
}

std::string DisplayName() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& args,
                        Clock::time_point deadline) {
    sockaddr_un addr;
    if (!FillAddress(socketPath, addr)) return HandOverResult::NoServer;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return HandOverResult::NoServer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return HandOverResult::NoServer;
    }
    bool ok = false;
    const uid_t peer = PeerUid(fd, ok);
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    char answer = 0;
    bool done = false;
    if (ok && peer == geteuid() && WriteAll(fd, EncodeArguments(args), deadline) && WaitFor(fd, POLLIN, deadline) &&
        recv(fd, &answer, 1, 0) == 1)
        done = answer == kAck;
    close(fd);
    if (answer == kEnding) return HandOverResult::Ending;
    return done ? HandOverResult::Delivered : HandOverResult::Failed;
}

namespace {

constexpr char kEndingMark[] = "ending\n";

}  // namespace

bool MarkEnding(int lockFd) {
    constexpr size_t n = sizeof kEndingMark - 1;
    return lockFd >= 0 && ftruncate(lockFd, 0) == 0 && pwrite(lockFd, kEndingMark, n, 0) == ssize_t(n);
}

bool ClearEndingMark(int lockFd) { return lockFd >= 0 && ftruncate(lockFd, 0) == 0; }

bool InstanceEnding(int lockFd) {
    char text[sizeof kEndingMark] = {};
    const ssize_t n = pread(lockFd, text, sizeof text - 1, 0);
    return n == ssize_t(sizeof kEndingMark - 1) && std::memcmp(text, kEndingMark, size_t(n)) == 0;
}

LaunchCheck CheckBeforeStart(const std::string& appName, const std::vector<std::string>& args, int waitMs,
                             int endingWaitMs) {
    // No folder yet, or no lock file in it: no instance has run here.
    const std::string folder = MeetingFolder(false);
    if (folder.empty()) return LaunchCheck::NoInstance;
    const std::string base = BaseName(folder, appName, DisplayName());
    const int lock = open((base + ".lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) return LaunchCheck::NoInstance;
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    bool toldEnding = false;
    LaunchCheck result = LaunchCheck::Further;
    for (;;) {
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            result = LaunchCheck::NoInstance;
            break;
        }
        const HandOverResult handed = HandOver(base + ".socket", args, deadline);
        if (handed == HandOverResult::Delivered) {
            result = LaunchCheck::Delivered;
            break;
        }
        if (handed == HandOverResult::Failed) break;
        // The running instance is ending: it takes no start any more, and this one begins
        // once that end has freed the lock.
        if (!toldEnding && (handed == HandOverResult::Ending || InstanceEnding(lock))) {
            toldEnding = true;
            std::fputs("Pictavo: the running Pictavo is ending; this start waits for its end.\n", stderr);
            deadline = std::max(deadline, Clock::now() + std::chrono::milliseconds(endingWaitMs));
        }
        // The first instance is still starting (locked, not yet listening), or going away.
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(lock);  // also gives a lock taken above back to the program
    return result;
}

}  // namespace one_instance
