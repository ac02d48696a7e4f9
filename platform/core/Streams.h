#pragma once
// The class library's byte streams: an abstract TStream with positioned reads and writes,
// a growable memory stream, and file streams over POSIX descriptors.

#include "platform/core/AnsiString.h"
#include "platform/core/TObject.h"

#include <cstdint>

enum TSeekOrigin : uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };
// The older origin names; the same values.
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

class TStream : public TObject {
public:
    // Transfer up to count bytes; the result is how many moved (short at the end of data).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    // All or nothing: a short transfer raises EReadError "Stream read error" /
    // EWriteError "Stream write error".
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize);

    // Copies count bytes from source's position; count 0 copies the whole source from its
    // start. Returns the number of bytes copied; a short source raises EReadError.
    int64_t CopyFrom(TStream* source, int64_t count);
};

// Bytes in one heap block. Memory() is valid until the next change of size.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    void SetSize(int64_t newSize) override;

    void* Memory() { return memory_; }
    const void* Memory() const { return memory_; }
    void Clear();

    // Load replaces the content with the whole source (read from its start); the position
    // stays unless it would lie past the new end. Save writes the whole content.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream);
    void LoadFromFile(const AnsiString& fileName);
    void SaveToFile(const AnsiString& fileName);

protected:
    void SetCapacity(int64_t newCapacity);
    uint8_t* memory_ = nullptr;
    int64_t size_ = 0;
    int64_t capacity_ = 0;
    int64_t position_ = 0;
};

// A memory stream whose bytes are a string.
class TStringStream : public TMemoryStream {
public:
    TStringStream() = default;
    explicit TStringStream(const AnsiString& data);

    AnsiString DataString() const;
    // Writes the bytes at the position; reads up to count bytes from it.
    void WriteString(const AnsiString& s);
    AnsiString ReadString(int32_t count);
};

// A stream over an open file descriptor, which it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : handle_(handle) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Truncates or extends the file and moves the position to the new end.
    void SetSize(int64_t newSize) override;

    int Handle() const { return handle_; }

protected:
    int handle_ = -1;
};

// Open modes; the share flags are accepted and have no effect (Linux has no share locks).
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;
inline constexpr uint16_t fmCreate = 0xFF00;  // create or truncate, read and write

class TFileStream : public THandleStream {
public:
    // Raises EFCreateError "Cannot create file "%s". <reason>" or
    // EFOpenError "Cannot open file "%s". <reason>".
    TFileStream(const AnsiString& fileName, uint16_t mode);
    ~TFileStream() override;

    const AnsiString& FileName() const { return fileName_; }

private:
    AnsiString fileName_;
};
