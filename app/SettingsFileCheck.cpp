#include "app/SettingsFileCheck.h"

#include "platform/core/SafeReplace.h"
#include "storage/rsSealedText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace settingsfile {

namespace {

namespace fs = std::filesystem;

// Only regular files are read; a copy is never read through a link.
bool ReadAll(const std::string& path, std::string& bytes, bool followLinks = true) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        bytes.append(buffer, size_t(n));
    }
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

bool HasMark(const std::string& bytes) {
    const size_t length = std::strlen(kCompleteMark);
    for (size_t at = bytes.find(kCompleteMark); at != std::string::npos; at = bytes.find(kCompleteMark, at + 1)) {
        const bool lineStart = at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r';
        const size_t end = at + length;
        if (lineStart && (end == bytes.size() || bytes[end] == '\r' || bytes[end] == '\n')) return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

bool IsSectionLine(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

bool HasSectionHeader(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        if (IsSectionLine(Trimmed(std::string_view(bytes.data() + pos, end - pos)))) return true;
        pos = end + 1;
    }
    return false;
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A writer ends every line: a last line without its end was cut. The settings writer also
// ends each section with an empty line, so a file in its CR LF that ends on a key was cut at
// a line end.
bool LooksCut(const std::string& bytes, const TKind& kind) {
    if (bytes.empty()) return false;
    if (bytes.back() != '\n' && bytes.back() != '\r') return true;
    return kind.SectionsEndWithEmptyLine && bytes.find("\r\n") != std::string::npos && !EndsWith(bytes, "\r\n\r\n");
}

// A settings text the checks above cannot fault.
bool LooksWhole(const std::string& bytes, const TKind& kind) {
    return bytes.find('\0') == std::string::npos && HasSectionHeader(bytes) && !LooksCut(bytes, kind);
}

struct TCopy {
    std::string path;
    fs::file_time_type time;
    bool marked;
    std::string bytes;
};

bool IsStampedName(const std::string& candidate, const std::string& prefix, const std::string& suffix) {
    if (candidate.size() != prefix.size() + 14 + suffix.size() || candidate.rfind(prefix, 0) != 0 ||
        candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + 14; ++i)
        if (!std::isdigit(static_cast<unsigned char>(candidate[i]))) return false;
    return true;
}

// The copies that may take the file's place.
bool IsCopyName(const std::string& candidate, const std::string& name) {
    return candidate == name + ".new" || candidate == name + ".bak" ||
           IsStampedName(candidate, name + ".bak_", ".recovery");
}

// Every copy the program keeps beside the file, the damaged ones too.
bool IsKeptCopyName(const std::string& candidate, const std::string& name) {
    return IsCopyName(candidate, name) || IsStampedName(candidate, name + "_", ".damaged");
}

bool IsLink(const fs::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

fs::path FolderOf(const AnsiString& path) {
    const fs::path file(path.str());
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The copies beside path that hold settings whole. A link among them is no copy this
// program made.
std::vector<TCopy> GoodCopies(const AnsiString& path, const TKind& kind) {
    const std::string name = fs::path(path.str()).filename().string();
    std::vector<TCopy> copies;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(FolderOf(path), ec)) {
        if (!IsCopyName(e.path().filename().string(), name) || IsLink(e.path())) continue;
        std::string bytes;
        if (!ReadAll(e.path().string(), bytes, false) || bytes.find('\0') != std::string::npos) continue;
        const bool marked = HasMark(bytes);
        if (!marked && (bytes.find(kind.Marker) == std::string::npos || !LooksWhole(bytes, kind))) continue;
        std::error_code timeError;
        copies.push_back({e.path().string(), e.last_write_time(timeError), marked, std::move(bytes)});
    }
    return copies;
}

int UmaskMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}

}  // namespace

TState Examine(const AnsiString& path, const TKind& kind) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? TState::Missing : TState::Unreadable;
    std::string bytes;
    if (!S_ISREG(st.st_mode) || !ReadAll(path.str(), bytes)) return TState::Unreadable;
    if (bytes.find('\0') != std::string::npos) return TState::Damaged;
    if (HasMark(bytes)) return TState::Sound;
    // The save leaves the side file equal to the file: a file that is the start of a marked
    // copy lost its end. Other files without the mark were put there by hand or are older.
    const std::vector<TCopy> copies = GoodCopies(path, kind);
    for (const TCopy& c : copies)
        if (c.marked && c.bytes.size() > bytes.size() && c.bytes.compare(0, bytes.size(), bytes) == 0)
            return TState::Damaged;
    // An empty file with nothing to recover is a fresh start.
    if (bytes.empty()) return copies.empty() ? TState::Sound : TState::Damaged;
    return LooksWhole(bytes, kind) ? TState::Sound : TState::Damaged;
}

AnsiString NewestGoodCopy(const AnsiString& path, const TKind& kind) {
    const TCopy* best = nullptr;
    const std::vector<TCopy> copies = GoodCopies(path, kind);
    for (const TCopy& c : copies)
        if (!best || c.marked > best->marked || (c.marked == best->marked && c.time > best->time)) best = &c;
    return best ? AnsiString(best->path) : AnsiString();
}

bool MarkComplete(const AnsiString& path) {
    std::string bytes;
    if (!ReadAll(path.str(), bytes, false)) return false;
    const char* eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string tail;
    if (!bytes.empty() && bytes.back() != '\n') tail = eol;
    tail += std::string(kCompleteMark) + eol;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, tail.data(), tail.size()) == ssize_t(tail.size());
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    errno = err;
    return ok;
}

