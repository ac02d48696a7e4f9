// File operations on AnsiString names: delete or trash, copy, move, read, times, the
// clipboard file list, copy names and recovery copies.
#include "util/Hxutils_mini.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Paths.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/RegularFile.h"
#include "platform/system/FileOps.h"
#include "platform/system/FileUri.h"
#include "platform/system/SpecialFolders.h"
#include "platform/system/Trash.h"
#include "util/Hxutils.h"
#include "util/UiServices.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool entryExists(const AnsiString& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isFolder(const AnsiString& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The bytes of a regular file, at most limit of them; false when it cannot be read.
bool readFileBytes(const AnsiString& fileName, size_t limit, std::string& bytes)
{
    bytes.clear();
    const int fd = OpenRegularFile(fileName.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = true;
    char buf[65536];
    while (ok && bytes.size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return ok;
}

// A text cut at a byte limit may end inside a UTF-8 character: that partial one goes.
void dropCutCharacter(std::string& bytes)
{
    size_t lead = bytes.size();
    while (lead > 0 && bytes.size() - lead < 4 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return;
    const unsigned char c = bytes[--lead];
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (lead + length > bytes.size()) bytes.resize(lead);
}

}  // namespace

bool Hxb_DeleteFileOrRecycle(const AnsiString& fileName, bool recycle)
{
    if (!HX_FileExists(fileName)) return true;
    // The quick test does not look at relative names; a folder must not go either way.
    if (isFolder(fileName)) return true;
    return recycle ? MoveToTrash(fileName) : HX_RemoveFile(fileName.c_str());
}

bool Hxb_CopyFile(const AnsiString& source, const AnsiString& target, bool failIfExists)
{
    return CopyFile(source, target, failIfExists);
}

bool Hxb_RenameFile(const AnsiString& oldName, const AnsiString& newName)
{
    return MoveFile(oldName, newName);
}

bool Hxb_RenameFileQuiet(const AnsiString& oldName, const AnsiString& newName)
{
    MoveFile(oldName, newName);
    return true;
}

AnsiString Hxb_ReadTextFile(const AnsiString& fileName)
{
    constexpr size_t kLimit = 256000;
    std::string bytes;
    if (!readFileBytes(fileName, kLimit, bytes)) return AnsiString();
    if (bytes.size() == kLimit) dropCutCharacter(bytes);
    // Only control characters go: bytes 128 to 255 are the end of a UTF-8 character.
    while (!bytes.empty() && static_cast<unsigned char>(bytes.back()) < 32) bytes.pop_back();
    return AnsiString(std::move(bytes));
}

bool Hxb_ReadTextFileLines(AnsiString& text, const AnsiString& fileName)
{
    text = AnsiString();
    std::string bytes;
    if (!readFileBytes(fileName, std::string::npos, bytes)) return false;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        // A text stream reads CR LF as one line end.
        if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
        out.append(bytes, start, end - start);
        out += "\r\n";
        start = next;
    }
    text = AnsiString(std::move(out));
    return true;
}

FILETIME Hxb_GetFileTime(const AnsiString& fileName, bool creation)
{
    TFileTimes times;
    if (!ReadFileTimes(fileName, times)) return FILETIME();
    return creation ? times.Creation : times.LastWrite;
}

bool Hxb_CopyFileListToClipboard(const AnsiString& fileList)
{
    IUiServices* ui = GetUiServices();
    if (!ui) return false;
    // One name per line; the list ends at the first empty line, as the drop-file block does.
    std::vector<AnsiString> uris;
    AnsiString rest = fileList, name;
    while (!rest.IsEmpty()) {
        const int lf = rest.Pos("\n");
        name = lf ? rest.SubString(1, lf - 1) : rest;
        rest = lf ? rest.SubString(lf + 1, rest.Length()) : AnsiString();
        if (!name.IsEmpty() && name[name.Length()] == '\r') name.SetLength(name.Length() - 1);
        if (name.IsEmpty()) break;
        uris.push_back(FileUriFromPath(name));
    }
    std::string uriList, gnome = "copy";
    for (const AnsiString& uri : uris) {
        uriList += uri.str() + "\r\n";
        gnome += "\n" + uri.str();
    }
    return ui->SetClipboardFormats({{"text/uri-list", uriList}, {"x-special/gnome-copied-files", gnome}});
}

AnsiString Hxb_GetUniqueCopyFilename(const AnsiString& source, const AnsiString& targetFolder)
{
    const AnsiString name = source.SubString(source.LastDelimiter("/\\") + 1, source.Length());
    const AnsiString folder = Hxb_TrimSlashes(targetFolder);
    AnsiString candidate = JoinPath(folder, name);
    for (int n = 1; entryExists(candidate) && n < 9999; ++n)
        candidate = JoinPath(folder, "copy " + IntToStr(n) + " of " + name);
    // Handing back a taken name would let the caller copy over it.
    return entryExists(candidate) ? AnsiString() : candidate;
}

bool Hxb_SaveRecoveryCopy(const AnsiString& settingsFile, const AnsiString& backupFile, const AnsiString& marker)
{
    AnsiString text;
    if (!entryExists(settingsFile) || !Hxb_ReadTextFileLines(text, settingsFile)) return false;
    if (text.Pos(marker) > 0) return false;
    if (!entryExists(backupFile) || !Hxb_ReadTextFileLines(text, backupFile)) return false;
    if (text.Pos(marker) == 0) return false;
    const AnsiString copy = backupFile + "_" + FormatDateTime("yyyymmddhhnnss", Now()) + ".recovery";
    // A new file with the owner's rights of the backup: a name known in advance may hold a
    // planted link, and a link at the backup's name is no backup the program made.
    struct stat st{};
    if (::lstat(backupFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return SafeCopyFileOver(backupFile.str(), copy.str(), ReplaceRules{false, int(st.st_mode & 0700)});
}

AnsiString Hxb_GetSpecialFolderPath(int csidl)
{
    return GetSpecialFolderPath(csidl);
}
