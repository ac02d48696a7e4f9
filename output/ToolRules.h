#pragma once
// The rules of the outside-tool launcher and the tools menu that need no window: the
// trailing switches of a command line, the temporary-copy placeholders, the tool-file
// grammar, the toolbar icon size and the program look-up in PATH.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

namespace tools {

// ---- command lines ------------------------------------------------------------------------
// Only for a line holding "/": strips the trailing switches "/winmax" (show 3), "/winmin"
// (7), "/winhid" (0), "/wait" and "/nowait" (any letter case), read from the end towards the
// front, so the leftmost switch of a kind wins. The first word that is no switch stays.
void ParseCommandLineSwitches(AnsiString& line, int& showCommand, bool& wait);

// The first blank-separated word of a command line (a quoted one without its quotes) and
// the text after it.
void SplitFirstWord(const AnsiString& line, AnsiString& word, AnsiString& rest);

// The executable that a bare program name (no "/") names through PATH; empty when none.
AnsiString FindProgramInPath(const AnsiString& name);

// ---- launcher placeholders ----------------------------------------------------------------
inline constexpr const char* kTmpFile = "%tmpfile%";
inline constexpr const char* kTmpFilePlain = "%tmpfileplain%";
inline constexpr const char* kFilePlain = "%fileplain%";

// Whether any argument holds the placeholder.
bool ArgumentsHold(const std::vector<AnsiString>& args, const char* placeholder);

// The extensions of a placeholder's temporary copies, each once, in the order they first stand:
// the letters, digits and points that follow an occurrence, or ".png" for one that nothing of
// the kind follows. Every occurrence names a copy that is written.
std::vector<AnsiString> TempFileExtensions(const std::vector<AnsiString>& args, const char* placeholder);

// One argument with its template fields expanded by expand and the three placeholders
// replaced by their values (an empty value leaves a placeholder standing). Each text
// between placeholders is expanded on its own and no inserted value is searched again.
// The temporary copies' values are paths without extension: an occurrence that no extension
// follows gets ".png" after it.
struct TPlaceholderValues {
    AnsiString TmpFile, TmpFilePlain, FilePlain;
};
AnsiString ExpandLaunchArgument(const AnsiString& arg, const TPlaceholderValues& values,
                                const std::function<AnsiString(const AnsiString&)>& expand);

// ---- tool files ---------------------------------------------------------------------------
// The variables of one tool of a tool file.
struct TToolFileTool {
    AnsiString Title, App, Params, IconFile, WorkingDir;
};

// Reads a tool file's text: onTool runs at each "@" line (and at the implied last one) when
// a title or an app is set, and the variables are cleared after it; onError gets the
// message of each bad line, which is skipped. path only goes into the messages.
void ParseToolFileText(const AnsiString& text, const AnsiString& path,
                       const std::function<void(const TToolFileTool&)>& onTool,
                       const std::function<void(const AnsiString&)>& onError);

// ---- icon size ----------------------------------------------------------------------------
// The size that the icon-size option's text asks for ("24x24" gives 24), or for "Auto" and
// anything else outside 8 to 256: 16 scaled to the screen's pixels per inch, above 16 down
// to a multiple of 8, below it up to the next one.
int ToolbarIconSizeFor(const AnsiString& option, int pixelsPerInch);

}  // namespace tools
