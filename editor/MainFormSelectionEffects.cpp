// The selection effects: blur, grey and dim outside the selection, the shadow box, interlacing
// inside or outside it, the glow around it, and their frames. Effects outside the selection
// run on its inverse; the copies the shadow box and the glow work on live in ivec. Each entry
// is one undo step, the merge of the transparency before it included.
#include "app/MainForm.h"

#include "app/CommandMap.h"
#include "app/CommandUndoStep.h"
#include "app/OptionsForm.h"
#include "editor/ImageSizeLimits.h"
#include "editor/ScratchFrames.h"
#include "editor/SelectionEffects.h"
#include "platform/imaging/IEMask.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TrackBar.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

enum EffectFlag : uint16_t {
    efBlurOutside = 1,
    efGreyOutside = 2,
    efDimOutside = 4,
    efShadowBox = 8,
    efBlurInside = 16,
    efInterlaceOutside = 32,
    efInterlaceInside = 64,
    efBlurredInterlaceInside = 128,
    efSecureInterlaceInside = 256,
};

struct EffectEntry {
    const char* Handler;
    uint16_t Flags;
    int GlowMode;
    bool MergeFirst;  // the transparency is merged first when the options ask for it
};

constexpr EffectEntry kEffectEntries[] = {
    {"EnhanceSelectionBlurItemClick", efBlurOutside, 0, true},
    {"EnhanceSelectionGreyOutside1Click", efGreyOutside, 0, false},
    {"EnhanceSelectionDimOutside1Click", efDimOutside, 0, false},
    {"EnhanceSelectionShadowboxClick", efShadowBox, 0, false},
    {"EnhanceSelectionBlurGreyDimOutsideClick", efBlurOutside | efGreyOutside | efDimOutside, 0, true},
    {"BlurSelectedRegionHeavily1Click", efBlurInside, 0, true},
    {"TBItemInterlaceOutsideClick", efInterlaceOutside, 0, true},
    {"TBItemInterlaceSelectedRegionClick", efInterlaceInside, 0, true},
    {"TBItemMinBlackenSelectedRegionClick", efBlurredInterlaceInside, 0, true},
    {"TBItemMaxBlackenSelectedRegionClick", efSecureInterlaceInside, 0, true},
    {"TBItemAddGlowToSelectionClick", 0, 1, false},
    {"TBItemEnhanceGlowPopClick", 0, 2, false},
};

constexpr TColor kGlowFrame = TColor(RGB(128, 128, 128));
constexpr TColor kDimFrame = TColor(RGB(227, 227, 227));
constexpr TColor kGlowColour = TColor(RGB(250, 197, 0));

// Where the copy of the selection's rectangle (left, top)-(right, bottom), grown by a shadow
// to copyWidth x copyHeight, lies in the image so that its content covers itself again.
TPoint GrownCopyOrigin(int left, int top, int right, int bottom, int copyWidth, int copyHeight) {
    return TPoint{left - (copyWidth - (right - left)) / 2, top - (copyHeight - (bottom - top)) / 2};
}

// The four points one pixel inside the corners are all selected: the selection is a rectangle.
bool LooksRectangular(TImageEnView* v, int left, int top, int right, int bottom) {
    const TIEMask* m = v->SelectionMask();
    return m->GetPixel(left + 1, top + 1) && m->GetPixel(right - 1, top + 1) && m->GetPixel(right - 1, bottom - 1) &&
           m->GetPixel(left + 1, bottom - 1);
}

// The caption of an effect's one undo step: an effect of one processing call keeps that
// call's own caption.
AnsiString EffectCaption(bool blurOutside, bool greyOutside, bool dimOutside, bool shadowBox, bool blurInside,
                         bool interlace, int glowMode) {
    if (glowMode > 0) return "Adding glow";
    if (shadowBox) return "Adding shadowbox";
    if (interlace) return "Interlacing";
    if (int(blurOutside) + int(greyOutside) + int(dimOutside) + int(blurInside) > 1) return "Enhancing selection";
    if (greyOutside) return IEProcCaption::ConvertToGray;
    if (dimOutside) return IEProcCaption::Contrast;
    return IEProcCaption::Blur;
}

}  // namespace

