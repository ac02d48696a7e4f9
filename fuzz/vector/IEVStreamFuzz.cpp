// Object streams from outside (object files, TIFF tags, the clipboard's undo snapshots): a
// damaged block raises EIEVStreamError and nothing else, the view stays usable, and what was
// read draws, and writes out and reads back the same. The first byte picks the version, the rest is the
// block after its magic and version.
#include "fuzz/vector/FuzzView.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TImageEnVect* v = fuzzview::View();
    TMemoryStream s;
    s.WriteBuffer("xx", 2);  // blocks need not start at position 0
    s.WriteBuffer("IEV", 3);
    const uint8_t version = uint8_t('1' + data[0] % ('S' - '1' + 1));
    s.WriteBuffer(&version, 1);
    if (size > 1) s.WriteBuffer(data + 1, int32_t(size - 1));
    for (const bool append : {false, true}) {
        s.SetPosition(2);
        try {
            if (!v->LoadFromStreamIEV(&s, append)) __builtin_trap();
        } catch (const EIEVStreamError&) {
        }
        if (s.Position() < 2 || s.Position() > s.Size()) __builtin_trap();
        if (v->GetObjBitmap(IEV_TEMPLATE) == nullptr || !v->ShareBitmaps) __builtin_trap();
    }
    // Whatever was read can be drawn.
    TIEBitmap canvas(48, 32);
    v->DrawObjectsToBitmap(&canvas, true, false, true);
    canvas.AlphaChannel()->Fill(0);
    v->DrawObjectsToBitmap(&canvas, true, true, true);
    // What was read writes out, and reads back to as many objects.
    TMemoryStream again;
    v->SaveToStreamIEV(&again, IEV_ALL);
    const int count = v->ObjectsCount();
    again.SetPosition(0);
    if (!v->LoadFromStreamIEV(&again, false) || v->ObjectsCount() != count) __builtin_trap();
    if (again.Position() != again.Size()) __builtin_trap();
    v->RemoveAllObjects();
    return 0;
}
