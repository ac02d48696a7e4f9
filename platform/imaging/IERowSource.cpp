#include "platform/imaging/IERowSource.h"

#include "platform/imaging/codecs/Codec.h"

#include <cstring>

TIEBitmapRows::TIEBitmapRows(const TIEBitmap& bitmap) : bitmap_(bitmap), transparent_(IEHasTransparency(bitmap)) {}

void TIEStoppableRows::Band(int y0, int y1)
{
    if (stop_ && stop_()) throw EIEWriteStopped("The program is ending: the file was not written");
    rows_.Band(y0, y1);
}

void IERowsToBitmap(TIERowSource& rows, TIEBitmap& bitmap)
{
    const int w = rows.Width(), h = rows.Height();
    IEAllocate(bitmap, w, h, rows.PixelFormat());
    const size_t bytes = size_t(w) * (rows.PixelFormat() == ie8g ? 1 : 3);
    TIEBitmap* alpha = rows.Transparent() ? bitmap.AlphaChannel() : nullptr;
    IERowReader reader(rows);
    for (int y = 0; y < h; ++y) {
        std::memcpy(bitmap.Scanline(y), reader.Row(y), bytes);
        if (alpha) std::memcpy(alpha->Scanline(y), reader.AlphaRow(y), size_t(w));
    }
    if (alpha) alpha->SyncFull();
}
