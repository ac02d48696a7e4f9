#pragma once
// Internal: EXIF and IPTC blocks through exiv2, as JPEG stores them (APP1 "Exif", APP13
// "Photoshop 3.0" with an IPTC resource). Readers ignore damaged blocks.

#include "platform/imaging/IOParams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Empty when the parameters hold nothing for the block.
std::vector<uint8_t> IEBuildExifApp1(const TIOParams& params);
std::vector<uint8_t> IEBuildIptcApp13(const TIOParams& params);
void IEParseExifApp1(const uint8_t* data, size_t size, TIOParams& params);
void IEParseIptcApp13(const uint8_t* data, size_t size, TIOParams& params);