bool ReadWhole(const AnsiString& path, std::string& bytes) { return ReadAll(path.str(), bytes); }

std::string WholeLines(const std::string& bytes, const TKind& kind) {
    if (bytes.find('\0') != std::string::npos) return std::string();
    const size_t end = bytes.find_last_of("\r\n");
    if (end == std::string::npos) return std::string();
    std::string whole = bytes.substr(0, end + 1);
    if (whole.back() == '\r') whole += '\n';  // cut between the two bytes of a line end
    if (!HasSectionHeader(whole)) return std::string();
    if (kind.SectionsEndWithEmptyLine && whole.find("\r\n") != std::string::npos && !EndsWith(whole, "\r\n\r\n"))
        whole += "\r\n";
    return whole;
}

TLastKey LastKey(const std::string& text) {
    TLastKey last;
    bool started = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view raw(text.data() + pos, end - pos);
        pos = end + 1;
        if (!started && !raw.empty() && raw.front() == '[') started = true;
        if (!started) continue;
        const std::string_view line = Trimmed(raw);
        if (IsSectionLine(line)) {
            last.Section.assign(line.substr(1, line.size() - 2));
            last.Key.clear();
            last.Found = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || std::string_view("#/;\\").find(line.front()) != std::string_view::npos)
            continue;
        last.Key.assign(line.substr(0, eq));
    }
    return last;
}

int CopyMode(const AnsiString& file) {
    struct stat st{};
    return ((::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int(st.st_mode) : UmaskMode()) & 0700) | 0600;
}

bool KeepCopy(const AnsiString& source, const AnsiString& target, const AnsiString& realFile,
              TrsEncryptor* encryptor) {
    std::string bytes;
    if (!ReadAll(source.str(), bytes)) return false;
    if (encryptor) bytes = rsSealListedValues(AnsiString(std::move(bytes)), encryptor).Text.str();
    return SafeReplaceFileWith(target.str(), bytes, ReplaceRules{false, CopyMode(realFile)});
}

void SealKeptCopies(const AnsiString& path, TrsEncryptor* encryptor) {
    if (!encryptor) return;
    const std::string name = fs::path(path.str()).filename().string();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(FolderOf(path), ec)) {
        if (!IsKeptCopyName(e.path().filename().string(), name)) continue;
        const std::string copy = e.path().string();
        std::string bytes;
        if (!ReadAll(copy, bytes, false)) continue;  // links and folders are no copies of ours
        const TrsSealedText sealed = rsSealListedValues(AnsiString(bytes), encryptor);
        if (!sealed.HoldsListed) continue;
        struct stat st{};
        if (::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const int owner = int(st.st_mode & 0700);
        if (sealed.Sealed > 0) {
            SafeReplaceFileWith(copy, sealed.Text.str(), ReplaceRules{false, owner});
        } else if ((st.st_mode & 077) != 0) {
            const int fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            if (::fchmod(fd, mode_t(owner)) != 0) {
                // A copy the user cannot change keeps its rights; the next save replaces it.
            }
            ::close(fd);
        }
    }
}

int WriteProblem(const AnsiString& path, int64_t bytes) {
    const fs::path folder = FolderOf(path);
    std::string probe = (folder / ".pictavo-write-check.XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    struct statvfs vfs{};
    if (::statvfs(folder.c_str(), &vfs) == 0 && int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize) < bytes)
        return ENOSPC;
    return 0;
}

}  // namespace settingsfile
