// The remembered region that the repeat-region capture grabs again, which captures may
// replace it, and the preset sizes that the region overlays and the editor offer.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"

void TMainForm::SetLastRegion(int x, int y, int width, int height) { LastRegion = {x, y, width, height}; }

void TMainForm::GetLastRegion(int& x, int& y, int& width, int& height) const {
    x = LastRegion.X;
    y = LastRegion.Y;
    width = LastRegion.Width;
    height = LastRegion.Height;
}

bool TMainForm::CanRememberRegionForMode(int mode) {
    if (mode == capmode::region) return true;
    if (OptionsForm->CheckBoxRepeatRegionRestrict->Checked()) return false;
    return mode == capmode::activewindow || mode == capmode::object || mode == capmode::fixedregion ||
           mode == capmode::repeatregion;
}

// The first line answers digit 0: no preset in the editor, the latest size in the overlay.
AnsiString TMainForm::BuildPresetRegionSizes(bool withZeroLine) {
    const AnsiString favourites = OptionsForm->GetFavoriteSizesText();
    if (withZeroLine) return "0x0\n" + favourites;
    const bool captured = CapturedRegion.Width > 0;
    const int width = captured ? CapturedRegion.Width : int(OptionsForm->NumberEditRegionSizeX->Value());
    const int height = captured ? CapturedRegion.Height : int(OptionsForm->NumberEditRegionSizeY->Value());
    return IntToStr(width) + "x" + IntToStr(height) + "\n" + favourites;
}
