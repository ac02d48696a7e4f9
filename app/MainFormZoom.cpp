// The view and zoom commands: fixed zooms, fitting, zoom to the selection, the quick zoom
// labels, the zoom track bar with its drag panel, turning the magnification into the image,
// the debounce timers and the pixel colour in the status bar.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/ViewZoomRules.h"
#include "editor/ImageSizeLimits.h"

#include "platform/graphics/Canvas.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

// A plain untick: the fit mode is applied by the caller afterwards.
void UntickAutoFit(TMainForm* form) {
    if (form->AutoFitCheckBox->Checked()) form->AutoFitCheckBox->SetChecked(false);
}

// After a fit the view's switches follow "AutoFit" again and the fitted zoom gets its margin.
void EndFit(TMainForm* form) {
    form->ApplyAutoFitMode();
    form->ImageEnWin->SetZoom(zoomrules::AfterFit(form->ImageEnWin->Zoom()));
}

}  // namespace

void TMainForm::SetZoomPercent(double percent) {
    if (AutoFitCheckBox->Checked()) DisableAutoFit();
    ImageEnWin->SetZoom(percent);
    SyncZoomControls(true);
}

void TMainForm::ZoomByFactor(double factor) { ImageEnWin->SetZoom(zoomrules::StepZoom(ImageEnWin->Zoom(), factor)); }

void TMainForm::RequestSmoothingUpdate() { ScheduleUpdateSmoothing(); }

void TMainForm::CopyPixelColorToClipboard() { Clipboard()->SetAsText(LastPixelText); }

void TMainForm::TBItemCopyPixelColorToClipboardClick(TObject*) { CopyPixelColorToClipboard(); }

void TMainForm::TBItem_View50pClick(TObject*) { SetZoomPercent(50); }

void TMainForm::Viewat100ItemClick(TObject*) { SetZoomPercent(100); }

void TMainForm::TBItem_View200pClick(TObject*) { SetZoomPercent(200); }

void TMainForm::ZoomtoSelectionItemClick(TObject*) {
    if (WarnIfNoSelection()) return;
    if (AutoFitCheckBox->Checked()) DisableAutoFit();
    const int x1 = ImageEnWin->SelX1(), y1 = ImageEnWin->SelY1();
    const int x2 = ImageEnWin->SelX2(), y2 = ImageEnWin->SelY2();
    ImageEnWin->ZoomSelection();
    ImageEnWin->SetZoom(zoomrules::AfterSelectionZoom(ImageEnWin->Zoom()));
    SyncZoomControls(true);
    ImageEnWin->Select(x1, y1, x2 + 1, y2 + 1, iespReplace);
    UpdateSelectionInfo(false);
}

void TMainForm::ViewtoFitItemClick(TObject*) {
    ImageEnWin->SetAutoShrink(true);
    ImageEnWin->Update();
    EndFit(this);
}

void TMainForm::FitWidthItemClick(TObject*) {
    UntickAutoFit(this);
    ImageEnWin->FitToWidth();
    ImageEnWin->Update();
    EndFit(this);
}

void TMainForm::FitHeightItemClick(TObject*) {
    UntickAutoFit(this);
    ImageEnWin->SetAutoShrink(false);
    ImageEnWin->FitToHeight();
    ImageEnWin->Update();
    EndFit(this);
}

void TMainForm::ViewtoStretchItemClick(TObject*) {
    UntickAutoFit(this);
    ImageEnWin->SetAutoShrink(true);
    ImageEnWin->SetAutoStretch(true);
    ImageEnWin->Update();
    ApplyAutoFitMode();
    ImageEnWin->SetZoom(zoomrules::AfterStretch(ImageEnWin->Zoom()));
}

void TMainForm::acLabelViewQuickClick(TObject* Sender) {
    const auto* label = dynamic_cast<TLabel*>(Sender);
    if (!label) return;
    if (AutoFitCheckBox->Checked()) DisableAutoFit();
    const AnsiString caption = label->Caption();
    if (caption == "50%" || caption == "200%" || caption == "100%") {
        ImageEnWin->SetZoom(caption == "50%" ? 50 : caption == "200%" ? 200 : 100);
        SyncZoomControls(true);
    } else if (caption == "FIT" || caption == "Fit") {
        ViewtoFitItemClick(Sender);
    } else if (caption == "SELECT" || caption == "Select") {
        ZoomtoSelectionItemClick(Sender);
    } else if (caption == "Stretch" || caption == "STRETCH") {
        ViewtoStretchItemClick(Sender);
    }
}

