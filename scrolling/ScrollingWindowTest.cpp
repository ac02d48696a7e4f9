// The window test: each scroll method tried on the target, the report of what moved its
// content, and the AutoScroll options guessed from that, with the line steps per grid step
// found by probing.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/MainForm.h"
#include "capturectl/CaptureSteps.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "scrolling/BlockCompare.h"
#include "scrolling/PointerBack.h"
#include "scrolling/RowMultiplierSearch.h"

namespace {

constexpr int kSettle = 250;  // ms for the target to show what a step asked for

// Indices of the AutoScroll lists.
constexpr int kByPages = 0, kBySingleRows = 1, kDontScroll = 2;
constexpr int kKeys = 0, kMessages = 1, kExplicitPosition = 3;

// One step of a probe: scroll input, or an explicit scroll position when Action is None.
struct ProbeStep {
    TScrollAction Action = TScrollAction::None;
    int PositionH = 0, PositionV = 0;
    bool Present() const { return Action != TScrollAction::None || PositionH || PositionV; }
};

struct Probe {
    TWindowTestProbe Kind;
    ProbeStep Before, Step;
    int ExpectH, ExpectV;  // signs of the expected move
    bool ReadAtOnce;        // the positions are read before the wait
    const char* Line;       // the report line less its last word
};

using A = TScrollAction;
const Probe kProbes[] = {
    {wtVertPageMessage, {}, {A::VScrollPageDown}, 0, 1, true, "Window Message vertical page scroll"},
    {wtHorzPageMessage, {A::VScrollPageUp}, {A::HScrollPageRight}, 1, 0, false,
     "Window Message horizontal page scroll"},
    {wtVertLineMessage, {A::HScrollPageLeft}, {A::VScrollLineDown}, 0, 1, false, "Window Message vertical line scroll"},
    {wtHorzLineMessage, {A::VScrollLineUp}, {A::HScrollLineRight}, 1, 0, false,
     "Window Message horizontal line scroll"},
    {wtPageDownKey, {A::HScrollLineLeft}, {A::PageDownKey}, 0, 1, false, "Simulated PageDown key"},
    {wtVertPosition, {A::PageUpKey}, {A::None, 0, 1}, 0, 1, false, "Explicit set vertical scroll position"},
    {wtHorzPosition, {A::None, 0, -1}, {A::None, 1, 0}, 1, 0, false, "Explicit set horizontal scroll position"},
};

int Sign(int v) { return (v > 0) - (v < 0); }

constexpr const char* kNothingWorked =
    "\r\nATTENTION: A number of methods were attempted to scroll the contents of the target window, but nothing "
    "worked.\r\n\r\nSometimes when this happens it simply means you have to first click inside the actual content "
    "area of the window to be captured.\r\n\r\nYou could try clicking inside the target window where the content "
    "is, and then click the \"Re-test\" button; or choose manual scroll method below.\r\n\r\nAlternatively, if you "
    "selected a full application window, click the \"Back\" button and re-select a more specific scrollable content "
    "area.";

}  // namespace

void TScrollingCaptureForm::HideForGrab() {
    Hide();
    FlushWindowSystem();
    if (HandleAllocated()) desktop::Desktop::Current().WaitUntilUnmapped({Handle()});
}

void TScrollingCaptureForm::TestWindow() {
    if (!TargetWindow) return;
    TPointerBack pointerBack;
    BeginInterruptible();
    VertContentFound = HorzContentFound = false;
    HideForGrab();
    BringTargetToFront();
    const auto pump = [] {
        if (MainForm) MainForm->ApplicationProcessMessages();
    };
    if (!IsAborted()) {
        ResetScrollPosition(true);
        for (bool& might : TestResults.MightWork) might = false;
        CaptureSteps().Sleep(kSettle);
        pump();
        CaptureSteps().Sleep(kSettle);
        GrabRegion(ObjectImage, false, false);
        StaticContent = false;
    }
    if (!IsAborted()) {
        pump();
        CaptureSteps().Sleep(kSettle);
        GrabRegion(TestImage, false, false);
        // A blinking caret leaves the content still.
        StaticContent = BlocksAlike(ObjectImage, TestImage);
        GetScrollPositions(BaselineVertPosition, BaselineHorzPosition);
    }

    const auto perform = [this](const ProbeStep& step) {
        if (step.Action != TScrollAction::None) {
            SendScrollAction(step.Action);
            return true;
        }
        return SetScrollPosition(step.PositionH, step.PositionV, true);
    };
    AnsiString lines;
    for (const Probe& p : kProbes) {
        if (IsAborted()) continue;
        if (p.Before.Present()) perform(p.Before);
        const bool stepDone = perform(p.Step);
        bool& works = TestResults.Works[p.Kind];
        if (p.ReadAtOnce) works = stepDone && ScrolledAsExpected(p.ExpectH, p.ExpectV);
        CaptureSteps().Sleep(kSettle);
        if (!p.ReadAtOnce) works = stepDone && ScrolledAsExpected(p.ExpectH, p.ExpectV);
        bool& might = TestResults.MightWork[p.Kind];
        might = !works && StaticContent && stepDone && ContentChanged();
        if (works) lines += AnsiString(p.Line) + " works.\r\n";
        if (might) lines += AnsiString(p.Line) + " *might* work.\r\n";
    }
    CaptureState.VertPositionTrusted = TestResults.Works[wtVertPosition];
    CaptureState.HorzPositionTrusted = TestResults.Works[wtHorzPosition];
    if (!IsAborted()) SetScrollPosition(-1, 0, true);

    const auto found = [this](std::initializer_list<TWindowTestProbe> probes) {
        for (TWindowTestProbe p : probes)
            if (TestResults.Works[p] || TestResults.MightWork[p]) return true;
        return false;
    };
    VertContentFound = found({wtVertPageMessage, wtVertLineMessage, wtPageDownKey, wtVertPosition});
    HorzContentFound = found({wtHorzPageMessage, wtHorzLineMessage, wtHorzPosition});
    AnsiString summary;
    if (VertContentFound && HorzContentFound) summary = "Summary: Vertical AND horizontal content found.\r\n";
    else if (VertContentFound) summary = "Summary: Vertical content found.\r\n";
    else if (HorzContentFound) summary = "Summary: Horizontal content found.\r\n";
    if (targetLost_) {
        lines += InterruptionReason() + "\r\n";
        summary = "";
    } else if (IsAborted()) {
        lines += "User aborted tests.\r\n";
        summary = "";
    } else if (lines.IsEmpty()) {
        lines = kNothingWorked;
    }

    if (VertContentFound) GuessScrollSettings(true);
    else ComboBox_Vert_ScrollBy->SetItemIndex(kDontScroll);
    if (HorzContentFound) GuessScrollSettings(false);
    else ComboBox_Horz_ScrollBy->SetItemIndex(kDontScroll);

    MemoAppInfo->SetText("Application being captured: " + TargetProcessFileName + " (" + TargetClassName + ")" +
                         "\r\n" + lines + summary);
    if (!IsAborted()) ResetScrollPosition(true);
    EndInterruptible();
}

