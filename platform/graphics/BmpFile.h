#pragma once
// The BMP file format: the reader takes outside data and rejects anything malformed.

#include <cstddef>
#include <cstdint>
#include <string>

class TBitmap;

// The 16 colours of pf4bit bitmaps, as 0xRRGGBB.
extern const uint32_t kPalette16[16];

// Fills bitmap from a whole BMP file (with its 14-byte file header). Uncompressed and
// bit-field images of 1, 4, 8, 16, 24 and 32 bits; palette images whose colours the pixel
// formats cannot hold load as pf24bit. Raises EInvalidGraphic "Bitmap image is not valid"
// and leaves bitmap unchanged on bad data.
void ReadBmp(const uint8_t* data, size_t size, TBitmap& bitmap);
// The bitmap as a BMP file in its own pixel format.
std::string WriteBmp(const TBitmap& bitmap);
