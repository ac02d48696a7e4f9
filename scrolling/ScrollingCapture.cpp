// A scrolling capture run: the options it reads, the walk over the grid of scroll positions,
// the grab of every cell and the duplicate and end detection; the manual run, whose grabs
// the capture hotkeys take.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/MainForm.h"
#include "capturectl/CaptureSteps.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpinEdit.h"
#include "scrolling/BlockCompare.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/PointerBack.h"
#include "util/Hxutils_mini.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kTooMuchMemory =
    "Too much memory used -- change max memory use value or reduce maximum scroll values.";
constexpr const char* kScreenUnreadable = "The screen could not be read.";
constexpr const char* kNothingCaptured = "No page was captured.";

// By pages, by single rows, anything else: do not scroll.
int ScrollByOf(const TComboBox* list) {
    const int index = list->ItemIndex();
    return index == 0 || index == 1 ? index : 2;
}

// The list holds methods 0 to 3 and then the Down/Up keys (5); no choice is the prompt (4).
int MethodOf(const TComboBox* list) {
    const int index = list->ItemIndex();
    if (index < 0) return 4;
    return index == 4 ? 5 : index;
}

}  // namespace

void TScrollingCaptureForm::SetCursorOptions(bool noCursorThreadChange, bool showCursor) {
    cursorNoThreadChange_ = noCursorThreadChange;
    showCursor_ = showCursor;
}

bool TScrollingCaptureForm::RunScrollCapture(bool manual) {
    // In a manual run the pointer is the user's.
    std::optional<TPointerBack> pointerBack;
    if (!manual) pointerBack.emplace();
    BeginInterruptible();
    BringTargetToFront();
    CaptureSteps().Sleep(200);
    ReadCaptureOptions();
    CaptureState.MemoryLimit = uint64_t(std::max(0, SpinEditMaxMemory->Value())) * 1'000'000u;
    CaptureState.MemoryUsed = 0;
    CapturedBlocks.Clear();
    // The visible grid borrowed those bitmaps: nothing may read it until it is rebuilt.
    VisibleBlocks.Clear();
    if (manual) {
        RunManualCapture();
    } else {
        // Whatever moved the target since the driver last reset it (the user scrolling it after
        // the window test, for one), the first grab takes it from its top-left.
        CaptureState.PositionKnown = false;
        AutoScrollLoop();
    }
    EndInterruptible();
    BuildVisibleGrid();
    MemUseLabel->SetCaption("Mem Use: " + Hxb_ByteSizeToText(double(CaptureState.MemoryUsed), false));
    if (Application) Application->ProcessMessages();
    if (aborted_) return false;
    // A run that ended early (its target lost, a grab failed) leaves the blocks taken before
    // to be combined, with its reason; with none there is nothing to combine.
    if (CapturedBlocks.Rows() > 0) return true;
    if (interruptionReason_.IsEmpty()) interruptionReason_ = kNothingCaptured;
    return false;
}

void TScrollingCaptureForm::ReadCaptureOptions() {
    TScrollCaptureState& s = CaptureState;
    s.VertScrollBy = ScrollByOf(ComboBox_Vert_ScrollBy);
    s.HorzScrollBy = ScrollByOf(ComboBox_Horz_ScrollBy);
    s.VertScrollMethod = MethodOf(ComboBox_Vert_ScrollMethod);
    s.HorzScrollMethod = MethodOf(ComboBox_Horz_ScrollMethod);
    s.VertEndDetection = ComboBox_Vert_StopMode->ItemIndex() == 0;
    s.HorzEndDetection = ComboBox_Horz_StopMode->ItemIndex() == 0;
    s.MaxRows = s.VertScrollBy == 2 ? 0 : acNumberEdit_Vert_MaxScrolls->Value();
    s.MaxColumns = s.HorzScrollBy == 2 ? 0 : acNumberEdit_Horz_MaxScrolls->Value();
    s.VertRowMult = acNumberEditByRowMult_Vert->Value();
    s.HorzRowMult = acNumberEditByRowMult_Horz->Value();
    s.ScrollDelay = acNumberEditScrollCapDelay->Value();
    s.DupeThreshold = std::max(1, EditValue(SpinEditDupeThresh));
    s.PreTrimRight = EditValue(SpinEditPreTrimLeft);
    s.PreTrimBottom = EditValue(SpinEditPreTrimTop);
}

