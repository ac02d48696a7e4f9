#pragma once
// The text of one ini file as lines, with the look-up and edit rules of private profile
// files: section and key names compare case-insensitively, the first match wins, values
// are trimmed of blanks and lose one pair of surrounding quotes on reading. Edits touch
// only the lines concerned, so comments, blank lines and unknown lines survive.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIniDocument {
public:
    TIniDocument() = default;
    explicit TIniDocument(std::string_view text) { Parse(text); }

    void Parse(std::string_view text);
    // The lines with the line end the text used (CR LF when it had none), each line ended.
    std::string Serialize() const;

    // The value as the profile functions give it; false when the key is missing.
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    // Every key line of the section with its value as Find gives it, in file order, from one
    // pass: a name that comes twice comes twice (Find gives the first).
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    // Each answers whether the text changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // The same as SetValue for each pair in turn, in time that grows with the section and the
    // pairs, not with their product.
    bool SetValues(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);

    // Names and values that would break the line structure when written (line ends, and
    // names that would read back as something else).
    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);
    static bool IsWritableValue(std::string_view value);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;  // section or key name, trimmed
    };
    static Line Classify(std::string text);
    // A key line's value: trimmed, without one pair of enclosing quotes.
    static std::string ValueOf(const Line& line);
    // Index of the first section header with that name, or -1.
    int FindSection(std::string_view section) const;
    // One past the last line of the section that starts at header.
    size_t SectionEnd(size_t header) const;

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
    bool bom_ = false;
};
