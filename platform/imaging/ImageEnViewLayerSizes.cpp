// Layer bitmaps brought to the sizes their layers are shown at.
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/ProcArea.h"

void TImageEnView::LayersFixSizes(int layer) {
    bool changed = false;
    const int first = layer < 0 ? 0 : layer, end = layer < 0 ? LayersCount() : std::min(layer + 1, LayersCount());
    for (int i = first; i < end; ++i) {
        TIELayer* l = Layers(i);
        TIEBitmap* b = l->Bitmap();
        const int w = l->Width(), h = l->Height();
        l->SetWidth(-1), l->SetHeight(-1);
        if (w == b->Width() && h == b->Height()) continue;
        const bool done = LayersFixSizesResample && !b->IsEmpty() ? IEResampleBitmap(*b, w, h, l->ResampleFilter)
                                                                   : IERecanvas(*b, w, h, 0, 0, 0, 0);
        if (!done) l->SetWidth(w), l->SetHeight(h);
        changed = changed || done;
    }
    if (changed) ImageChange();
}
