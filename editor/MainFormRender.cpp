// The flat picture of image, paint layer and objects that saving, copying, printing and
// thumbnails need, rendered into the never-shown view ImageEnVectVect; flattening the
// objects and paint into the image itself; merging transparency onto the save colour.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/OptionsForm.h"
#include "platform/core/Clock.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IECanvas.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/IERowSource.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

// The same without a write to the bitmap: pixels shared with an undo step stay shared.
bool HasTranslucentPixels(const TIEBitmap* bitmap) {
    const TIEBitmap* alpha = bitmap->AlphaChannelOrNull();
    if (!alpha || alpha->Full) return false;
    const int w = alpha->Width();
    for (int y = 0; y < alpha->Height(); ++y) {
        const uint8_t* p = alpha->Scanline(y);
        uint8_t all = 255;
        for (int x = 0; x < w; ++x) all &= p[x];
        if (all != 255) return true;
    }
    return false;
}

TColor SaveBackgroundColour() { return OptionsForm->ColorBackgroundSave->ActiveColor(); }

// What a final render changes in the editor while it draws, given back when it ends, also
// when it runs out of memory: the paint tool and in-place text editing are suspended, and the
// objects take the saving quality of smoothing.
class TRenderScope {
public:
    TRenderScope(TMainForm* form, TImageEnVect* target) : form_(form) {
        TImageEnVect* editor = form->ImageEnWin;
        // The paint tool keeps the paint layer current; in-place text editing holds a control.
        suspended_ = editor->LayersCurrent() != 0 || editor->IsEditMode();
        if (suspended_) {
            editor->SetLayersCurrent(0);
            editor->CancelInteracts();
        }
        target->SetEnableAlphaChannel(true);
        form->DetachObjectsFromLayers(target);
        Antialias = OptionsForm->CheckBoxObjAntialias->Checked();
        editorChanged_ = editor->DrawsWithoutAntialias();
        if (editorChanged_) form->ApplyObjectAntialiasOption(editor);
        target->SetObjAntialias(Antialias);
        target->SetDrawsWithoutAntialias(false);
    }
    TRenderScope(const TRenderScope&) = delete;
    TRenderScope& operator=(const TRenderScope&) = delete;
    ~TRenderScope() {
        if (editorChanged_) form_->ScheduleUpdateSmoothing();
        if (suspended_) form_->UpdateObjectMode(false, true, false);
    }
    bool Antialias = true;

private:
    TMainForm* form_;
    bool suspended_ = false, editorChanged_ = false;
};

// Draws the paint layer and the objects onto result, whose first row is picture row top and
// which holds the rows of the image there (in its format, with an alpha channel).
void DrawPaintAndObjects(TMainForm* form, TIEBitmap* result, int top, bool antialias, bool objectsWithAlpha) {
    TImageEnVect* editor = form->ImageEnWin;
    if (form->PaintLayerIndex > 0 && form->PaintLayerIndex < editor->LayersCount()) {
        TIELayer* paint = editor->Layers(form->PaintLayerIndex);
        result->SetPixelFormat(ie24RGB);
        result->VclBitmap();
        const TIEBitmap* b = paint->Bitmap();
        // Laid at (0, 0) of the picture, its own size, no resampling.
        b->RenderToTIEBitmap(result, 0, -top, b->Width(), b->Height(), 0, 0, b->Width(), b->Height(), true, false, 0,
                             255, rfNone, paint->Operation);
    }
    if (editor->ObjectsCount() > 0) {
        result->SetPixelFormat(ie24RGB);
        result->VclBitmap();
        editor->DrawObjectsToBitmap(result, antialias, objectsWithAlpha, true);
    }
}

