// Guesses of the window margins and the scroll overlaps from the visible blocks, written into
// the Combine Images page's edits for the user to check.
#include "scrolling/ScrollingCaptureForm.h"

#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpinEdit.h"
#include "scrolling/BlockCompare.h"

#include <algorithm>

namespace {

// Every step-th pair is sampled: at most about four per direction.
int Step(int n) { return std::max(n / 4, 1); }

// The smaller found value; -1 is "none".
void KeepSmaller(int& value, int found) {
    if (found < 0) return;
    if (value < 0 || found < value) value = found;
}

// One margin test on a pair of visible blocks, keeping the smaller values found. The pair's
// shift tells content that repeats at the scroll's distance from bands that stood still.
bool CompareBands(TScrollingCaptureForm* form,
                  void (*test)(const TBitmap*, const TBitmap*, int&, int&, TContentShift), int column1, int row1,
                  int column2, int row2, int& first, int& second) {
    const TBitmap* a = nullptr;
    const TBitmap* b = nullptr;
    if (!form->GetComparablePair(column1, row1, column2, row2, a, b)) return false;
    int f = -1, s = -1;
    test(a, b, f, s, ContentShiftOf(a, b, column1 == column2));
    KeepSmaller(first, f);
    KeepSmaller(second, s);
    return true;
}

}  // namespace

bool TScrollingCaptureForm::GuessSettings(bool margins, bool overlaps) {
    ImageEnViewPreview->SetVisible(false);
    PanelImageView->Repaint();
    if (Application) Application->ProcessMessages();

    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    // Trims that leave no row or no column leave nothing to guess from.
    if (rows <= 0 || columns <= 0) {
        ImageEnViewPreview->SetVisible(true);
        RefreshPreview();
        return false;
    }

    BeginInterruptible();
    if (margins && !IsAborted()) ApplyGuessedMargins();
    if (overlaps && !IsAborted()) {
        GuessOverlaps();
        if (!IsAborted()) GuessEndOverlaps();
    }
    RefreshPreview();
    ImageEnViewPreview->SetVisible(true);
    EndInterruptible();

    const TCapBmpBlock* first = VisibleBlock(0, 0);
    const int W = first && first->Bitmap ? first->Bitmap->Width() : 0;
    const int H = first && first->Bitmap ? first->Bitmap->Height() : 0;
    AnsiString text;
    const auto add = [&text](const AnsiString& paragraph) {
        if (!text.IsEmpty()) text += "\r\n\r\n";
        text += paragraph;
    };
    if (margins) {
        const AnsiString warning =
            AnsiString("The guessed margin values are abnormally high -- suggesting that the content didn't scroll "
                       "properly.\r\n  You might want to click the \"Back\" button and redo the capture.");
        if (W - (EditValue(SpinEdit_WindowMargin_Left) + EditValue(SpinEdit_WindowMargin_Right)) < 40 && W > 80)
            add(warning);
        else if (H - (EditValue(SpinEdit_WindowMargin_Top) + EditValue(SpinEdit_WindowMargin_Bottom)) < 40 && H > 80)
            add(warning);
    }
    if (overlaps && ((EditValue(SpinEditScrollOverlap_Vert) == 0 && rows > 2) ||
                     (EditValue(SpinEditEndOverlap_Vert) == 0 && rows == 2))) {
        add(AnsiString("The vertical overlap value could not be guessed.  This means that either that the page "
                       "contents have no overlap, or, more likely, that the overlap was too small to reliably "
                       "detect or that the contents changed while scrolling.\r\n\r\nPlease check the stitched "
                       "image and manually adjust the margin and overlap values.\r\n\r\nTip: After changing "
                       "margins you might try pressing the \"2\" button to re-guess overlaps."));
    }
    if (!text.IsEmpty()) MessageDlg(AnsiString("ATTENTION:\r\n\r\n") + text, mtWarning, TMsgDlgButtons{mbOK}, 0);
    return true;
}

void TScrollingCaptureForm::ApplyGuessedMargins() {
    int left = -1, top = -1, right = -1, bottom = -1;
    GuessMargins(left, top, right, bottom);
    SpinEdit_WindowMargin_Left->SetValue(std::max(left, 0));
    SpinEdit_WindowMargin_Top->SetValue(std::max(top, 0));
    SpinEdit_WindowMargin_Right->SetValue(std::max(right, 0));
    SpinEdit_WindowMargin_Bottom->SetValue(std::max(bottom, 0));
}