void RegisterSelectionEffectCommands(TCommandRegistry& r) {
    for (const EffectEntry& e : kEffectEntries)
        r.Add(e.Handler, [e](TMainForm* f, TObject*) {
            const auto has = [&e](EffectFlag flag) { return (e.Flags & flag) != 0; };
            // The merge before the effect belongs to the effect's step; without a selection
            // (or selected objects to select around) the effect does nothing and the merge is a
            // step of its own.
            const bool effect =
                f->ImageEnWin->Selected() || (f->IsObjectMode() && f->ImageEnWin->SelObjectsCount() > 0);
            std::optional<CommandUndoStep> step;
            if (e.MergeFirst && effect) {
                f->ImageEnWin->SetLayersCurrent(0);
                step.emplace(f->ImageEnWin->Proc(),
                             EffectCaption(has(efBlurOutside), has(efGreyOutside), has(efDimOutside), has(efShadowBox),
                                           has(efBlurInside),
                                           (e.Flags & (efInterlaceOutside | efInterlaceInside |
                                                       efBlurredInterlaceInside | efSecureInterlaceInside)) != 0,
                                           e.GlowMode),
                             ieuImage);
            }
            if (e.MergeFirst) f->MergeTransparencyIfAsked();
            f->EnhanceSelection(has(efBlurOutside), has(efGreyOutside), has(efDimOutside), has(efShadowBox),
                                has(efBlurInside), has(efInterlaceOutside), has(efInterlaceInside),
                                has(efBlurredInterlaceInside), has(efSecureInterlaceInside), e.GlowMode);
        });
}

void TMainForm::EnhanceSelection(bool blurOutside, bool greyOutside, bool dimOutside, bool shadowBox, bool blurInside,
                                 bool interlaceOutside, bool interlaceInside, bool blurredInterlaceInside,
                                 bool secureInterlaceInside, int glowMode) {
    if (WarnIfNoSelection()) return;
    LeaveObjectMode();
    TOptionsForm* o = OptionsForm;
    TImageEnVideoView* v = ImageEnWin;
    TImageEnProc* proc = v->Proc();
    TImageEnProc* iproc = ivec->Proc();
    const int inside = o->InsideBlurNumberEdit->Value(), outside = o->OutsideBlurNumberEdit->Value();
    const int dim = -o->DimmingLevelTrackBar->Position();
    const int left = v->SelX1(), top = v->SelY1(), right = v->SelX2(), bottom = v->SelY2();
    // The shadow box and the glow shade a copy of the selected rectangle grown by their shadow.
    if (shadowBox || glowMode > 0) {
        const int64_t radius = glowMode > 0 ? 8 : o->ShadowRadiusEdit->Value() / 2;
        const auto half = [](int offset) { return std::abs(int64_t(std::floor(offset / 2.0))); };
        const int64_t gx = radius + (glowMode > 0 ? 0 : half(o->ShadowOffsetXEdit->Value()));
        const int64_t gy = radius + (glowMode > 0 ? 0 : half(o->ShadowOffsetYEdit->Value()));
        if (!StepSizeAllowed(glowMode > 0 ? "The glow was not added" : "The shadow box was not added",
                             int64_t(right) - left + 1 + 2 * gx, int64_t(bottom) - top + 1 + 2 * gy))
            return;
    }
    v->SaveSelection();
    const CommandUndoStep step(proc,
                               EffectCaption(blurOutside, greyOutside, dimOutside, shadowBox, blurInside,
                                             interlaceOutside || interlaceInside || blurredInterlaceInside ||
                                                 secureInterlaceInside,
                                             glowMode),
                               ieuImage);

    if (blurInside) proc->Blur(inside);
    TIEBitmap* copy = ivec->IEBitmap();
    // The glow follows the selection's shape; the shadow box is merged onto the save colour,
    // so its copy keeps the whole rectangle.
    if (shadowBox || glowMode > 0) {
        ivec->DeSelect();
        v->CopySelectionToIEBitmap(copy, glowMode > 0);
    }
    if (blurOutside || greyOutside || dimOutside || shadowBox || interlaceOutside || glowMode > 0) v->InvertSelection();

    if (blurOutside) proc->Blur(outside);
    if (greyOutside) proc->ConvertToGray();
    if (dimOutside) proc->Contrast(dim);
    if (interlaceOutside) InterlaceSelection(1, 25, -40, 0, false);
    if (interlaceInside) {
        InterlaceSelection(1, 25, -25, 0, false);
        FrameSelection(1, clBlack);
    }
    if (blurredInterlaceInside) {
        proc->Blur(5.0);
        InterlaceSelection(1, 50, -50, 0, false);
        FrameSelection(2, clBlack);
        SetDirty(true);
    }
    if (secureInterlaceInside) {
        InterlaceSelection(1, 100, -100, 0, true);
        proc->HSLvar(0, 0, 60);
        FrameSelection(1, clBlack);
        SetDirty(true);
    }
    if (shadowBox) {
        copy->AlphaChannel();
        iproc->AddSoftShadow(o->ShadowRadiusEdit->Value() / 2, int(std::floor(o->ShadowOffsetXEdit->Value() / 2.0)),
                             int(std::floor(o->ShadowOffsetYEdit->Value() / 2.0)), true, clBlack, 100);
        ivec->SetBackground(o->ColorBackgroundSave->ActiveColor());
        iproc->RemoveAlphaChannel(true);
        ivec->SetBackground(GetViewBackgroundColor());
        const TPoint at = GrownCopyOrigin(left, top, right, bottom, copy->Width(), copy->Height());
        copy->CopyRectTo(v->IEBitmap(), 0, 0, at.x, at.y, copy->Width(), copy->Height(), true);
        v->Update();
    }
    if (glowMode > 0) {
        if (glowMode == 2) {
            iproc->HSLvar(0, 0, 10);
            proc->HSVvar(0, 0, -10);
            proc->Blur(2.0);
        }
        copy->AlphaChannel();
        iproc->AddSoftShadow(8.0, 0, 0, true, kGlowColour, 100);
        ivec->SetBackground(GetViewBackgroundColor());
        const TPoint at = GrownCopyOrigin(left, top, right, bottom, copy->Width(), copy->Height());
        copy->RenderToTIEBitmapEx(v->IEBitmap(), at.x, at.y, copy->Width(), copy->Height(), 0, 0, copy->Width(),
                                  copy->Height(), 100, rfLinear, ielNormal);
    }

    v->Update();
    v->RestoreSelection();
    if (interlaceOutside)
        FrameSelection(1, clBlack);
    else if (glowMode > 0 && LooksRectangular(v, left, top, right, bottom))
        FrameSelection(1, kGlowFrame);
    else if (dimOutside)
        FrameSelection(1, kDimFrame);

    UpdateSelectionInfo(true);
    copy->FreeImage();
    SetDirty(true);
}

