#pragma once
// The HX_ helpers: free functions on standard strings and plain C strings for tokens,
// trimming, numbers, paths, files, placeholders and the configuration folder. They keep no
// state (but the random seed), report failure as false, 0 or an empty text, and never
// throw. Paths use "/"; splitting also accepts "\"; folder paths returned end with "/".

#include "platform/core/AnsiString.h"
#include "platform/system/FileTime.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- Tokens and trimming ------------------------------------------------------------
// Whitespace here is exactly space, tab, CR and LF. A double quote toggles a quoted
// stretch in which separators do not split; the quotes stay in the texts.

// Takes the text before the first separator outside quotes into token and leaves the rest
// in text, both trimmed. No separator: token = the whole text trimmed, text empty. False
// only for an empty text.
bool HX_PopFirstToken(std::string& text, std::string& token, char separator);
// The same from the end: token = after the last separator outside quotes.
bool HX_PopLastToken(std::string& text, std::string& token, char separator);
void HX_Trim(std::string& text);
std::string HX_LowerCase(std::string text);  // ASCII letters only
// Replaces every occurrence of find (not empty), never searching inserted text again. With
// skipEscaped, a find text beginning with "\" is left alone where a "\" precedes it.
// Answers the number of replacements.
int HX_ReplaceAll(std::string& text, const std::string& find, const std::string& replacement,
                  bool skipEscaped = false);

// ---- Numbers and truth values (C-runtime rules, "." as the decimal point) ------------
int HX_StrToIntSafe(const char* text);       // atoi: saturates to 32 bits, 0 when nothing parses
double HX_StrToFloatSafe(const char* text);  // atof under the C locale
// "true"/"True"/"TRUE" and "false"/"False"/"FALSE"; otherwise a number above 0.
bool HX_StrToBool(const char* text);
// "50%" of reference, or the plain number; 0 for an empty text.
int HX_NumberOrPercent(const char* text, int reference);
std::string HX_IntToTextPadded(int value, int width);  // "%0*d"
std::string HX_UIntToText(int32_t value);              // the 32 bits read as unsigned
int HX_Sign(int value);
int HX_MaxInt(int a, int b);
int HX_AbsInt(int value);
double HX_AbsDouble(double value);

// ---- Paths --------------------------------------------------------------------------
// The quick existence test: true without looking at the disk for a network path ("//")
// and for any path that is not absolute; otherwise true for an entry that is not a folder.
bool HX_FileExists(const char* path);
bool HX_FileExists(const AnsiString& path);
bool HX_ShouldSkipFileCheck(const char* path);
bool HX_IsUncPath(const char* path);       // begins with "//"
bool HX_IsRelativePath(const char* path);  // neither absolute nor a network path
int32_t HX_GetFileSize(const char* path);  // 0 when it cannot be opened; saturates at 2 GiB
bool HX_RemoveFile(const char* path);
// "/a/b.txt" gives folder "/a", name "b", extension "txt"; "/b.txt" the folder "/".
void HX_SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension);
// The name after the last separator (one in the last position not counted), cut before its
// first ".".
std::string HX_ExtractFileBaseName(const char* path);
// The path without its last element; "/" for an element right below the root; a single
// name or a network root comes back unchanged.
std::string HX_ExtractParentPath(const std::string& path);
// Every "\" becomes "/", then one trailing separator goes (never the root).
void HX_NormalizeBackslashes(std::string& path);
// Drops one trailing separator (never the root).
void HX_DropTrailingSlash(std::string& path);
// True when path equals an entry of the "|"-separated list, both normalised; exact
// comparison, as the file system is case-sensitive.
bool HX_PathInList(const std::string& list, const std::string& path);
// Display label of a path below root, cut before the first "." after the root: mode 0
// plain, mode 1 with a trailing "/", mode 2 with the root's last folder name in front.
// With an empty root, the file name without extension.
std::string HX_PathToLabel(const std::string& path, const std::string& root, int mode);

// ---- Wildcards and folder listings ------------------------------------------------------
// The shared matcher of platform/core/FileMask.h: "*" any run, "?" one character, "*.*"
// everything; "*." names without a dot; "?" before a "." or at the end may also match
// nothing; letters match in any case (UTF-8 aware).
bool HX_MatchesMask(const std::string& name, const std::string& mask);

