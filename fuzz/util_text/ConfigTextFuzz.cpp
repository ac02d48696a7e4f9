// Key files beside the program and user-dirs.dirs: any bytes parse, values come back
// trimmed, and the first matching line wins.
#include "platform/system/SpecialFolders.h"
#include "util/Hxutils.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"PORTABLE", "CONFIGDIR", ""}) {
        std::string value;
        if (HX_FindSimpleIniValue(text, key, value)) {
            for (const char c : {value.empty() ? 'x' : value.front(), value.empty() ? 'x' : value.back()})
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n') __builtin_trap();
            // Prepending the found line again must find the same value.
            std::string again;
            if (*key && (!HX_FindSimpleIniValue(std::string(key) + "=" + value + "\n" + text, key, again) || again != value))
                __builtin_trap();
        } else if (!value.empty()) {
            __builtin_trap();
        }
    }
    const AnsiString dir = ParseXdgUserDirs(text, "XDG_DOCUMENTS_DIR", "/home/u");
    if (!dir.IsEmpty() && dir.str()[0] != '/') __builtin_trap();
    return 0;
}
