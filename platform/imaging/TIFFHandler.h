#pragma once
// Edits the tags of a TIFF file without touching its image data: a changed page gets a new
// directory at the end of the file, every strip and tile stays where and as it is.

#include "platform/core/AnsiString.h"
#include "platform/core/Streams.h"
#include "platform/core/TObject.h"

#include <cstdint>
#include <map>
#include <vector>

// The private tag that holds the annotation objects of a page (BYTE values, 32-bit count).
inline constexpr int iegObjectsTIFFTag = 40101;

enum TIETIFFTagType : uint16_t {
    ttByte = 1, ttAscii = 2, ttShort = 3, ttLong = 4, ttRational = 5, ttSByte = 6, ttUndefined = 7,
    ttSShort = 8, ttSLong = 9, ttSRational = 10, ttFloat = 11, ttDouble = 12
};

class TIETIFFHandler : public TObject {
public:
    // False when the data is no (classic) TIFF file or its directories are damaged.
    bool ReadFile(const AnsiString& fileName);
    bool ReadStream(TStream* stream);
    int GetPagesCount() const { return int(pages_.size()); }

    // The bytes of a tag's value as stored (file byte order); false when the page has no
    // such tag or its value lies outside the file.
    bool GetValueRAW(int page, int tag, std::vector<uint8_t>& value) const;
    bool HasTag(int page, int tag) const;
    // Sets a tag to count values of the given type held in data (count * type size bytes).
    void SetValueRAW(int page, int tag, TIETIFFTagType type, uint32_t count, const void* data);
    void DeleteTag(int page, int tag);

    // Writes the file with the changes (safely, through a temporary); raises an Exception
    // on failure.
    void WriteFile(const AnsiString& fileName);
    void WriteStream(TStream* stream);

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        uint8_t raw[4];  // value or offset, file byte order
    };
    struct PageInfo {
        uint32_t offset;
        std::vector<Entry> entries;
    };
    struct Change {
        bool remove;
        uint16_t type;
        uint32_t count;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> BuildFile() const;
    const Entry* Find(int page, int tag) const;
    uint32_t Get32(const uint8_t* p) const;
    uint16_t Get16(const uint8_t* p) const;
    std::vector<uint8_t> file_;
    bool bigEndian_ = false;
    std::vector<PageInfo> pages_;
    std::map<int, std::map<int, Change>> changes_;
};
