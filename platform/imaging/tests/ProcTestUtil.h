#pragma once
// A processor bound to a bitmap of its own, for the tests of the processing operations.

#include "platform/imaging/ImageEnProc.h"

#include <cstdint>

namespace proctest {

// Automatic undo off; bmp is what the operations change.
struct Proc {
    TImageEnProc p{nullptr};
    TIEBitmap bmp;
    Proc() {
        p.AutoUndo = false;
        p.SetAttachedIEBitmap(&bmp);
    }
    // A 1 x 1 picture of one colour.
    explicit Proc(TRGB c) : Proc() {
        bmp.Allocate(1, 1);
        bmp.SetPixels(0, 0, c);
    }
};

inline TRGB Rgb(int r, int g, int b) { return TRGB{uint8_t(b), uint8_t(g), uint8_t(r)}; }
inline uint32_t Key(const TRGB& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
// The grey level of ConvertToGray.
inline int Luma(const TRGB& c) { return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000; }

}  // namespace proctest
