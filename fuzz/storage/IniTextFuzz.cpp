// Settings files from disk: reading never fails, a file written from what was read reads
// back into the same file from the second writing on, and the binary section stream
// carries the whole store unchanged (unless a name is too long for it).
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// An ini backend over a string.
class StringIni : public TrsIniData {
public:
    StringIni() : TrsIniData(nullptr) {
        OnLoadFromStream = TrsStreamEvent::FromFunction([this](TObject*, TStream* s, bool& standard) {
            if (!in.empty()) s->WriteBuffer(in.data(), int32_t(in.size()));
            standard = false;
        });
        OnSaveToStream = TrsStreamEvent::FromFunction([this](TObject*, TStream* s, bool& standard) {
            auto* m = static_cast<TMemoryStream*>(s);
            out.assign(static_cast<const char*>(m->Memory()), size_t(m->Size()));
            standard = false;
        });
    }
    std::string in, out;
};

std::string Rewrite(const std::string& text, TrsStorage& store, StringIni& ini) {
    ini.in = text;
    try {
        store.Load();
        store.Save();
    } catch (...) {
        __builtin_trap();  // bad text is kept as text, never an error
    }
    return ini.out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pinned = [] {
        FormatSettings = TFormatSettings();
        return true;
    }();
    (void)pinned;
    StringIni ini;
    TrsStorage store(nullptr);
    store.SetStorageData(&ini);

    const std::string first = Rewrite(std::string(reinterpret_cast<const char*>(data), size), store, ini);
    // Floats in scientific notation come back as text once: stable from the second writing.
    const std::string second = Rewrite(first, store, ini);
    if (Rewrite(second, store, ini) != second) __builtin_trap();

    TMemoryStream stream;
    try {
        store.SectionSaveToStream("", &stream);
    } catch (const TrsException&) {
        return 0;  // a name longer than a section stream can hold
    }
    stream.SetPosition(0);
    TrsStorage copy(nullptr);
    StringIni copyIni;
    copy.SetStorageData(&copyIni);
    try {
        copy.SectionLoadFromStream("", &stream);
        copy.Save();
    } catch (...) {
        __builtin_trap();
    }
    if (copyIni.out != second) __builtin_trap();
    return 0;
}
