#include "platform/core/ZStreams.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <zlib.h>

namespace {

constexpr size_t kChunk = 64 * 1024;
// The streams' buffers: small enough that a stream for a short block is cheap to open,
// large enough that long blocks need few reads and writes of the other stream.
constexpr size_t kStreamBuffer = 16 * 1024;

// Scratch memory without the cost of zero-filling it.
struct Buffer {
    explicit Buffer(size_t n) : data(new uint8_t[n]), size(n) {}
    std::unique_ptr<uint8_t[]> data;
    size_t size;
};

int ZLevel(TCompressionLevel level)
{
    switch (level) {
    case clNone: return Z_NO_COMPRESSION;
    case clFastest: return Z_BEST_SPEED;
    case clMax: return Z_BEST_COMPRESSION;
    case clDefault: break;
    }
    return Z_DEFAULT_COMPRESSION;
}

AnsiString ZMessage(const z_stream& z, int code)
{
    if (code == Z_NEED_DICT) return "Compressed data needs a preset dictionary";
    return AnsiString(z.msg ? z.msg : zError(code));
}

const char* const kInvalidOp = "Invalid stream operation";
const char* const kIncomplete = "Compressed data is incomplete";

}  // namespace

// ---------------------------------------------------------------------------------------
// TCompressionStream

struct TCompressionStream::Impl {
    TStream* dest = nullptr;
    int64_t destPos = 0;
    z_stream z{};
    Buffer out{kStreamBuffer};
    bool finished = false;

    void ResetOut()
    {
        z.next_out = out.data.get();
        z.avail_out = uInt(out.size);
    }

    // Writes what deflate produced at the place where this stream left off, so callers may
    // move the destination in between (the class library does the same).
    void DrainOut()
    {
        size_t n = out.size - z.avail_out;
        if (n == 0) return;
        if (dest->Position() != destPos) dest->SetPosition(destPos);
        dest->WriteBuffer(out.data.get(), int32_t(n));
        destPos = dest->Position();
        ResetOut();
    }
};

TCompressionStream::TCompressionStream(TCompressionLevel level, TStream* dest) : d_(std::make_unique<Impl>())
{
    d_->dest = dest;
    d_->destPos = dest->Position();
    int rc = deflateInit(&d_->z, ZLevel(level));
    if (rc != Z_OK) throw EZCompressionError(ZMessage(d_->z, rc));
    d_->ResetOut();
}

TCompressionStream::~TCompressionStream()
{
    try {
        Flush();
    } catch (...) {
        // A destructor cannot report; callers that care call Flush first.
    }
    deflateEnd(&d_->z);
}

int32_t TCompressionStream::Write(const void* buffer, int32_t count)
{
    if (d_->finished) throw EZCompressionError(kInvalidOp);
    if (count <= 0) return 0;
    z_stream& z = d_->z;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    z.avail_in = uInt(count);
    while (z.avail_in > 0) {
        int rc = deflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_BUF_ERROR) throw EZCompressionError(ZMessage(z, rc));
        if (z.avail_out == 0) d_->DrainOut();
    }
    return count;
}

int32_t TCompressionStream::Read(void*, int32_t)
{
    throw EZCompressionError(kInvalidOp);
}

int64_t TCompressionStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (offset == 0 && origin == soCurrent) return int64_t(d_->z.total_in);
    throw EZCompressionError(kInvalidOp);
}

