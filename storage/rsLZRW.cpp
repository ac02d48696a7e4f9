#include "storage/rsLZRW.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <string>
#include <vector>

namespace {

constexpr int kMaxDistance = 4095;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
constexpr int kMinRun = 16;
constexpr int kMaxRun = 4095;

uint32_t HashOf(const uint8_t* p) {
    const uint32_t mixed = ((((uint32_t(p[0]) << 4) ^ p[1]) << 4) ^ p[2]) * 40543u;
    return (mixed >> 4) & 0xFFF;
}

}  // namespace

AnsiString rsLZRWBufCompression(const void* source, int count) {
    const auto* src = static_cast<const uint8_t*>(source);
    const int n = count > 0 ? count : 0;
    std::string out;
    out.reserve(size_t(n) + size_t(n) / 8 + 4);
    out.push_back(char(rsLZRWFlagCompressed));
    size_t controlAt = out.size();
    out.append(2, '\0');
    uint32_t control = 0;
    int items = 0;
    std::vector<int> last(4096, -1);
    auto flushControl = [&](int shift) {
        control <<= shift;
        out[controlAt] = char((control >> 8) & 0xFF);
        out[controlAt + 1] = char(control & 0xFF);
    };

    int pos = 0;
    while (pos < n) {
        if (items == 16) {
            flushControl(0);
            controlAt = out.size();
            out.append(2, '\0');
            control = 0;
            items = 0;
        }
        int run = 1;
        while (pos + run < n && run < kMaxRun && src[pos + run] == src[pos]) ++run;
        bool code = false;
        if (run >= kMinRun) {
            const int stored = run - kMinRun;
            out.push_back('\0');
            out.push_back(char(stored >> 8));
            out.push_back(char(stored & 0xFF));
            out.push_back(char(src[pos]));
            pos += run;
            code = true;
        } else if (pos + kMinMatch <= n) {
            const uint32_t h = HashOf(src + pos);
            const int candidate = last[h];
            last[h] = pos;
            if (candidate >= 0 && pos - candidate <= kMaxDistance) {
                int len = 0;
                while (len < kMaxMatch && pos + len < n && src[candidate + len] == src[pos + len]) ++len;
                if (len >= kMinMatch) {
                    const uint32_t key = uint32_t(pos - candidate) << 4 | uint32_t(len - kMinMatch);
                    out.push_back(char(key >> 8));
                    out.push_back(char(key & 0xFF));
                    pos += len;
                    code = true;
                }
            }
        }
        if (!code) out.push_back(char(src[pos++]));
        control = control << 1 | (code ? 1u : 0u);
        ++items;
    }
    flushControl(16 - items);

    if (out.size() >= size_t(n) + 1) {
        out.assign(1, char(rsLZRWFlagStored));
        out.append(reinterpret_cast<const char*>(src), size_t(n));
    }
    return AnsiString(std::move(out));
}

bool rsLZRWBufDecompression(const void* source, int count, AnsiString& result) {
    const auto* src = static_cast<const uint8_t*>(source);
    result = AnsiString();
    if (count < 1) return false;
    if (src[0] == rsLZRWFlagStored) {
        if (count - 1 > rsLZRWBlockSize) return false;
        result = AnsiString(reinterpret_cast<const char*>(src + 1), count - 1);
        return true;
    }
    if (src[0] != rsLZRWFlagCompressed) return false;
    std::string out;
    int x = 1;
    while (x < count) {
        if (x + 2 > count) return false;
        uint32_t control = uint32_t(src[x]) << 8 | src[x + 1];
        x += 2;
        for (int item = 0; item < 16 && x < count; ++item, control <<= 1) {
            if (!(control & 0x8000)) {
                out.push_back(char(src[x++]));
            } else {
                if (x + 2 > count) return false;
                const uint32_t key = uint32_t(src[x]) << 8 | src[x + 1];
                const size_t distance = key >> 4;
                if (distance == 0) {
                    if (x + 4 > count) return false;
                    const size_t run = (size_t(src[x + 1]) << 8 | src[x + 2]) + kMinRun;
                    out.append(run, char(src[x + 3]));
                    x += 4;
                } else {
                    if (distance > out.size()) return false;
                    const size_t len = (key & 15) + kMinMatch;
                    size_t from = out.size() - distance;
                    for (size_t i = 0; i < len; ++i) out.push_back(out[from + i]);  // may overlap
                    x += 2;
                }
            }
            if (out.size() > size_t(rsLZRWBlockSize)) return false;
        }
    }
    result = AnsiString(std::move(out));
    return true;
}

void rsLZRWStreamCompression(TStream* source, TStream* dest) {
    std::vector<char> block(rsLZRWBlockSize);
    for (;;) {
        const int32_t got = source->Read(block.data(), rsLZRWBlockSize);
        if (got <= 0) break;
        const AnsiString packed = rsLZRWBufCompression(block.data(), got);
        const uint32_t len = uint32_t(packed.Length());
        const uint8_t le[4] = {uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
        dest->WriteBuffer(le, 4);
        dest->WriteBuffer(packed.data(), packed.Length());
    }
}

void rsLZRWStreamDecompression(TStream* source, TStream* dest) {
    std::vector<char> block;
    for (;;) {
        uint8_t le[4];
        if (source->Read(le, 4) < 4) break;
        const uint32_t len = uint32_t(le[0]) | uint32_t(le[1]) << 8 | uint32_t(le[2]) << 16 | uint32_t(le[3]) << 24;
        if (len == 0) break;
        // A block never holds more than its input plus the flag byte and control words.
        if (len > uint32_t(rsLZRWBlockSize) * 2) throw EReadError("Invalid compressed data");
        block.resize(len);
        source->ReadBuffer(block.data(), int32_t(len));
        AnsiString plain;
        if (!rsLZRWBufDecompression(block.data(), int(len), plain)) throw EReadError("Invalid compressed data");
        dest->WriteBuffer(plain.data(), plain.Length());
    }
}
