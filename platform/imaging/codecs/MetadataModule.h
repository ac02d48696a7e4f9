#pragma once
// Internal: the contract between the image layer and libpictavo_metadata_exiv2.so, the module
// that holds every exiv2 call. exiv2 is a large C++ library that only images with metadata
// need, so the module is loaded with the first one (Metadata.cpp) rather than at start.
// Module and program are built together, with one compiler and C++ library: the interface
// passes standard types.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kMetadataModuleFile = "libpictavo_metadata_exiv2.so";
inline constexpr const char* kMetadataModuleEntry = "pictavo_metadata_codec";

struct TIptcEntry {
    int record = 0, dataset = 0;
    std::string value;
};

struct TExifRead {
    bool found = false;           // a block exiv2 could decode
    bool hasDescription = false;
    std::string description;
    int orientation = 0;          // 1..8, or 0 when absent or out of range
};

class IMetadataCodec {
public:
    // The payloads after the block's signature; empty when exiv2 refuses the data.
    virtual std::vector<uint8_t> EncodeExif(const std::string& description, int dpiX, int dpiY) const = 0;
    virtual std::vector<uint8_t> EncodeIptcIrb(const std::vector<TIptcEntry>& entries) const = 0;
    // Damaged data reads as nothing found.
    virtual TExifRead DecodeExif(const uint8_t* data, size_t size) const = 0;
    virtual bool DecodeIptcIrb(const uint8_t* data, size_t size, std::vector<TIptcEntry>& entries) const = 0;

protected:
    ~IMetadataCodec() = default;
};

// The module's one entry point: the codec, which lives as long as the module.
using TMetadataCodecEntry = const IMetadataCodec* (*)();
