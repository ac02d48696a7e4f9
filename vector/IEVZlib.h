#pragma once
// zlib streams for the object stream. Their header names its compression levels clNone and
// clDefault, as the colour header names two colours: the two cannot meet in one file, so the
// object code reaches the streams through here.

#include "platform/core/Streams.h"

#include <cstdint>
#include <memory>
#include <vector>

// A compressor at the default level writing into dest; Finish ends the zlib stream.
class IEVDeflater {
public:
    explicit IEVDeflater(TStream* dest);
    ~IEVDeflater();
    TStream* Stream();
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A decompressor reading from source's position.
class IEVInflater {
public:
    explicit IEVInflater(TStream* source);
    ~IEVInflater();
    TStream* Stream();
    bool AtEnd() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Raises EZDecompressionError for damaged data.
std::vector<uint8_t> IEVInflate(const void* data, size_t size);
