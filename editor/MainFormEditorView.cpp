// The editor view's events (selection, view changes, zoom, mouse), the auto-fit mode and
// the view services other commands use: the whole-image selection, the no-selection
// warning, view-to-image coordinates and a view's resolution.
#include "app/MainForm.h"

#include "platform/imaging/IOParams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/Timer.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

// At most one pixel each way: the view holds no image.
bool HasNoImage(TImageEnView* view) { return view->ImageWidth() <= 1 && view->ImageHeight() <= 1; }

bool PaintbrushChecked(TMainForm* f) { return f->TBItem_PaintbrushObject && f->TBItem_PaintbrushObject->Checked(); }

}  // namespace

// ---- auto-fit -------------------------------------------------------------------------

void TMainForm::AutoFitModeChange(TObject*) {
    if (IsReady()) ApplyAutoFitMode();
}

void TMainForm::DisableAutoFit() {
    AutoFitCheckBox->SetChecked(false);
    ApplyAutoFitMode();
}

void TMainForm::ApplyAutoFitMode() {
    if (AutoFitCheckBox->Checked()) {
        ImageEnWin->SetAutoShrink(true);
        ImageEnWin->SetAutoStretch(false);
        ImageEnWin->Update();
    } else {
        ImageEnWin->SetAutoShrink(false);
        ImageEnWin->SetAutoStretch(false);
    }
    if (IsMainWindowHidden() || !Visible() || !ImageEnWin->Visible() || CaptureRunning) return;
    if (ImageEnWin->CanFocus()) ImageEnWin->SetFocus();
}

// ---- view events ----------------------------------------------------------------------

void TMainForm::ImageEnWinSelectionChanging(TObject*) {
    UpdateImageSizeStatus(false);
    ScheduleCloseupSelectionUpdate();
}

void TMainForm::ImageEnWinSelectionChange(TObject*) {
    UpdateSelectionInfo(false);
    UpdateLastManualRegion();
}

void TMainForm::ivecViewChange(TObject*, int Change) {
    if (LoadingFile) return;
    if (Change == ievcZoom) SyncZoomControls(true);
}

// While the view scrolls or zooms, objects draw fast; the smoothing timer brings the full
// quality back once the view rests.
void TMainForm::ImageEnWinViewChanging(TObject*, int Change) {
    if (LoadingFile || Change == ievcSize) return;
    if (!HasObjectsOrPaint()) return;
    UpdateObjectAntiAliasSetting(true);
    ScheduleUpdateSmoothing();
}

void TMainForm::ImageEnWinZoomIn(TObject*, double&) {}

void TMainForm::ImageEnWinZoomOut(TObject*, double&) {}

void TMainForm::ImageEnWinMouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int X, int Y) {
    ObjectInteractionSuspended = false;
    const bool right = Shift.Contains(ssRight);
    if (!right && PaintbrushChecked(this)) {
        SavedViewCursor = ImageEnWin->Cursor();
        ImageEnWin->SetCursor(crIEPaintBrush);
        ImageEnWinMouseMove(Sender, Shift, X, Y);
        return;
    }
    if (right && IsObjectMode()) {
        ObjectInteractionSuspended = true;
        ImageEnWin->SetMouseInteractVt(TIEMouseInteractVt{});
    }
    ImageEnWin->SetMouseCapture(true);
    DragStartX = X;
    DragStartY = Y;
    DragStartViewX = ImageEnWin->ViewX();
    DragStartViewY = ImageEnWin->ViewY();
    SavedViewCursor = ImageEnWin->Cursor();
    if (SavedViewCursor == crIEViewArrow) ImageEnWin->SetCursor(crIEGrabHand);
}

void TMainForm::ImageEnWinMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (InsideCloseQuery || IsQuitRequested() || HasNoImage(ImageEnWin)) return;
    const bool right = Shift.Contains(ssRight);
    if (right || !PaintbrushChecked(this)) {
        ScheduleUpdateUnderCursor(X, Y);
        if (right && ImageEnWin->MouseCapture())
            ImageEnWin->SetViewXY(DragStartViewX + DragStartX - X, DragStartViewY + DragStartY - Y);
        return;
    }
    PaintAtMouse(Shift, X, Y);
}

void TMainForm::ImageEnWinMouseUp(TObject*, TMouseButton, TShiftState Shift, int, int) {
    PaintStrokeInProgress = false;
    if (!Shift.Contains(ssRight) && PaintbrushChecked(this)) return;
    ImageEnWin->SetMouseCapture(false);
    ImageEnWin->SetCursor(SavedViewCursor);
    ImageEnWin->SetCursor(crIEViewArrow);
    if (ObjectInteractionSuspended) UpdateObjectMode(false, true, false);
}

// ---- view services --------------------------------------------------------------------

void TMainForm::SelectWholeImageIfNone() {
    if (ImageEnWin->Selected()) return;
    ImageEnWin->Select(0, 0, ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight(), iespReplace);
    UpdateSelectionInfo(false);
}

bool TMainForm::WarnIfNoSelection() {
    if (ImageEnWin->Selected()) return false;
    if (IsObjectMode() && ImageEnWin->SelObjectsCount() > 0) {
        SelectAroundObjects(false);
        return false;
    }
    Application->MessageBox("You need to make a selection first.", "Information", MB_ICONINFORMATION);
    return true;
}

bool TMainForm::ScreenToBitmapClamped(int x, int y, int& bx, int& by) {
    const double z = std::max(ImageEnWin->Zoom() / 100.0, 0.0001);
    bx = int(double(int(double(x - ImageEnWin->OffsetX()) / z)) + ImageEnWin->ViewX() / z);
    by = int(double(int(double(y - ImageEnWin->OffsetY()) / z)) + ImageEnWin->ViewY() / z);
    bool inside = true;
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    if (bx >= width) bx = width - 1, inside = false;
    if (by >= height) by = height - 1, inside = false;
    if (bx < 0) bx = 0, inside = false;
    if (by < 0) by = 0, inside = false;
    return inside;
}

void TMainForm::SetViewDpi(TImageEnView* view, int dpiX, int dpiY) {
    if (dpiX <= 0) dpiX = 80;
    if (dpiY <= 0) dpiY = 80;
    view->SetDPIX(dpiX);
    view->SetDPIY(dpiY);
    view->IO()->Params.DPIX = dpiX;
    view->IO()->Params.DPIY = dpiY;
}
