// Object files from outside (any file named like an image plus ".objects"): read onto an
// editor that shows an image and has a paint layer, with and without the stored base image.
// Nothing but a false result may come of damaged bytes; the editor stays consistent (the
// paint layer's index names a layer, the image keeps a size) and what was read writes out
// and reads back.
#include "editor/ObjectFile.h"
#include "fuzz/vector/FuzzView.h"
#include "platform/imaging/IELayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

TImageEnView*& Scratch() {
    static TImageEnView* scratch = nullptr;
    return scratch;
}

// Registered after the view's handler, so it runs before the application goes.
void FreeScratch() {
    if (Scratch()) Scratch()->Free();
    Scratch() = nullptr;
}

TObjectFileEditor Editor() {
    TImageEnVect* view = fuzzview::View();
    if (!Scratch()) {
        Scratch() = new TImageEnView(nullptr);
        std::atexit(FreeScratch);
    }
    view->RemoveAllObjects();
    view->LayersClear();
    view->SetLayersCurrent(0);
    view->IEBitmap()->Allocate(16, 12);
    view->IEBitmap()->Fill(0x336699);
    TObjectFileEditor e;
    e.View = view;
    e.Scratch = Scratch();
    e.PaintLayer = view->LayersAdd();
    view->SetLayersCurrent(0);
    return e;
}

void Check(TObjectFileEditor& e) {
    TImageEnVect* view = e.View;
    if (e.PaintLayer >= view->LayersCount() || e.PaintLayer == 0 || e.PaintLayer < -1) __builtin_trap();
    if (view->LayersCurrent() != 0) __builtin_trap();
    if (e.PaintLayer > 0) {
        const int op = int(view->Layers(e.PaintLayer)->Operation);
        if (op < 0 || op >= ObjectFilePaintModes) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const bool useBase : {true, false}) {
        TObjectFileEditor e = Editor();
        TMemoryStream s;
        if (size) s.WriteBuffer(data, int32_t(size));
        s.SetPosition(0);
        const bool ok = ReadObjectStream(s, e, useBase);
        Check(e);
        if (s.Position() < 0 || s.Position() > s.Size()) __builtin_trap();
        if (!ok || e.View->ImageWidth() <= 0) continue;
        // What was read writes out and reads back to as many objects.
        const int count = e.View->ObjectsCount();
        TMemoryStream again;
        WriteObjectStream(again, e);
        again.SetPosition(0);
        TObjectFileEditor back = Editor();
        if (!ReadObjectStream(again, back, true) || back.View->ObjectsCount() != count) __builtin_trap();
        if (again.Position() != again.Size()) __builtin_trap();
        Check(back);
    }
    return 0;
}
