#pragma once
// TCapBmpBlockArray: the block grid of a scrolling capture. Clearing a cell frees the bitmap
// that cell owns, so clearing the captured grid frees each grab exactly once; a copy only
// borrows (its blocks own nothing), so the visible grid, a copy of the captured one, frees
// nothing and must be rebuilt before it is read after the captured grid changed.

#include "scrolling/CapBmpBlock.h"
#include "scrolling/Dynamic2dArray.h"

#include <string>

class TCapBmpBlockArray : public Dynamic2dArray<TCapBmpBlock> {
public:
    void ClearElement(int r, int c) override;
    void AfterCopyElement(int r, int c) override;

    std::string Name;
};
