// The favourite sizes of the Edit menu: select a centred region of the size, or resize the
// image to it. A size reads from the entry's caption, in pixels or as a percentage of the
// image ("640x480", "50%", "50%x100").
#include "app/MainForm.h"
#include "editor/ImageSizeLimits.h"

#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuItem.h"
#include "util/Hxutils_mini.h"
#include "vector/TImageEnVideoView.h"

namespace {

// The size in the caption of the preset entry that was clicked, relative to the image.
void PresetSize(TObject* Sender, const TImageEnView* view, int& width, int& height) {
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    Hxb_ParseSizeText(item ? item->Caption() : AnsiString(), width, height, view->ImageWidth(), view->ImageHeight());
}

}  // namespace

void TMainForm::SelectPresetSizeRegion(TObject* Sender) {
    if (!Sender) return;
    LeaveObjectMode();
    int width = 0, height = 0;
    PresetSize(Sender, ImageEnWin, width, height);
    SelectCenteredRegion(width, height);
}

void TMainForm::SelectCenteredRegion(int width, int height) {
    const int imageWidth = ImageEnWin->ImageWidth(), imageHeight = ImageEnWin->ImageHeight();
    int x = (imageWidth - width) / 2, y = (imageHeight - height) / 2;
    if (x < 0) width = imageWidth, x = 0;
    if (y < 0) height = imageHeight, y = 0;
    ImageEnWin->Select(x, y, x + width, y + height, iespReplace);
    UpdateSelectionInfo(false);
}

// A size of no pixels is refused with a beep, one the image cannot have with a word that names
// it and the limit, before anything changes: the favourite sizes are the user's own text
// ("0x480", "5000%", a caption without a size), and scaling the objects by 0 would lose them.
void TMainForm::ResizePresetSizeRegion(TObject* Sender) {
    if (!Sender) return;
    int width = 0, height = 0;
    PresetSize(Sender, ImageEnWin, width, height);
    if (width < 1 || height < 1) {
        Beep();
        return;
    }
    if (!StepSizeAllowed("The picture was not resized", width, height)) return;
    if (!ConfirmResizeWithObjects()) return;
    const int oldWidth = ImageEnWin->ImageWidth(), oldHeight = ImageEnWin->ImageHeight();
    if (!ResampleImageOfView(ImageEnWin, width, height)) {
        Beep();
        return;
    }
    ScaleObjectsForResize(double(width) / oldWidth, double(height) / oldHeight);
    SetDirty(true);
    RefreshCloseupView();
}