struct HxFindData {
    std::string Name;       // the entry's name, without folder
    bool IsFolder = false;  // a folder, or a link to one
    FILETIME LastWriteTime;
    uint64_t Size = 0;
};
// The entries of a folder that match the mask after the last separator of pathAndMask
// ("/dir/*.png"), sorted by name; "." and ".." are never listed. A mask without "*" or
// "?" names one entry exactly.
std::vector<HxFindData> HX_FindFiles(const std::string& pathAndMask);

// ---- Program folder, folders, files and file times ----------------------------------------
// The program's folder + subPath, ending with "/".
std::string HX_GetExeDir(const std::string& subPath = std::string());
bool HX_SetCurrentDirToExeDir(const std::string& subPath = std::string());
// Appends "/" unless the text is empty or already ends with "/" or "\".
void HX_AddTrailingBackslash(std::string& text);
// False for network paths (never looked at); true for an existing folder.
bool HX_FolderExists(const std::string& path);
// Creates every missing level (element names kept as they are, blanks included). A
// network path fails and creates nothing.
bool HX_ForceDirectories(const std::string& path);
bool HX_CopyFile(const std::string& source, const std::string& target);  // overwrites
bool HX_DeleteFile(const std::string& path);
// No short names here: the path unchanged.
std::string HX_GetShortPathLower(const std::string& path);
// Reads the size of every file of the folder.
void HX_TouchFilesInFolder(const std::string& folder);
// The last-write time of the first entry matching the path (wildcards allowed).
bool HX_GetFileWriteTime(const std::string& path, FILETIME& time);
bool HX_FileTimesEqual(const FILETIME& a, const FILETIME& b);
bool HX_ClearFileTime(FILETIME& time);
// Creation (where the file system keeps one), access and write times; zeroed on failure.
bool HX_GetFileTimes(const std::string& path, TFileTimes& times);
// Sets the access and write times (Linux keeps no settable creation time).
bool HX_SetFileTimes(const std::string& path, const TFileTimes& times);
// The last-write time as text, or "date unknown".
std::string HX_GetFileDateText(const std::string& path);
// Local long date + " - " + local long time, in FormatSettings.
std::string HX_FileTimeToText(const FILETIME& time);

// ---- Placeholders and folder settings ------------------------------------------------------
// Placeholders are matched exactly. Special folders: "%MyDocuments%"/"%MYDOCUMENTS%"
// (XDG documents), "%MyPictures%"/"%MYPICTURES%", "%ProgramFiles%" (/opt), "%APPDATA%"
// ($XDG_CONFIG_HOME), "%PROFILE%" ($HOME), "%COMMONAPPDATA%" (first of $XDG_CONFIG_DIRS);
// "%SystemDirectory%", "%ProgramFilesX86%", "%StartMenu%", "%Favorites%" and "%Drives%"
// have no counterpart and are removed. Specials: "%APPDIR%" (program folder without "/"),
// "%APPDRIVE%" ("/"), "%COMPUTERNAME%" ($COMPUTERNAME, else the host name) and
// "%ENV:NAME%".

// "%NAME%" environment variables, then every placeholder above.
std::string HX_ExpandEnvAndSpecials(const std::string& text);
// "%SystemRoot%", "%WinDir%", the special folders, then the specials; true when any
// placeholder occurred.
bool HX_LaunchFileReplaceEnvVars(std::string& text);
// The specials, one "%...%" pair at a time from the left (at most 26 replacements); the
// first pair without a value stops the expansion. True when something was replaced.
bool HX_LaunchFileReplace_Specials(std::string& text);
// The variable's value (a name may come wrapped in "%"), or def when it is unset.
std::string HX_GetEnv(const std::string& name, const std::string& def);
// strftime codes of the local time now (C-locale names), with "%l" the 12-hour hour
// without padding.
std::string HX_ExpandDateCodes(const std::string& text);
// The C library's record of a local wall time (TDateTime), with today's zone for "%Z" and
// "%z".
struct tm HX_LocalTm(TDateTime local);
// strftime in the C locale (English month and day names, whatever the user's locale);
// false, with out empty, when the result does not fit 4 KB.
bool HX_StrftimeC(const std::string& format, const struct tm& t, std::string& out);
// A folder setting: def when empty, placeholders expanded, "%CONFIGDIR%", "%CURDIR%" and
// "%TOPDIR%" replaced, a relative path joined to baseFolder. With create, the folder (date
// codes expanded) is created, and a failure is shown; the path returned keeps date codes.
std::string HX_ResolveFolderSetting(const std::string& setting, const std::string& def,
                                    const std::string& baseFolder, const std::string& configDir,
                                    const std::string& curDir, const std::string& topDir, bool create);
