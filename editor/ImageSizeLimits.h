#pragma once
// Whether the image operations accept a size: at least one pixel each way and no more pixels
// than the largest image. A command checks before it changes anything, since a refused
// operation changes nothing and nothing else may move for it; a command a person gave says
// why it was not done.

#include "platform/imaging/IEBitmap.h"

#include <cstdint>
#include <string>

inline bool IsImageSizeAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width * height <= IEMaxImagePixels();
}

// "<notDone>: the picture would be W x H pixels, more than the limit of N pixels (S x S)."
// notDone says what was not done ("The border was not added").
std::string StepTooLargeText(const std::string& notDone, int64_t width, int64_t height);

// Whether a step may give the picture width x height pixels (more than none each way is the
// caller's to know); when not, the main window says so with StepTooLargeText and changes
// nothing.
bool StepSizeAllowed(const std::string& notDone, int64_t width, int64_t height);
