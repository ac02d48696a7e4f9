#pragma once
// A character format of rich memo text, in the 280-byte layout that object files store.

#include "platform/core/AnsiString.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <cstdint>
#include <cstring>

enum TIEAlignment : uint8_t { iejLeft, iejRight, iejCenter, iejJustify };

#pragma pack(push, 1)
struct TIECharInfo {
    int32_t refcount = 0;          // characters using it
    uint8_t name[256] = {};        // font face: length byte + up to 255 bytes
    int32_t height = 0;            // font pixel height
    uint8_t style = 0;             // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    uint8_t pad1[3] = {};
    int32_t color = 0;             // TColor of the text
    int32_t brushColor = 0;        // TColor behind the text
    uint8_t brushStyle = 0;        // TBrushStyle behind the text
    uint8_t align = 0;             // TIEAlignment of the paragraph
    uint8_t pad2[2] = {};

    AnsiString FontName() const { return AnsiString(reinterpret_cast<const char*>(name + 1), name[0]); }
    void SetFontName(const AnsiString& v) {
        const size_t n = v.Length() > 255 ? 255 : size_t(v.Length());
        std::memset(name, 0, sizeof name);
        name[0] = uint8_t(n);
        std::memcpy(name + 1, v.c_str(), n);
    }
    TFontStyles FontStyles() const;
    void SetFontStyles(TFontStyles s);
    // Equal formats (the use count and padding do not count).
    bool SameFormat(const TIECharInfo& o) const;
};
#pragma pack(pop)
static_assert(sizeof(TIECharInfo) == 280, "the stored character format is 280 bytes");
