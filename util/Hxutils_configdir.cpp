// The configuration folder: key file, portable mode, writability and default files.
#include "util/Hxutils.h"

#include "platform/core/SafeReplace.h"
#include "util/Hxutils_win.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <cerrno>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kIniPiece = 2022;  // longer lines are read in pieces of this size

std::string documentsFolder(const std::string& documentsSubPath)
{
    std::string folder = "%MYDOCUMENTS%";
    HX_LaunchFileReplaceEnvVars(folder);
    HX_AddTrailingBackslash(folder);
    folder += documentsSubPath;
    HX_AddTrailingBackslash(folder);
    return folder;
}

}  // namespace

bool HX_FindSimpleIniValue(const std::string& content, const std::string& key, std::string& value)
{
    value.clear();
    size_t pos = 0;
    while (pos < content.size()) {
        // One piece: up to and with the next line feed, at most kIniPiece bytes.
        size_t end = content.find('\n', pos);
        end = end == std::string::npos ? content.size() : end + 1;
        if (end - pos > kIniPiece) end = pos + kIniPiece;
        std::string line = content.substr(pos, end - pos);
        pos = end;
        if (const size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
        if (line.size() < 3 || line.starts_with("//")) continue;
        std::string name;
        HX_PopFirstToken(line, name, '=');
        if (name == key) {
            value = line;
            return true;
        }
    }
    return false;
}

bool HX_ReadSimpleIniValue(const std::string& fileName, const std::string& key, std::string& value)
{
    value.clear();
    std::ifstream in(fileName, std::ios::binary);
    if (!in || HX_FolderExists(fileName)) return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return HX_FindSimpleIniValue(content, key, value);
}

bool HX_IsFolderWritable(const std::string& folder)
{
    std::string file = folder;
    HX_AddTrailingBackslash(file);
    // A name of its own: a file or a link another user put at a known name is never opened.
    file += "testing_configdir_writability.XXXXXX";
    const int fd = ::mkostemp(file.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(file.c_str());
    return true;
}

bool HX_DeleteVirtualStoreCopy(const std::string&)
{
    return false;
}

bool HX_GetConfigDirectory(const std::string& programFolder, std::string& configFolder, bool createIfMissing,
                           const std::string& appName, const std::string& documentsSubPath, bool& portable)
{
    std::string program = programFolder.empty() ? HX_GetExeDir() : programFolder;
    HX_AddTrailingBackslash(program);

    portable = false;
    std::string keyFile = program + "ConfigDir.ini";
    if (!HX_FileExists(keyFile.c_str())) keyFile = program + "ConfigDir_Default.ini";

    // Any value but "false" switches portable mode on, also "0" and "False".
    std::string value;
    if (HX_ReadSimpleIniValue(keyFile, "PORTABLE", value) && value != "false" && value != "FALSE") portable = true;

    const std::string defaultFolder =
        !portable && HX_OSIsVistaOrLater() ? documentsFolder(documentsSubPath) : program;
    configFolder = defaultFolder;

    std::string raw;
    if (HX_ReadSimpleIniValue(keyFile, "CONFIGDIR", raw)) {
        std::string v = HX_ExpandEnvAndSpecials(raw);
        if (v == ".") v = program;
        else if (v.starts_with("./") || v.starts_with(".\\")) v = program + v.substr(2);
        HX_ReplaceAll(v, "%EXEDIR%", program);
        HX_ReplaceAll(v, "%APPDIR%", program);
        if (!v.empty()) {
            configFolder = v;
            HX_AddTrailingBackslash(configFolder);
            // A value that is only a placeholder ("%APPDATA%") names a shared folder: the
            // program gets its own folder below it.
            const bool placeholderOnly = !raw.empty() && raw.back() == '%' &&
                                         raw.find("%EXEDIR%") == std::string::npos &&
                                         raw.find("%APPDIR%") == std::string::npos;
            if (placeholderOnly && !appName.empty() && configFolder.find(appName) == std::string::npos) {
                configFolder += documentsSubPath;
                HX_AddTrailingBackslash(configFolder);
            }
        }
    }

    if (!HX_FolderExists(configFolder) && createIfMissing) {
        HX_ForceDirectories(configFolder);
        if (!HX_FolderExists(configFolder)) configFolder = defaultFolder;
    }
    HX_AddTrailingBackslash(configFolder);
    if (HX_IsFolderWritable(configFolder)) return true;

    configFolder = documentsFolder(documentsSubPath);
    return HX_IsFolderWritable(configFolder);
}

bool HX_EnsureConfigFileCopied(const std::string& programFolder, const std::string& fileName,
                               const std::string& configFolder, bool createIfMissing)
{
    std::string program = programFolder.empty() ? HX_GetExeDir() : programFolder;
    HX_AddTrailingBackslash(program);
    const std::string source = program + fileName;
    bool result = true;
    if (HX_FileExists(source.c_str())) {
        std::string folder = configFolder;
        HX_AddTrailingBackslash(folder);
        if (folder != program) {
            if (!HX_FolderExists(folder) && createIfMissing) HX_ForceDirectories(folder);
            if (!HX_FolderExists(folder)) {
                result = false;
            } else {
                const std::string target = folder + fileName;
                // The settings hold folders, servers and senders: for their owner only.
                result = HX_FileExists(target.c_str()) ||
                         SafeCopyFileOver(source, target, ReplaceRules{.FollowLinks = false, .OwnerOnly = true});
            }
        }
    }
    HX_DeleteVirtualStoreCopy(source);
    return result;
}

bool HX_EnsureConfigSubfolder(const std::string& name, const std::string& configFolder, const std::string& sourceRoot)
{
    std::string target = configFolder;
    HX_AddTrailingBackslash(target);
    target += name;
    if (HX_FolderExists(target)) return true;
    HX_ForceDirectories(target);
    if (!HX_FolderExists(target)) return false;

    if (!sourceRoot.empty()) {
        std::string source = sourceRoot;
        HX_AddTrailingBackslash(source);
        source += name;
        if (HX_FolderExists(source)) {
            for (const HxFindData& entry : HX_FindFiles(source + "/*.*")) {
                if (entry.IsFolder) {
                    HX_EnsureConfigSubfolder(entry.Name, target, source);
                } else {
                    const std::string file = target + "/" + entry.Name;
                    if (!HX_FileExists(file.c_str())) HX_CopyFile(source + "/" + entry.Name, file);
                }
            }
        }
    }
    return true;
}

namespace {

// The user's name for messages, else the number.
std::string UserName(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return std::string("the user ") + found->pw_name;
    return "the user with id " + std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->gr_name) return found->gr_name;
    return "with id " + std::to_string(gid);
}

// The user's private group: the user's primary group, named as the user, with nobody else
// listed in it.
bool IsOwnPrivateGroup(gid_t gid)
{
    passwd user{};
    passwd* me = nullptr;
    char userBuffer[1024];
    if (::getpwuid_r(::geteuid(), &user, userBuffer, sizeof userBuffer, &me) != 0 || !me || me->pw_gid != gid ||
        !me->pw_name)
        return false;
    group entry{};
    group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->gr_name ||
        std::strcmp(found->gr_name, me->pw_name) != 0)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, me->pw_name) != 0) return false;
    return true;
}