bool TScrollingCaptureForm::RunManualCapture() {
    manualCaptureRunning_ = true;
    bool cancelled = true;
    if (ManualScrollForm) {
        ManualScrollForm->Start();
        while (ManualScrollForm->IsActive()) {
            // Once the application ends no event is waited for any more: the run is over.
            if (Application->Terminated()) {
                ManualScrollForm->CancelCapture();
                break;
            }
            try {
                Application->HandleMessage();
            } catch (...) {
                Application->HandleException(this);
            }
        }
        cancelled = ManualScrollForm->WasCancelled();
    }
    manualCaptureRunning_ = false;
    CaptureState.PositionKnown = false;  // the user scrolled it
    if (cancelled) aborted_ = true;
    return !cancelled;
}

void TScrollingCaptureForm::ManualCaptureStep() {
    if (!manualCaptureRunning_ || !ManualScrollForm) return;
    TScrollCaptureState& s = CaptureState;
    s.CurrentColumn = ManualScrollForm->Column();
    s.CurrentRow = ManualScrollForm->Row();
    bool succeeded = CaptureBlock();
    const bool aborted = IsAborted();
    if (s.MemoryUsed > s.MemoryLimit) {
        InterruptCapture(kTooMuchMemory);
        succeeded = false;
    }
    if (succeeded && !aborted) {
        if (ManualScrollForm->Advance() && MainForm) MainForm->PlayCaptureSound();
    } else {
        ManualScrollForm->CancelCapture();
    }
}

bool TScrollingCaptureForm::AutoScrollLoop() {
    TScrollCaptureState& s = CaptureState;
    int column = 0;
    int row = 0;
    while (!IsAborted()) {
        bool waitNeeded = true;
        if (!ScrollToCell(column, row, waitNeeded) || IsAborted()) break;
        if (waitNeeded) CaptureSteps().Sleep(s.ScrollDelay);
        if (!CaptureBlock() || IsAborted()) break;
        if (s.MemoryUsed > s.MemoryLimit) {
            InterruptCapture(kTooMuchMemory);
            break;
        }
        DetectScrollEnd();
        if (++row >= s.MaxRows) {
            row = 0;
            if (++column >= s.MaxColumns) break;
        }
    }
    return !IsAborted();
}

bool TScrollingCaptureForm::ScrollToCell(int column, int row, bool& waitNeeded) {
    TScrollCaptureState& s = CaptureState;
    waitNeeded = true;
    // A target the driver has not put anywhere in this run is taken back to its top-left
    // first, with the Home keys the option promises; with the option ticked it is grabbed
    // where it stands.
    const bool whereItStands = s.PositionKnown || NoHomeKey();
    if (column == s.CurrentColumn && row == s.CurrentRow && whereItStands) {
        SuspendRedraw();
        ResumeRedraw();
        waitNeeded = false;
        return true;
    }
    if (column < s.CurrentColumn || row < s.CurrentRow || !whereItStands) ResetScrollPosition(false);
    if (IsAborted()) return false;
    SuspendRedraw();
    const bool scrolled = (row == s.CurrentRow || ScrollVertical(row - s.CurrentRow, waitNeeded)) &&
                          (column == s.CurrentColumn || ScrollHorizontal(column - s.CurrentColumn, waitNeeded));
    if (!scrolled) aborted_ = true;
    ResumeRedraw();
    return scrolled;
}

bool TScrollingCaptureForm::CaptureBlock() {
    const int column = CaptureState.CurrentColumn;
    const int row = CaptureState.CurrentRow;
    TGrabMatch match;
    if (column > 0) match.Reference[0] = CapturedBlock(column - 1, row);
    if (row > 0) match.Reference[1] = CapturedBlock(column, row - 1);
    TBitmap* grab = nullptr;
    // A menu over the target would show in the grab; a grab taken as the target closed or
    // moved shows what lay under it.
    if (!WaitWhileMenuOpen()) return false;
    const bool grabbed = GrabBlock(grab, true, false, match);
    // Asked after a failed grab too: a target no longer shown fails it, and says why.
    if (TargetLost() || !grabbed) {
        delete grab;
        if (!targetLost_ && interruptionReason_.IsEmpty()) interruptionReason_ = kScreenUnreadable;
        return false;
    }
    StoreBlock(grab, match.Equal[0], match.Equal[1]);
    const TBitmap* stored = CapturedBlock(column, row);
    CaptureState.MemoryUsed += uint64_t(stored->Width()) * uint64_t(stored->Height()) * 3u;
    return true;
}

TBitmap* TScrollingCaptureForm::CapturedBlock(int column, int row) {
    if (row < 0 || column < 0 || row >= CapturedBlocks.Rows() || column >= CapturedBlocks.Cols()) return nullptr;
    return CapturedBlocks.Row(row)[size_t(column)].Bitmap;
}

