// The visible grid and what depends on its shape: the limits of the page's edits and the
// trims of trailing duplicate rows and columns.
#include "scrolling/ScrollingCaptureForm.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/SpinEdit.h"

#include <algorithm>

void TScrollingCaptureForm::BuildVisibleGrid() {
    VisibleBlocks.CopyFrom(CapturedBlocks);
    if (CheckBoxRemovePage2Vert->Checked() && VisibleBlocks.Rows() > 1) VisibleBlocks.RemoveRow(1);
    SetAdjustLimits();
}

void TScrollingCaptureForm::SetAdjustLimits() {
    SpinEditTrimVert->SetMinValue(0);
    SpinEditTrimVert->SetMaxValue(VisibleBlocks.Rows());
    SpinEditTrimHorz->SetMinValue(0);
    SpinEditTrimHorz->SetMaxValue(VisibleBlocks.Cols());
    if (VisibleBlocks.Rows() == 0 || VisibleBlocks.Cols() == 0) return;
    const TBitmap* first = VisibleBlocks.Row(0)[0].Bitmap;
    if (!first) return;
    const int W = first->Width();
    const int H = first->Height();
    for (TSpinEdit* edit : {SpinEdit_WindowMargin_Left, SpinEdit_WindowMargin_Right, SpinEditScrollOverlap_Horz,
                            SpinEditEndOverlap_Horz}) {
        edit->SetMinValue(0);
        edit->SetMaxValue(W);
    }
    for (TSpinEdit* edit : {SpinEdit_WindowMargin_Top, SpinEdit_WindowMargin_Bottom, SpinEditScrollOverlap_Vert,
                            SpinEditEndOverlap_Vert}) {
        edit->SetMinValue(0);
        edit->SetMaxValue(H);
    }
}

int TScrollingCaptureForm::CountTrailingDuplicateRows() {
    int count = 0;
    for (int r = CapturedBlocks.Rows() - 1; r >= 0; --r) {
        const auto& row = CapturedBlocks.Row(r);
        if (!std::all_of(row.begin(), row.end(), [](const TCapBmpBlock& b) { return !b.Bitmap || b.SameAsUpper; }))
            break;
        ++count;
    }
    return count;
}

int TScrollingCaptureForm::CountTrailingDuplicateColumns() {
    int count = 0;
    for (int c = CapturedBlocks.Cols() - 1; c >= 0; --c) {
        bool duplicate = true;
        for (int r = 0; r < CapturedBlocks.Rows() && duplicate; ++r) {
            const TCapBmpBlock& b = CapturedBlocks.Row(r)[size_t(c)];
            duplicate = !b.Bitmap || b.SameAsLeft;
        }
        if (!duplicate) break;
        ++count;
    }
    return count;
}

void TScrollingCaptureForm::SetTrimsFromDuplicates() {
    SpinEditTrimVert->SetValue(CountTrailingDuplicateRows());
    SpinEditTrimHorz->SetValue(CountTrailingDuplicateColumns());
}

void TScrollingCaptureForm::VisibleGridSize(int& rows, int& columns) {
    rows = VisibleBlocks.Rows() - std::max(0, EditValue(SpinEditTrimVert));
    columns = VisibleBlocks.Cols() - std::max(0, EditValue(SpinEditTrimHorz));
}

TCapBmpBlock* TScrollingCaptureForm::VisibleBlock(int column, int row) {
    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
    return &VisibleBlocks.Row(row)[size_t(column)];
}
