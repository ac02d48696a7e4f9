// The editor view's design settings, the magnifier and its timer, and the events of the
// editor view, the magnifier, the navigator and the zoom controls that the editor handles.
// Runs once in the constructor, after the command surfaces exist.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::BuildEditorViewComponents() {
    ImageEnWin->SetZoomFilter(rfLinear);
    ImageEnWin->SetDelayZoomFilter(true);
    ImageEnWin->SetMouseInteract(TIEMouseInteract{miSelect});
    ImageEnWin->SetSelectionBase(iesbBitmap);
    ImageEnWin->SetAutoShrink(true);
    // A click picks an object only as near as a grip reaches: without a limit a click on an
    // empty spot would pick the nearest object however far away it lies.
    ImageEnWin->SelectDistanceLimit = ImageEnWin->GripHalfSize;
    AutoFitCheckBox->SetChecked(true);  // the design's default: large images fit the view
    // Panel 1 (sizes), 3 (the pixel's colour) and 4 (the modified marker) are centred.
    for (const int panel : {1, 3, 4}) StatusBar->Panels()->Items(panel)->SetAlignment(taCenter);

    // The magnifier owns no image: SetupCloseupView lends it the editor's bitmap.
    ImageEnViewCloseup = CreateComponent<TImageEnView>(this);
    ImageEnViewCloseup->SetName("ImageEnViewCloseup");
    ImageEnViewCloseup->SetParent(TabSheetCloseUp);
    ImageEnViewCloseup->SetAlign(alClient);
    ImageEnViewCloseup->SetScrollBars(ssNone);
    ImageEnViewCloseup->SetCenter(false);
    ImageEnViewCloseup->SetSelectionOptions(TIESelectionOptions{iesoAnimated, iesoCutBorders, iesoMarkOuter});
    ImageEnViewCloseup->SetSelectionBase(iesbBitmap);
    ImageEnViewCloseup->SetDelayZoomFilter(true);
    ImageEnViewNav->SetScrollBars(ssNone);
    ImageEnViewNav->SetCenter(false);
    ImageEnViewNav->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
    for (TImageEnView* view : {ImageEnViewCloseup, ImageEnViewNav}) {
        view->OnDrawCanvas = TIEDrawCanvasEvent(this, &TMainForm::ImageEnViewCloseupDrawCanvas);
        view->OnDrawBackBuffer = TNotifyEvent(this, &TMainForm::ImageEnViewCloseupDrawBackBuffer);
        view->OnDrawBackground = TIEDrawBackgroundEvent(this, &TMainForm::ImageEnViewCloseupDrawBackground);
    }
    TimerDoImageEnWinUpdate = CreateComponent<TTimer>(this);
    TimerDoImageEnWinUpdate->SetName("TimerDoImageEnWinUpdate");
    TimerDoImageEnWinUpdate->SetInterval(10);
    TimerDoImageEnWinUpdate->SetEnabled(false);
    TimerDoImageEnWinUpdate->OnTimer = TNotifyEvent(this, &TMainForm::TimerDoImageEnWinUpdateTimer);

    // The size panel follows every change of the image's size, whichever command or undo
    // made it.
    ImageEnWin->OnImageChange = TNotifyEvent::FromFunction([this](TObject*) {
        if (IntToStr(ImageEnWin->ImageWidth()) + "x" + IntToStr(ImageEnWin->ImageHeight()) != ResolutionText)
            UpdateImageSizeStatus(true);
    });
    ImageEnWin->OnSelectionChanging = TNotifyEvent(this, &TMainForm::ImageEnWinSelectionChanging);
    ImageEnWin->OnSelectionChange = TNotifyEvent(this, &TMainForm::ImageEnWinSelectionChange);
    ImageEnWin->OnViewChange = TIEViewChangeEvent(this, &TMainForm::ivecViewChange);
    ImageEnWin->OnViewChanging = TIEViewChangeEvent(this, &TMainForm::ImageEnWinViewChanging);
    ImageEnWin->OnZoomIn = TIEZoomEvent(this, &TMainForm::ImageEnWinZoomIn);
    ImageEnWin->OnZoomOut = TIEZoomEvent(this, &TMainForm::ImageEnWinZoomOut);
    ImageEnWin->OnMouseDown = TMouseEvent(this, &TMainForm::ImageEnWinMouseDown);
    ImageEnWin->OnMouseMove = TMouseMoveEvent(this, &TMainForm::ImageEnWinMouseMove);
    ImageEnWin->OnMouseUp = TMouseEvent(this, &TMainForm::ImageEnWinMouseUp);
    AutoFitCheckBox->OnClick = TNotifyEvent(this, &TMainForm::AutoFitModeChange);
    PageControlNavigator->OnChange = TNotifyEvent(this, &TMainForm::PageControlNavigatorChange);
    ZoomLevelPanel->OnResize = TNotifyEvent(this, &TMainForm::ZoomLevelPanelResize);
    OnResize = TNotifyEvent(this, &TMainForm::FormResize);
    TBItem_PaintbrushObject = dynamic_cast<TTBCustomItem*>(FindComponent("TBItem_PaintbrushObject"));
    BuildToolOptionsPanel();
    BuildClipartBrowsers();
    BindObjectEvents();
    BindObjectPanelHandlers();
}
