#include "platform/core/IniFiles.h"

#include "platform/core/Exceptions.h"
#include "platform/core/IniDocument.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that allows no new files falls back to rewriting the user's own file in place.
bool ReplaceFile(const std::string& path, const std::string& data, const ReplaceRules& rules)
{
    if (SafeReplaceFileWith(path, data, rules)) return true;
    if (!rules.FollowLinks || (errno != EACCES && errno != EPERM && errno != EROFS)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    THandleStream stream(fd);
    const bool ok = stream.Write(data.data(), int32_t(data.size())) == int32_t(data.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace

TIniDocument TIniFile::Load() const
{
    try {
        TStringStream text;
        if (rules_.FollowLinks) {
            TFileStream file(fileName_, fmOpenRead | fmShareDenyWrite);
            text.CopyFrom(&file, 0);
        } else {
            const int fd = ::open(fileName_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st{};
            if (fd < 0) return TIniDocument();
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return TIniDocument();
            }
            THandleStream file(fd);
            try {
                text.CopyFrom(&file, 0);
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
        }
        return TIniDocument(text.DataString().str());
    } catch (const EStreamError&) {
        return TIniDocument();  // missing or unreadable: every read gives its default
    }
}

void TIniFile::WriteError() const
{
    throw EIniFileException("Unable to write to " + fileName_);
}

void TIniFile::Store(const TIniDocument& doc)
{
    if (!ReplaceFile(fileName_.str(), doc.Serialize(), rules_)) WriteError();
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) const
{
    std::string value;
    return Load().Find(section.str(), ident.str(), value) ? AnsiString(std::move(value)) : def;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    if (!TIniDocument::IsWritableSection(section.str()) || !TIniDocument::IsWritableKey(ident.str()) ||
        !TIniDocument::IsWritableValue(value.str()))
        WriteError();
    TIniDocument doc = Load();
    if (doc.SetValue(section.str(), ident.str(), value.str())) Store(doc);
}

void TIniFile::WriteStrings(const AnsiString& section, const std::vector<std::pair<AnsiString, AnsiString>>& values)
{
    if (!TIniDocument::IsWritableSection(section.str())) WriteError();
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(values.size());
    for (const auto& [ident, value] : values) {
        if (!TIniDocument::IsWritableKey(ident.str()) || !TIniDocument::IsWritableValue(value.str())) WriteError();
        pairs.emplace_back(ident.str(), value.str());
    }
    TIniDocument doc = Load();
    if (doc.SetValues(section.str(), pairs)) Store(doc);
}

int TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) const
{
    return StrToIntDef(ReadString(section, ident, AnsiString()), def);
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) const
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

double TIniFile::ReadFloat(const AnsiString& section, const AnsiString& ident, double def) const
{
    AnsiString text = ReadString(section, ident, AnsiString());
    return text.IsEmpty() ? def : StrToFloatDef(text, def);
}

void TIniFile::WriteFloat(const AnsiString& section, const AnsiString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    for (const std::string& key : Load().KeyNames(section.str())) strings->Add(AnsiString(key));
    strings->EndUpdate();
}

void TIniFile::ReadSections(TStrings* strings) const
{
    strings->BeginUpdate();
    strings->Clear();
    for (const std::string& name : Load().SectionNames()) strings->Add(AnsiString(name));
    strings->EndUpdate();
}

std::vector<std::pair<AnsiString, AnsiString>> TIniFile::ReadSectionEntries(const AnsiString& section) const
{
    std::vector<std::pair<AnsiString, AnsiString>> out;
    for (auto& [name, value] : Load().Entries(section.str())) out.emplace_back(AnsiString(name), AnsiString(value));
    return out;
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const
{
    TIniDocument doc = Load();
    strings->BeginUpdate();
    strings->Clear();
    for (const std::string& key : doc.KeyNames(section.str())) {
        std::string value;
        doc.Find(section.str(), key, value);
        strings->Add(AnsiString(key + "=" + value));
    }
    strings->EndUpdate();
}

void TIniFile::EraseSection(const AnsiString& section)
{
    TIniDocument doc = Load();
    if (doc.EraseSection(section.str())) Store(doc);
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident)
{
    TIniDocument doc = Load();
    if (doc.DeleteKey(section.str(), ident.str())) Store(doc);
}

bool TIniFile::SectionExists(const AnsiString& section) const
{
    return !Load().KeyNames(section.str()).empty();
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const
{
    std::string value;
    return Load().Find(section.str(), ident.str(), value);
}