void TMainForm::FrameSelection(int count, TColor colour) {
    DrawNestedFrames(ImageEnWin, ivec,
                     TRect(ImageEnWin->SelX1(), ImageEnWin->SelY1(), ImageEnWin->SelX2() + 1, ImageEnWin->SelY2() + 1),
                     count, colour);
    ImageEnWin->Update();
}

void TMainForm::InterlaceSelection(int bandHeight, int valueA, int valueB, int hue, bool useHSL) {
    TImageEnProc* proc = ImageEnWin->Proc();
    const CommandUndoStep step(proc, "Interlacing", ieuImage);
    const auto shade = [&](int removedBand, int value) {
        ImageEnWin->SaveSelection();
        MaskOutBand(bandHeight, removedBand);
        // A selection within the removed rows leaves nothing: the whole image must not change.
        if (ImageEnWin->Selected()) {
            if (useHSL)
                proc->HSLvar(hue, 0, value);
            else
                proc->HSVvar(hue, 0, value);
        }
        ImageEnWin->RestoreSelection();
    };
    shade(0, valueB);
    shade(1, valueA);
}

void TMainForm::MaskOutBand(int bandHeight, int band) {
    TIEMask* mask = ImageEnWin->SelectionMask();
    int row = -1, current = 0;
    for (int y = 0; y < mask->Height(); ++y) {
        if (++row == bandHeight) {
            row = 0;
            current = 1 - current;
        }
        if (current == band) std::fill_n(mask->Scanline(y), mask->Width(), uint8_t(0));
    }
    ImageEnWin->SelectCustom();
}

void TMainForm::InvertSelectionClick(TObject*) {
    if (WarnIfNoSelection()) return;
    ImageEnWin->InvertSelection();
}