// The flattened picture a band at a time: the image's rows, flattened onto the save colour
// when asked, the paint layer and the objects drawn onto them. A band is drawn with the rows
// around it that the objects' shadows reach from, so that its pixels are those of the picture
// drawn whole.
class TFlattenedRows : public TIERowSource {
public:
    TFlattenedRows(TMainForm* form, bool noObjects, bool flattenFirst)
        : form_(form), scope_(form, form->ImageEnVectVect), image_(form->ImageEnWin->Layers(0)->Bitmap()),
          flattenFirst_(flattenFirst) {
        TImageEnVect* editor = form->ImageEnWin;
        drawing_ = !noObjects && ((form->PaintLayerIndex > 0 && form->PaintLayerIndex < editor->LayersCount()) ||
                                  editor->ObjectsCount() > 0);
        translucent_ = !flattenFirst && HasTranslucentPixels(image_);
        format_ = drawing_ ? ie24RGB : image_->PixelFormat();
        // A band's colour and alpha rows.
        const size_t rowBytes = size_t(image_->Width()) * (format_ == ie8g ? 2 : 4);
        bandRows_ = int(std::clamp<size_t>(form->RenderBandBytes / std::max<size_t>(rowBytes, 1), 1,
                                           size_t(image_->Height())));
        reach_ = drawing_ ? editor->DrawReach() : 0;
    }
    TFlattenedRows(const TFlattenedRows&) = delete;
    TFlattenedRows& operator=(const TFlattenedRows&) = delete;
    ~TFlattenedRows() override {
        form_->ImageEnWin->SetDrawBand(0, -1);
        form_->ImageEnWin->ReleaseDrawScratch();
    }
    int Width() const override { return image_->Width(); }
    int Height() const override { return image_->Height(); }
    TIEPixelFormat PixelFormat() const override { return format_; }
    bool Transparent() const override { return translucent_; }
    int BandRows() const override { return bandRows_; }
    void Band(int y0, int y1) override {
        // Rows of the image as they are: nothing to flatten or draw.
        if (!drawing_ && !flattenFirst_) {
            plain_ = true;
            return;
        }
        const uint64_t started = GetTickCount64();
        const int h = image_->Height(), top = std::max(0, y0 - reach_), bottom = std::min(h, y1 + reach_);
        const int w = image_->Width(), n = bottom - top;
        const TIEPixelFormat format = image_->PixelFormat();
        if (!band_.Reshape(w, n, format, false)) throw EPictureTooLarge(w, n, IEMaxImagePixels());
        const size_t bytes = size_t(w) * (format == ie8g ? 1 : 3);
        for (int y = 0; y < n; ++y) std::memcpy(band_.Scanline(y), image_->Scanline(top + y), bytes);
        TIEBitmap* alpha = band_.AlphaChannel();
        if (!alpha->Reshape(w, n, ie8g, false)) throw EPictureTooLarge(w, n, IEMaxImagePixels());
        if (const TIEBitmap* a = image_->AlphaChannelOrNull()) {
            for (int y = 0; y < n; ++y) std::memcpy(alpha->Scanline(y), a->Scanline(top + y), size_t(w));
            alpha->Full = a->Full;
        } else {
            alpha->Fill(255);
            alpha->Full = true;
        }
        top_ = top;
        if (flattenFirst_) band_.RemoveAlphaChannel(true, SaveBackgroundColour());
        if (drawing_) {
            struct Whole {
                TImageEnVect* editor;
                ~Whole() { editor->SetDrawBand(0, -1); }
            } whole{form_->ImageEnWin};
            form_->ImageEnWin->SetDrawBand(top, h);
            const TIEPaintBand painting(top, h);
            DrawPaintAndObjects(form_, &band_, top, scope_.Antialias, translucent_);
        }
        seconds_ += double(GetTickCount64() - started) * 0.001;
    }
    const uint8_t* Row(int y) const override {
        return plain_ ? image_->Scanline(y) : std::as_const(band_).Scanline(y - top_);
    }
    const uint8_t* AlphaRow(int y) const override {
        if (!translucent_) return nullptr;
        return plain_ ? image_->AlphaChannelOrNull()->Scanline(y) : band_.AlphaChannelOrNull()->Scanline(y - top_);
    }
    // The time spent making bands.
    double Seconds() const { return seconds_; }

private:
    TMainForm* form_;
    TRenderScope scope_;
    const TIEBitmap* image_;
    bool flattenFirst_, drawing_ = false, translucent_ = false, plain_ = false;
    TIEPixelFormat format_ = ie24RGB;
    int bandRows_ = 1, reach_ = 0, top_ = 0;
    TIEBitmap band_;
    double seconds_ = 0;
};

}  // namespace

TImageEnVect* TMainForm::RenderFlattenedView(TColor colour, bool noObjects, bool flattenFirst, bool alphaFromObjects) {
    CopySaveParamsFromEditor(ImageEnVectVect);
    RenderObjectsIntoView(ImageEnVectVect, colour, noObjects, flattenFirst, alphaFromObjects);
    return ImageEnVectVect;
}

std::unique_ptr<TIERowSource> TMainForm::FlattenedRows(TColor colour, bool noObjects, bool flattenFirst) {
    ImageEnVectVect->SetBackground(colour);
    return std::make_unique<TFlattenedRows>(this, noObjects, flattenFirst);
}

void TMainForm::AfterFlattenedRows(const TIERowSource& rows) {
    if (const auto* made = dynamic_cast<const TFlattenedRows*>(&rows)) SuggestFasterRender(made->Seconds());
}

void TMainForm::RenderObjectsIntoView(TImageEnVect* target, TColor colour, bool noObjects, bool flattenFirst,
                                      bool alphaFromObjects) {
    const uint64_t started = GetTickCount64();
    TIEBitmap* image = ImageEnWin->Layers(0)->Bitmap();
    bool translucent = false;
    {
        TRenderScope scope(this, target);
        target->SetBackground(colour);
        target->LayersClear();
        target->SetLayersCurrent(0);
        TIEBitmap* result = target->IEBitmap();
        result->Assign(image);
        if (!result->HasAlphaChannel()) result->AlphaChannel();  // enabled: fully opaque

        if (flattenFirst) FlattenOntoBackground(target, true);
        result = target->IEBitmap();
        translucent = IsTranslucent(result);

        if (!noObjects) {
            const bool objectsWithAlpha = !flattenFirst && !alphaFromObjects && translucent;
            DrawPaintAndObjects(this, result, 0, scope.Antialias, objectsWithAlpha);
            // Where an object changed the colour, the object is opaque.
            if (ImageEnWin->ObjectsCount() > 0 && !objectsWithAlpha && alphaFromObjects && translucent &&
                result->Width() == image->Width() && result->Height() == image->Height()) {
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
    SuggestFasterRender(double(GetTickCount64() - started) * 0.001);
}

void TMainForm::SuggestFasterRender(double seconds) {
    if (seconds > kSlowRenderSeconds && !OptionsForm->CheckBoxUseGdiPlus->Checked() &&
        IsTranslucent(ImageEnWin->Layers(0)->Bitmap())) {
        ConfirmDontAskAgainChoice(
            "Pictavo Slow File Save Tip",
            "The last operation to render a final image took a very long time.\r\n\r\n This can happen when you "
            "have not enabled the GDI+ library option,\r\n and have transparency in your image and many "
            "objects.\r\n\r\nTo speed up saving in future, try enabling the GDI+ option on the Drawing Objects "
            "tab,\r\n or enable flattening or assume opaque object backgrounds,\r\n when saving image files (see "
            "Image File Format tab).",
            OptionsForm->CheckBoxDontWarnSlowNonGdiSave, "I Understand");
    }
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