// path below base: leading ".." elements climb base (never above the root "/"), a leading
// "." goes; an absolute path stands alone.
std::string HX_JoinRelativePath(const std::string& path, const std::string& baseFolder);
// "/" or "\" when the path holds only that one; otherwise def.
char HX_GuessPathSeparator(const std::string& path, char def);
// Drops a single leading "\" and one trailing separator; the root "/" and "//" stay.
std::string HX_TrimSlashes(const std::string& path);

// ---- Configuration folder -------------------------------------------------------------
// Decides the configuration folder (ending with "/"): the documents folder +
// documentsSubPath, the program folder in portable mode, or CONFIGDIR of the key file
// "ConfigDir.ini" (else "ConfigDir_Default.ini") in programFolder; creates it when asked
// and falls back to the documents folder when it is not writable. False when even that
// fallback is not writable.
bool HX_GetConfigDirectory(const std::string& programFolder, std::string& configFolder, bool createIfMissing,
                           const std::string& appName, const std::string& documentsSubPath, bool& portable);
// KEY=value lines: "//" comments, lines shorter than 3 characters ignored, "=" inside
// double quotes does not split, exact key match, the first one wins.
bool HX_ReadSimpleIniValue(const std::string& fileName, const std::string& key, std::string& value);
// The same over a file's bytes.
bool HX_FindSimpleIniValue(const std::string& content, const std::string& key, std::string& value);
// Creates and removes a test file of a new name in the folder.
bool HX_IsFolderWritable(const std::string& folder);
// There is no file virtualisation here: false, nothing touched.
bool HX_DeleteVirtualStoreCopy(const std::string& path);
// Copies programFolder + fileName into the configuration folder unless it is there, as a
// new file for its owner only.
bool HX_EnsureConfigFileCopied(const std::string& programFolder, const std::string& fileName,
                               const std::string& configFolder, bool createIfMissing);
// Creates configFolder/name; a new one is filled from sourceRoot/name when that exists.
bool HX_EnsureConfigSubfolder(const std::string& name, const std::string& configFolder, const std::string& sourceRoot);
// The program's own files and folders are the user's, and nobody else may change them: the
// configuration folder may be shared, and a file another user put there is not the program's.
// Why others may change the file or folder that st describes, as a message words it ("everyone
// may change it", "it belongs to the user nobody"); empty when only the user may. The user's
// private group (named as the user, nobody else in it) is the user.
std::string HX_WhyOthersMayChange(const struct stat& st);
// The same for a folder (a link to one is followed); empty also when there is no such folder.
std::string HX_WhyFolderOpenToOthers(const std::string& folder);
// A file of the program's own at path: a regular file itself, not a link or anything put in
// its place, the user's, which nobody else may change. False with why when it is not ("a
// link", "not a file", or as HX_WhyOthersMayChange), and with why empty when nothing is there.
bool HX_IsOwnFile(const std::string& path, std::string& why);
// Reads such a file whole, from the very file checked; also false when it holds more than most
// bytes.
bool HX_ReadOwnFile(const std::string& path, size_t most, std::string& text, std::string& why);

// ---- Time and chance ------------------------------------------------------------------
// low + trunc((high - low) * r / 32768 + 0.5) with r from a 15-bit generator seeded once
// per process from the time.
int HX_RandomInRange(int low, int high);
// Seeds that generator, so that a run of it can be repeated.
void HX_SeedRandom(uint32_t seed);
// True (and last = now) when more than interval milliseconds passed since last, on the
// monotonic millisecond clock.
bool HX_ClockIntervalElapsed(int64_t& last, int64_t interval);
