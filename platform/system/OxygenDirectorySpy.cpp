#include "platform/system/OxygenDirectorySpy.h"

#include "platform/core/Paths.h"
#include "platform/core/Threads.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <vector>

PICTAVO_BEGIN_PROPS(TOxygenDirectorySpy, TComponent)
    PICTAVO_PROP_READONLY(Directories)
    PICTAVO_PROP_DEFAULT(Enabled, false)
    PICTAVO_PROP_DEFAULT(WatchSubTree, false)
    PICTAVO_EVENT(OnChangeDirectory)
PICTAVO_END_PROPS

namespace {

constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
// How long a move out of the folder waits for the move into it that would make it a rename.
constexpr int kRenamePairMs = 20;

}  // namespace

// Waits on the inotify descriptor and the stop descriptor; owns both.
class TOxygenDirectorySpy::TWatcher : public TThread {
public:
    TWatcher(TOxygenDirectorySpy* spy, AnsiString folder, int inotifyFd, int stopFd)
        : spy_(spy), folder_(std::move(folder)), path_(ExcludeTrailingSlash(folder_)), inotifyFd_(inotifyFd),
          stopFd_(stopFd) {}
    ~TWatcher() override {
        StopAndJoin();
        ::close(inotifyFd_);
        ::close(stopFd_);
    }

    void StopAndJoin() {
        if (!Started() || joined_) return;
        Terminate();
        const uint64_t one = 1;
        (void)!::write(stopFd_, &one, sizeof one);
        WaitFor();
        joined_ = true;
    }

protected:
    void Execute() override {
        alignas(inotify_event) char buffer[64 * 1024];
        while (!Terminated()) {
            pollfd fds[2] = {{inotifyFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            const int n = ::poll(fds, 2, movedFrom_ ? kRenamePairMs : -1);
            if (n < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (n == 0) {  // the move out got no partner: the entry left the folder
                FlushMovedFrom();
                continue;
            }
            const ssize_t len = ::read(inotifyFd_, buffer, sizeof buffer);
            if (len <= 0) {
                if (len < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                return;
            }
            lastSize_ = "";
            for (ssize_t at = 0; at < len;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                Handle(*e, e->len ? AnsiString(e->name) : AnsiString());
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    AnsiString FullPath(const AnsiString& name) const { return name.IsEmpty() ? path_ : JoinPath(path_, name); }

    void Emit(const AnsiString& name, TChangeType type) {
        TDirectoryChangeRecord r{folder_, FullPath(name), type};
        TOxygenDirectorySpy* spy = spy_;
        TThread::Queue(this, [spy, r]() mutable { spy->Deliver(std::move(r)); }, spy);
    }

    void FlushMovedFrom() {
        if (!movedFrom_) return;
        movedFrom_ = false;
        Emit(movedFromName_, ctRemove);
    }

    void Handle(const inotify_event& e, const AnsiString& name) {
        if (movedFrom_ && !((e.mask & IN_MOVED_TO) && e.cookie == movedFromCookie_)) FlushMovedFrom();
        if (e.mask & IN_Q_OVERFLOW) {
            Emit(AnsiString(), ctAttributes);
            return;
        }
        if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            if (!selfGone_) Emit(AnsiString(), ctRemove);
            selfGone_ = true;
            return;
        }
        if (e.mask & IN_MOVED_FROM) {
            movedFrom_ = true;
            movedFromCookie_ = e.cookie;
            movedFromName_ = name;
            return;
        }
        if (e.mask & IN_MOVED_TO) {
            Emit(name, ctCreate);
            // The old name goes after the new one, so a follower finds the new file first.
            if (movedFrom_) FlushMovedFrom();
            return;
        }
        if (e.mask & IN_CREATE) Emit(name, ctCreate);
        if (e.mask & IN_DELETE) Emit(name, ctRemove);
        if (e.mask & IN_ATTRIB) Emit(name, ctAttributes);
        if (e.mask & IN_CLOSE_WRITE) Emit(name, ctLastModificationTime);
        if (e.mask & IN_MODIFY) {
            // A long write comes as many of these; one per read of the queue says enough.
            if (name == lastSize_) return;
            lastSize_ = name;
            Emit(name, ctSize);
        }
    }

    TOxygenDirectorySpy* spy_;
    AnsiString folder_;
    AnsiString path_;
    int inotifyFd_;
    int stopFd_;
    bool joined_ = false;
    bool movedFrom_ = false;
    uint32_t movedFromCookie_ = 0;
    AnsiString movedFromName_;
    AnsiString lastSize_;
    bool selfGone_ = false;
};

TOxygenDirectorySpy::TOxygenDirectorySpy(TComponent* AOwner)
    : TComponent(AOwner), directories_(std::make_unique<TStringList>()) {
    directories_->OnChange = TNotifyEvent(this, &TOxygenDirectorySpy::DirectoriesChanged);
}

TOxygenDirectorySpy::~TOxygenDirectorySpy() {
    directories_->OnChange = nullptr;
    Stop();
}

void TOxygenDirectorySpy::BeforeDestruction() {
    TComponent::BeforeDestruction();
    enabled_ = false;
    Stop();
}

void TOxygenDirectorySpy::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    lastError_ = "";
    if (v) Start();
    else Stop();
}

void TOxygenDirectorySpy::DirectoriesChanged(TObject*) {
    if (!enabled_) return;
    Stop();
    Start();
}

void TOxygenDirectorySpy::Start() {
    lastError_ = "";
    if (directories_->Count() == 0 || directories_->Strings(0).IsEmpty()) {
        lastError_ = "No folder to watch";
        return;
    }
    const AnsiString folder = directories_->Strings(0);
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) {
        lastError_ = AnsiString("Cannot watch folders: ") + std::strerror(errno);
        return;
    }
    if (::inotify_add_watch(fd, ExcludeTrailingSlash(folder).c_str(), kWatchMask) < 0) {
        lastError_ = "Cannot watch " + folder + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    const int stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) {
        lastError_ = AnsiString("Cannot watch folders: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    watcher_ = std::make_unique<TWatcher>(this, folder, fd, stopFd);
    watcher_->Start();
}

void TOxygenDirectorySpy::Stop() {
    // Joining runs queued calls: the old watch's changes are dropped, there and after.
    stopping_ = true;
    if (watcher_) {
        watcher_->StopAndJoin();
        watcher_.reset();
    }
    RemoveQueuedEvents(this);
    pending_.clear();
    stopping_ = false;
}

void TOxygenDirectorySpy::Deliver(TDirectoryChangeRecord record) {
    if (!enabled_ || !watcher_ || stopping_) return;
    pending_.push_back(std::move(record));
    // A handler that pumps messages gets the next change only after it returned.
    if (delivering_) return;
    delivering_ = true;
    while (!pending_.empty() && enabled_ && !stopping_ && CanFire(this)) {
        const TDirectoryChangeRecord r = std::move(pending_.front());
        pending_.pop_front();
        try {
            FireEvent(this, OnChangeDirectory, this, r);
        } catch (...) {
            delivering_ = false;
            throw;
        }
    }
    delivering_ = false;
}
