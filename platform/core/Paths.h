#pragma once
// The path model shared by every path helper: "/" separates, a path is absolute when it
// begins with "/", a network path begins with "//", and the root is never trimmed away.
// Input splitting also accepts "\" because users type Windows-style paths.

#include "platform/core/AnsiString.h"

#include <vector>

inline constexpr char PathDelim = '/';

// True for "/" and "\": separators accepted when splitting input.
constexpr bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

bool IsAbsolutePath(const AnsiString& path);  // begins with "/"
bool IsNetworkPath(const AnsiString& path);   // begins with "//"

// "/", "//" or "" for a relative path: the part no helper may drop.
AnsiString PathRoot(const AnsiString& path);

// Every "\" becomes "/".
AnsiString NormalizeDelimiters(const AnsiString& path);

// Appends "/" unless the path is empty or already ends with a separator.
AnsiString IncludeTrailingSlash(const AnsiString& path);
// Drops one trailing separator, but never the root: "/" and "//" stay as they are.
AnsiString ExcludeTrailingSlash(const AnsiString& path);

// The names between separators (either kind), empty elements skipped; the root is not an
// element, so "/a//b/" gives {"a", "b"} and "/" gives nothing (ask PathRoot for the root).
std::vector<AnsiString> SplitPathElements(const AnsiString& path);

// base + "/" + rel with exactly one separator between them. An absolute rel stands alone;
// an empty side gives the other one.
AnsiString JoinPath(const AnsiString& base, const AnsiString& rel);
