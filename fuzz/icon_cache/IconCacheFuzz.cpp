// Icon cache files from the user's cache folder: either parsed into pictures that write back
// to the same bytes, or refused; nothing else may happen. The first byte picks the side and
// the stamp is the one of the seeds.

#include "platform/ui/IconCache.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int side = data[0] % 5 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TIconCacheEntries entries;
    if (!ParseIconCache(bytes, "stamp", side, entries)) {
        if (!entries.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [key, entry] : entries)
        if (entry.Present != (entry.Pixels.size() == size_t(side * side))) __builtin_trap();
    if (WriteIconCache("stamp", side, entries) != bytes) __builtin_trap();
    return 0;
}
