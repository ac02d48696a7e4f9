#include "platform/graphics/PictureMemory.h"

#include <atomic>
#include <cmath>
#include <string>

namespace {

// 0: no budget.
std::atomic<size_t> gBudget{0};

// Thousands grouped with commas: a message, not a number to be read back.
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string Size(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string MemoryText(int64_t width, int64_t height, size_t bytes) {
    std::string text = "Not enough memory for a picture of " + Size(width, height) + " pixels";
    if (bytes >= (size_t(1) << 20))
        text += ": another " + Grouped(int64_t((bytes + (size_t(1) << 19)) >> 20)) + " MB could not be had";
    return text + ".";
}

std::string TooLargeText(int64_t width, int64_t height, int64_t maxPixels) {
    std::string limit = Grouped(maxPixels) + " pixels";
    const auto side = int64_t(std::llround(std::sqrt(double(maxPixels))));
    if (side * side == maxPixels) limit += " (" + Size(side, side) + ")";
    return "The picture is " + Size(width, height) + " pixels, more than the limit of " + limit + ".";
}

}  // namespace

EPictureMemory::EPictureMemory(int64_t width, int64_t height, size_t bytes)
    : EOutOfResources(MemoryText(width, height, bytes)), Width(width), Height(height), Bytes(bytes) {}

EPictureTooLarge::EPictureTooLarge(int64_t width, int64_t height, int64_t maxPixels)
    : Exception(TooLargeText(width, height, maxPixels)), Width(width), Height(height), MaxPixels(maxPixels) {}

void PictureMemoryClaim(size_t bytes, int64_t width, int64_t height) {
    const size_t budget = gBudget.load(std::memory_order_relaxed);
    if (budget != 0 && bytes > budget) throw EPictureMemory(width, height, bytes);
}

TPictureMemoryBudget::TPictureMemoryBudget(size_t bytes) : previous_(gBudget.exchange(bytes == 0 ? 1 : bytes)) {}

TPictureMemoryBudget::~TPictureMemoryBudget() { gBudget.store(previous_); }
