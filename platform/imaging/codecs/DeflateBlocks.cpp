#include "platform/imaging/codecs/DeflateBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace deflateblocks {
namespace {

static_assert(std::endian::native == std::endian::little, "the bit reader loads bytes in little-endian order");

class Bits {
public:
    Bits(const uint8_t* data, size_t size) : data_(data), size_(size), total_(size * 8) {}
    // The next k bits (k <= 25); zeros stand behind the end, which Overrun() then reports.
    uint32_t Peek(int k) const
    {
        const size_t byte = pos_ >> 3;
        uint64_t v = 0;
        if (byte + 8 <= size_) {
            std::memcpy(&v, data_ + byte, 8);
        } else {
            for (size_t i = 0; byte + i < size_ && i < 8; ++i) v |= uint64_t(data_[byte + i]) << (8 * i);
        }
        return uint32_t(v >> (pos_ & 7)) & ((1u << k) - 1);
    }
    uint32_t Read(int k)
    {
        const uint32_t v = Peek(k);
        pos_ += size_t(k);
        return v;
    }
    void Skip(size_t k) { pos_ += k; }
    void Align() { pos_ = (pos_ + 7) & ~size_t(7); }
    size_t Pos() const { return pos_; }
    bool Overrun() const { return pos_ > total_; }

private:
    const uint8_t* data_;
    size_t size_, total_;
    size_t pos_ = 0;
};

// A canonical Huffman code as a table indexed by the next `bits` bits of the stream: each
// entry holds the symbol (above 4 bits) and its code length (low 4 bits; 0: no such code).
struct Code {
    std::vector<uint16_t> table;
    int bits = 0;

    bool Build(const uint8_t* lengths, int n)
    {
        int count[16] = {};
        for (int i = 0; i < n; ++i) ++count[lengths[i]];
        count[0] = 0;
        bits = 0;
        for (int b = 1; b < 16; ++b)
            if (count[b]) bits = b;
        table.assign(size_t(1) << bits, 0);
        uint32_t next[16] = {};
        uint32_t code = 0;
        for (int b = 1; b < 16; ++b) {
            code = (code + uint32_t(count[b - 1])) << 1;
            next[b] = code;
        }
        for (int sym = 0; sym < n; ++sym) {
            const int len = lengths[sym];
            if (!len) continue;
            const uint32_t c = next[len]++;
            if (c >= (1u << len)) return false;  // more codes than the lengths allow
            uint32_t reversed = 0;
            for (int i = 0; i < len; ++i) reversed |= ((c >> i) & 1u) << (len - 1 - i);
            for (uint32_t r = reversed; r < table.size(); r += 1u << len) table[r] = uint16_t(sym << 4 | len);
        }
        return true;
    }
    // The next symbol, or -1 when the bits form no code.
    int Decode(Bits& in) const
    {
        const uint16_t e = table[in.Peek(bits)];
        if (!(e & 15)) return -1;
        in.Skip(e & 15);
        return e >> 4;
    }
};

constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

bool FixedCodes(Code& litlen, Code& dist)
{
    uint8_t lengths[288 + 32];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    std::fill(lengths + 288, lengths + 320, 5);
    return litlen.Build(lengths, 288) && dist.Build(lengths + 288, 32);
}

bool DynamicCodes(Bits& in, Code& litlen, Code& dist)
{
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlit = int(in.Read(5)) + 257, ndist = int(in.Read(5)) + 1, nclen = int(in.Read(4)) + 4;
    if (nlit > 286) return false;
    uint8_t clen[19] = {};
    for (int i = 0; i < nclen; ++i) clen[kOrder[i]] = uint8_t(in.Read(3));
    Code lengthCode;
    if (!lengthCode.Build(clen, 19)) return false;
    uint8_t lengths[286 + 32] = {};
    const int total = nlit + ndist;
    for (int i = 0; i < total;) {
        const int sym = lengthCode.Decode(in);
        if (sym < 0 || in.Overrun()) return false;
        if (sym < 16) {
            lengths[i++] = uint8_t(sym);
            continue;
        }
        uint8_t value = 0;
        int repeat;
        if (sym == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            repeat = 3 + int(in.Read(2));
        } else if (sym == 17) {
            repeat = 3 + int(in.Read(3));
        } else {
            repeat = 11 + int(in.Read(7));
        }
        if (i + repeat > total) return false;
        std::fill(lengths + i, lengths + i + repeat, value);
        i += repeat;
    }
    return litlen.Build(lengths, nlit) && dist.Build(lengths + nlit, ndist);
}

// Reads the symbols of one compressed block up to its end-of-block code.
bool SkipSymbols(Bits& in, const Code& litlen, const Code& dist)
{
    for (;;) {
        const int sym = litlen.Decode(in);
        if (sym < 0 || in.Overrun()) return false;
        if (sym < 256) continue;
        if (sym == 256) return true;
        if (sym > 285) return false;
        in.Skip(kLengthExtra[sym - 257]);
        const int d = dist.Decode(in);
        if (d < 0 || d > 29) return false;
        in.Skip(d < 4 ? 0 : size_t(d / 2 - 1));
    }
}

}  // namespace

bool FindFinalBlock(const uint8_t* data, size_t size, size_t& finalBit, size_t& endBit)
{
    Bits in(data, size);
    Code litlen, dist;
    for (;;) {
        const size_t start = in.Pos();
        const bool final = in.Read(1) != 0;
        const uint32_t type = in.Read(2);
        if (type == 0) {
            in.Align();
            const uint32_t len = in.Read(16), nlen = in.Read(16);
            if ((len ^ 0xffffu) != nlen) return false;
            in.Skip(size_t(len) * 8);
        } else if (type == 1 || type == 2) {
            if (!(type == 1 ? FixedCodes(litlen, dist) : DynamicCodes(in, litlen, dist))) return false;
            if (!SkipSymbols(in, litlen, dist)) return false;
        } else {
            return false;
        }
        if (in.Overrun()) return false;
        if (final) {
            finalBit = start;
            endBit = in.Pos();
            return true;
        }
    }
}

}  // namespace deflateblocks
