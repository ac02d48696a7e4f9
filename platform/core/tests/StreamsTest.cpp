#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/ZStreams.h"
#include "platform/core/tests/ScratchDir.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Contents(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

void Put(TStream& s, const std::string& bytes)
{
    s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

std::string Take(TStream& s, int32_t count)
{
    std::string r(size_t(count), '\0');
    s.ReadBuffer(r.data(), count);
    return r;
}

// Incompressible enough that the block spans several of the decompressor's input chunks.
std::string NoiseBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string r(n, '\0');
    for (char& c : r) c = char(rng());
    return r;
}

TEST(MemoryStream, SeekOriginsReadsAndWrites)
{
    TMemoryStream s;
    Put(s, "0123456789");
    struct {
        int64_t offset;
        TSeekOrigin origin;
        int64_t position;
    } seeks[] = {
        {2, soBeginning, 2}, {3, soCurrent, 5}, {-1, soEnd, 9}, {-4, soFromCurrent, 5}, {0, soFromEnd, 10},
    };
    s.SetPosition(0);
    for (const auto& c : seeks) EXPECT_EQ(s.Seek(c.offset, c.origin), c.position);

    s.SetPosition(8);
    char buf[4];
    EXPECT_EQ(s.Read(buf, 4), 2);  // short at the end
    EXPECT_EQ(s.Read(buf, 4), 0);

    s.SetPosition(12);  // past the end: the gap fills with zeros
    Put(s, "X");
    EXPECT_EQ(Contents(s), std::string("0123456789\0\0X", 13));

    s.SetSize(4);
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(Contents(s), "0123");
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, ShortTransfersRaise)
{
    TMemoryStream s;
    Put(s, "abc");
    s.SetPosition(1);
    char buf[8];
    try {
        s.ReadBuffer(buf, 3);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Stream read error");
    }
    s.SetPosition(-1);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    s.ReadBuffer(buf, 0);  // nothing asked, nothing raised
}

TEST(Stream, CopyFromCopiesCountOrWholeSource)
{
    TMemoryStream src, dst;
    Put(src, "abcdef");
    src.SetPosition(2);
    EXPECT_EQ(dst.CopyFrom(&src, 3), 3);
    EXPECT_EQ(Contents(dst), "cde");
    src.SetPosition(5);
    EXPECT_EQ(dst.CopyFrom(&src, 0), 6);  // 0: everything, from the start
    EXPECT_EQ(Contents(dst), "cdeabcdef");
    src.SetPosition(4);
    EXPECT_THROW(dst.CopyFrom(&src, 3), EReadError);

    std::string big = NoiseBytes(200000, 1);  // more than one copy buffer
    TMemoryStream bigSrc, bigDst;
    Put(bigSrc, big);
    bigDst.CopyFrom(&bigSrc, 0);
    EXPECT_EQ(Contents(bigDst), big);
}

TEST(StringStream, DataStringFollowsWrites)
{
    TStringStream s("hello");
    EXPECT_EQ(s.ReadString(3), "hel");
    s.WriteString("P!");
    EXPECT_EQ(s.DataString(), "helP!");
    EXPECT_EQ(s.ReadString(10), "");
}

TEST(FileStream, CreateWriteReopenAndResize)
{
    ScratchDir dir;
    const std::string path = dir.File("data.bin");
    {
        TFileStream f(path, fmCreate | fmShareDenyWrite);
        EXPECT_NE(fcntl(f.Handle(), F_GETFD) & FD_CLOEXEC, 0);
        Put(f, "abcdefgh");
        EXPECT_EQ(f.Size(), 8);
    }
    {
        TFileStream f(path, fmOpenReadWrite | fmShareExclusive);  // opens without truncating
        f.Seek(-3, soEnd);
        EXPECT_EQ(Take(f, 3), "fgh");
        f.SetSize(5);
        EXPECT_EQ(f.Position(), 5);
    }
    {
        TFileStream f(path, fmOpenRead);
        EXPECT_EQ(Take(f, 5), "abcde");
        char c;
        EXPECT_EQ(f.Read(&c, 1), 0);
        EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    }
    TMemoryStream m;
    m.LoadFromFile(path);
    EXPECT_EQ(Contents(m), "abcde");
}

