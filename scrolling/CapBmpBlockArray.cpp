#include "scrolling/CapBmpBlockArray.h"

#include "platform/graphics/Bitmap.h"

void TCapBmpBlock::FreeBitmap() {
    if (OwnsBitmap) delete Bitmap;
    Bitmap = nullptr;
}

void TCapBmpBlockArray::ClearElement(int r, int c) { Row(r)[size_t(c)].FreeBitmap(); }

void TCapBmpBlockArray::AfterCopyElement(int r, int c) { Row(r)[size_t(c)].OwnsBitmap = false; }
