#pragma once
// LZRW1-KH block compression, used for a file backend's internal image. A block starts
// with a flag byte (0x40 compressed, 0x80 stored); a compressed block holds groups of up
// to 16 items behind a 16-bit big-endian control word read from its highest bit: 0 a
// literal byte, 1 a code (a back reference of 3 to 18 bytes up to 4095 bytes back, or a run
// of 16 to 4095 equal bytes). Streams are blocks of at most rsLZRWBlockSize input bytes,
// each behind its 32-bit little-endian length.

#include "platform/core/AnsiString.h"

#include <cstdint>

class TStream;

inline constexpr int rsLZRWBlockSize = 32782;
inline constexpr uint8_t rsLZRWFlagCompressed = 0x40;
inline constexpr uint8_t rsLZRWFlagStored = 0x80;

// One block; stored as it is when compressing would not make it shorter.
AnsiString rsLZRWBufCompression(const void* source, int count);
// False for a malformed block or one that expands beyond rsLZRWBlockSize.
bool rsLZRWBufDecompression(const void* source, int count, AnsiString& out);

// From source's position to its end, block by block, appended to dest.
void rsLZRWStreamCompression(TStream* source, TStream* dest);
// Length-block pairs until a length of 0 or the end of the data, appended to dest.
// Malformed data raises EReadError.
void rsLZRWStreamDecompression(TStream* source, TStream* dest);
