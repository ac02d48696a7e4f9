// Stitching: every visible block is cropped by the window margins and by its overlaps with the
// left and upper neighbours, and the crops are placed side by side, row under row.
#include "scrolling/ScrollingCaptureForm.h"

#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Copies the w x h rectangle at (left, top) of a 24-bit bitmap to (x, y) of target.
void CopyCrop(const TBitmap& source, int left, int top, int w, int h, TIEBitmap& target, int64_t x, int64_t y) {
    const size_t bytes = size_t(w) * 3;
    for (int row = 0; row < h; ++row) {
        std::memcpy(target.Scanline(int(y) + row) + size_t(x) * 3, source.ScanLine(top + row) + size_t(left) * 3, bytes);
    }
}

}  // namespace

void TScrollingCaptureForm::AssembleBlocks(TIEBitmap* target, int64_t& width, int64_t& height, bool draw,
                                           bool showAll, bool saveEach) {
    width = 0;
    height = 0;
    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    if (rows <= 0 || columns <= 0) return;

    const int L = EditValue(SpinEdit_WindowMargin_Left);
    const int T = EditValue(SpinEdit_WindowMargin_Top);
    const int R = EditValue(SpinEdit_WindowMargin_Right);
    const int B = EditValue(SpinEdit_WindowMargin_Bottom);
    const int OV = EditValue(SpinEditScrollOverlap_Vert);
    const int OH = EditValue(SpinEditScrollOverlap_Horz);
    const bool useEnd = CheckGroupBoxUseEndOverlaps->Checked();
    const int EV = useEnd ? EditValue(SpinEditEndOverlap_Vert) : OV;
    const int EH = useEnd ? EditValue(SpinEditEndOverlap_Horz) : OH;
    const int show = showAll ? 0 : ComboBoxLimitedShow->ItemIndex();
    // Pre-trimmed blocks lack the outer bands, so those are kept then.
    const bool cutOuter = ComboBoxOutsideMargins->ItemIndex() == 0 && EditValue(SpinEditPreTrimLeft) == 0 &&
                          EditValue(SpinEditPreTrimTop) == 0;
    const bool tweak = CheckBoxTweakOverlaps->Checked();

    int64_t y = 0;
    for (int i = 0; i < rows; ++i) {
        int64_t x = 0;
        int64_t rowHeight = 0;
        for (int j = 0; j < columns; ++j) {
            if (show == 1 && (j > 1 || i > 1)) continue;
            if (show == 2 && (j < columns - 2 || i < rows - 2)) continue;
            const TCapBmpBlock& block = VisibleBlocks.Row(i)[size_t(j)];
            if (!block.Bitmap) break;
            const TBitmap& bitmap = *block.Bitmap;
            int left = (j > 0 || cutOuter) ? L : 0;
            const int right = (j < columns - 1 || cutOuter) ? R : 0;
            int top = (i > 0 || cutOuter) ? T : 0;
            const int bottom = (i < rows - 1 || cutOuter) ? B : 0;
            if (j > 0) left += j == columns - 1 ? EH : OH + (tweak ? block.TweakX : 0);
            if (i > 0) top += i == rows - 1 ? EV : OV + (tweak ? block.TweakY : 0);
            const int w = bitmap.Width() - left - right;
            const int h = bitmap.Height() - top - bottom;
            // Margins and overlaps larger than the block leave nothing of it; the user is
            // still correcting them.
            if (w <= 0 || h <= 0 || left < 0 || top < 0) continue;
            if (draw && target) CopyCrop(bitmap, left, top, w, h, *target, x, y);
            if (saveEach && target) {
                const AnsiString name = baseFileName_ + "_" + std::to_string(j + 1).c_str() + "x" +
                                        std::to_string(i + 1).c_str() + ".png";
                if (target->Allocate(w, h, ie24RGB)) {
                    CopyCrop(bitmap, left, top, w, h, *target, 0, 0);
                    ImageEnViewPreview->IO()->SaveToFile(name);
                }
            }
            x += w;
            rowHeight = std::max<int64_t>(rowHeight, h);
        }
        width = std::max(width, x);
        y += rowHeight;
    }
    height = y;
}

bool TScrollingCaptureForm::BuildResultImage(bool showAll) {
    int64_t width = 0, height = 0;
    AssembleBlocks(nullptr, width, height, false, showAll, false);
    TIEBitmap* target = ImageEnViewPreview->IEBitmap();
    if (width <= 0 || height <= 0) {
        target->FreeImage();
        return true;
    }
    if (width > INT_MAX / 3 || height > INT_MAX || !target->Allocate(int(width), int(height), ie24RGB)) {
        target->FreeImage();
        MessageDlg("The combined image is too large to build.", mtError, TMsgDlgButtons{mbOK}, 0);
        return false;
    }
    AssembleBlocks(target, width, height, true, showAll, false);
    return true;
}

void TScrollingCaptureForm::RefreshPreview() {
    TimerDelayedReAssemble->SetEnabled(false);
    ImageEnViewPreview->Clear();
    BuildResultImage(false);
    ImageEnViewPreview->ImageChange();
}

void TScrollingCaptureForm::SaveEachBlock() {
    int64_t width = 0, height = 0;
    AssembleBlocks(ImageEnViewPreview->IEBitmap(), width, height, false, true, true);
    ImageEnViewPreview->ImageChange();
    ShowMessage(AnsiString("Multiple images have been saved to: ") + baseFileName_ + "_#x#.png");
}
