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
// The Windows file-mask rules: "*" any run, "?" one character, "*.*" everything; "*."
// names without a dot; "?" before a "." or at the end may also match nothing; letters
// match in any case (UTF-8 aware).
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

// ---- Time and chance ------------------------------------------------------------------
// low + trunc((high - low) * r / 32768 + 0.5) with r from a 15-bit generator seeded once
// per process from the time.
int HX_RandomInRange(int low, int high);
// True (and last = now) when more than interval milliseconds passed since last, on the
// monotonic millisecond clock.
bool HX_ClockIntervalElapsed(int64_t& last, int64_t interval);
