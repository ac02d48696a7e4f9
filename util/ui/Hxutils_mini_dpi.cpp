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

void Hxb_RescaleImageList(TImageList* source, TImageList* target, int size) {
    if (!source || size <= 0) return;
    const bool inPlace = !target || target == source;
    if (inPlace && size == source->Width()) return;
    if (!target) target = source;
    const int sw = source->Width(), sh = source->Height();

    // Copies first: the target may be the source itself.
    TImageList copies(nullptr);
    copies.SetSize(sw, sh);
    for (int i = 0; i < source->Count(); ++i) copies.AddFrom(source, i, Rect(0, 0, sw, sh));
    target->Clear();
    target->SetSize(size, size);
    const double ratio = sw > 0 ? double(size) / double(sw) : 0;
    TRect place = Rect(0, 0, size, size);
    if (size == sw) {
        place = Rect(0, 0, sw, sh);
    } else if (ratio > 1 && ratio <= 1.2) {
        // Only slightly larger: padded rather than blurred by stretching.
        place = Bounds((size - sw) / 2, (size - sh) / 2, sw, sh);
    }
    for (int i = 0; i < copies.Count(); ++i) target->AddFrom(&copies, i, place);
}
