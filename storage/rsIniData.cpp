#include "storage/rsIniData.h"

#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

PICTAVO_BEGIN_PROPS(TrsIniData, TrsStreamData)
    PICTAVO_PROP(Template)
    PICTAVO_PROP(CompactOptions)
    PICTAVO_PROP_DEFAULT(FixedDateTimeFormat, false)
PICTAVO_END_PROPS

namespace {

constexpr std::string_view kBodyLine = "%BODY%\r\n";
constexpr std::string_view kHexLineSeparator = "\\\r\n  ";

bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && RSLCompareText(s.substr(0, prefix.size()), prefix) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;  // a stray character counts as 0
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// 16-bit text up to its first zero unit, as UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const char16_t u = char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a));
        if (u == 0) break;
        units += u;
    }
    return ::Utf16ToUtf8(units).str();
}

// The rest of the text from the first "[" that begins a line; empty when there is none.
std::string_view SkipTemplatePrefix(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '[' && (i == 0 || text[i - 1] == '\r' || text[i - 1] == '\n')) return text.substr(i);
    return {};
}

// Reads one line (without its end) and moves past one CR and then one LF.
std::string_view NextLine(std::string_view text, size_t& pos) {
    const size_t start = pos;
    const char* base = text.data();
    const char* lf = static_cast<const char*>(std::memchr(base + start, '\n', text.size() - start));
    const size_t limit = lf ? size_t(lf - base) : text.size();
    const char* cr = static_cast<const char*>(std::memchr(base + start, '\r', limit - start));
    pos = cr ? size_t(cr - base) : limit;
    const std::string_view line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

void CountItems(std::string_view text, int& sections, int& keys) {
    sections = keys = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view line = NextLine(text, pos);
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        if (line[first] == '[') ++sections;
        else ++keys;
    }
}

AnsiString FloatText(double v) {
    std::string s = FloatToStr(v, FormatSettings).str();
    const char sep = FormatSettings.DecimalSeparator;
    if (s.find(sep) == std::string::npos) {
        // "1E20" becomes "1.0E20", like the texts that already have a mantissa separator.
        const size_t e = s.find('E');
        s.insert(e == std::string::npos ? s.size() : e, {sep, '0'});
    }
    return AnsiString(std::move(s));
}

}  // namespace

TrsIniData::TrsIniData(TComponent* AOwner) : TrsStreamData(AOwner), template_(new TStringList()) {
    template_->Add(AnsiString(kBodyLine.substr(0, 6)));
    defaultExt_ = rsIniDefaultExt;
}

TrsIniData::~TrsIniData() { delete template_; }

void TrsIniData::SetTemplate(TStrings* Value) { template_->Assign(Value); }

// ---- text encoding ----------------------------------------------------------------------------

