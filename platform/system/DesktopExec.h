#pragma once
// The Exec key of freedesktop.org desktop entries ("The Exec key" of their format),
// both directions: writing a value (the autostart entry of TacAppAutoRun) and reading one
// into the argument list of a program started without a shell (the SendTo menu's entries);
// and the Name an entry is shown by.
//
// A value is read in two steps, in the order freedesktop.org sets. First the string escapes
// of every value: "\s" a blank, "\n" a line feed, "\t" a tab, "\r" a carriage return, "\\" a
// backslash (any other backslash stays as it is). Then the command line: arguments are
// separated by blanks; an argument is either quoted whole in double quotes, where a
// backslash may only stand before ", `, $ or \ and gives that character, or unquoted, where
// none of the reserved characters (tab, line feed, ", ', \, >, <, ~, |, &, ;, $, *, ?, #,
// (, ), `) may stand. "%%" is a percent sign everywhere. Field codes stand only in unquoted
// arguments: %f, %u (which may be part of an argument) and %F, %U (which must be a whole
// argument) become the file given, as one argument; %i, %c, %k and the deprecated %d, %D,
// %n, %N, %v, %m are dropped (an argument that held nothing else goes); any other "%" does
// not parse. At most one file code may stand, and never in the program's own argument.

#include "platform/core/AnsiString.h"

#include <string>
#include <vector>

namespace desktopexec {

// One argument as an Exec value holds it: in double quotes, with ", `, $ and \ escaped by a
// backslash, then every backslash doubled (the string escape) and every % doubled. Reading
// it back gives the argument, whatever characters it holds.
std::string QuoteArgument(const std::string& arg);
// The Exec value for a program and its parameters: the program quoted as above, then the
// parameters as they are written (a field code's % doubled, backslashes doubled).
std::string ExecLine(const std::string& program, const std::string& parameters);

struct TExecCommand {
    std::vector<AnsiString> Args;  // the program first
    bool FileCode = false;         // a %f, %F, %u or %U stood in the value
};

// Reads an Exec value; the file codes become file. False, with out left empty, when the
// value does not parse by the rules above or names no program.
bool ParseExec(const std::string& value, const std::string& file, TExecCommand& out);

// The raw value of key in the group [Desktop Entry] of a desktop entry's text (the first such
// line; blanks around "=" ignored, a trailing carriage return dropped). False when the group or
// the key is not there. FindExecValue: the key Exec.
bool FindEntryValue(const std::string& entryText, const std::string& key, std::string& value);
bool FindExecValue(const std::string& entryText, std::string& value);

// The name the entry is shown by: Name[...] for locale (lang_COUNTRY.ENCODING@MODIFIER, matched
// as freedesktop.org sets: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang), else Name,
// string escapes read. Empty when the entry has none.
std::string EntryName(const std::string& entryText, const std::string& locale);
// The locale messages are shown in: LC_ALL, LC_MESSAGES or LANG, the first that is set.
std::string MessagesLocale();

// The program and arguments that open file with the desktop entry's text: the Exec value
// read with file for its file code, or with file appended as the last argument when the
// value has none. False when the entry has no Exec line or it does not parse.
bool CommandForFile(const std::string& entryText, const std::string& file, std::vector<AnsiString>& args);

}  // namespace desktopexec
