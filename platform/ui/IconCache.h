#pragma once
// The file that keeps drawn theme pictures between starts (platform/ui/IconTheme.h), so that
// a start reads one file instead of looking every picture up in the icon theme and drawing
// it. One file per theme and picture side. Its stamp names what the pictures were drawn from;
// a file with another stamp or side counts as empty and is written anew.
//
// Layout, numbers as 32-bit little-endian: the magic "PICTAVO-ICONS 1\n", the stamp's length
// and bytes, the picture side, the number of pictures; per picture, in ascending order of
// keys, its key's length and bytes, then a byte 1 followed by side x side ARGB values (row
// by row, not premultiplied) or a byte 0: that key has no picture.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TIconCacheEntry {
    bool Present = false;
    std::vector<uint32_t> Pixels;  // side x side when present, else empty
};
using TIconCacheEntries = std::map<std::string, TIconCacheEntry>;

inline constexpr int kIconCacheMaxSide = 256;

// The pictures of bytes; false, with entries emptied, for a damaged file, another stamp or
// another side.
bool ParseIconCache(std::string_view bytes, std::string_view stamp, int side, TIconCacheEntries& entries);
// The file's bytes.
std::string WriteIconCache(std::string_view stamp, int side, const TIconCacheEntries& entries);
