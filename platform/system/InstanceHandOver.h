#pragma once
// The second start's side of the single-instance hand-over (OneInstance.h), on the C++
// library alone, so that the program's small launcher can hand over before the program and
// its libraries are loaded.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/un.h>

namespace one_instance {

constexpr int kMaxArguments = 10;
constexpr int kMaxArgumentBytes = 8191;
constexpr int kDefaultWaitMs = 10000;
// An ending instance has ended within seconds; a long save may hold it longer.
constexpr int kEndingWaitMs = 60000;

// The argument cut to at most limit bytes without splitting a UTF-8 character.
std::string CutAtCharacter(const std::string& text, size_t limit);
// The message a second start sends.
std::string EncodeArguments(const std::vector<std::string>& args);
// False for anything malformed or over the limits.
bool DecodeArguments(const std::string& message, std::vector<std::string>& args);

// A folder of the user's own, mode 0700, that is no link.
bool IsPrivateFolder(const std::string& folder);
// The folder the instances meet in: $XDG_RUNTIME_DIR, else "pictavo-<uid>" of the
// temporary folder; when another user made that one or others may change it, a folder of
// the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), "pictavo/instance-<host>".
// Folders are made when create is set. Empty when none is to be had, with the reason in
// problem (paths on lines of their own).
std::string MeetingFolder(bool create, std::string* problem = nullptr);
// folder + "/" + appName + "." + display ("/" replaced by "_"); the lock file and the
// socket add ".lock" and ".socket".
std::string BaseName(const std::string& folder, const std::string& appName, const std::string& display);
// The display name of $DISPLAY, empty without one.
std::string DisplayName();

enum class HandOverResult { NoServer, Delivered, Failed, Ending };
// Connects to the socket and hands the arguments over, waiting for the acknowledgement
// until deadline. A server that took the arguments is never sent them twice: once
// connected, the answer is final. Ending: the instance is ending and took nothing.
HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& args,
                        std::chrono::steady_clock::time_point deadline);

enum class LaunchCheck {
    NoInstance,  // nobody holds the lock: the program starts and takes it itself
    Delivered,   // the running instance took the arguments: nothing more to do
    Further,     // the instance did not answer within the wait: a further first instance
};
// The second start's check of TOneInstance::Init without becoming the instance: waits up
// to waitMs while the holder of the lock is not listening yet. An instance that is ending
// (InstanceEnding) is waited for up to endingWaitMs, and told once on stderr; its end frees
// the lock, and this start becomes the instance.
LaunchCheck CheckBeforeStart(const std::string& appName, const std::vector<std::string>& args,
                             int waitMs = kDefaultWaitMs, int endingWaitMs = kEndingWaitMs);

// The holder of the lock marks it when it ends (TOneInstance::StopTakingStarts); a new holder
// clears the mark.
bool MarkEnding(int lockFd);
bool ClearEndingMark(int lockFd);
bool InstanceEnding(int lockFd);

// The running instance's side (OneInstance.cpp): reading a message, waiting on a socket
// until a deadline, the peer's user, the socket's address (false when the path is too
// long), and the one-byte answer to a complete message.
enum class Parse { Complete, NeedMore, Bad };
Parse ParseMessage(const std::string& in, std::vector<std::string>& args);
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline);
uid_t PeerUid(int fd, bool& ok);
bool FillAddress(const std::string& path, sockaddr_un& addr);
constexpr char kAck = 'A';
constexpr char kEnding = 'E';

}  // namespace one_instance