bool TScrollingCaptureForm::GuessMargins(int& left, int& top, int& right, int& bottom) {
    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    if (rows <= 1 && columns <= 1) return false;
    const TCapBmpBlock* first = VisibleBlock(0, 0);
    const int W = first && first->Bitmap ? first->Bitmap->Width() : 0;
    const int H = first && first->Bitmap ? first->Bitmap->Height() : 0;
    bool topBottomFallback = true;
    bool leftRightFallback = true;

    if (rows > 1) {
        for (int c = 0; c < columns && !IsAborted(); c += Step(columns)) {
            for (int r = 0; r < rows - 1 && !IsAborted(); r += Step(rows - 1)) CompareTopBottom(c, r, c, r + 1, top, bottom);
        }
        if (H - top - bottom >= H / 20) topBottomFallback = false;
    }
    // Horizontal neighbours share their top and bottom bands.
    if (topBottomFallback) {
        for (int c = 0; c < columns - 1 && !IsAborted(); c += Step(columns - 1)) CompareTopBottom(c, 0, c + 1, 0, top, bottom);
    }
    if (columns > 1) {
        for (int r = 0; r < rows && !IsAborted(); r += Step(rows)) {
            for (int c = 0; c < columns - 1 && !IsAborted(); c += Step(columns - 1))
                CompareLeftRight(c, r, c + 1, r, left, right);
        }
        if (W - left - right >= W / 20) leftRightFallback = false;
    }
    if (leftRightFallback) {
        for (int r = 0; r < rows - 1 && !IsAborted(); r += Step(rows - 1)) CompareLeftRight(0, r, 0, r + 1, left, right);
    }
    return true;
}

bool TScrollingCaptureForm::GetComparablePair(int column1, int row1, int column2, int row2, const TBitmap*& bitmap1,
                                              const TBitmap*& bitmap2) {
    const TCapBmpBlock* a = VisibleBlock(column1, row1);
    const TCapBmpBlock* b = VisibleBlock(column2, row2);
    if (!a || !b || !a->Bitmap || !b->Bitmap) return false;
    if (column2 == column1 + 1 && row2 == row1 && b->SameAsLeft) return false;
    if (column1 == column2 + 1 && row1 == row2 && a->SameAsLeft) return false;
    if (row2 == row1 + 1 && column2 == column1 && b->SameAsUpper) return false;
    if (row1 == row2 + 1 && column1 == column2 && a->SameAsUpper) return false;
    // Pre-trim makes later blocks narrower or shorter; such pairs are not compared.
    if (a->Bitmap->Width() != b->Bitmap->Width() || a->Bitmap->Height() != b->Bitmap->Height()) return false;
    bitmap1 = a->Bitmap;
    bitmap2 = b->Bitmap;
    return true;
}

bool TScrollingCaptureForm::CompareTopBottom(int column1, int row1, int column2, int row2, int& top, int& bottom) {
    return CompareBands(this, GuessAssembly_Margins_CompareBitmaps_TopBottom, column1, row1, column2, row2, top, bottom);
}

bool TScrollingCaptureForm::CompareLeftRight(int column1, int row1, int column2, int row2, int& left, int& right) {
    return CompareBands(this, CompareBitmaps_LeftRight, column1, row1, column2, row2, left, right);
}

bool TScrollingCaptureForm::RowsEqual(const TBitmap* bitmap1, int a, const TBitmap* bitmap2, int b, int L, int R,
                                      bool& nonUniform) {
    return BlockRowsEqual(*bitmap1, a, *bitmap2, b, L, R, nonUniform);
}

bool TScrollingCaptureForm::ColumnsEqual(const TBitmap* bitmap1, int a, const TBitmap* bitmap2, int b, int firstRow,
                                         int bottomSkip, bool& nonUniform) {
    return BlockColumnsEqual(*bitmap1, a, *bitmap2, b, firstRow, bottomSkip, nonUniform);
}

bool TScrollingCaptureForm::FindVerticalOverlap(int column1, int row1, int column2, int row2, const TBitmap* bitmap1,
                                                const TBitmap* bitmap2, int& overlap) {
    if (!bitmap1 || !bitmap2) {
        if (!GetComparablePair(column1, row1, column2, row2, bitmap1, bitmap2)) return false;
    }
    const int found = VerticalOverlapOf(*bitmap1, *bitmap2, EditValue(SpinEdit_WindowMargin_Left),
                                        EditValue(SpinEdit_WindowMargin_Top), EditValue(SpinEdit_WindowMargin_Right),
                                        EditValue(SpinEdit_WindowMargin_Bottom), &aborted_);
    if (found >= 0) overlap = found;
    return true;
}

