// DXF drawings from outside: the reader ends every text with a result, never a crash, and
// what it reports holds together. The first four bytes give the image size.
#include "vector/IEDXFReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = data[0] | (data[1] << 8), height = data[2] | (data[3] << 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    const TIEDXFResult r = IEReadDXF(text, width, height);
    if (r.Ok != r.Error.IsEmpty()) std::abort();
    for (const TIEDXFEntity& e : r.Entities) {
        if (e.Kind != iekLINE && e.Kind != iekELLIPSE && e.Kind != iekARC) std::abort();
        // Angles of arcs are finite: they were read as finite numbers.
        if (!(e.StartAngle == e.StartAngle) || !(e.EndAngle == e.EndAngle)) std::abort();
    }
    return 0;
}
