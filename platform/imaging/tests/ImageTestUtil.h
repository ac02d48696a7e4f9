#pragma once
// Shared helpers of the image layer's tests: patterned pictures, temporary files, and
// comparisons that keep the pictures of a failure next to the test log.

#include "platform/core/AnsiString.h"
#include "platform/imaging/IEBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imgtest {

// A picture with gradients, flat areas and sharp edges; alpha varies by column when asked.
void MakePattern(TIEBitmap& bmp, int w, int h, bool withAlpha = false, TIEPixelFormat pf = ie24RGB);
// A fresh folder under $TMPDIR (the test's own sandbox).
std::string TempDir();
std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Largest difference of a colour channel between two equally sized bitmaps (-1 when the
// sizes differ); alpha compared too when both have it.
int MaxDifference(const TIEBitmap& a, const TIEBitmap& b, bool withAlpha = true);
// Fails (and saves both pictures as PNG beside the log) when a channel differs by more
// than tolerance.
void ExpectSimilar(const TIEBitmap& actual, const TIEBitmap& expected, int tolerance, const std::string& what);

}  // namespace imgtest
