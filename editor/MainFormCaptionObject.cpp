// The caption object: the text box named "caption" over a band that the caption command
// added at the bottom; found by where it lies, removed with its band.
#include "app/MainForm.h"

#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

int TMainForm::FindCaptionObject() {
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    int found = -1;
    for (int position = 0; position < ImageEnWin->ObjectsCount(); ++position) {
        const int hobj = ImageEnWin->GetObjFromIndex(position);
        if (hobj < 0 || hobj < found || ImageEnWin->GetObjKind(hobj) != iekMEMO) continue;
        TRect r;
        ImageEnWin->GetObjRect(hobj, r);
        if (std::min(r.Left, r.Right) <= 0 && std::max(r.Left, r.Right) >= width - 1 &&
            std::max(r.Top, r.Bottom) >= height - 1)
            found = hobj;
    }
    return found;
}

AnsiString TMainForm::GetCaptionObjectText(int hobj) {
    if (hobj == -1) hobj = FindCaptionObject();
    return hobj >= 0 ? ImageEnWin->GetObjText(hobj) : AnsiString();
}

namespace {

// Whether every pixel of rows first..last equals the first pixel of row first.
bool RowsAreUniform(const TIEBitmap* bitmap, int first, int last) {
    const TRGB colour = bitmap->GetPixels(0, first);
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            if (!(bitmap->GetPixels(x, y) == colour)) return false;
    return true;
}

}  // namespace

bool TMainForm::RemoveCaptionObject(int hobj) {
    if (hobj == -1) hobj = FindCaptionObject();
    if (hobj < 0) return false;
    TRect r;
    ImageEnWin->GetObjRect(hobj, r);
    const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
    ImageEnWin->Proc()->SaveUndoCaptioned("Caption object removal", ieuObject);
    // The step above is the removal's: the layer's own automatic one would be a second.
    const bool autoUndo = ImageEnWin->ObjAutoUndo;
    ImageEnWin->ObjAutoUndo = false;
    ImageEnWin->RemoveObject(hobj);
    ImageEnWin->ObjAutoUndo = autoUndo;

    // The band goes only when it holds nothing but its fill colour. The processor stores the
    // crop's own step, after the object's, so undo brings back the rows first.
    const int height = ImageEnWin->ImageHeight();
    if (top >= 1 && top < height - 1 && RowsAreUniform(ImageEnWin->Layers(0)->Bitmap(), top + 1, height - 1)) {
        ImageEnWin->SetLayersCurrent(0);
        ImageEnWin->Proc()->Crop(0, 0, ImageEnWin->ImageWidth() - 1, top - 1);
        OffsetObjectsForCanvasChange(0, 0, 0, top - bottom, true);
    }
    SetDirty(true);
    UpdateObjectSelectButton();
    UpdateImageSizeStatus(true);
    return true;
}
