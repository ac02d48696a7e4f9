#pragma once
// The single-instance component: one running Pictavo per user and X display. The first
// instance holds an flock on a lock file for its life (the kernel drops it with the
// process, so a crash leaves nothing stale) and listens on a Unix socket; a second start
// connects, hands its arguments 1 to N over (at most ten, each at most 8191 bytes, cut at
// a UTF-8 character boundary), waits for the acknowledgement and ends. The running
// instance gets them in OnInstanceStarted on the GUI thread (the UI layer watches the
// socket, see DescriptorWatch.h; without a watcher call HandleConnections).
//
// Lock file and socket are SemaphoreAppName + "." + the display name ("/" replaced by
// "_") with ".lock" and ".socket", in $XDG_RUNTIME_DIR, else in a private folder
// "pictavo-<uid>" of the temporary folder, else (another user took that name) in one of the
// user's cache folder (InstanceHandOver.h); the folder must be the user's own, mode 0700.
// Only peers of the same user id are heard, and the second start talks only to a server of
// its own user id. An instance that no second start can reach tells why in Problem.
//
// Wire format: "PVI1", a count, then for each argument its length and bytes; numbers are
// 32-bit little-endian. The server answers one byte: "A" taken, "E" not taken because the
// instance is ending. Anything malformed is dropped.

#include "platform/core/Component.h"
#include "platform/core/Strings.h"
#include "platform/system/InstanceHandOver.h"

#include <chrono>
#include <string>
#include <vector>

using TInstanceStartedEvent = TClosure<void(TObject* Sender, TStrings* Params)>;

class TOneInstance : public TComponent {
    PICTAVO_CLASS(TOneInstance)
public:
    static constexpr int kMaxArguments = one_instance::kMaxArguments;
    static constexpr int kMaxArgumentBytes = one_instance::kMaxArgumentBytes;
    static constexpr int kDefaultWaitMs = one_instance::kDefaultWaitMs;

    explicit TOneInstance(TComponent* AOwner);
    ~TOneInstance() override;

    // Init is called by the program (true) or when the component is loaded (false).
    bool ManuallyInit() const { return manuallyInit_; }
    void SetManuallyInit(bool v) { manuallyInit_ = v; }
    // Whether a hand-over also restores the application; the program does that itself.
    bool ShowOnNewInstance() const { return showOnNewInstance_; }
    void SetShowOnNewInstance(bool v) { showOnNewInstance_ = v; }
    // A second start ends with _exit(0) after the hand-over; else Init returns and
    // IsFirstInstance answers false.
    bool UseHaltToExit() const { return useHaltToExit_; }
    void SetUseHaltToExit(bool v) { useHaltToExit_ = v; }
    const AnsiString& SemaphoreAppName() const { return appName_; }
    void SetSemaphoreAppName(const AnsiString& v) { appName_ = v; }

    // The check. Without a usable folder, or when no first instance answers within the
    // wait, this is a further first instance (IsFirstInstance true, not listening).
    bool Init();
    bool IsFirstInstance() const { return first_; }
    // Why a second start cannot reach this first instance (no private folder to meet in, no
    // socket to listen on), in sentences with each path on a line of its own; empty when it
    // can, and for a further instance that found another one holding the lock.
    const std::string& Problem() const { return problem_; }
    // Takes the outcome of another component's Init (its lock and socket), so the check
    // can run before this component exists; Init then answers at once, and checked may
    // check again.
    void TakeOver(TOneInstance& checked);
    // The launcher ran the check and no first instance answered: a further first instance
    // without a server, and Init does not wait again.
    void SetFurtherInstance() {
        checked_ = first_ = true;
    }

    TInstanceStartedEvent OnInstanceStarted;

    // Accepts the waiting second starts and fires OnInstanceStarted for each valid one.
    void HandleConnections();
    // The instance is ending: the starts waiting are answered that it ends, the socket goes,
    // and the lock file says so (one_instance::InstanceEnding) until the lock is given up, so
    // that further starts wait for the end and then start on their own. The lock is then
    // held until the process ends, also past this component. Once.
    void StopTakingStarts();
    bool TakesStarts() const { return !ending_ && listenFd_ >= 0; }
    // The listening socket; -1 when not listening.
    int Handle() const { return listenFd_; }

    // For tests and tools: the arguments handed over (default: the process's own 1 to N),
    // the longest wait for a first instance, the folder and display name used.
    void SetArguments(const std::vector<std::string>& args) { args_ = args; argsSet_ = true; }
    void SetWaitMs(int ms) { waitMs_ = ms; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    void SetDisplayName(const std::string& display) { display_ = display; displaySet_ = true; }
    std::string SocketPath() const;
    std::string LockPath() const;

private:
    bool ResolveFolder();
    std::string BaseName() const;
    bool Listen();
    void StopListening();

    bool manuallyInit_ = false;
    bool showOnNewInstance_ = true;
    bool useHaltToExit_ = true;
    AnsiString appName_;
    bool first_ = false;
    bool checked_ = false;  // Init ran (or its outcome was taken over)
    bool ending_ = false;   // StopTakingStarts ran
    int lockFd_ = -1;
    int listenFd_ = -1;
    int waitMs_ = kDefaultWaitMs;
    std::vector<std::string> args_;
    bool argsSet_ = false;
    std::string folder_;
    std::string problem_;
    std::string display_;
    bool displaySet_ = false;
};
