#pragma once
// Ini files with the behaviour of private profile files: every read looks at the file as
// it is on disk (a missing file gives the defaults), every write goes to disk at once and
// leaves unrelated lines and comments alone. Names compare case-insensitively.

#include "platform/core/AnsiString.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/TObject.h"

#include <utility>
#include <vector>

class TStrings;
class TIniDocument;

class TIniFile : public TObject {
public:
    // The user's own file: a link of the user's at its name is read and written through.
    explicit TIniFile(const AnsiString& fileName) : fileName_(fileName), rules_{.FollowLinks = true} {}
    // A file of the program's (rules.FollowLinks false) is read without following a link and
    // every write makes it anew, never writing into what stands there.
    TIniFile(const AnsiString& fileName, const ReplaceRules& rules) : fileName_(fileName), rules_(rules) {}

    const AnsiString& FileName() const { return fileName_; }

    // Values come back trimmed of blanks and without one pair of enclosing quotes.
    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const;
    // Raises EIniFileException "Unable to write to <file>" when the file cannot be written,
    // and for names or values that cannot be stored on one line.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    // WriteString of each pair in turn, with one read and one write of the file; nothing is
    // written when one of them cannot be stored.
    void WriteStrings(const AnsiString& section, const std::vector<std::pair<AnsiString, AnsiString>>& values);

    // Decimal or hexadecimal ("0x1F", "$1F"); the default when the text is no number.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const;
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
    // Any non-zero number is true; written as "1" or "0".
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const;
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
    // Through FormatSettings, as FloatToStr and StrToFloat write and read numbers.
    double ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const;
    void WriteFloat(const AnsiString& section, const AnsiString& ident, double value);

    // The key names of a section / the section names / "key=value" lines, in file order.
    void ReadSection(const AnsiString& section, TStrings* strings) const;
    void ReadSections(TStrings* strings) const;
    void ReadSectionValues(const AnsiString& section, TStrings* strings) const;
    // Every key of the section with its value as ReadString gives it, in file order, from one
    // read of the file: a name that comes twice comes twice (ReadString gives the first).
    std::vector<std::pair<AnsiString, AnsiString>> ReadSectionEntries(const AnsiString& section) const;

    void EraseSection(const AnsiString& section);
    void DeleteKey(const AnsiString& section, const AnsiString& ident);
    // A section exists when it has at least one key, as in the class library.
    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const;
    // Writes are already on disk; kept for callers that flush.
    void UpdateFile() {}

private:
    TIniDocument Load() const;
    void Store(const TIniDocument& doc);
    [[noreturn]] void WriteError() const;

    AnsiString fileName_;
    ReplaceRules rules_;
};
