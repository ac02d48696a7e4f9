// The navigator on the side panel's "Nav." page: it drives the editor only while its page
// shows; the zoom panel's resize moves the zoom label along.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::PageControlNavigatorChange(TObject*) {
    if (IsReady()) UpdateNavigatorPage();
}

void TMainForm::UpdateNavigatorPage() {
    if (PageControlNavigator->ActivePage() == TabSheetNavigator) {
        ImageEnWin->SetNavigator(ImageEnViewNav, TIENavigatorOptions{});
        ImageEnViewNav->Update();
        ImageEnViewNav->Invalidate();
    } else {
        ImageEnWin->SetNavigator(nullptr);
    }
}

void TMainForm::ZoomLevelPanelResize(TObject*) { SyncZoomControls(false); }