bool TScrollingCaptureForm::FindHorizontalOverlap(int column1, int row1, int column2, int row2,
                                                  const TBitmap* bitmap1, const TBitmap* bitmap2, int& overlap) {
    if (!bitmap1 || !bitmap2) {
        if (!GetComparablePair(column1, row1, column2, row2, bitmap1, bitmap2)) return false;
    }
    const int found = HorizontalOverlapOf(*bitmap1, *bitmap2, EditValue(SpinEdit_WindowMargin_Left),
                                          EditValue(SpinEdit_WindowMargin_Top), EditValue(SpinEdit_WindowMargin_Right),
                                          EditValue(SpinEdit_WindowMargin_Bottom), &aborted_);
    if (found >= 0) overlap = found;
    return true;
}

bool TScrollingCaptureForm::GuessOverlaps() {
    int vertical = -1, horizontal = -1;
    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    if (rows > 2) {
        const int r1 = rows > 3 ? 1 : 0;
        for (int c = 0;; ++c) {
            if (IsAborted() || (columns > 2 && c == columns - 1) || c > 5) break;
            FindVerticalOverlap(c, r1, c, r1 + 1, nullptr, nullptr, vertical);
            if (vertical >= 0) break;
        }
    }
    if (columns > 2) {
        const int c1 = columns > 3 ? 1 : 0;
        for (int r = 0;; ++r) {
            if (IsAborted() || (rows > 2 && r == rows - 1) || r > 2) break;
            FindHorizontalOverlap(c1, r, c1 + 1, r, nullptr, nullptr, horizontal);
            if (horizontal >= 0) break;
        }
    }
    if (IsAborted()) return false;
    if (CheckBoxTweakOverlaps->Checked()) TweakMode = true;
    else ClearTweaks();
    SpinEditScrollOverlap_Vert->SetValue(std::max(vertical, 0));
    SpinEditScrollOverlap_Horz->SetValue(std::max(horizontal, 0));
    return true;
}

bool TScrollingCaptureForm::GuessEndOverlaps() {
    int vertical = -1, horizontal = -1;
    int rows = 0, columns = 0;
    VisibleGridSize(rows, columns);
    if (rows > 1 && columns > 0) FindVerticalOverlap(0, rows - 2, 0, rows - 1, nullptr, nullptr, vertical);
    if (columns > 1 && rows > 0) FindHorizontalOverlap(columns - 2, 0, columns - 1, 0, nullptr, nullptr, horizontal);
    if (IsAborted()) return false;
    vertical = std::max(vertical, 0);
    horizontal = std::max(horizontal, 0);
    SpinEditEndOverlap_Vert->SetValue(vertical);
    SpinEditEndOverlap_Horz->SetValue(horizontal);
    CheckGroupBoxUseEndOverlaps->SetChecked(vertical != EditValue(SpinEditScrollOverlap_Vert) ||
                                            horizontal != EditValue(SpinEditScrollOverlap_Horz));
    return true;
}

void TScrollingCaptureForm::ResetAll(bool margins, bool overlaps) {
    CheckBoxRemovePage2Vert->SetChecked(false);
    BuildVisibleGrid();
    SetTrimsFromDuplicates();
    if (margins) {
        for (TSpinEdit* edit : {SpinEdit_WindowMargin_Left, SpinEdit_WindowMargin_Top, SpinEdit_WindowMargin_Right,
                                SpinEdit_WindowMargin_Bottom})
            edit->SetValue(0);
    }
    if (overlaps) {
        for (TSpinEdit* edit : {SpinEditScrollOverlap_Vert, SpinEditScrollOverlap_Horz, SpinEditEndOverlap_Vert,
                                SpinEditEndOverlap_Horz})
            edit->SetValue(0);
    }
    ClearTweaks();
}

void TScrollingCaptureForm::ClearTweaks() {
    for (int r = 0; r < VisibleBlocks.Rows(); ++r) {
        for (TCapBmpBlock& block : VisibleBlocks.Row(r)) {
            block.TweakX = 0;
            block.TweakY = 0;
        }
    }
    TweakMode = false;
}