AnsiString TrsIniData::EncodeText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size() + 8);
    out += '"';
    for (char c : Text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '$') {
            out += "$$";
        } else if (u < 32) {
            out += '$';
            out += RSHexDigits[u >> 4];
            out += RSHexDigits[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return AnsiString(std::move(out));
}

AnsiString TrsIniData::DecodeText(std::string_view Text) {
    size_t i = !Text.empty() && Text.front() == '"' ? 1 : 0;
    size_t end = Text.size();
    if (end > i && Text[end - 1] == '"') --end;
    std::string out;
    out.reserve(end - i);
    while (i < end) {
        const char c = Text[i];
        if (c != '$') {
            out += c;
            ++i;
        } else if (i + 1 < end && Text[i + 1] == '$') {
            out += '$';
            i += 2;
        } else if (i + 2 < end) {
            out += char(HexValue(Text[i + 1]) * 16 + HexValue(Text[i + 2]));
            i += 3;
        } else {
            break;  // "$" without two more characters ends the text
        }
    }
    return AnsiString(std::move(out));
}

// ---- writer -----------------------------------------------------------------------------------

void TrsIniData::WriteKey(const TrsKeyItem& Key) {
    BufferWriteStr(Key.Name);
    BufferWrite("=", 1);
    const TrsKeyValue& v = Key.Value;
    switch (v.Type) {
    case rsktString: {
        const std::string& s = v.Str.str();
        // Every control character goes encoded, NUL too: a raw one would end the line early
        // for readers that stop at it.
        const bool control = std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
        if (control) {
            BufferWrite("text:", 5);
            BufferWriteStr(EncodeText(s));
        } else if (!s.empty()) {
            BufferWrite("\"", 1);
            BufferWriteStr(v.Str);
            BufferWrite("\"", 1);
        }
        break;
    }
    case rsktBinary: {
        RSHexStrLineSeparator = AnsiString(kHexLineSeparator);
        RSHexStrStartOffset = Key.Name.Length() + 6;
        RSHexStrCompact = compactOptions_.Contains(coHexStr);
        AnsiString hex;
        BinBufToHexStr(v.Str.data(), v.Str.Length(), hex);
        BufferWrite("hex:", 4);
        BufferWriteStr(hex);
        break;
    }
    case rsktInteger: BufferWriteStr(IntToStr(v.Low())); break;
    case rsktPointer: BufferWriteStr(IntToStr((long long)v.Data)); break;
    case rsktFloat: BufferWriteStr(FloatText(v.AsDouble())); break;
    case rsktCurrency:
        BufferWrite("curr:", 5);
        BufferWriteStr(CurrToStr(Currency::FromRaw(v.Data), FormatSettings));
        break;
    case rsktDateTime:
        if (fixedDateTimeFormat_) {
            BufferWrite("fxdate:", 7);
            BufferWriteStr(RSLDateTimeToXMLStr(v.AsDouble()));
        } else {
            AnsiString s;
            DateTimeToString(s, AnsiString(), v.AsDouble(), FormatSettings);
            BufferWrite("date:", 5);
            BufferWriteStr(s);
        }
        break;
    case rsktBoolean: BufferWriteStr(v.Low() != 0 ? "True" : "False"); break;
    case rsktPoint: BufferWriteStr("point:" + IntToStr(v.Low()) + "," + IntToStr(v.High())); break;
    case rsktInt64:
        if (v.Data >= std::numeric_limits<int32_t>::min() && v.Data <= std::numeric_limits<int32_t>::max())
            BufferWrite("int64:", 6);
        BufferWriteStr(IntToStr((long long)v.Data));
        break;
    default: break;
    }
    BufferWriteEOL();
}

void TrsIniData::SaveToStream(TStream* Stream) {
    TrsStreamData::SaveToStream(Stream);
    TrsStorage* store = GetStorage();
    if (!store) return;
    const std::string templ = template_->Text().str();
    const size_t marker = templ.find(kBodyLine);
    BufferWrite(templ.data(), int(marker == std::string::npos ? templ.size() : marker));
    SetProgressTotal(store->KeyItemCount());

    // The top level, then the sections breadth first, children in name order: the file's
    // order follows from the content alone, so a file read back is written the same way.
    struct Entry {
        int32_t id;
        AnsiString name;
    };
    std::vector<Entry> order{{0, AnsiString()}};
    for (size_t i = 0; i < order.size(); ++i) {
        int first = 0, end = 0;
        store->ChildRangeOf(order[i].id, first, end);
        for (int c = first; c < end; ++c) {
            const TrsSectionItem& s = store->sections_[size_t(c)];
            order.push_back({s.Id, order[i].name.IsEmpty() ? s.Name : order[i].name + "\\" + s.Name});
        }
    }
    const bool saveEmpty = store->Options().Contains(soSaveEmptySection);
    for (const Entry& e : order) {
        int first = 0, end = 0;
        store->KeyRangeOf(e.id, first, end);
        if (first == end && !saveEmpty) continue;
        BufferWrite("[", 1);
        BufferWriteStr(e.name);
        BufferWrite("]", 1);
        BufferWriteEOL();
        if (first == end) continue;
        for (int k = first; k < end; ++k) {
            WriteKey(store->keys_[size_t(k)]);
            StepProgress();
        }
        BufferWriteEOL();
    }

    if (marker != std::string::npos) {
        const std::string_view tail = std::string_view(templ).substr(marker + kBodyLine.size());
        if (!tail.empty() && tail != "\r\n") BufferWrite(tail.data(), int(tail.size()));
    }
    BufferFlush();
}

// ---- reader -----------------------------------------------------------------------------------

void TrsIniData::LoadFromStream(TStream* Stream) {
    TrsStreamData::LoadFromStream(Stream);
    if (!GetStorage()) return;
    const int64_t size = Stream->Size() - Stream->Position();
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    std::string_view text = bytes;
    std::string converted;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        converted = Utf16ToUtf8(text.substr(2), false);
        text = converted;
    } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE &&
               static_cast<unsigned char>(text[1]) == 0xFF) {
        converted = Utf16ToUtf8(text.substr(2), true);
        text = converted;
    } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    ParseText(text);
}

