#pragma once
// Helpers of the object layer's tests: a view that lets tests select objects, a builder of
// little-endian bytes for hand-written object streams, and zlib compression independent of
// the code under test.

#include "vector/ievect.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace vtest {

// A view whose selection the tests can set (the selection commands live elsewhere).
class TestView : public TImageEnVect {
public:
    TestView() : TImageEnVect(nullptr) {}
    using TImageEnVect::Select;
    void Select(int hobj) { selected_.push_back(hobj); }
    TIEBitmap* Work() { return workBitmap_.get(); }
};

class Bytes {
public:
    Bytes& u8(int v) {
        b_.push_back(char(uint8_t(v)));
        return *this;
    }
    Bytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) b_.push_back(char(uint8_t(uint32_t(v) >> (8 * i))));
        return *this;
    }
    Bytes& f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b_.push_back(char(uint8_t(u >> (8 * i))));
        return *this;
    }
    Bytes& str(const std::string& s) {
        i32(int32_t(s.size()));
        b_ += s;
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b_ += s;
        return *this;
    }
    // A 60-byte LOGFONTA: height, weight, italic and face; the rest zero.
    Bytes& font(int32_t height, int32_t weight, int italic, const std::string& face, int escapement = 0) {
        u8(1).i32(height).i32(0).i32(escapement).i32(escapement).i32(weight);
        u8(italic).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
        std::string f = face;
        f.resize(32, '\0');
        return raw(f);
    }
    const std::string& str() const { return b_; }
    size_t size() const { return b_.size(); }

private:
    std::string b_;
};

inline std::string Deflate(const std::string& data) {
    uLongf n = compressBound(uLong(data.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(n);
    return out;
}

inline std::string Inflate(const std::string& data) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    std::string out;
    char buf[4096];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    return out;
}

// A whole IEV block: header, the given bitmap entries, and the compressed records.
inline std::string Block(char version, const std::string& scale, const std::string& bitmaps, int32_t bitmapCount,
                         const std::string& records, int32_t recordCount) {
    Bytes inner;
    inner.i32(recordCount).raw(records);
    Bytes b;
    b.raw("IEV").u8(version).i32(0).raw(scale).i32(bitmapCount).raw(bitmaps).raw(Deflate(inner.str()));
    std::string s = b.str();
    const int32_t len = int32_t(s.size());
    std::memcpy(s.data() + 4, &len, 4);
    return s;
}

inline TMemoryStream* ToStream(TMemoryStream& m, const std::string& s) {
    m.Clear();
    if (!s.empty()) m.WriteBuffer(s.data(), int32_t(s.size()));
    m.SetPosition(0);
    return &m;
}

inline std::string FromStream(TMemoryStream& m) {
    return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size()));
}

}  // namespace vtest
