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
#include <utility>

PICTAVO_BEGIN_PROPS(TOneInstance, TComponent)
    PICTAVO_PROP_DEFAULT(ManuallyInit, false)
    PICTAVO_PROP_DEFAULT(ShowOnNewInstance, true)
    PICTAVO_PROP_DEFAULT(UseHaltToExit, true)
    PICTAVO_PROP(SemaphoreAppName)
    PICTAVO_EVENT(OnInstanceStarted)
PICTAVO_END_PROPS

namespace {

using Clock = std::chrono::steady_clock;

// A same-user peer that stalls must not hold the GUI thread for long.
constexpr int kReadTimeoutMs = 2000;
// Nor hold an end that cannot wait.
constexpr int kEndingReadTimeoutMs = 200;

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

}  // namespace

using namespace one_instance;

TOneInstance::TOneInstance(TComponent* AOwner) : TComponent(AOwner) {}

TOneInstance::~TOneInstance() {
    StopListening();
    // An ending instance keeps its lock until its process is gone: what the end still does
    // after this component (another component's thread that stops) must not meet a new
    // instance beside it. The kernel lets the lock go with the process.
    if (lockFd_ >= 0 && !ending_) close(lockFd_);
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
    if (folder_.empty()) folder_ = MeetingFolder(true, &problem_);
    else if (!IsPrivateFolder(folder_))
        problem_ = "The folder where starts of Pictavo meet is not yours alone:\n    " + folder_;
    return problem_.empty() && !folder_.empty();
}

std::string TOneInstance::BaseName() const {
    return one_instance::BaseName(folder_, appName_.str(), displaySet_ ? display_ : DisplayName());
}

std::string TOneInstance::SocketPath() const { return BaseName() + ".socket"; }

std::string TOneInstance::LockPath() const { return BaseName() + ".lock"; }

bool TOneInstance::Listen() {
    sockaddr_un addr;
    const std::string path = SocketPath();
    const auto failed = [&](int error) {
        problem_ = "Pictavo cannot listen for its other starts at:\n    " + path + "\n(" + std::strerror(error) + ")";
        return false;
    };
    if (!FillAddress(path, addr)) return failed(ENAMETOOLONG);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return failed(errno);
    unlink(path.c_str());  // left by a holder that died: the lock is ours now
    const mode_t old = umask(077);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    umask(old);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0) {
        const int error = errno;
        close(fd);
        return failed(error);
    }
    listenFd_ = fd;
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Watch(listenFd_, [this] { HandleConnections(); });
    return true;
}

void TOneInstance::TakeOver(TOneInstance& checked) {
    StopListening();
    if (lockFd_ >= 0) close(lockFd_);
    IDescriptorWatcher* w = DescriptorWatcher();
    if (w && checked.listenFd_ >= 0) w->Unwatch(checked.listenFd_);
    lockFd_ = std::exchange(checked.lockFd_, -1);
    listenFd_ = std::exchange(checked.listenFd_, -1);
    first_ = checked.first_;
    checked_ = std::exchange(checked.checked_, false);
    folder_ = checked.folder_;
    problem_ = checked.problem_;
    appName_ = checked.appName_;
    display_ = checked.display_;
    displaySet_ = checked.displaySet_;
    // A second start that connected meanwhile waits in the queue and is heard now.
    if (w && listenFd_ >= 0) w->Watch(listenFd_, [this] { HandleConnections(); });
}

bool TOneInstance::Init() {
    if (checked_ || lockFd_ >= 0 || listenFd_ >= 0) return true;
    checked_ = true;
    if (!argsSet_) args_ = OwnArguments();
    first_ = true;
    // No private folder to meet in: nobody can be found, so this is a further first
    // instance, as when no first instance answers, and Problem tells why.
    if (!ResolveFolder()) return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs_);
    const std::string lockPath = LockPath();
    for (;;) {
        if (lockFd_ < 0) lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
            first_ = true;
            ClearEndingMark(lockFd_);  // left by the instance before, which has ended
            Listen();
            return true;
        }
        const HandOverResult handed = HandOver(SocketPath(), args_, deadline);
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

void TOneInstance::StopTakingStarts() {
    if (ending_) return;
    ending_ = true;
    MarkEnding(lockFd_);
    // The starts that connected already are answered as the ones to come would find it.
    HandleConnections();
    StopListening();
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
            const auto deadline = Clock::now() + std::chrono::milliseconds(ending_ ? kEndingReadTimeoutMs : kReadTimeoutMs);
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
        // An ending instance takes nothing in: the start waits for the end and then begins.
        if (complete) (void)!send(fd, ending_ ? &kEnding : &kAck, 1, MSG_NOSIGNAL);
        close(fd);
        if (!complete || ending_) continue;
        TStringList list;
        for (const std::string& a : args) list.Add(AnsiString(a));
        if (OnInstanceStarted) OnInstanceStarted(this, &list);
    }
}
