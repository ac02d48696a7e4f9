// The flat picture of image, paint layer and objects that saving, copying, printing and
// thumbnails need, rendered into the never-shown view ImageEnVectVect; flattening the
// objects and paint into the image itself; merging transparency onto the save colour.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/OptionsForm.h"
#include "platform/core/Clock.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

namespace {

// A render slower than this suggests the tip.
constexpr double kSlowRenderSeconds = 3.0;

// Whether the bitmap has an alpha channel that is not everywhere 255: one pass over it.
bool IsTranslucent(TIEBitmap* bitmap) {
    if (!bitmap->HasAlphaChannel()) return false;
    TIEBitmap* alpha = bitmap->AlphaChannel();
    alpha->SyncFull();
    return !alpha->Full;
}

TColor SaveBackgroundColour() { return OptionsForm->ColorBackgroundSave->ActiveColor(); }

}  // namespace

TImageEnVect* TMainForm::RenderFlattenedView(TColor colour, bool noObjects, bool flattenFirst, bool alphaFromObjects) {
    CopySaveParamsFromEditor(ImageEnVectVect);
    RenderObjectsIntoView(ImageEnVectVect, colour, noObjects, flattenFirst, alphaFromObjects);
    return ImageEnVectVect;
}

void TMainForm::RenderObjectsIntoView(TImageEnVect* target, TColor colour, bool noObjects, bool flattenFirst,
                                      bool alphaFromObjects) {
    // The paint tool keeps the paint layer current; in-place text editing holds a control.
    const bool suspended = ImageEnWin->LayersCurrent() != 0 || ImageEnWin->IsEditMode();
    if (suspended) {
        ImageEnWin->SetLayersCurrent(0);
        ImageEnWin->CancelInteracts();
    }
    const uint64_t started = GetTickCount64();
    // A render that runs out of memory gives the editor back as it found it.
    struct Restore {
        TMainForm* form;
        bool suspended, editorChanged = false;
        bool done = false;
        ~Restore() {
            if (done) return;
            if (editorChanged) form->ScheduleUpdateSmoothing();
            if (suspended) form->UpdateObjectMode(false, true, false);
        }
    } restore{this, suspended};

    target->SetEnableAlphaChannel(true);
    DetachObjectsFromLayers(target);

    const bool antialias = OptionsForm->CheckBoxObjAntialias->Checked();
    const bool editorChanged = ImageEnWin->DrawsWithoutAntialias();
    restore.editorChanged = editorChanged;
    if (editorChanged) ApplyObjectAntialiasOption(ImageEnWin);
    target->SetObjAntialias(antialias);
    target->SetDrawsWithoutAntialias(false);

    TIEBitmap* image = ImageEnWin->Layers(0)->Bitmap();
    target->SetBackground(colour);
    target->LayersClear();
    target->SetLayersCurrent(0);
    TIEBitmap* result = target->IEBitmap();
    result->Assign(image);
    if (!result->HasAlphaChannel()) result->AlphaChannel();  // enabled: fully opaque

    if (flattenFirst) FlattenOntoBackground(target, true);
    result = target->IEBitmap();
    const bool translucent = IsTranslucent(result);

    if (!noObjects && PaintLayerIndex > 0 && PaintLayerIndex < ImageEnWin->LayersCount()) {
        TIELayer* paint = ImageEnWin->Layers(PaintLayerIndex);
        result->SetPixelFormat(ie24RGB);
        result->VclBitmap();
        paint->Bitmap()->MergeWithAlpha(result, 0, 0, -1, -1, 255, rfNone, paint->Operation);
    }

    if (!noObjects && ImageEnWin->ObjectsCount() > 0) {
        result->SetPixelFormat(ie24RGB);
        result->VclBitmap();
        if (!flattenFirst && !alphaFromObjects && translucent) {
            ImageEnWin->DrawObjectsToBitmap(result, antialias, true, true);
        } else {
            ImageEnWin->DrawObjectsToBitmap(result, antialias, false, true);
            // Where an object changed the colour, the object is opaque.
            if (alphaFromObjects && translucent && result->Width() == image->Width() &&
                result->Height() == image->Height()) {
                TIEBitmap* alpha = result->AlphaChannel();
                const bool grey = image->PixelFormat() == ie8g;
                for (int y = 0; y < result->Height(); ++y) {
                    const uint8_t* drawn = result->Scanline(y);
                    const uint8_t* before = image->Scanline(y);
                    uint8_t* a = alpha->Scanline(y);
                    for (int x = 0; x < result->Width(); ++x) {
                        const uint8_t* d = drawn + 3 * x;
                        const bool differs = grey ? (d[0] != before[x] || d[1] != before[x] || d[2] != before[x])
                                                  : (d[0] != before[3 * x] || d[1] != before[3 * x + 1] ||
                                                     d[2] != before[3 * x + 2]);
                        if (differs) a[x] = 255;
                    }
                }
                alpha->Full = false;
            }
        }
    }

    restore.done = true;
    if (editorChanged) ScheduleUpdateSmoothing();

    if (double(GetTickCount64() - started) * 0.001 > kSlowRenderSeconds &&
        !OptionsForm->CheckBoxUseGdiPlus->Checked() && IsTranslucent(image)) {
        ConfirmDontAskAgainChoice(
            "Pictavo Slow File Save Tip",
            "The last operation to render a final image took a very long time.\r\n\r\n This can happen when you "
            "have not enabled the GDI+ library option,\r\n and have transparency in your image and many "
            "objects.\r\n\r\nTo speed up saving in future, try enabling the GDI+ option on the Drawing Objects "
            "tab,\r\n or enable flattening or assume opaque object backgrounds,\r\n when saving image files (see "
            "Image File Format tab).",
            OptionsForm->CheckBoxDontWarnSlowNonGdiSave, "I Understand");
    }

    if (suspended) UpdateObjectMode(false, true, false);
}

