#pragma once
// Telling a settings file the safe save wrote whole from one that lost its end later (a
// disk that filled up, a copy or a sync tool that stopped part-way), and keeping the copies
// beside it. The save ends every file it writes with kCompleteMark, a comment line that ini
// readers skip, and leaves a copy equal to the file beside it. A file without the mark that
// is the start of a marked copy was cut short, and so is one whose last line has no end, or
// (for the settings file, whose writer ends each section with an empty line) one in CR LF
// that does not end with an empty line. Other files without it (put there by hand, or from
// before the mark) are judged by their text: no zero bytes, a section header, and an empty
// one only when no copy holds settings. The copies are the side files the safe save keeps
// beside the file: ".new", ".bak" and the backup's ".bak_<time>.recovery" copies; a file
// found damaged at start is kept as "_<time>.damaged".
//
// The files and their copies are written as new files renamed into place, never through a
// link planted at their name, and are readable by their owner only; a copy of the settings
// file holds its secrets sealed.

#include "platform/core/AnsiString.h"
#include "platform/core/SafeReplace.h"

#include <cstdint>
#include <string>

class TrsEncryptor;

namespace settingsfile {

inline constexpr const char* kCompleteMark = "; end of settings (a file without this line is incomplete)";

// How a kind of file looks when whole.
struct TKind {
    const char* Marker;             // every copy holding settings contains it
    bool SectionsEndWithEmptyLine;  // its writer ends each section with an empty line
};
inline constexpr TKind kSettingsFile{"[MainForm.", true};
inline constexpr TKind kToolsFile{"[MainTools]", false};

enum class TState {
    Missing,     // no file: a first start
    Sound,       // complete, or from before the mark and plausible
    Damaged,     // cut short, emptied or garbled
    Unreadable,  // a folder or another non-file in its place, or a read error
};

TState Examine(const AnsiString& path, const TKind& kind);
// The newest copy beside path that holds settings whole: marked copies before unmarked
// ones; empty when there is none.
AnsiString NewestGoodCopy(const AnsiString& path, const TKind& kind);
// Ends a file the save has just written with the mark, in the file's own line ends; false
// (errno set) when it could not be written. A link at path is not followed.
bool MarkComplete(const AnsiString& path);

// The bytes of a regular file; false when it cannot be read as one.
bool ReadWhole(const AnsiString& path, std::string& bytes);
// What a damaged text still holds whole: its complete lines, ending as a whole file of its
// kind ends; empty when that is no settings text (no section header, or zero bytes).
std::string WholeLines(const std::string& bytes, const TKind& kind);
// The last key line of a settings text and its section; Key is empty when the last section
// has no key.
struct TLastKey {
    std::string Section;
    std::string Key;
    bool Found = false;
};
TLastKey LastKey(const std::string& text);

// How the settings file and the tools file are replaced: a link at the name is replaced
// itself, and the file is its owner's only, whatever rights it had.
inline constexpr ReplaceRules kFileRules{.FollowLinks = false, .Mode = -1, .OwnerOnly = true};

// The permission bits of a copy kept beside file: the owner's bits of the file (of the
// umask's when it is missing or a link), readable and writable by the owner and no one else.
int CopyMode(const AnsiString& file);
// Writes a copy of source at target as a new file with the mode of realFile's copies; with
// an encryptor, the copy holds the values it lists sealed. false (errno set) on failure.
bool KeepCopy(const AnsiString& source, const AnsiString& target, const AnsiString& realFile,
              TrsEncryptor* encryptor);
// Every copy kept beside path (".bak", ".new", recovery and damaged copies) that holds a
// value the encryptor lists in clear is written anew with it sealed, and one that holds such
// values is made readable by its owner only.
void SealKeptCopies(const AnsiString& path, TrsEncryptor* encryptor);

// Why a file of that many bytes cannot be written beside path now: the errno of making one
// in its folder (EACCES, EPERM or EROFS for a folder that takes no change, ENOSPC for a
// full disk), 0 when nothing stands in the way.
int WriteProblem(const AnsiString& path, int64_t bytes);

}  // namespace settingsfile
