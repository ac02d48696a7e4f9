#pragma once
// The one file-name wildcard matcher of the program and the layer, with the Windows mask
// rules users know: "*" any run, "?" one character, "*.*" everything, "*." names without a
// dot, "?" before a "." or at the end may also match nothing, letters match in any case
// (UTF-8 aware). Only names are matched; folders in front of them are the caller's.

#include "platform/core/AnsiString.h"

#include <string>
#include <vector>

// A mask translated once, for matching many names.
class TFileMask {
public:
    explicit TFileMask(const AnsiString& mask);
    // Always false for an empty mask.
    bool Matches(const AnsiString& name) const;

private:
    std::u32string mask_;
    bool empty_;
};

bool MatchesFileMask(const AnsiString& name, const AnsiString& mask);

// Several masks in one text ("*.png;*.jpg"), blanks around each ignored: a name matches when
// one of them does.
class TFileMaskList {
public:
    explicit TFileMaskList(const AnsiString& masks, char separator = ';');
    bool Empty() const { return masks_.empty(); }
    bool Matches(const AnsiString& name) const;

private:
    std::vector<std::u32string> masks_;
};
