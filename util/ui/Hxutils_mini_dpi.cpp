#include "util/ui/Hxutils_mini_ui.h"

#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "util/Hxutils_win.h"

#include <memory>
#include <vector>

int Hxb_GetScreenDpi() { return Screen ? Screen->PixelsPerInch() : -1; }

bool Hxb_IsDefaultDpi() { return !Screen || Screen->PixelsPerInch() <= 96; }

int Hxb_ScaleByDpi(int value) {
    const float factor = float(Hxb_GetScreenDpi()) * (1.0f / 96.0f);
    return int(float(value) * factor);
}

void Hxb_ScaleFontForDpi(TControl* control, int dpi) {
    if (!control || !control->Font()) return;
    if (dpi == -1) dpi = Hxb_GetScreenDpi();
    TFont* font = control->Font();
    if (dpi > 96) {
        font->SetSize(int(font->Size() * dpi * (1.0 / 96.0)));
    } else if (dpi > 40 && dpi < 96) {
        // Small DPI: the bitmap font of old systems, a little larger than the plain ratio.
        font->SetName("Microsoft Sans Serif");
        font->SetSize(int(font->Size() * (96.0 / dpi) + 0.7));
    }
}

// ---- Window frames ---------------------------------------------------------------------------

namespace {

// The late-bound frame-bounds query: empty until first wanted, released at shutdown.
using FrameBoundsQuery = bool (desktop::IDesktop::*)(HWND, TRect&);
struct FrameBoundsBinding {
    bool Loaded = false;
    FrameBoundsQuery Query = nullptr;
};
FrameBoundsBinding& Binding() {
    static FrameBoundsBinding binding;
    return binding;
}

}  // namespace

void Hxb_LoadDwmApi() {
    Binding().Loaded = true;
    Binding().Query = &desktop::IDesktop::GetExtendedFrameBounds;
}

void Hxb_UnloadDwmApi() {
    if (!Binding().Loaded) return;
    Binding() = FrameBoundsBinding{};
}

bool Hxb_DwmApiLoaded() { return Binding().Loaded; }

bool Hxb_GetWindowRectDwm(HWND wnd, TRect& rect, bool useComposition) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    if (useComposition && HX_OSIsVistaOrLater()) {
        if (!Binding().Query) Hxb_LoadDwmApi();
        // Top-level windows only: an owned window reports its owner as parent.
        if (desk.GetParent(wnd) == 0 && Binding().Query && (desk.*Binding().Query)(wnd, rect)) return true;
    }
    return desk.GetWindowRect(wnd, rect);
}

// ---- Image lists -----------------------------------------------------------------------------

namespace {

std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
    auto b = std::make_unique<TBitmap>(width, height, pf32bit);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, width, height));
    return b;
}

}  // namespace

void Hxb_RescaleImageList(TImageList* source, TImageList* target, int size) {
    if (!source || size <= 0) return;
    const bool inPlace = !target || target == source;
    if (inPlace && size == source->Width()) return;
    if (!target) target = source;
    const int sw = source->Width(), sh = source->Height();

    // Copies first: the target may be the source itself.
    struct Image {
        std::unique_ptr<TBitmap> Colour, Mask;
    };
    std::vector<Image> images;
    for (int i = 0; i < source->Count(); ++i) {
        Image img{WhiteBitmap(sw, sh), WhiteBitmap(sw, sh)};
        source->Draw(img.Colour->Canvas(), 0, 0, i, dsTransparent, itImage);
        source->Draw(img.Mask->Canvas(), 0, 0, i, dsNormal, itMask);
        images.push_back(std::move(img));
    }
    target->Clear();
    target->SetSize(size, size);
    const double ratio = sw > 0 ? double(size) / double(sw) : 0;
    for (Image& img : images) {
        if (size == sw) {
            target->Add(img.Colour.get(), img.Mask.get());
            continue;
        }
        auto colour = WhiteBitmap(size, size), mask = WhiteBitmap(size, size);
        if (ratio <= 1 || ratio > 1.2) {
            colour->Canvas()->StretchDraw(Rect(0, 0, size, size), img.Colour.get());
            mask->Canvas()->StretchDraw(Rect(0, 0, size, size), img.Mask.get());
        } else {
            // Only slightly larger: padded rather than blurred by stretching.
            const int dx = (size - sw) / 2, dy = (size - sh) / 2;
            colour->Canvas()->Draw(dx, dy, img.Colour.get());
            mask->Canvas()->Draw(dx, dy, img.Mask.get());
        }
        target->Add(colour.get(), mask.get());
    }
}
