#include "storage/rsSealedText.h"

#include "storage/rsEncryptor.h"
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

struct TListedKey {
    std::string Section;  // "" for the top level
    std::string Name;
};

std::vector<TListedKey> ListedKeys(TrsEncryptor* encryptor) {
    std::vector<TListedKey> keys;
    for (int i = 0; i < encryptor->EncryptKeys()->Count(); ++i) {
        std::string path = encryptor->EncryptKeys()->Strings(i).str();
        while (!path.empty() && IsSectionSeparator(path.front())) path.erase(0, 1);
        const size_t cut = path.find_last_of("\\/");
        if (cut == std::string::npos) keys.push_back({std::string(), path});
        else keys.push_back({path.substr(0, cut), path.substr(cut + 1)});
    }
    return keys;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

// The value as the store reads it into a string, through the format's own reader.
AnsiString StringReading(std::string_view value) {
    TrsIniData ini(nullptr);
    ini.SetOptions(TrsStreamDataOptions());
    const std::string text = "[S]\r\nk=" + std::string(value) + "\r\n";
    ini.OnLoadFromStream = TrsStreamEvent::FromFunction([&](TObject*, TStream* s, bool& standard) {
        s->WriteBuffer(text.data(), int32_t(text.size()));
        standard = false;
    });
    TrsStorage store(nullptr);
    store.SetStorageData(&ini);
    try {
        store.Load();
        return store.ReadString("\\S\\k", AnsiString());
    } catch (const std::exception&) {
        return AnsiString(std::string(value));  // text that names a type but does not parse
    }
}

}  // namespace

TrsSealedText rsSealListedValues(const AnsiString& Text, TrsEncryptor* Encryptor) {
    TrsSealedText result;
    const std::string& text = Text.str();
    if (!Encryptor || Encryptor->EncryptKeys()->Count() == 0) {
        result.Text = Text;
        return result;
    }
    const std::vector<TListedKey> keys = ListedKeys(Encryptor);
    std::string out;
    out.reserve(text.size());
    bool started = false;
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        size_t next = end;
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n' && (next == end || text[end] == '\r')) ++next;
        const std::string_view raw(text.data() + pos, end - pos);
        const std::string_view ending(text.data() + end, next - end);
        pos = next;

        // Whatever stands before the first line that begins with "[" is no setting.
        if (!started && !raw.empty() && raw.front() == '[') started = true;
        const std::string_view line = Trimmed(raw);
        const size_t eq = line.find('=');
        if (started && line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section.assign(line.substr(1, line.size() - 2));
        } else if (started && eq != std::string_view::npos && std::string_view("#/;\\").find(line.front()) ==
                                                                   std::string_view::npos) {
            const std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
            bool listed = false;
            for (const TListedKey& k : keys)
                if (RSLCompareText(k.Section, section) == 0 && RSLCompareText(k.Name, name) == 0) listed = true;
            if (listed) {
                result.HoldsListed = true;
                const AnsiString reading = value.empty() ? AnsiString() : StringReading(value);
                AnsiString plain;
                if (!reading.IsEmpty() && !Encryptor->GetDecryptedValue(reading, plain)) {
                    AnsiString sealed;
                    if (!Encryptor->GetEncryptedValue(reading, sealed)) sealed = AnsiString();
                    out.append(raw.substr(0, raw.find('=') + 1));
                    out.append(RSLQuoteStr(sealed).str());
                    out.append(ending);
                    ++result.Sealed;
                    continue;
                }
            }
        }
        out.append(raw);
        out.append(ending);
    }
    result.Text = AnsiString(std::move(out));
    return result;
}
