#pragma once
// The comment an image file carries, as text: the memo, and key lines "[PVM]key,values;"
// that the program reads back. Only "actwin" is known: the active region as
// "[PVM]actwin,x1,y1,x2,y2;". Comments come from files of any origin, so every byte sequence
// parses, in time linear in its length.

#include <string>

namespace filecomment {

inline constexpr char KeyTag[] = "[PVM]";

// One key line without its tag ("actwin,1,2,3,4"). An "actwin" line sets the four edges from
// each field's leading digits with an optional sign (0 when a field is missing or has none);
// other keys change nothing.
void ParseKeyLine(const std::string& line, int region[4]);

// Splits a comment into key lines, read into region, and the memo it answers: the leading run
// of "[PVM]...;" blocks and every line that starts with the tag are key lines; the remaining
// lines, each trimmed, joined by "\n", the whole trimmed.
std::string ParseComment(const std::string& comment, int region[4]);

}  // namespace filecomment