void TCompressionStream::Flush()
{
    if (d_->finished) return;
    z_stream& z = d_->z;
    z.next_in = nullptr;
    z.avail_in = 0;
    for (;;) {
        int rc = deflate(&z, Z_FINISH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw EZCompressionError(ZMessage(z, rc));
        if (rc == Z_STREAM_END) break;
        if (z.avail_out == 0) d_->DrainOut();
    }
    d_->DrainOut();
    d_->finished = true;
}

// ---------------------------------------------------------------------------------------
// TDecompressionStream

struct TDecompressionStream::Impl {
    TStream* source = nullptr;
    int64_t startPos = 0;
    int64_t sourcePos = 0;  // where the next chunk is read
    z_stream z{};
    Buffer in{kStreamBuffer};
    Buffer out{kStreamBuffer};
    size_t outHead = 0, outTail = 0;
    int64_t position = 0;  // uncompressed bytes handed out
    bool ended = false;
    bool sourceEmpty = false;
    AnsiString error;  // raised once the bytes decoded before it have been read

    bool Exhausted() const { return ended || sourceEmpty || !error.IsEmpty(); }

    // Refills the output buffer. Never raises: a failure is kept in `error`, so the bytes
    // inflated before it are still handed out first.
    void Fill()
    {
        outHead = outTail = 0;
        z.next_out = out.data.get();
        z.avail_out = uInt(out.size);
        try {
            while (z.avail_out > 0) {
                if (z.avail_in == 0) {
                    if (source->Position() != sourcePos) source->SetPosition(sourcePos);
                    int32_t n = source->Read(in.data.get(), int32_t(in.size));
                    if (n <= 0) {
                        sourceEmpty = true;
                        break;
                    }
                    sourcePos += n;
                    z.next_in = in.data.get();
                    z.avail_in = uInt(n);
                }
                int rc = inflate(&z, Z_NO_FLUSH);
                if (rc == Z_STREAM_END) {
                    ended = true;
                    // Give back the bytes read past the block.
                    sourcePos -= z.avail_in;
                    source->SetPosition(sourcePos);
                    z.avail_in = 0;
                    break;
                }
                if (rc != Z_OK && rc != Z_BUF_ERROR) {
                    error = ZMessage(z, rc);
                    break;
                }
            }
        } catch (const Exception& e) {
            error = e.Message;
        }
        outTail = out.size - z.avail_out;
    }

    void Restart()
    {
        inflateReset(&z);
        z.avail_in = 0;
        sourcePos = startPos;
        source->SetPosition(startPos);
        outHead = outTail = 0;
        position = 0;
        ended = sourceEmpty = false;
        error = AnsiString();
    }
};

TDecompressionStream::TDecompressionStream(TStream* source) : d_(std::make_unique<Impl>())
{
    d_->source = source;
    d_->startPos = d_->sourcePos = source->Position();
    int rc = inflateInit(&d_->z);
    if (rc != Z_OK) throw EZDecompressionError(ZMessage(d_->z, rc));
}

TDecompressionStream::~TDecompressionStream()
{
    inflateEnd(&d_->z);
}

int32_t TDecompressionStream::Read(void* buffer, int32_t count)
{
    Impl& d = *d_;
    auto* dst = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (d.outHead < d.outTail) {
            size_t n = std::min(size_t(count - done), d.outTail - d.outHead);
            std::memcpy(dst + done, d.out.data.get() + d.outHead, n);
            d.outHead += n;
            done += int32_t(n);
            continue;
        }
        if (d.Exhausted()) break;
        d.Fill();
    }
    d.position += done;
    // Inflate ahead so that reading the last byte also reaches the end of the block and
    // leaves the source right behind it.
    if (d.outHead == d.outTail && !d.Exhausted()) d.Fill();
    // Damage found right behind the bytes just read (a bad checksum, typically) is
    // reported now: the reader may want nothing more and would never hear of it.
    if (d.outHead == d.outTail && !d.error.IsEmpty()) throw EZDecompressionError(d.error);
    return done;
}

int32_t TDecompressionStream::Write(const void*, int32_t)
{
    throw EZDecompressionError(kInvalidOp);
}

int64_t TDecompressionStream::Seek(int64_t offset, TSeekOrigin origin)
{
    Impl& d = *d_;
    if (offset == 0 && origin == soBeginning) {
        d.Restart();
        return 0;
    }
    int64_t skip;
    if (origin == soCurrent && offset >= 0)
        skip = offset;
    else if (origin == soBeginning && offset >= d.position)
        skip = offset - d.position;
    else
        throw EZDecompressionError(kInvalidOp);
    uint8_t scratch[4096];
    while (skip > 0) {
        int32_t n = int32_t(std::min<int64_t>(skip, sizeof scratch));
        ReadBuffer(scratch, n);
        skip -= n;
    }
    return d.position;
}

bool TDecompressionStream::AtStreamEnd() const
{
    return d_->ended && d_->outHead == d_->outTail;
}

// ---------------------------------------------------------------------------------------
// One-shot helpers

std::vector<uint8_t> ZCompressBuf(const void* data, size_t size, TCompressionLevel level)
{
    if (size > ULONG_MAX) throw EZCompressionError(kInvalidOp);
    uLongf outLen = compressBound(uLong(size));
    std::vector<uint8_t> out(outLen);
    int rc = compress2(out.data(), &outLen, static_cast<const Bytef*>(data), uLong(size), ZLevel(level));
    if (rc != Z_OK) throw EZCompressionError(zError(rc));
    out.resize(outLen);
    return out;
}

std::vector<uint8_t> ZDecompressBuf(const void* data, size_t size)
{
    z_stream z{};
    int rc = inflateInit(&z);
    if (rc != Z_OK) throw EZDecompressionError(ZMessage(z, rc));
    std::vector<uint8_t> out;
    auto* in = static_cast<const Bytef*>(data);
    size_t inLeft = size;
    size_t produced = 0;
    for (;;) {
        if (z.avail_in == 0 && inLeft > 0) {
            size_t n = std::min<size_t>(inLeft, UINT_MAX);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = uInt(n);
            in += n;
            inLeft -= n;
        }
        if (out.size() - produced < kChunk) out.resize(std::max(out.size() * 2, produced + kChunk));
        z.next_out = out.data() + produced;
        z.avail_out = uInt(std::min<size_t>(out.size() - produced, UINT_MAX));
        uInt before = z.avail_out;
        rc = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        if (rc == Z_STREAM_END) break;
        bool stuck = rc == Z_BUF_ERROR && z.avail_in == 0 && inLeft == 0;
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || stuck) {
            AnsiString msg = stuck ? AnsiString(kIncomplete) : ZMessage(z, rc);
            inflateEnd(&z);
            throw EZDecompressionError(msg);
        }
        if (rc == Z_OK && z.avail_in == 0 && inLeft == 0 && z.avail_out > 0) {
            // All input consumed, room left, and still no end: the data stops early.
            inflateEnd(&z);
            throw EZDecompressionError(kIncomplete);
        }
    }
    inflateEnd(&z);
    out.resize(produced);
    return out;
}
