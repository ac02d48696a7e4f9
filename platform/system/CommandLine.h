#pragma once
// Parameter strings written for Windows programs ("-x \"C:\\My Files\\a.png\"") split into
// the argument list a program receives, with the quoting rules of the Windows C runtime.

#include "platform/core/AnsiString.h"

#include <vector>

// Arguments are separated by spaces and tabs outside double quotes. A double quote toggles
// quoting; "" inside quotes is a literal quote. 2n backslashes before a quote give n
// backslashes and the quote acts; 2n+1 give n backslashes and a literal quote; other
// backslashes are literal. "" alone is an empty argument.
std::vector<AnsiString> SplitCommandLineArgs(const AnsiString& parameters);

// The inverse of SplitCommandLineArgs: an argument that needs it (empty, or holding a blank,
// a tab or a double quote) is put in double quotes, with backslashes doubled where they
// come before a quote; any other argument stays as it is. Splitting the result gives the
// argument back unchanged.
AnsiString QuoteCommandLineArg(const AnsiString& arg);
// The arguments quoted one by one and joined by single blanks.
AnsiString JoinCommandLineArgs(const std::vector<AnsiString>& args);
