// The editor's zoom filter: chosen by the smoothing option and the zoom, off while objects
// are moved fast, and brought back by a timer once the view rests.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Timer.h"
#include "vector/TImageEnVideoView.h"

namespace {

// The update calls out to the object layer, which may ask for it again.
bool smoothingUpdateRunning = false;

// The zoom below which each smoothing choice filters: "Never", "Always", "Below 100%",
// "Below 200%", "Below 400%" (which filters up to 498 %).
bool FiltersAtZoom(int choice, int zoom) {
    switch (choice) {
    case 1: return true;
    case 2: return zoom < 100;
    case 3: return zoom < 200;
    case 4: return zoom < 499;
    default: return false;
    }
}

}  // namespace

void TMainForm::ScheduleUpdateSmoothing() {
    TimerUpdateSmoothing->SetEnabled(false);
    TimerUpdateSmoothing->SetEnabled(true);
}

void TMainForm::DoUpdateSmoothing() {
    if (smoothingUpdateRunning) return;
    smoothingUpdateRunning = true;
    struct Guard {
        ~Guard() { smoothingUpdateRunning = false; }
    } guard;
    const int zoom = int(ImageEnWin->Zoom());
    const bool fastObjects = IsObjectMode() && OptionsForm->CheckBoxFastObjMove->Checked() &&
                             (ImageEnWin->SelObjectsCount() > 0 || PaintLayerIndex >= 0);
    TResampleFilter filter = rfNone;
    if (!fastObjects && FiltersAtZoom(OptionsForm->ComboBoxSmoothing->ItemIndex(), zoom))
        filter = ResampleFilterFromIndex(OptionsForm->acLabeledComboBoxFilter->ItemIndex());
    ImageEnWin->SetZoomFilter(filter);
    UpdateObjectAntiAliasSetting(false);
}

TResampleFilter TMainForm::ResampleFilterFromIndex(int index) {
    return index >= 1 && index <= 13 ? TResampleFilter(index) : rfNone;
}
