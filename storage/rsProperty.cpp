#include "storage/rsProperty.h"

#include <string>

PICTAVO_CLASS_INFO(TrsAddInProperties, TComponent)

namespace {

std::string Unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

void TrsProperty::SetAsString(const AnsiString& Text) {
    *this = TrsProperty();
    std::string s = Text.str();
    std::string letters = "EPD";
    const size_t n = s.size();
    if (n >= 4 && s.back() != ',') {
        if (s[n - 4] == ',') {
            letters = s.substr(n - 3);
            s.resize(n - 3);
        } else if (n >= 5 && s[n - 5] == ',') {
            letters = s.substr(n - 4);
            s.resize(n - 4);
        }
    }
    enabledLetter_ = letters[0];
    Enabled = letters[0] == 'E';
    switch (letters[1]) {
    case 'P': Type = ptPublished; break;
    case 'C': Type = ptCustom; break;
    case 'U': Type = ptUser; break;
    case 'V': Type = ptVariable; break;
    default: Valid = false; break;
    }
    switch (letters[2]) {
    case 'D': State = psNormal; break;
    case 'R': State = psRead; break;
    case 'W': State = psWrite; break;
    default: Valid = false; break;
    }
    Encrypt = letters.size() > 3 && letters[3] == 'C';

    const size_t firstComma = s.find(',');
    if (!s.empty() && s.back() == ',') {
        const size_t lastComma = s.size() - 1;
        const size_t split = s.find("\",\"");
        if (split != std::string::npos && split > firstComma) {
            NameInData = Unquoted(s.substr(split + 2, lastComma - (split + 2)));
            Default = Unquoted(s.substr(firstComma + 1, split + 1 - (firstComma + 1)));
        } else if (lastComma > firstComma) {
            Default = Unquoted(s.substr(firstComma + 1, lastComma - firstComma - 1));
        }
    }
    Name = AnsiString(firstComma == std::string::npos ? s : s.substr(0, firstComma));
}

AnsiString TrsProperty::GetAsString() const {
    std::string letters;
    letters += Enabled ? 'E' : (enabledLetter_ == 'E' ? 'N' : enabledLetter_);
    letters += "PCUV"[Type];
    letters += "DRW"[State];
    if (Encrypt) letters += 'C';
    if (letters == "EPD" && Default.IsEmpty() && NameInData.IsEmpty()) return Name;
    return Name + ",\"" + Default + "\",\"" + NameInData + "\"," + (letters == "EPD" ? std::string() : letters);
}

Variant TrsAddInProperties::GetPropertyValue(TObject*, TObject*, const AnsiString&) { return Variant(); }

void TrsAddInProperties::SetPropertyValue(TObject*, TObject*, const AnsiString&, const Variant&) {}
