#pragma once
// Telling a settings file the safe save wrote whole from one that lost its end later (a
// disk that filled up, a copy or a sync tool that stopped part-way). The save ends every
// file it writes with kCompleteMark, a comment line that ini readers skip, and leaves a copy
// equal to the file beside it. A file without the mark that is the start of a marked copy
// was cut short. Other files without it (put there by hand, or from before the mark) are
// judged by their text: no zero bytes, a section header, and an empty one only when no copy
// holds settings. The copies are the side files the safe save keeps beside the file:
// ".new", ".bak" and the backup's ".bak_<time>.recovery" copies.

#include "platform/core/AnsiString.h"

namespace settingsfile {

inline constexpr const char* kCompleteMark = "; end of settings (a file without this line is incomplete)";

enum class TState {
    Missing,     // no file: a first start
    Sound,       // complete, or from before the mark and plausible
    Damaged,     // cut short, emptied or garbled
    Unreadable,  // a folder or another non-file in its place, or a read error: left to the load
};

// marker is a text that every copy holding settings contains ("[MainForm." in the settings
// file, "[MainTools]" in the tools file); it judges copies from before the mark.
TState Examine(const AnsiString& path, const char* marker);
// The newest copy beside path that holds settings: marked copies before unmarked ones;
// empty when there is none.
AnsiString NewestGoodCopy(const AnsiString& path, const char* marker);
// Ends a file the save has just written with the mark, in the file's own line ends; false
// when it could not be written.
bool MarkComplete(const AnsiString& path);

}  // namespace settingsfile