void TScrollingCaptureForm::StoreBlock(TBitmap* grab) {
    const int column = CaptureState.CurrentColumn;
    const int row = CaptureState.CurrentRow;
    StoreBlock(grab, column > 0 && BlocksAlike(grab, CapturedBlock(column - 1, row)),
               row > 0 && BlocksAlike(grab, CapturedBlock(column, row - 1)));
}

void TScrollingCaptureForm::StoreBlock(TBitmap* grab, bool sameAsLeft, bool sameAsUpper) {
    const int column = CaptureState.CurrentColumn;
    const int row = CaptureState.CurrentRow;
    TBitmap* bitmap = grab;
    if (sameAsLeft) bitmap = CapturedBlock(column - 1, row);
    if (sameAsUpper) bitmap = CapturedBlock(column, row - 1);
    const bool owns = bitmap == grab;
    if (!owns) delete grab;
    CapturedBlocks.EnsureSize(row, column);
    TCapBmpBlock& cell = CapturedBlocks.Row(row)[size_t(column)];
    // A manual capture may grab one cell again (a hotkey before the direction was chosen):
    // the earlier grab goes.
    if (cell.OwnsBitmap && cell.Bitmap != bitmap) cell.FreeBitmap();
    cell.Set(bitmap, owns, sameAsUpper, sameAsLeft);
}

bool TScrollingCaptureForm::BitmapsEqual(const TBitmap* a, const TBitmap* b) { return BlocksEqual(a, b); }

void TScrollingCaptureForm::DetectScrollEnd() {
    TScrollCaptureState& s = CaptureState;
    const int rows = CapturedBlocks.Rows();
    const int columns = CapturedBlocks.Cols();
    const int dupRows = CountTrailingDuplicateRows();
    const int dupColumns = CountTrailingDuplicateColumns();
    if (rows < s.MaxRows && s.VertEndDetection && dupRows >= s.DupeThreshold) {
        if (s.VertPositionTrusted && s.CurrentRow >= rows - 1) {
            if (IsVertAtEnd()) s.MaxRows = rows;
        } else {
            s.MaxRows = rows;
        }
    }
    if (columns < s.MaxColumns && s.HorzEndDetection && dupColumns >= s.DupeThreshold) {
        if (s.HorzPositionTrusted && s.CurrentColumn >= columns - 1) {
            if (IsHorzAtEnd()) s.MaxColumns = columns;
        } else {
            s.MaxColumns = columns;
        }
    }
}

bool TScrollingCaptureForm::GrabObjectImage() {
    if (!GrabRegion(ObjectImage, false, true)) return false;
    ImageEnViewPreview->IEBitmap()->CopyFromTBitmap(ObjectImage);
    ImageEnViewPreview->ImageChange();
    return true;
}

bool TScrollingCaptureForm::GrabRegion(TBitmap*& slot, bool preTrim, bool withCursor) {
    TGrabMatch none;
    return GrabBlock(slot, preTrim, withCursor, none);
}

bool TScrollingCaptureForm::GrabBlock(TBitmap*& slot, bool preTrim, bool withCursor, TGrabMatch& match) {
    delete slot;
    slot = nullptr;
    try {
        slot = new TBitmap;
        slot->SetPixelFormat(pf24bit);
        // What lies past the screen's edge was never shown: the grab takes only what is. A
        // pre-trim wider (taller) than that takes all of it, never what lies left of (above) it.
        TRect source = ShownTargetRect();
        if (IsRectEmpty(source)) return false;
        const int shownWidth = source.Width();
        const int shownHeight = source.Height();
        const TScrollCaptureState& s = CaptureState;
        if (preTrim && s.CurrentColumn > 0 && s.PreTrimRight > 0)
            source.Left = source.Right - std::min(s.PreTrimRight, shownWidth);
        if (preTrim && s.CurrentRow > 0 && s.PreTrimBottom > 0)
            source.Top = source.Bottom - std::min(s.PreTrimBottom, shownHeight);
        if (!screenGrab_) screenGrab_ = std::make_unique<TBitmap>();
        TBitmap& grab = *screenGrab_;
        desktop::IDesktop& desk = desktop::Desktop::Current();
        if (!desk.GrabScreen(source, grab)) return false;
        const int w = grab.Width();
        const int h = grab.Height();
        if (withCursor && showCursor_) {
            TPoint at;
            desktop::CursorImage cursor;
            if (desk.GetCursorPos(at) && desk.GetCursorImage(cursor)) {
                at.x -= source.Left;
                at.y -= source.Top;
                if (at.x >= 0 && at.y >= 0 && at.x < w && at.y < h) desktop::DrawCursorImage(cursor, grab, at.x, at.y);
            }
        }
        PackGrab(grab, *slot, match);
        return true;
    } catch (...) {
        return false;
    }
}
