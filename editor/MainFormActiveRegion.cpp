// The active region of the shown image and the last manually drawn region. The active region
// keeps right and bottom one past its last column and row, the way Select takes them and the
// capture fills them, so storing a selection and selecting it again gives the same pixels.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnView.h"
#include "platform/ui/TBXItem.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

constexpr int kActiveRegionMinimum = 6;

}  // namespace

void TMainForm::StoreActiveRegion() {
    if (ImageEnWin->Selected()) {
        ActiveRegion[0] = ImageEnWin->SelX1();
        ActiveRegion[1] = ImageEnWin->SelY1();
        ActiveRegion[2] = ImageEnWin->SelX2() + 1;
        ActiveRegion[3] = ImageEnWin->SelY2() + 1;
    } else {
        ClearActiveRegion();
    }
    UpdateReselectActiveItem();
    SetStatusText(HasActiveRegion() ? "Stored current selection as active region for this image."
                                    : "Cleared active region for this image.",
                  0);
    SetDirty(true);
}

void TMainForm::TBItemForceRememberLastActiveClick(TObject*) { StoreActiveRegion(); }

void TMainForm::ClearActiveRegion() { ZeroActiveRegion(); }

bool TMainForm::ValidateActiveRegion(bool requireMinimumSize) {
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    int& left = ActiveRegion[0];
    int& top = ActiveRegion[1];
    int& right = ActiveRegion[2];
    int& bottom = ActiveRegion[3];
    const int before[4] = {left, top, right, bottom};
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (left >= right || top >= bottom) ClearActiveRegion();
    if (requireMinimumSize) {
        const bool atBorder = left == 0 || top == 0 || right == width || bottom == height;
        if (atBorder && (right - left < kActiveRegionMinimum || bottom - top < kActiveRegionMinimum))
            ClearActiveRegion();
    }
    return !std::equal(std::begin(before), std::end(before), std::begin(ActiveRegion));
}

void TMainForm::NormalizeActiveRegion(bool requireMinimumSize) {
    ValidateActiveRegion(requireMinimumSize);
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    if (ActiveRegion[0] == 0 && ActiveRegion[1] == 0 && ActiveRegion[2] >= width - 1 &&
        ActiveRegion[3] >= height - 1)
        ClearActiveRegion();
}

bool TMainForm::HasActiveRegion() {
    NormalizeActiveRegion(false);
    return std::any_of(std::begin(ActiveRegion), std::end(ActiveRegion), [](int v) { return v != 0; });
}

void TMainForm::DropFullImageActiveRegion() {
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    const bool fullWidth = ActiveRegion[0] == 0 && ActiveRegion[2] >= width - 1;
    const bool fullHeight = ActiveRegion[1] == 0 && ActiveRegion[3] >= height - 1;
    if (fullWidth || fullHeight) ClearActiveRegion();
}

void TMainForm::UpdateReselectActiveItem() {
    if (auto* item = dynamic_cast<TTBCustomItem*>(FindComponent("SelectActiveItem")))
        item->SetEnabled(HasActiveRegion());
}

void TMainForm::ResetSelection(bool select, bool deselect) {
    LeaveObjectMode();
    ImageEnWin->SetSelectionBase(iesbBitmap);
    ValidateActiveRegion(false);
    if (HasActiveRegion()) {
        if (select)
            ImageEnWin->Select(ActiveRegion[0], ActiveRegion[1], ActiveRegion[2], ActiveRegion[3], iespReplace);
        else if (deselect)
            ImageEnWin->DeSelect();
    } else if (select || deselect) {
        ImageEnWin->DeSelect();
    }
    UpdateSelectionInfo(false);
    UpdateReselectActiveItem();
}

void TMainForm::SelectActiveItemClick(TObject*) {
    LeaveObjectMode();
    ResetSelection(true, false);
}

void TMainForm::UpdateLastManualRegion() {
    if (LoadingFile || !ImageEnWin->Selected()) return;
    LastManualRegionX = ImageEnWin->SelX1();
    LastManualRegionY = ImageEnWin->SelY1();
    LastManualRegionWidth = ImageEnWin->SelX2() - ImageEnWin->SelX1() + 1;
    LastManualRegionHeight = ImageEnWin->SelY2() - ImageEnWin->SelY1() + 1;
}

void TMainForm::ReselectLastRegion() {
    if (LastManualRegionX == -1) {
        SetStatusText("No previous selection found.", 0);
        return;
    }
    const int right = std::min(LastManualRegionX + LastManualRegionWidth, ImageEnWin->ImageWidth());
    const int bottom = std::min(LastManualRegionY + LastManualRegionHeight, ImageEnWin->ImageHeight());
    ImageEnWin->SetSelectionBase(iesbBitmap);
    ImageEnWin->Select(LastManualRegionX, LastManualRegionY, right, bottom, iespReplace);
    UpdateSelectionInfo(false);
}

void TMainForm::TBItemReselectLastRegionClick(TObject*) { ReselectLastRegion(); }
