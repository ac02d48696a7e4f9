#pragma once
// Rows of pixels between the layer's 24-bit layout (B, G, R bytes) and the 32-bit one of the
// GUI library's RGB32 images (B, G, R, 0xFF), with the processor's vector instructions where
// it has them. Each call converts n pixels; source and destination do not overlap.

#include <cstdint>

void IEBgrToXrgb(const uint8_t* src, uint32_t* dst, int n);
// The fourth byte is dropped.
void IEXrgbToBgr(const uint32_t* src, uint8_t* dst, int n);
