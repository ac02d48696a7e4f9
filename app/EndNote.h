#pragma once
// The note an end of the program leaves for the next start (Temp/LastEnd.txt): an entry a
// line, its kind ("kept" or "upload"), a tab, a path, a tab, what it is. Anyone who can write
// the configuration folder may have written the note: reading keeps only whole entries of the
// known kinds, each kind and path once. On the C++ library alone.

#include <cstddef>
#include <string>
#include <vector>

namespace endnote {

inline constexpr const char* kKept = "kept";
inline constexpr const char* kUpload = "upload";

struct TEntry {
    std::string Kind, Path, What;
    bool operator==(const TEntry&) const = default;
};

std::vector<TEntry> Parse(const std::string& text);
// Parse gives back the same entries.
std::string Format(const std::vector<TEntry>& entries);

// The note's text as a message shows it: control characters as blanks, and a text longer
// than most cut in its middle, between whole UTF-8 characters.
std::string Shown(const std::string& text, size_t most);

}  // namespace endnote
