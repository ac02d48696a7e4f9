#include "app/SettingsFileCheck.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace settingsfile {

namespace {

namespace fs = std::filesystem;

bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reading a folder as a stream raises: only regular files are read.
bool ReadAll(const std::string& path, std::string& bytes) {
    if (!IsRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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

bool HasSectionHeader(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') return true;
        pos = end + 1;
    }
    return false;
}

struct TCopy {
    std::string path;
    fs::file_time_type time;
    bool marked;
    std::string bytes;
};

bool IsCopyName(const std::string& candidate, const std::string& name) {
    if (candidate == name + ".new" || candidate == name + ".bak") return true;
    const std::string prefix = name + ".bak_", suffix = ".recovery";
    if (candidate.size() != prefix.size() + 14 + suffix.size() || candidate.rfind(prefix, 0) != 0 ||
        candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + 14; ++i)
        if (!std::isdigit(static_cast<unsigned char>(candidate[i]))) return false;
    return true;
}

// The copies beside path that hold settings.
std::vector<TCopy> GoodCopies(const AnsiString& path, const char* marker) {
    const fs::path file(path.str());
    const std::string name = file.filename().string();
    std::vector<TCopy> copies;
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!IsCopyName(e.path().filename().string(), name)) continue;
        std::string bytes;
        if (!ReadAll(e.path().string(), bytes) || bytes.find('\0') != std::string::npos) continue;
        const bool marked = HasMark(bytes);
        if (!marked && bytes.find(marker) == std::string::npos) continue;
        std::error_code timeError;
        copies.push_back({e.path().string(), e.last_write_time(timeError), marked, std::move(bytes)});
    }
    return copies;
}

}  // namespace

TState Examine(const AnsiString& path, const char* marker) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? TState::Missing : TState::Unreadable;
    std::string bytes;
    if (!S_ISREG(st.st_mode) || !ReadAll(path.str(), bytes)) return TState::Unreadable;
    if (bytes.find('\0') != std::string::npos) return TState::Damaged;
    if (HasMark(bytes)) return TState::Sound;
    // The save leaves the side file equal to the file: a file that is the start of a marked
    // copy lost its end. Other files without the mark were put there by hand or are older.
    const std::vector<TCopy> copies = GoodCopies(path, marker);
    for (const TCopy& c : copies)
        if (c.marked && c.bytes.size() > bytes.size() && c.bytes.compare(0, bytes.size(), bytes) == 0)
            return TState::Damaged;
    // An empty file with nothing to recover is a fresh start.
    if (bytes.empty()) return copies.empty() ? TState::Sound : TState::Damaged;
    return HasSectionHeader(bytes) ? TState::Sound : TState::Damaged;
}

AnsiString NewestGoodCopy(const AnsiString& path, const char* marker) {
    const TCopy* best = nullptr;
    const std::vector<TCopy> copies = GoodCopies(path, marker);
    for (const TCopy& c : copies)
        if (!best || c.marked > best->marked || (c.marked == best->marked && c.time > best->time)) best = &c;
    return best ? AnsiString(best->path) : AnsiString();
}

bool MarkComplete(const AnsiString& path) {
    std::string bytes;
    if (!ReadAll(path.str(), bytes)) return false;
    const char* eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::ofstream out(path.str(), std::ios::binary | std::ios::app);
    if (!bytes.empty() && bytes.back() != '\n') out << eol;
    out << kCompleteMark << eol;
    out.close();
    return bool(out);
}

}  // namespace settingsfile
