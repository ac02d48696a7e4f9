#pragma once
// The block structure of a raw deflate stream (RFC 1951), walked without producing its output:
// enough to turn a whole stream into the first part of a longer one.

#include <cstddef>
#include <cstdint>

namespace deflateblocks {

// Where the final block of the raw deflate stream data[0..size) begins (the bit of its BFINAL
// flag) and where it ends (the bit behind its end-of-block code), both counted from the first
// bit of data, least significant bit of a byte first. False when data is not one whole stream.
bool FindFinalBlock(const uint8_t* data, size_t size, size_t& finalBit, size_t& endBit);

}  // namespace deflateblocks
