#pragma once
// TCapBmpBlock: one cell of a scrolling capture's block grid, the grab taken at one scroll
// position. Several blocks may point to one bitmap: the first grab of an image owns it,
// later identical grabs only point to it and carry SameAsUpper or SameAsLeft. A new block is
// all zero. Copies are shallow: they point to the same bitmap with the same owner flag, so
// whoever copies a block decides which copy owns (TCapBmpBlockArray::AfterCopyElement).

#include <cstdint>
#include <string>

class TBitmap;

struct TCapBmpBlock {
    TBitmap* Bitmap = nullptr;  // 24 bits per pixel, or null
    bool OwnsBitmap = false;    // FreeBitmap deletes Bitmap
    bool SameAsUpper = false;   // Bitmap is the block above's
    bool SameAsLeft = false;    // Bitmap is the left block's
    int32_t TweakX = 0;         // extra overlaps added in tweak mode
    int32_t TweakY = 0;
    std::string Name;

    void Set(TBitmap* bitmap, bool ownsBitmap, bool sameAsUpper, bool sameAsLeft) {
        Bitmap = bitmap;
        OwnsBitmap = ownsBitmap;
        SameAsUpper = sameAsUpper;
        SameAsLeft = sameAsLeft;
    }
    // Deletes the bitmap when this block owns it; forgets it in every case.
    void FreeBitmap();
};