TEST(FileStream, OpenErrorsNameFileAndReason)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("plain"), "x");
    struct {
        std::string path;
        uint16_t mode;
        std::string message;
    } cases[] = {
        {dir.File("missing"), fmOpenRead, "Cannot open file \"" + dir.File("missing") + "\". No such file or directory"},
        // A regular file as parent folder: unwritable even for root.
        {dir.File("plain/new"), fmCreate, "Cannot create file \"" + dir.File("plain/new") + "\". Not a directory"},
        {dir.File(""), fmOpenRead, "Cannot open file \"" + dir.File("") + "\". Is a directory"},
        // No file to read or write, and a named pipe would wait for its other end.
        {dir.File("pipe"), fmOpenRead, "Cannot open file \"" + dir.File("pipe") + "\". No such device or address"},
        {dir.File("pipe"), fmOpenWrite, "Cannot open file \"" + dir.File("pipe") + "\". No such device or address"},
        {dir.File("socket"), fmOpenRead, "Cannot open file \"" + dir.File("socket") + "\". No such device or address"},
        {"/dev/null", fmOpenRead, "Cannot open file \"/dev/null\". No such device or address"},
    };
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(dir.File("socket").size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, dir.File("socket").c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // An open that waits on the pipe is given its other end, so that the case fails instead
    // of hanging.
    std::atomic<bool> done{false};
    std::thread otherEnd([&] {
        while (!done) {
            for (int access : {O_RDONLY, O_WRONLY})
                if (const int fd = open(dir.File("pipe").c_str(), access | O_NONBLOCK | O_CLOEXEC); fd >= 0) close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (const auto& c : cases) {
        try {
            TFileStream f(c.path, c.mode);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const EFileStreamError& e) {
            EXPECT_EQ(e.Message, AnsiString(c.message));
            EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, c.mode == fmCreate);
        }
    }
    done = true;
    otherEnd.join();
    close(listener);
}

// Hands out one byte per read, so the block's last bytes arrive only when asked.
class TrickleStream : public TMemoryStream {
public:
    int32_t Read(void* buffer, int32_t count) override { return TMemoryStream::Read(buffer, std::min(count, 1)); }
};

// A zlib block at offset 3 of a stream, with bytes stored behind it.
struct PackedFixture {
    std::string plain;
    std::string prefix = "HDR";
    std::string trailer = "TRAILER";
    int64_t blockEnd = 0;
    TMemoryStream packed;

    explicit PackedFixture(std::string data) : plain(std::move(data))
    {
        Put(packed, prefix);
        {
            TCompressionStream z(clDefault, &packed);
            // Written in uneven pieces, as a record writer would.
            for (size_t at = 0; at < plain.size(); at += 1000)
                z.WriteBuffer(plain.data() + at, int32_t(std::min<size_t>(1000, plain.size() - at)));
            z.Flush();
            EXPECT_EQ(z.Position(), int64_t(plain.size()));
        }
        blockEnd = packed.Position();
        Put(packed, trailer);
    }
};

TEST(ZStreams, DecompressionStopsRightBehindTheBlock)
{
    const std::string sizes[] = {
        "",
        "x",
        std::string(100000, 'a'),   // compresses to a few bytes
        NoiseBytes(65536, 2),       // output ends on the decompressor's buffer boundary
        NoiseBytes(300001, 3),      // several input chunks
    };
    ScratchDir dir;
    for (const std::string& plain : sizes) {
        SCOPED_TRACE(plain.size());
        PackedFixture fx(plain);
        EXPECT_EQ(uint8_t(static_cast<const char*>(fx.packed.Memory())[3]), 0x78);  // RFC 1950 header

        ScratchDir::Write(dir.File("packed"), Contents(fx.packed));
        TMemoryStream memorySource;
        memorySource.LoadFromStream(&fx.packed);
        TrickleStream trickleSource;
        trickleSource.LoadFromStream(&fx.packed);
        TFileStream fileSource(dir.File("packed"), fmOpenRead);
        for (TStream* source : {static_cast<TStream*>(&memorySource), static_cast<TStream*>(&fileSource),
                                static_cast<TStream*>(&trickleSource)}) {
            source->SetPosition(3);
            TDecompressionStream z(source);
            // Small field-sized reads, then exactly the rest: no read past the data.
            std::string got;
            for (int i = 0; i < 3 && got.size() + 4 <= plain.size(); ++i) got += Take(z, 4);
            got += Take(z, int32_t(plain.size() - got.size()));
            if (plain.empty()) {
                char c;
                EXPECT_EQ(z.Read(&c, 1), 0);  // nothing to read: one attempt finds the end
            }
            EXPECT_EQ(got, plain);
            EXPECT_TRUE(z.AtStreamEnd());
            EXPECT_EQ(source->Position(), fx.blockEnd);
            std::string trailer(fx.trailer.size(), '\0');
            for (char& c : trailer) source->Read(&c, 1);
            EXPECT_EQ(trailer, fx.trailer);
        }
    }
}

TEST(ZStreams, DecompressionSeeksForwardAndRestarts)
{
    PackedFixture fx(std::string("0123456789abcdef"));
    fx.packed.SetPosition(3);
    TDecompressionStream z(&fx.packed);
    EXPECT_EQ(z.Seek(10, soBeginning), 10);
    EXPECT_EQ(Take(z, 2), "ab");
    EXPECT_EQ(z.Seek(0, soBeginning), 0);
    EXPECT_EQ(Take(z, 3), "012");
    EXPECT_THROW(z.Seek(1, soBeginning), EZDecompressionError);
    EXPECT_THROW(z.Seek(0, soEnd), EZDecompressionError);
    EXPECT_THROW(z.Write("x", 1), EZDecompressionError);
}

TEST(ZStreams, DamagedAndTruncatedBlocksFail)
{
    const std::string plain = NoiseBytes(5000, 4);
    PackedFixture fx(plain);
    const std::string good = Contents(fx.packed).substr(3, size_t(fx.blockEnd - 3));

    std::string badHeader = good;
    badHeader[1] ^= 0x01;  // header checksum
    std::string badChecksum = good;
    badChecksum[badChecksum.size() - 2] ^= 0x40;  // Adler-32
    for (const std::string& bad : {badHeader, badChecksum}) {
        TMemoryStream src;
        Put(src, bad);
        src.SetPosition(0);
        TDecompressionStream z(&src);
        std::string buf(plain.size(), '\0');
        EXPECT_THROW(z.ReadBuffer(buf.data(), int32_t(buf.size())), EZDecompressionError);
        EXPECT_THROW(ZDecompressBuf(bad.data(), bad.size()), EZDecompressionError);
    }

    const std::string cut = good.substr(0, good.size() / 2);
    TMemoryStream src;
    Put(src, cut);
    src.SetPosition(0);
    TDecompressionStream z(&src);
    std::string buf(plain.size(), '\0');
    EXPECT_THROW(z.ReadBuffer(buf.data(), int32_t(buf.size())), EReadError);
    EXPECT_FALSE(z.AtStreamEnd());
    EXPECT_THROW(ZDecompressBuf(cut.data(), cut.size()), EZDecompressionError);
    EXPECT_THROW(ZDecompressBuf("", 0), EZDecompressionError);
}

TEST(ZStreams, OneShotFormsMatchTheStreams)
{
    const std::string plain = NoiseBytes(70000, 5) + std::string(70000, 'z');
    for (TCompressionLevel level : {clNone, clFastest, clDefault, clMax}) {
        std::vector<uint8_t> packed = ZCompressBuf(plain.data(), plain.size(), level);
        packed.push_back('#');  // bytes after the block are not data
        std::vector<uint8_t> back = ZDecompressBuf(packed.data(), packed.size());
        EXPECT_EQ(std::string(back.begin(), back.end()), plain) << level;

        TMemoryStream src;
        src.WriteBuffer(packed.data(), int32_t(packed.size()));
        src.SetPosition(0);
        TDecompressionStream z(&src);
        EXPECT_EQ(Take(z, int32_t(plain.size())), plain);
        EXPECT_EQ(src.Position(), int64_t(packed.size()) - 1);
    }
}

TEST(ZStreams, CompressionStreamIsWriteOnlyAndEndsOnce)
{
    TMemoryStream dest;
    TCompressionStream z(clMax, &dest);
    char c;
    EXPECT_THROW(z.Read(&c, 1), EZCompressionError);
    EXPECT_THROW(z.Seek(0, soBeginning), EZCompressionError);
    z.WriteBuffer("abc", 3);
    z.Flush();
    int64_t size = dest.Size();
    z.Flush();
    EXPECT_EQ(dest.Size(), size);
    EXPECT_THROW(z.Write("d", 1), EZCompressionError);
}

}  // namespace
