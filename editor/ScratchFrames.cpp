#include "editor/ScratchFrames.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"

void DrawNestedFrames(TImageEnView* view, TImageEnView* scratch, const TRect& outer, int count, TColor colour) {
    TIEBitmap* copy = scratch->IEBitmap();
    copy->Assign(view->IEBitmap());
    TCanvas* canvas = copy->VclBitmap()->Canvas();
    canvas->Brush()->SetColor(colour);
    for (int i = 0; i < count; ++i)
        canvas->FrameRect(TRect(outer.Left + i, outer.Top + i, outer.Right - i, outer.Bottom - i));
    view->IEBitmap()->Assign(copy);
    copy->FreeImage();
}
