// The magnifier on the side panel's "Zoom" page: the editor's own bitmap at 1000 % around the
// pixel under the pointer, a red dashed crosshair on that pixel, and the editor's region
// selection mirrored 250 ms after its last change; and the editor's delayed repaint that
// paint strokes ask for.
#include "app/MainForm.h"

#include "editor/CloseupPosition.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::SetupCloseupView() {
    ImageEnViewCloseup->SetExternalBitmap(ImageEnWin->IEBitmapShared());
    ImageEnViewCloseup->SetZoom(1000);
    ImageEnViewCloseup->SetDisplayGrid(true);
    ImageEnViewCloseup->MouseWheelParams.Action = iemwNone;
    if (TIEBitmap* buffer = ImageEnViewCloseup->BackBuffer()) {
        TPen* pen = buffer->VclBitmap()->Canvas()->Pen();
        pen->SetColor(clRed);
        pen->SetStyle(psDash);
    }
}

void TMainForm::RefreshCloseupView() { SetupCloseupView(); }

void TMainForm::UpdateCloseupPosition(int x, int y) {
    const TCloseupPlacement p =
        PlaceCloseup(ImageEnViewCloseup->Zoom(), ImageEnWin->XScr2Bmp(x), ImageEnWin->YScr2Bmp(y),
                     ImageEnViewCloseup->ClientWidth(), ImageEnViewCloseup->ClientHeight(), ImageEnWin->ImageWidth(),
                     ImageEnWin->ImageHeight());
    ImageEnViewCloseup->SetViewXY(p.ViewX, p.ViewY);
    CloseupCrossX = p.CrossX;
    CloseupCrossY = p.CrossY;
    if (CloseupNeedsRepaint(p, CloseupViewX, CloseupViewY, CloseupDrawnX, CloseupDrawnY))
        ImageEnViewCloseup->Invalidate();
    CloseupViewX = p.ViewX;
    CloseupViewY = p.ViewY;
}

// Serves the navigator too, which thus never gets a crosshair.
void TMainForm::ImageEnViewCloseupDrawCanvas(TObject*, TCanvas* ACanvas, const TRect&) {
    const TTabSheet* page = PageControlNavigator->ActivePage();
    if (page != TabSheetCloseUp || page == TabSheetNavigator) return;
    if (CloseupCrossX == -1 || CloseupCrossY == -1) {
        ImageEnViewCloseup->SetVisible(false);
        return;
    }
    if (!ImageEnViewCloseup->Visible()) ImageEnViewCloseup->SetVisible(true);
    TPen* pen = ACanvas->Pen();
    pen->SetColor(clRed);
    pen->SetStyle(psDash);
    pen->SetWidth(3);
    ACanvas->MoveTo(CloseupCrossX, 0);
    ACanvas->LineTo(CloseupCrossX, ImageEnViewCloseup->Height());
    ACanvas->MoveTo(0, CloseupCrossY);
    ACanvas->LineTo(ImageEnViewCloseup->Width(), CloseupCrossY);
    CloseupDrawnX = CloseupCrossX;
    CloseupDrawnY = CloseupCrossY;
}

void TMainForm::ImageEnViewCloseupDrawBackBuffer(TObject*) {}

void TMainForm::ImageEnViewCloseupDrawBackground(TObject*, TCanvas*, const TRect&, bool&) {}

// The last request wins: each one waits the whole 250 ms again.
void TMainForm::ScheduleCloseupSelectionUpdate() {
    TimerUpdateCloseupSelection->SetEnabled(false);
    TimerUpdateCloseupSelection->SetEnabled(true);
}

void TMainForm::UpdateCloseupSelection() {
    if (ImageEnWin->Selected()) {
        ImageEnViewCloseup->Select(ImageEnWin->SelX1(), ImageEnWin->SelY1(), ImageEnWin->SelX2() + 1,
                                   ImageEnWin->SelY2() + 1, iespReplace);
    } else if (ImageEnViewCloseup->Selected()) {
        ImageEnViewCloseup->DeSelect();
    }
}

// The first request wins: later ones within the 10 ms ride along.
void TMainForm::ScheduleEditorUpdate() {
    EditorUpdateWhole = true;
    if (!TimerDoImageEnWinUpdate->Enabled()) TimerDoImageEnWinUpdate->SetEnabled(true);
}

// A paint stroke repaints only the boxes it drew: a whole repaint costs several times more.
void TMainForm::ScheduleEditorUpdateRect(const TRect& box) {
    if (IsRectEmpty(box)) return;
    const TRect before = EditorUpdateBox;
    UnionRect(EditorUpdateBox, before, box);
    if (!TimerDoImageEnWinUpdate->Enabled()) TimerDoImageEnWinUpdate->SetEnabled(true);
}

void TMainForm::DoDelayedEditorUpdate() {
    TimerDoImageEnWinUpdate->SetEnabled(false);
    const TRect box = EditorUpdateBox;
    EditorUpdateBox = TRect();
    if (EditorUpdateWhole || IsRectEmpty(box)) {
        EditorUpdateWhole = false;
        ImageEnWin->Update();
        return;
    }
    // The box's screen pixels, one more on each side for partly covered zoomed pixels.
    TImageEnView* v = ImageEnWin;
    v->UpdateRect(Rect(v->XBmp2Scr(box.Left) - 1, v->YBmp2Scr(box.Top) - 1, v->XBmp2Scr(box.Right) + 1,
                       v->YBmp2Scr(box.Bottom) + 1));
}

void TMainForm::TimerDoImageEnWinUpdateTimer(TObject*) { DoDelayedEditorUpdate(); }
