#pragma once
// The Hxb_ helpers on the class library's string (1-based positions): tokens, file names
// and command lines, sizes and numbers that users type, file operations and unique names.
// Outputs are always assigned; nothing throws for ordinary input.

#include "platform/core/AnsiString.h"
#include "platform/core/Clock.h"
#include "platform/system/FileTime.h"

#include <cstdint>

// ---- Tokens (trimming is the class library's: every code up to 32) ----------------------
bool Hxb_PopFirstToken(AnsiString& text, AnsiString& token, const AnsiString& separator, bool trim);
// Splits at the last character that is one of separators.
bool Hxb_PopLastToken(AnsiString& text, AnsiString& token, const AnsiString& separators, bool trim);
// Splits at the last separator (its first character) outside double quotes; text keeps the
// separator, trimmed away with a blank separator.
bool Hxb_PopLastTokenOutsideQuotes(AnsiString& text, AnsiString& token, const AnsiString& separator, bool trim);

// ---- File names and command lines -----------------------------------------------------
// Trimmed, and without one pair of enclosing double quotes unless the inner part holds one.
AnsiString Hxb_TrimAndUnquote(const AnsiString& text);
// Takes a file name or a command line ("/usr/bin/tool -a -b", quoted or not) apart into
// folder (without trailing "/"; the root stays "/"), name, extension (without ".") and the
// arguments after an existing file. pathOnly skips the argument detection.
void HxExtractFilenamePieces(bool pathOnly, const AnsiString& text, AnsiString& folder, AnsiString& name,
                             AnsiString& extension, AnsiString& arguments);
void HxExtractFilenamePieces(bool ignored, const AnsiString& text, AnsiString& folder, AnsiString& name,
                             AnsiString& extension);
// As above; with guess, a command line whose file is not found is split after the first
// space that follows the first ".".
void HxExtractFilenamePiecesEx(bool pathOnly, const AnsiString& text, AnsiString& folder, AnsiString& name,
                               AnsiString& extension, AnsiString& arguments, bool guess);
AnsiString HxExtractFileExt(const AnsiString& text);
AnsiString HxExtractFileExtLower(const AnsiString& text);  // UTF-8 aware lower case
AnsiString HxExtractFileNameAndExt(const AnsiString& text);  // name + "." + extension
AnsiString Hxb_ExtractFileExtNoDot(const AnsiString& fileName);
// Drops a single leading "\" and one trailing separator; the root "/" and a network
// prefix "//" stay.
AnsiString Hxb_TrimSlashes(const AnsiString& text);
// Equal after Hxb_TrimSlashes, compared exactly.
bool Hxb_SameFolder(const AnsiString& a, const AnsiString& b);
// "%NAME%" environment variables expanded (at most 4095 characters).
AnsiString Hxb_ExpandEnvironmentStrings(const char* text);

// ---- Replacing, numbers, sizes --------------------------------------------------------
int Hxb_ReplaceAll(AnsiString& text, const AnsiString& find, const AnsiString& replacement);
AnsiString Hxb_StripAmpersands(const AnsiString& text);
int Hxb_StrToIntDef(const AnsiString& text, int def);
double Hxb_StrToFloatAnySep(const AnsiString& text);  // "1,5" and "1.5" alike
// A size such as "800 x 600" or "50%" at the end of a text; false (0, 0) for an empty one.
bool Hxb_ParseSizeText(AnsiString text, int& width, int& height, int referenceWidth, int referenceHeight);
// "1.50kb", "1023b", ">2gb" for negative sizes; with parentheses " (1.50kb)".
AnsiString Hxb_ByteSizeToText(double size, bool parentheses);
int64_t Hxb_DateTimeToUnix(TDateTime value);
AnsiString Hxb_StringToHex(const AnsiString& text);
AnsiString Hxb_HexToString(const AnsiString& hex);

// ---- File operations --------------------------------------------------------------------
// A name the quick existence test does not find counts as deleted (true). Otherwise the
// file is removed, or moved to the trash with recycle; folders are never touched.
bool Hxb_DeleteFileOrRecycle(const AnsiString& fileName, bool recycle);
bool Hxb_CopyFile(const AnsiString& source, const AnsiString& target, bool failIfExists);
// Moves a file; never over an existing target.
bool Hxb_RenameFile(const AnsiString& oldName, const AnsiString& newName);
bool Hxb_RenameFileQuiet(const AnsiString& oldName, const AnsiString& newName);  // always true
// At most the first 256000 bytes (never ending inside a UTF-8 character), without
// trailing control characters.
AnsiString Hxb_ReadTextFile(const AnsiString& fileName);
// Every line followed by CR LF (the last one too); false when the file cannot be read.
bool Hxb_ReadTextFileLines(AnsiString& text, const AnsiString& fileName);
// The creation time (zero where the file system keeps none) or the last-write time.
FILETIME Hxb_GetFileTime(const AnsiString& fileName, bool creation);
// Puts the files of a newline-separated list on the clipboard for pasting in a file
// manager (text/uri-list and x-special/gnome-copied-files).
bool Hxb_CopyFileListToClipboard(const AnsiString& fileList);
// target + "/" + the source's name, else "copy N of <name>"; empty when every number up to
// 9998 is taken.
AnsiString Hxb_GetUniqueCopyFilename(const AnsiString& source, const AnsiString& targetFolder);
// When the settings file lacks the marker and the backup holds it, the backup is copied to
// backup + "_yyyymmddhhnnss.recovery" (a new file with the backup's rights, never written
// through a link at that name); true only when that copy was made.
bool Hxb_SaveRecoveryCopy(const AnsiString& settingsFile, const AnsiString& backupFile, const AnsiString& marker);
AnsiString Hxb_GetSpecialFolderPath(int csidl);

// ---- Safe and unique file names ---------------------------------------------------------
// Replaces < > " ? * \ / | : and codes 0 to 13 (and blank and "." on request) by
// replacement, or fallback when it is empty, or removes them when both are.
AnsiString Hxb_MakeSafeFilename(const AnsiString& text, const AnsiString& replacement, const AnsiString& fallback,
                                bool alsoSpace, bool alsoDot, bool trim);
// Expands "%numinc%" (counter, "%05d") and counts "$uniquenum0$", "%num%", "%_num%" and
// "%bnum%" up until no file of that name exists (at most 9999 tries).
AnsiString Hxb_UniqueFilenameFromTemplate(const AnsiString& pathTemplate, const AnsiString& replacement,
                                          int* counter = nullptr);

// ---- Browser addresses ---------------------------------------------------------------------
// Browsers on Linux answer no DDE conversation and expose no address-box window to other
// programs, so both readers find nothing; the reply parser is what an answering browser's
// reply would go through.
AnsiString Hxb_GetBrowserUrlByDde(const AnsiString& service);
AnsiString Hxb_GetChromeUrl(uint32_t window);
// The address in a window-info reply: its first comma-separated field outside double
// quotes, trimmed and without one enclosing pair of quotes.
AnsiString Hxb_ParseBrowserInfoReply(const AnsiString& reply);