void TrsIniData::ParseText(std::string_view text) {
    TrsStorage* store = GetStorage();
    text = SkipTemplatePrefix(text);
    int sections = 0, keys = 0;
    CountItems(text, sections, keys);
    if (sections == 0 && keys == 0) return;
    store->ReserveItems(sections, keys);
    SetProgressTotal(keys);

    bool inSection = true;  // false under a header that names no valid section
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view raw = NextLine(text, pos);
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            const std::string_view name = line.substr(1, line.size() - 2);
            int index = -1;
            inSection = store->ResolveSection(name, -1, true, index);
            if (inSection) store->SelectSection(index, AnsiString(name));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const char first = line.front();
        if (first == '#' || first == '/' || first == ';' || first == '\\') continue;
        StepProgress();
        const std::string_view name = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        std::string joined;
        if (StartsWithText(value, "hex:")) {
            // A wrapped hex value goes on while a line ends with "," or "\".
            joined.assign(value);
            std::string_view last = raw;
            while (!last.empty() && (last.back() == ',' || last.back() == '\\') && pos < text.size()) {
                last = NextLine(text, pos);
                joined += "\r\n";
                joined += last;
            }
            value = joined;
        }
        if (!inSection) continue;
        const int index = store->FindKey(name, true);
        if (index >= 0) SetValue(index, value);
    }
}

void TrsIniData::SetValue(int keyIndex, std::string_view value) {
    TrsStorage* store = GetStorage();
    TrsKeyWrapper* key = store->CurrentKey();
    key->SetIndex(keyIndex);
    try {
        if (value.empty()) {
            key->SetAsString(AnsiString());
            return;
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            key->SetAsString(AnsiString(value.substr(1, value.size() - 2)));
            return;
        }
        const char c = value.front();
        if (c == '+' || c == '-' || (c >= '0' && c <= '9')) {
            const int kind = IsDigitValue(value.data(), int(value.size()), FormatSettings.DecimalSeparator);
            if (kind == dvInteger || kind == dvInt64) {
                // A sign and digits only, within range: read them straight.
                const std::string_view digits = value.substr(c == '+' ? 1 : 0);
                int64_t n = 0;
                const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) {
                    if (kind == dvInteger) key->SetAsInteger(int32_t(n));
                    else key->SetAsInt64(n);
                    return;
                }
            } else if (kind == dvFloat) {
                key->SetAsFloat(RsNewStrToFloat(AnsiString(value)));
                return;
            }
        } else {
            switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'C':
                if (StartsWithText(value, "curr:")) {
                    key->SetAsCurrency(StrToCurr(AnsiString(value.substr(5)), FormatSettings));
                    return;
                }
                break;
            case 'D':
                if (StartsWithText(value, "date:")) {
                    key->SetAsDateTime(StrToDateTime(AnsiString(value.substr(5)), FormatSettings));
                    return;
                }
                break;
            case 'F':
                if (RSLCompareText(value, "False") == 0) {
                    key->SetAsBoolean(false);
                    return;
                }
                if (StartsWithText(value, "fxdate:")) {
                    TDateTime d = 0;
                    if (RSLXMLStrToDateTime(AnsiString(value.substr(7)), d)) {
                        key->SetAsDateTime(d);
                        return;
                    }
                }
                break;
            case 'H':
                if (StartsWithText(value, "hex:")) {
                    AnsiString bytes;
                    if (HexStrToBinBuf(value.data() + 4, int(value.size()) - 4, bytes)) {
                        key->SetAsBinary(bytes);
                        return;
                    }
                }
                break;
            case 'I':
                if (StartsWithText(value, "int64:")) {
                    key->SetAsInt64(StrToInt64(AnsiString(value.substr(6))));
                    return;
                }
                break;
            case 'P':
                if (StartsWithText(value, "point:")) {
                    const std::string_view xy = value.substr(6);
                    const size_t comma = xy.find(',');
                    if (comma != std::string_view::npos) {
                        const int x = StrToInt(AnsiString(xy.substr(0, comma)));
                        const int y = StrToInt(AnsiString(xy.substr(comma + 1)));
                        key->SetAsPoint(TrsPoint{x, y});
                        return;
                    }
                }
                break;
            case 'T':
                if (RSLCompareText(value, "True") == 0) {
                    key->SetAsBoolean(true);
                    return;
                }
                if (StartsWithText(value, "text:")) {
                    key->SetAsString(DecodeText(value.substr(5)));
                    return;
                }
                break;
            default: break;
            }
        }
    } catch (const Exception&) {
        // A typed value that does not parse is kept as the text it is.
    }
    key->SetAsString(AnsiString(value));
}
