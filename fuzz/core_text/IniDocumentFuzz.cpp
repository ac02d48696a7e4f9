// Ini text from disk: parsing never fails, writing back is stable, and edits read back.
#include "platform/core/IniDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    TIniDocument doc(text);
    const std::string once = doc.Serialize();
    if (TIniDocument(once).Serialize() != once) __builtin_trap();

    std::string value;
    for (const std::string& section : doc.SectionNames()) {
        if (!doc.HasSection(section)) __builtin_trap();
        for (const std::string& key : doc.KeyNames(section))
            if (!doc.Find(section, key, value)) __builtin_trap();
    }

    const std::string section = doc.SectionNames().empty() ? "Fuzz" : doc.SectionNames().front();
    if (!TIniDocument::IsWritableSection(section)) return 0;
    doc.SetValue(section, "FuzzKey", " written value ");
    if (!doc.Find(section, "fuzzkey", value) || value != "written value") __builtin_trap();
    TIniDocument reread(doc.Serialize());
    if (!reread.Find(section, "FUZZKEY", value) || value != "written value") __builtin_trap();
    doc.DeleteKey(section, "FuzzKey");
    if (doc.Find(section, "FuzzKey", value)) __builtin_trap();
    doc.EraseSection(section);
    if (doc.HasSection(section)) __builtin_trap();
    return 0;
}
