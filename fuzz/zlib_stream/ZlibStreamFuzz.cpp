// Compressed blocks from object files: damaged input raises a stream error, never more;
// a block that decodes leaves the source right behind its last byte.
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/ZStreams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int32_t piece = 1 + data[0] % 97;  // reads of odd sizes, as record readers do
    TMemoryStream source;
    source.WriteBuffer("pre", 3);
    source.WriteBuffer(data + 1, int32_t(size - 1));
    source.SetPosition(3);

    std::string out;
    bool ended = false;
    try {
        TDecompressionStream z(&source);
        char buf[97];
        constexpr size_t kLimit = 4 << 20;  // a small input may inflate hugely
        while (out.size() < kLimit) {
            int32_t n = z.Read(buf, piece);
            if (n <= 0) break;
            out.append(buf, size_t(n));
        }
        ended = z.AtStreamEnd();
    } catch (const EStreamError&) {
        return 0;
    }
    if (!ended) return 0;

    // The block is exactly the bytes before the position: decoding just those agrees.
    int64_t used = source.Position() - 3;
    if (used < 0 || used > int64_t(size - 1)) __builtin_trap();
    std::vector<uint8_t> again = ZDecompressBuf(data + 1, size_t(used));
    if (std::string(again.begin(), again.end()) != out) __builtin_trap();

    std::vector<uint8_t> packed = ZCompressBuf(out.data(), out.size());
    std::vector<uint8_t> back = ZDecompressBuf(packed.data(), packed.size());
    if (std::string(back.begin(), back.end()) != out) __builtin_trap();
    return 0;
}
