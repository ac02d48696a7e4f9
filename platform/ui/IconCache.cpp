#include "platform/ui/IconCache.h"

#include <cstring>

namespace {

constexpr std::string_view kMagic = "PICTAVO-ICONS 1\n";
// More than any table of the program holds; a count above it is damage.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxKey = 1024;
constexpr uint32_t kMaxStamp = 1 << 16;

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool U32(uint32_t& v) {
        if (rest_.size() < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(rest_.data());
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        rest_.remove_prefix(4);
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (rest_.size() < n) return false;
        out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }
    bool Sized(uint32_t limit, std::string_view& out) {
        uint32_t n = 0;
        return U32(n) && n <= limit && Bytes(n, out);
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutSized(std::string& out, std::string_view bytes) {
    PutU32(out, uint32_t(bytes.size()));
    out.append(bytes);
}

bool Parse(std::string_view bytes, std::string_view stamp, int side, TIconCacheEntries& entries) {
    if (side <= 0 || side > kIconCacheMaxSide) return false;
    Reader r(bytes);
    std::string_view magic, fileStamp;
    uint32_t fileSide = 0, count = 0;
    if (!r.Bytes(kMagic.size(), magic) || magic != kMagic) return false;
    if (!r.Sized(kMaxStamp, fileStamp) || fileStamp != stamp) return false;
    if (!r.U32(fileSide) || fileSide != uint32_t(side)) return false;
    if (!r.U32(count) || count > kMaxEntries) return false;
    const size_t pixelCount = size_t(side) * size_t(side);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view key, present, pixels;
        if (!r.Sized(kMaxKey, key) || !r.Bytes(1, present)) return false;
        TIconCacheEntry entry;
        if (present[0] == 1) {
            if (!r.Bytes(pixelCount * 4, pixels)) return false;
            entry.Present = true;
            entry.Pixels.resize(pixelCount);
            // The file is little-endian, as is every machine the program runs on.
            Reader px(pixels);
            for (uint32_t& v : entry.Pixels) px.U32(v);
        } else if (present[0] != 0) {
            return false;
        }
        // The writer puts the keys in ascending order; anything else is damage.
        if (!entries.empty() && !(entries.rbegin()->first < key)) return false;
        entries.emplace_hint(entries.end(), std::string(key), std::move(entry));
    }
    return r.AtEnd();
}

}  // namespace

bool ParseIconCache(std::string_view bytes, std::string_view stamp, int side, TIconCacheEntries& entries) {
    entries.clear();
    if (Parse(bytes, stamp, side, entries)) return true;
    entries.clear();
    return false;
}

std::string WriteIconCache(std::string_view stamp, int side, const TIconCacheEntries& entries) {
    std::string out(kMagic);
    PutSized(out, stamp);
    PutU32(out, uint32_t(side));
    PutU32(out, uint32_t(entries.size()));
    const size_t pixelCount = size_t(side) * size_t(side);
    for (const auto& [key, entry] : entries) {
        PutSized(out, key);
        const bool present = entry.Present && entry.Pixels.size() == pixelCount;
        out.push_back(present ? 1 : 0);
        if (present)
            for (uint32_t v : entry.Pixels) PutU32(out, v);
    }
    return out;
}