bool TScrollingCaptureForm::ScrolledAsExpected(int horizontalSign, int verticalSign) {
    GetScrollPositions(CurrentVertPosition, CurrentHorzPosition);
    return Sign(CurrentHorzPosition - BaselineHorzPosition) == horizontalSign &&
           Sign(CurrentVertPosition - BaselineVertPosition) == verticalSign;
}

// A grab that failed shows no change, nor does a caret that blinked meanwhile, nor one taken
// after the target closed or moved.
bool TScrollingCaptureForm::ContentChanged() {
    return GrabRegion(TestImage, false, false) && !TargetLost() && !BlocksAlike(TestImage, ObjectImage);
}

void TScrollingCaptureForm::GuessScrollSettings(bool vertical) {
    const bool* works = TestResults.Works;
    const bool* might = TestResults.MightWork;
    const TWindowTestProbe line = vertical ? wtVertLineMessage : wtHorzLineMessage;
    const TWindowTestProbe position = vertical ? wtVertPosition : wtHorzPosition;
    TComboBox* scrollBy = vertical ? ComboBox_Vert_ScrollBy : ComboBox_Horz_ScrollBy;
    TComboBox* method = vertical ? ComboBox_Vert_ScrollMethod : ComboBox_Horz_ScrollMethod;
    if (works[line] || might[line] || works[position] || might[position]) {
        scrollBy->SetItemIndex(kBySingleRows);
        int chosen = kExplicitPosition;
        if (works[line]) chosen = kMessages;
        else if (works[position]) chosen = kExplicitPosition;
        else if (might[line]) chosen = kMessages;
        method->SetItemIndex(chosen);
        const int multiplier = GuessRowMultiplier(vertical);
        if (multiplier != -1) {
            (vertical ? acNumberEditByRowMult_Vert : acNumberEditByRowMult_Horz)->SetValue(multiplier);
            return;
        }
    }
    if (!vertical) {
        method->SetItemIndex(kMessages);
        scrollBy->SetItemIndex(kDontScroll);
        return;
    }
    scrollBy->SetItemIndex(kByPages);
    int chosen = kMessages;
    if (works[wtVertPageMessage]) chosen = kMessages;
    else if (works[wtPageDownKey]) chosen = kKeys;
    else if (might[wtVertPageMessage]) chosen = kMessages;
    else if (might[wtPageDownKey]) chosen = kKeys;
    method->SetItemIndex(chosen);
}

int TScrollingCaptureForm::GuessRowMultiplier(bool vertical) {
    // Escape leaves the target where it is.
    if (IsAborted()) return -1;
    ResetScrollPosition(true);
    CaptureSteps().Sleep(acNumberEditScrollCapDelay->Value());
    const bool grabbed = GrabRegion(ObjectImage, false, false);
    (vertical ? acNumberEditByRowMult_Vert : acNumberEditByRowMult_Horz)->SetValue(1);
    ReadCaptureOptions();
    if (!grabbed) return -1;
    TRowMultiplierSearch search(vertical ? ObjectImage->Height() : ObjectImage->Width());
    for (int n = 1;; ++n) {
        bool waitNeeded = true;
        if (!ScrollToCell(vertical ? 0 : n, vertical ? n : 0, waitNeeded)) break;
        if (n < TRowMultiplierSearch::kFirstMeasuredStep) continue;
        if (n > TRowMultiplierSearch::kMaxSteps) break;
        CaptureSteps().Sleep(CaptureState.ScrollDelay);
        int overlap = -1;
        if (GrabRegion(TestImage, false, false)) {
            if (vertical) FindVerticalOverlap(0, 0, 0, 1, ObjectImage, TestImage, overlap);
            else FindHorizontalOverlap(0, 0, 1, 0, ObjectImage, TestImage, overlap);
        }
        if (!search.Take(n, overlap)) break;
    }
    return search.Result();
}
