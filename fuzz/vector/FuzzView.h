#pragma once
// The one annotation view a vector fuzz target works on, created at the first input.
//
// libFuzzer ends with exit(). Qt tears down caches it built lazily (hatch brush patterns)
// before handlers registered earlier, and the application object's teardown then reads them:
// so the view and the application go in a handler registered after those caches exist.

#include "platform/ui/Application.h"
#include "vector/ievect.h"

#include <cstdlib>

namespace fuzzview {

inline TImageEnVect*& Slot() {
    static TImageEnVect* view = nullptr;
    return view;
}

inline void Done() {
    if (Slot()) Slot()->Free();
    Slot() = nullptr;
    DoneApplication();
}

inline TImageEnVect* View() {
    if (!Slot()) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        IESetMaxImagePixels(1 << 20);
        Application->Initialize();
        Slot() = new TImageEnVect(nullptr);
        TIEBitmap warm(8, 8);
        TCanvas* c = warm.VclBitmap()->Canvas();
        for (int style = bsHorizontal; style <= bsDiagCross; ++style) {
            c->Brush()->SetStyle(TBrushStyle(style));
            c->FillRect(Rect(0, 0, 8, 8));
        }
        std::atexit(Done);
    }
    return Slot();
}

}  // namespace fuzzview
