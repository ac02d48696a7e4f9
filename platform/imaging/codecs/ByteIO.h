#pragma once
// Internal: little- and big-endian byte helpers for the hand-written codecs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline uint16_t IEGet16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t IEGet32LE(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t IEGet16BE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t IEGet32BE(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

struct IEBytes {
    std::vector<uint8_t> data;
    void u8(unsigned v) { data.push_back(uint8_t(v)); }
    void u16le(unsigned v) { u8(v); u8(v >> 8); }
    void u32le(uint32_t v) { u16le(v & 0xFFFF); u16le(v >> 16); }
    void u16be(unsigned v) { u8(v >> 8); u8(v); }
    void u32be(uint32_t v) { u16be(v >> 16); u16be(v & 0xFFFF); }
    void bytes(const void* p, size_t n) { data.insert(data.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); }
    void str(const std::string& s) { bytes(s.data(), s.size()); }
    void put32le(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(v >> (8 * i)); }
};