// Closes the descriptor when it goes.
struct OwnedFd {
    int fd = -1;
    ~OwnedFd()
    {
        if (fd >= 0) ::close(fd);
    }
};

// The file itself, never a link or a pipe's writer waited for; false and why when it is not the
// program's own (why empty: nothing there).
bool OpenOwnFile(const std::string& path, int flags, OwnedFd& file, struct stat& st, std::string& why)
{
    why.clear();
    file.fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        if (errno == ELOOP) why = "a link";
        else if (errno != ENOENT && errno != ENOTDIR) why = std::string("it cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (::fstat(file.fd, &st) != 0) {
        why = std::string("it cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) why = "a link";
    else if (!S_ISREG(st.st_mode)) why = "not a file";
    else why = HX_WhyOthersMayChange(st);
    return why.empty();
}

}  // namespace

std::string HX_WhyOthersMayChange(const struct stat& st)
{
    if (st.st_uid != ::geteuid()) return "it belongs to " + UserName(st.st_uid);
    if (st.st_mode & S_IWOTH) return "everyone may change it";
    // Where each user has a group of their own (a umask of 002), the group is the user alone.
    if ((st.st_mode & S_IWGRP) && !IsOwnPrivateGroup(st.st_gid)) return "the group " + GroupName(st.st_gid) + " may change it";
    return "";
}

std::string HX_WhyFolderOpenToOthers(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return HX_WhyOthersMayChange(st);
}

bool HX_IsOwnFile(const std::string& path, std::string& why)
{
    // Looked at, not opened for reading: nothing a device or a pipe does on open happens.
    OwnedFd file;
    struct stat st {};
    return OpenOwnFile(path, O_PATH, file, st, why);
}

bool HX_ReadOwnFile(const std::string& path, size_t most, std::string& text, std::string& why)
{
    text.clear();
    OwnedFd file;
    struct stat st {};
    if (!OpenOwnFile(path, O_RDONLY | O_NONBLOCK, file, st, why)) return false;
    if (uintmax_t(st.st_size) > most) {
        why = "it is larger than such a file can be";
        return false;
    }
    std::string read;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("it cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        read.append(chunk, size_t(n));
        // It grew while read: somebody writes it.
        if (read.size() > most) {
            why = "it is larger than such a file can be";
            return false;
        }
    }
    text = std::move(read);
    return true;
}
