#include "platform/core/Streams.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AnsiString ErrnoText(int err)
{
    char buf[256];
    // GNU strerror_r: returns the text, which may or may not live in buf.
    return AnsiString(strerror_r(err, buf, sizeof buf));
}

// Error messages name the file as an absolute path, as the user would look for it.
AnsiString ExpandedName(const AnsiString& fileName)
{
    if (IsAbsolutePath(fileName) || fileName.IsEmpty()) return fileName;
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return fileName;
    AnsiString full = JoinPath(AnsiString(cwd), fileName);
    std::free(cwd);
    return full;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TStream

void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int32_t count)
{
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::Size()
{
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    // Streams of fixed size ignore it, as in the class library.
}

int64_t TStream::CopyFrom(TStream* source, int64_t count)
{
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count < 0) throw EReadError("Stream read error");
    constexpr int64_t kChunk = 0xF000;
    uint8_t buf[kChunk];
    int64_t left = count;
    while (left > 0) {
        int32_t n = int32_t(std::min(left, kChunk));
        source->ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        left -= n;
    }
    return count;
}

// ---------------------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::~TMemoryStream()
{
    std::free(memory_);
}

void TMemoryStream::SetCapacity(int64_t newCapacity)
{
    if (newCapacity == capacity_) return;
    if (newCapacity == 0) {
        std::free(memory_);
        memory_ = nullptr;
        capacity_ = 0;
        return;
    }
    void* p = std::realloc(memory_, size_t(newCapacity));
    if (!p) throw EOutOfMemory("Out of memory while expanding memory stream");
    memory_ = static_cast<uint8_t*>(p);
    capacity_ = newCapacity;
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (position_ < 0 || count <= 0 || position_ >= size_) return 0;
    int32_t n = int32_t(std::min<int64_t>(count, size_ - position_));
    std::memcpy(buffer, memory_ + position_, size_t(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (position_ < 0 || count <= 0) return 0;
    int64_t end = position_ + count;
    if (end > size_) {
        if (end > capacity_) {
            // Grow geometrically so byte-by-byte writers stay linear.
            int64_t want = std::max(end, capacity_ + capacity_ / 2);
            SetCapacity((want + 8191) & ~int64_t(8191));
        }
        // A write after a seek past the end leaves a gap of zero bytes, never stale memory.
        if (position_ > size_) std::memset(memory_ + size_, 0, size_t(position_ - size_));
        size_ = end;
    }
    std::memcpy(memory_ + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: position_ = offset; break;
    case soCurrent: position_ += offset; break;
    case soEnd: position_ = size_ + offset; break;
    }
    return position_;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    if (newSize < 0) newSize = 0;
    int64_t oldSize = size_;
    SetCapacity(newSize);
    size_ = newSize;
    if (newSize > oldSize) std::memset(memory_ + oldSize, 0, size_t(newSize - oldSize));
    if (position_ > newSize) position_ = newSize;
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    size_ = 0;
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    stream->SetPosition(0);
    int64_t count = stream->Size();
    if (count > INT32_MAX) throw EReadError("Stream read error");
    SetSize(count);
    if (count != 0) stream->ReadBuffer(memory_, int32_t(count));
}

void TMemoryStream::SaveToStream(TStream* stream)
{
    if (size_ > INT32_MAX) throw EWriteError("Stream write error");
    if (size_ != 0) stream->WriteBuffer(memory_, int32_t(size_));
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToFile(const AnsiString& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

// ---------------------------------------------------------------------------------------
// TStringStream

TStringStream::TStringStream(const AnsiString& data)
{
    WriteString(data);
    SetPosition(0);
}

AnsiString TStringStream::DataString() const
{
    if (size_ == 0) return AnsiString();
    return AnsiString(std::string(reinterpret_cast<const char*>(memory_), size_t(size_)));
}

void TStringStream::WriteString(const AnsiString& s)
{
    WriteBuffer(s.data(), s.Length());
}

AnsiString TStringStream::ReadString(int32_t count)
{
    int64_t avail = std::max<int64_t>(0, Size() - Position());
    std::string s(size_t(std::clamp<int64_t>(count, 0, avail)), '\0');
    s.resize(size_t(Read(s.data(), int32_t(s.size()))));
    return AnsiString(std::move(s));
}

// ---------------------------------------------------------------------------------------
// THandleStream

namespace {

// Repeats a read or write until count bytes moved, the data ends or an error stops it.
template <class Op>
int32_t TransferAll(int32_t count, Op op)
{
    int32_t done = 0;
    while (done < count) {
        ssize_t n = op(done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += int32_t(n);
    }
    return done;
}

}  // namespace

int32_t THandleStream::Read(void* buffer, int32_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    return TransferAll(count, [&](int32_t at, size_t n) { return ::read(handle_, p + at, n); });
}

int32_t THandleStream::Write(const void* buffer, int32_t count)
{
    auto* p = static_cast<const uint8_t*>(buffer);
    return TransferAll(count, [&](int32_t at, size_t n) { return ::write(handle_, p + at, n); });
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    return int64_t(::lseek(handle_, off_t(offset), whence));
}

void THandleStream::SetSize(int64_t newSize)
{
    if (::ftruncate(handle_, off_t(newSize)) != 0)
        throw EStreamError("Cannot set the stream size. " + ErrnoText(errno));
    Seek(newSize, soBeginning);
}

// ---------------------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const AnsiString& fileName, uint16_t mode) : THandleStream(-1), fileName_(fileName)
{
    if ((mode & fmCreate) == fmCreate) {
        handle_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (handle_ < 0)
            throw EFCreateError("Cannot create file \"" + ExpandedName(fileName) + "\". " + ErrnoText(errno));
        return;
    }
    int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    handle_ = OpenRegularFile(fileName.c_str(), access);
    if (handle_ < 0)
        throw EFOpenError("Cannot open file \"" + ExpandedName(fileName) + "\". " + ErrnoText(errno));
}

TFileStream::~TFileStream()
{
    if (handle_ >= 0) ::close(handle_);
}
