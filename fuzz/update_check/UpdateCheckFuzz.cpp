// Update-info and version files come from the program folder and the web: reading their
// tags, comparing the versions found there and cutting the what's-new notes never fail,
// and a value that was found really stands between its tags.
#include "util/Hxutils_vtu.h"
#include "util/Hxutils_vtuwebcheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string webPage, version, remote;
    HX_ParseVtUpdateText(text, webPage, version, remote);
    if (!version.empty() && text.find("<Version>" + version + "</Version>") == std::string::npos) __builtin_trap();

    std::string programVersion, whatsNewFile;
    HX_ReadTagFromText(text, programVersion, "Program_Version");
    HX_ReadTagFromText(text, whatsNewFile, "WhatsNewFile");

    std::string message;
    const int r = HX_CompareVersions("Fuzz", version, programVersion, message);
    if (r < -1 || r > 2) __builtin_trap();
    if (r >= 0 && HX_CompareVersions("Fuzz", programVersion, version, message) != (r == 0 ? 0 : 3 - r))
        __builtin_trap();

    std::string section;
    if (HX_ExtractWhatsNewSection(text, version, programVersion, section) == 1 && text.find(section) == std::string::npos)
        __builtin_trap();
    return 0;
}
