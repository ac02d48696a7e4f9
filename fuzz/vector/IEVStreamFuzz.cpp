// Object streams from outside (object files, TIFF tags, the clipboard's undo snapshots): a
// damaged block raises EIEVStreamError and nothing else, the view stays usable, and what was
// read draws, and writes out and reads back the same. The first byte picks the version, the rest is the
// block after its magic and version.
#include "platform/ui/Application.h"
#include "vector/ievect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
TImageEnVect* view = nullptr;

// libFuzzer ends with exit(). Qt tears down caches it built lazily (hatch brush patterns)
// before handlers registered earlier, and the application object's teardown then reads them:
// so the view and the application go in a handler registered after those caches exist.
void Done() {
    if (view) view->Free();
    view = nullptr;
    DoneApplication();
}

TImageEnVect* View() {
    if (!view) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        IESetMaxImagePixels(1 << 20);
        Application->Initialize();
        view = new TImageEnVect(nullptr);
        TIEBitmap warm(8, 8);
        TCanvas* c = warm.VclBitmap()->Canvas();
        for (int style = bsHorizontal; style <= bsDiagCross; ++style) {
            c->Brush()->SetStyle(TBrushStyle(style));
            c->FillRect(Rect(0, 0, 8, 8));
        }
        std::atexit(Done);
    }
    return view;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TImageEnVect* v = View();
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
