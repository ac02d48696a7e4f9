// The configuration folder: key file, portable mode, writability and default files.
#include "util/Hxutils.h"

#include "platform/core/SafeReplace.h"
#include "util/Hxutils_win.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fcntl.h>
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
