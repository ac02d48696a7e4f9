#include "editor/ImageSizeLimits.h"

#include "app/MainForm.h"

#include <cmath>

namespace {

// Thousands grouped with commas: a message, not a number to be read back.
std::string Grouped(int64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Size(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

std::string StepTooLargeText(const std::string& notDone, int64_t width, int64_t height) {
    const int64_t limit = IEMaxImagePixels();
    std::string text = notDone + ": the picture would be " + Size(width, height) + " pixels, more than the limit of " +
                       Grouped(limit) + " pixels";
    const auto side = int64_t(std::llround(std::sqrt(double(limit))));
    if (side * side == limit) text += " (" + Size(side, side) + ")";
    return text + ".";
}

bool StepSizeAllowed(const std::string& notDone, int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width * height <= IEMaxImagePixels()) return true;
    if (MainForm) MainForm->ShowMessageGuarded(AnsiString(StepTooLargeText(notDone, width, height)));
    return false;
}