void TMainForm::ZoomTrackBarChange(TObject*) {
    if (!ZoomTrackBarFollows || !IsInitialized()) return;
    if (AutoFitCheckBox->Checked()) DisableAutoFit();
    ImageEnWin->SetZoom(zoomrules::ZoomOfBarPosition(ZoomTrackBar->Position()));
    SyncZoomControls(false);
}

namespace {

void ZoomFromMouse(TMainForm* form, int y) {
    form->ZoomTrackBar->SetPosition(zoomrules::DragPosition(form->ZoomTrackBar->Max(), y, form->ZoomLevelPanel->Height()));
    form->SyncZoomControls(false);
}

// The label rides on the panel: its mouse positions are taken in the panel's coordinates.
int PanelY(TMainForm* form, TObject* sender, int y) {
    return sender == form->ZoomLevelLabel ? y + form->ZoomLevelLabel->Top() : y;
}

}  // namespace

void TMainForm::ZoomLevelPanelMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int Y) {
    ZoomPanelDragging = true;
    ZoomFromMouse(this, PanelY(this, Sender, Y));
}

void TMainForm::ZoomLevelPanelMouseMove(TObject* Sender, TShiftState, int, int Y) {
    if (ZoomPanelDragging) ZoomFromMouse(this, PanelY(this, Sender, Y));
}

void TMainForm::ZoomLevelPanelMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ZoomPanelDragging = false; }

void TMainForm::ZoomLevelPanelExit(TObject*) { ZoomPanelDragging = false; }

void TMainForm::ZoomLevelLabelDblClick(TObject* Sender) {
    ZoomPanelDragging = false;
    Viewat100ItemClick(Sender);
}

void TMainForm::ZoomLevelPanelClick(TObject*) {}

void TMainForm::Panel_ImageZoomLabelsResize(TObject*) {}

void TMainForm::ImageEnWinMouseWheel(TObject*, TShiftState, int, TPoint, bool&) {
    if (AutoFitCheckBox->Checked()) DisableAutoFit();
}

// The objects and the paint layer are scaled with the picture. The command is one undo
// step: with objects or a paint layer the step holds them too, so one undo puts all back.
void TMainForm::ItemAdjustToViewClick(TObject*) {
    TImageEnVect* v = ImageEnWin;
    if (v->IsEmpty()) return;
    v->SetLayersCurrent(0);
    if (!StepSizeAllowed("The picture was not resized to the view", std::max(1, v->ExtentX()), std::max(1, v->ExtentY())))
        return;
    const bool paintLayer = PaintLayerIndex >= 0 && PaintLayerIndex < v->LayersCount();
    TImageEnProc* proc = v->Proc();
    proc->SaveUndoCaptioned("Resizing image to match view",
                            paintLayer || v->ObjectsCount() > 0 ? ieuObjectsAndLayers : ieuImage);
    const int oldWidth = v->ImageWidth(), oldHeight = v->ImageHeight();
    ivec->IEBitmap()->Assign(v->IEBitmap());
    v->DrawZoomedImage(ivec->IEBitmap());
    v->IEBitmap()->Assign(ivec->IEBitmap());
    ivec->IEBitmap()->FreeImage();
    v->ImageChange();  // the new size, then a repaint
    {
        AutoUndoOff once(proc);
        ScaleObjectsForResize(double(v->ImageWidth()) / oldWidth, double(v->ImageHeight()) / oldHeight);
    }
    SetZoomPercent(100);
    SetDirty(true);
}

void TMainForm::TimerUpdateSmoothingTimer(TObject*) {
    TimerUpdateSmoothing->SetEnabled(false);
    DoUpdateSmoothing();
}

void TMainForm::TimerUpdateCloseupSelectionTimer(TObject*) {
    TimerUpdateCloseupSelection->SetEnabled(false);
    UpdateCloseupSelection();
}

void TMainForm::TimerUpdatePixelTimer(TObject*) {
    if (IsQuitRequested()) return;
    TimerUpdatePixel->SetEnabled(false);
    UpdatePixelUnderCursor(LastEditorMouseX, LastEditorMouseY);
    UpdateCloseupPosition(LastEditorMouseX, LastEditorMouseY);
}

void TMainForm::StatusBarDrawPanel(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect) {
    if (Panel != Bar->Panels()->Items(2)) return;
    TCanvas* canvas = Bar->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(LastPixelColor);
    canvas->FillRect(Rect);
}
