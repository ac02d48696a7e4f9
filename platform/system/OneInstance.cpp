#include "platform/system/OneInstance.h"

#include "platform/system/DescriptorWatch.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

PICTAVO_BEGIN_PROPS(TOneInstance, TComponent)
    PICTAVO_PROP_DEFAULT(ManuallyInit, false)
    PICTAVO_PROP_DEFAULT(ShowOnNewInstance, true)
    PICTAVO_PROP_DEFAULT(UseHaltToExit, true)
    PICTAVO_PROP(SemaphoreAppName)
    PICTAVO_EVENT(OnInstanceStarted)
PICTAVO_END_PROPS

namespace {

constexpr char kMagic[4] = {'P', 'V', 'I', '1'};
constexpr char kAck = 'A';
// A same-user peer that stalls must not hold the GUI thread for long.
constexpr int kReadTimeoutMs = 2000;

using Clock = std::chrono::steady_clock;

void PutNumber(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

uint32_t GetNumber(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
    return v;
}

enum class Parse { Complete, NeedMore, Bad };

Parse ParseMessage(const std::string& in, std::vector<std::string>& args) {
    args.clear();
    if (in.size() < 8) return std::memcmp(in.data(), kMagic, std::min<size_t>(in.size(), 4)) == 0 ? Parse::NeedMore : Parse::Bad;
    if (std::memcmp(in.data(), kMagic, 4) != 0) return Parse::Bad;
    const uint32_t count = GetNumber(in, 4);
    if (count > uint32_t(TOneInstance::kMaxArguments)) return Parse::Bad;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (in.size() < at + 4) return Parse::NeedMore;
        const uint32_t length = GetNumber(in, at);
        if (length > uint32_t(TOneInstance::kMaxArgumentBytes)) return Parse::Bad;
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

uid_t PeerUid(int fd, bool& ok) {
    ucred cred{};
    socklen_t len = sizeof cred;
    ok = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred;
    return cred.uid;
}

bool IsPrivateFolder(const std::string& folder) {
    struct stat st{};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::vector<std::string> OwnArguments() {
    std::vector<std::string> out;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == '\0') {
            out.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    if (!out.empty()) out.erase(out.begin());
    return out;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

namespace one_instance {

std::string CutAtCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // Back to the start of the character that would be split.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string EncodeArguments(const std::vector<std::string>& args) {
    std::string out(kMagic, 4);
    const size_t count = std::min(args.size(), size_t(TOneInstance::kMaxArguments));
    PutNumber(out, uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        const std::string arg = CutAtCharacter(args[i], size_t(TOneInstance::kMaxArgumentBytes));
        PutNumber(out, uint32_t(arg.size()));
        out += arg;
    }
    return out;
}

bool DecodeArguments(const std::string& message, std::vector<std::string>& args) {
    return ParseMessage(message, args) == Parse::Complete;
}

}  // namespace one_instance

TOneInstance::TOneInstance(TComponent* AOwner) : TComponent(AOwner) {}

TOneInstance::~TOneInstance() {
    StopListening();
    if (lockFd_ >= 0) close(lockFd_);
}

void TOneInstance::StopListening() {
    if (listenFd_ < 0) return;
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Unwatch(listenFd_);
    close(listenFd_);
    listenFd_ = -1;
    // Only the holder of the lock owns the name.
    unlink(SocketPath().c_str());
}

bool TOneInstance::ResolveFolder() {
    if (!folder_.empty()) return IsPrivateFolder(folder_);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsPrivateFolder(runtime)) {
        folder_ = runtime;
        return true;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/pictavo-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (!IsPrivateFolder(folder)) return false;
    folder_ = folder;
    return true;
}

std::string TOneInstance::BaseName() const {
    std::string display = display_;
    if (!displaySet_) {
        const char* d = std::getenv("DISPLAY");
        display = d ? d : "";
    }
    for (char& c : display)
        if (c == '/') c = '_';
    return folder_ + "/" + appName_.str() + "." + display;
}

std::string TOneInstance::SocketPath() const { return BaseName() + ".socket"; }

std::string TOneInstance::LockPath() const { return BaseName() + ".lock"; }

bool TOneInstance::Listen() {
    sockaddr_un addr;
    const std::string path = SocketPath();
    if (!FillAddress(path, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    unlink(path.c_str());  // left by a holder that died: the lock is ours now
    const mode_t old = umask(077);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    umask(old);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    listenFd_ = fd;
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Watch(listenFd_, [this] { HandleConnections(); });
    return true;
}

// Connects and hands over, waiting for the acknowledgement until deadline. A server that
// took the arguments is never sent them twice: once connected, the answer is final.
TOneInstance::HandOverResult TOneInstance::HandOver(std::chrono::steady_clock::time_point deadline) {
    sockaddr_un addr;
    if (!FillAddress(SocketPath(), addr)) return HandOverResult::NoServer;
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
    if (ok && peer == geteuid() && WriteAll(fd, one_instance::EncodeArguments(args_), deadline) &&
        WaitFor(fd, POLLIN, deadline) && recv(fd, &answer, 1, 0) == 1)
        done = answer == kAck;
    close(fd);
    return done ? HandOverResult::Delivered : HandOverResult::Failed;
}

bool TOneInstance::Init() {
    if (lockFd_ >= 0 || listenFd_ >= 0) return true;
    if (!argsSet_) args_ = OwnArguments();
    first_ = true;
    // No private folder to meet in (another user took its name): nobody can be found, so
    // this is a further first instance, as when no first instance answers.
    if (!ResolveFolder()) return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs_);
    const std::string lockPath = LockPath();
    for (;;) {
        if (lockFd_ < 0) lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            first_ = true;
            Listen();
            return true;
        }
        const HandOverResult handed = HandOver(deadline);
        if (handed == HandOverResult::Delivered) {
            first_ = false;
            if (lockFd_ >= 0) close(lockFd_);
            lockFd_ = -1;
            if (useHaltToExit_) _exit(0);
            return true;
        }
        if (handed == HandOverResult::Failed) break;
        // The first instance is still starting (locked, not yet listening), or going away.
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Nobody answered in time: a further first instance, without a server of its own.
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
    first_ = true;
    return true;
}

void TOneInstance::HandleConnections() {
    for (;;) {
        if (listenFd_ < 0) return;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bool ok = false;
        const uid_t peer = PeerUid(fd, ok);
        std::vector<std::string> args;
        bool complete = false;
        if (ok && peer == geteuid()) {
            const auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
            std::string buffer;
            char chunk[4096];
            for (;;) {
                const Parse state = ParseMessage(buffer, args);
                if (state != Parse::NeedMore) {
                    complete = state == Parse::Complete;
                    break;
                }
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n > 0) buffer.append(chunk, size_t(n));
                else if (n < 0 && errno == EINTR) continue;
                else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline)) continue;
                else break;
            }
        }
        if (complete) (void)!send(fd, &kAck, 1, MSG_NOSIGNAL);
        close(fd);
        if (!complete) continue;
        TStringList list;
        for (const std::string& a : args) list.Add(AnsiString(a));
        if (OnInstanceStarted) OnInstanceStarted(this, &list);
    }
}
