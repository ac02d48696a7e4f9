// Image files from outside: a damaged or hostile file fails the load (Aborting set, the
// bitmap untouched) and never crashes; a stream load never moves past the data. The TIFF
// target also runs the tag editor over the data and checks that a rewritten objects tag
// reads back exactly.
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/TIFFHandler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] { IESetMaxImagePixels(1 << 20); return true; }();
    (void)once;
    TMemoryStream s;
    s.WriteBuffer("xx", 2);  // images need not start at position 0
    if (size) s.WriteBuffer(data, int32_t(size));
    for (int index = 0; index < 2; ++index) {
        s.SetPosition(2);
        TIEBitmap bmp(1, 1);
        TImageEnIO io(&bmp);
        io.Params.ImageIndex = index;
        bool ok = io.LoadFromStreamFormat(&s, FUZZ_FORMAT);
        if (ok == io.Aborting()) __builtin_trap();
        if (s.Position() < 2 || s.Position() > s.Size()) __builtin_trap();
        if (!ok && (bmp.Width() != 1 || bmp.Height() != 1)) __builtin_trap();
        if (ok && (bmp.IsEmpty() || (bmp.HasAlphaChannel() && bmp.AlphaChannel()->Width() != bmp.Width()))) __builtin_trap();
        if (!ok || io.Params.ImageCount < 2) break;
    }
    if (FUZZ_FORMAT == ioTIFF) {
        s.SetPosition(2);
        TIETIFFHandler h;
        if (h.ReadStream(&s)) {
            std::vector<uint8_t> value;
            for (int p = 0; p < h.GetPagesCount() && p < 8; ++p) h.GetValueRAW(p, iegObjectsTIFFTag, value);
            const uint8_t block[5] = {1, 2, 3, 4, 5};
            h.SetValueRAW(h.GetPagesCount() - 1, iegObjectsTIFFTag, ttByte, 5, block);
            TMemoryStream out;
            try {
                h.WriteStream(&out);
            } catch (const std::exception&) {
                return 0;  // too large to rewrite
            }
            out.SetPosition(0);
            TIETIFFHandler again;
            if (!again.ReadStream(&out) || again.GetPagesCount() != h.GetPagesCount()) __builtin_trap();
            if (!again.GetValueRAW(h.GetPagesCount() - 1, iegObjectsTIFFTag, value) ||
                value != std::vector<uint8_t>(block, block + 5))
                __builtin_trap();
        }
    }
    return 0;
}
