// The main status bar: the texts of its panels, the image size with its note and the
// selection or object size (panel 1), the width of the message panel, and the readout of the
// pixel under the pointer (the swatch of panel 2 and the text of panel 3).
#include "app/MainForm.h"

#include "app/ViewZoomRules.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

void TMainForm::SetStatusText(const AnsiString& text, int panel) {
    TStatusPanels* panels = StatusBar->Panels();
    if (panel < 0 || panel >= panels->Count()) return;
    panels->Items(panel)->SetText(text);
}

void TMainForm::UpdateImageSizeStatus(bool recompute) {
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    if (width <= 1 && height <= 1) {
        FileSizeText = "";
        ResolutionText = "";
        SetStatusText("", 1);
        return;
    }
    if (recompute) ResolutionText = IntToStr(width) + "x" + IntToStr(height);
    AnsiString text = ResolutionText + "  [" + FileSizeText + "]";
    if (ImageEnWin->Selected()) {
        text += "  " + IntToStr(ImageEnWin->SelX2() - ImageEnWin->SelX1() + 1) + "x" +
                IntToStr(ImageEnWin->SelY2() - ImageEnWin->SelY1() + 1);
    } else if (IsObjectMode()) {
        const AnsiString objects = GetObjectStatusText();
        if (!objects.IsEmpty()) text += "  " + objects;
    }
    SetStatusText(text, 1);
}

void TMainForm::UpdateSelectionInfo(bool flag) {
    UpdateImageSizeStatus(flag);
    ScheduleCloseupSelectionUpdate();
}

void TMainForm::FormResize(TObject*) {
    TStatusPanels* panels = StatusBar->Panels();
    int others = 0;
    for (int i = 1; i < panels->Count(); ++i) others += panels->Items(i)->Width();
    panels->Items(0)->SetWidth(std::max(60, StatusBar->Width() - others));
}

// ---- the pixel under the pointer --------------------------------------------------------

// Moves only update the position while the timer runs: one readout per 50 ms at most.
void TMainForm::ScheduleUpdateUnderCursor(int x, int y) {
    LastEditorMouseX = x;
    LastEditorMouseY = y;
    if (!TimerUpdatePixel->Enabled()) TimerUpdatePixel->SetEnabled(true);
}

namespace {

// The swatch of panel 2 shows the new colour; the bar repaints as a whole.
void InvalidateSwatch(TStatusBar* bar) { bar->Invalidate(); }

}  // namespace

void TMainForm::UpdatePixelUnderCursor(int x, int y) {
    const int bx = ImageEnWin->XScr2Bmp(x), by = ImageEnWin->YScr2Bmp(y);
    const TIEBitmap* image = ImageEnWin->Layers(0)->Bitmap();
    if (bx < 0 || by < 0 || bx >= image->Width() || by >= image->Height()) {
        ClearPixelUnderCursor();
        return;
    }
    const TRGB pixel = image->GetPixels(bx, by);
    LastPixelColor = TColor(pixel.r | (pixel.g << 8) | (pixel.b << 16));
    LastPixelText = zoomrules::PixelText(pixel.r, pixel.g, pixel.b, image->GetAlpha(bx, by));
    SetStatusText(LastPixelText, 3);
    InvalidateSwatch(StatusBar);
}

void TMainForm::ClearPixelUnderCursor() {
    LastPixelColor = clBtnFace;
    LastPixelText = "";
    SetStatusText(LastPixelText, 3);
    InvalidateSwatch(StatusBar);
}