void TMainForm::FlattenOntoBackground(TImageEnView* view, bool mergeLayers) {
    const TColor colour = SaveBackgroundColour();
    view->SetBackground(colour);
    view->Layers(0)->Bitmap()->RemoveAlphaChannel(true, colour);
    if (mergeLayers) view->LayersMergeAll();
}

bool TMainForm::HasObjects() { return ImageEnWin->ObjectsCount() > 0; }

bool TMainForm::HasObjectsOrPaint() { return HasObjects() || PaintLayerIndex >= 0; }

void TMainForm::RemovePaintLayersAndObjects() {
    if (PaintLayerIndex > 0 && PaintLayerIndex < ImageEnWin->LayersCount()) ImageEnWin->LayersRemove(PaintLayerIndex);
    PaintLayerIndex = -1;
    ImageEnWin->SetLayersCurrent(0);
    ImageEnWin->RemoveAllObjects();
    BackgroundObjectIndex = -1;
}

void TMainForm::FlattenObjects() {
    TImageEnVect* rendered = RenderFlattenedView(SaveBackgroundColour(), false, false, false);
    ImageEnWin->Layers(0)->Bitmap()->Assign(rendered->IEBitmap());
    rendered->IEBitmap()->FreeImage();
    RemovePaintLayersAndObjects();
    ImageEnWin->ImageChange();
    UpdateObjectSelectButton();
    SetDirty(true);
}

void TMainForm::TBItemFlattenObjectsClick(TObject*) {
    if (ConfirmDontAskAgain("Confirmation Request",
                            "This action will flatten all objects into the image background,\r\n and any current "
                            "objects will become uneditable.\r\n\r\nThis action cannot be undone.  Are you sure "
                            "you want to continue?\r\n",
                            OptionsForm->CheckBoxDontWarnNoUndoMergeObjects))
        FlattenObjects();
}

void TMainForm::TBItemMergeAlphaClick(TObject*) {
    ImageEnWin->Proc()->SaveUndoCaptioned("Merging alpha transparency", ieuImage);
    {
        AutoUndoOff once(ImageEnWin->Proc());
        MergeAlphaWithBackground();
    }
    SetDirty(true);
}
