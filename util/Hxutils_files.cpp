// The program folder, folder tests and creation, copies, deletes and file times.
#include "util/Hxutils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Paths.h"
#include "platform/system/FileOps.h"
#include "platform/system/SpecialFolders.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::string HX_GetExeDir(const std::string& subPath)
{
    std::string dir = IncludeTrailingSlash(GetProgramFolder()).str();
    if (!subPath.empty()) {
        dir += subPath;
        HX_AddTrailingBackslash(dir);
    }
    return dir;
}

bool HX_SetCurrentDirToExeDir(const std::string& subPath)
{
    return ::chdir(HX_GetExeDir(subPath).c_str()) == 0;
}

void HX_AddTrailingBackslash(std::string& text)
{
    if (!text.empty() && !IsPathDelimiter(text.back())) text += PathDelim;
}

bool HX_FolderExists(const std::string& path)
{
    if (path.empty() || HX_IsUncPath(path.c_str())) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HX_ForceDirectories(const std::string& path)
{
    if (path.empty()) return true;
    // Nothing is created on a network path: its server and share are no local folders.
    if (HX_IsUncPath(path.c_str())) return false;
    std::string built = PathRoot(path).str();
    for (const AnsiString& element : SplitPathElements(path)) {
        built += element.str() + PathDelim;
        if (HX_FolderExists(built)) continue;
        if (::mkdir(built.c_str(), 0777) != 0 && !(errno == EEXIST && HX_FolderExists(built))) return false;
    }
    return true;
}

bool HX_CopyFile(const std::string& source, const std::string& target)
{
    return CopyFile(source, target, false);
}

bool HX_DeleteFile(const std::string& path)
{
    return HX_RemoveFile(path.c_str());
}

std::string HX_GetShortPathLower(const std::string& path)
{
    return path;
}

void HX_TouchFilesInFolder(const std::string& folder)
{
    const std::string dir = IncludeTrailingSlash(folder).str();
    for (const HxFindData& entry : HX_FindFiles(dir + "*.*"))
        if (!entry.IsFolder) HX_GetFileSize((dir + entry.Name).c_str());
}

bool HX_GetFileWriteTime(const std::string& path, FILETIME& time)
{
    const std::vector<HxFindData> found = HX_FindFiles(path);
    time = found.empty() ? FILETIME() : found.front().LastWriteTime;
    return !found.empty();
}

bool HX_FileTimesEqual(const FILETIME& a, const FILETIME& b)
{
    return FileTimeToUInt64(a) == FileTimeToUInt64(b);
}

bool HX_ClearFileTime(FILETIME& time)
{
    time = FILETIME();
    return true;
}

bool HX_GetFileTimes(const std::string& path, TFileTimes& times)
{
    return ReadFileTimes(path, times);
}

bool HX_SetFileTimes(const std::string& path, const TFileTimes& times)
{
    return WriteFileTimes(path, times.LastAccess, times.LastWrite);
}

std::string HX_GetFileDateText(const std::string& path)
{
    TFileTimes times;
    if (!HX_GetFileTimes(path, times)) return "date unknown";
    return HX_FileTimeToText(times.LastWrite);
}

std::string HX_FileTimeToText(const FILETIME& time)
{
    const TDateTime local = FileTimeToLocalDateTime(time);
    return (FormatDateTime(FormatSettings.LongDateFormat, local) + " - " +
            FormatDateTime(FormatSettings.LongTimeFormat, local))
        .str();
}
