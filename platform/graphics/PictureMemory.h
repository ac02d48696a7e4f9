#pragma once
// Memory for pictures. A buffer whose size follows a picture's (its pixels, a copy converted
// for the clipboard or the screen, a codec's rows) is had through here, and memory that cannot
// be had becomes one exception, EPictureMemory, that names the picture's size. A step asks for
// its buffers before it changes anything, so the picture stays as it was; the exception goes
// on to whoever reports it (the event loop's handler shows its message, a load or a save says
// it in its own words). Nothing of a picture is ever written through a buffer that was not had.
//
// A picture refused for its size, before any memory is asked for, is EPictureTooLarge: it
// names the size and the limit.
//
// Every function here may be called from any thread.

#include "platform/graphics/Graphic.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class EPictureMemory : public EOutOfResources {
public:
    // bytes: the request that could not be met (0 when not known).
    EPictureMemory(int64_t width, int64_t height, size_t bytes = 0);
    int64_t Width, Height;
    size_t Bytes;
};

class EPictureTooLarge : public Exception {
public:
    EPictureTooLarge(int64_t width, int64_t height, int64_t maxPixels);
    int64_t Width, Height, MaxPixels;
};

// Raises EPictureMemory for width x height unless a request of bytes may go to the system (a
// test's budget can forbid it). Called right before the request.
void PictureMemoryClaim(size_t bytes, int64_t width, int64_t height);

// count values for a picture of width x height.
template <class T>
std::vector<T> PictureVector(size_t count, int64_t width, int64_t height, const T& value = T()) {
    PictureMemoryClaim(count * sizeof(T), width, height);
    try {
        return std::vector<T>(count, value);
    } catch (const std::bad_alloc&) {
        throw EPictureMemory(width, height, count * sizeof(T));
    }
}

// Runs work, a step on a picture of width x height: a std::bad_alloc leaving it (the heap
// refused one of the step's own containers) becomes EPictureMemory.
template <class F>
decltype(auto) WithPictureMemory(int64_t width, int64_t height, F&& work) {
    try {
        return std::forward<F>(work)();
    } catch (const std::bad_alloc&) {
        throw EPictureMemory(width, height);
    }
}

// While one lives, every picture request above bytes fails as one the system refused: the
// tests' way to run out of memory where address-space limits do not work (sanitizers).
class TPictureMemoryBudget {
public:
    explicit TPictureMemoryBudget(size_t bytes);
    ~TPictureMemoryBudget();
    TPictureMemoryBudget(const TPictureMemoryBudget&) = delete;
    TPictureMemoryBudget& operator=(const TPictureMemoryBudget&) = delete;

private:
    size_t previous_;
};
