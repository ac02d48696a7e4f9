#include "capture/CaptureTheRect.h"

#include "capture/OverlaySupport.h"
#include "capture/Pixelformatfix.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

PICTAVO_CLASS_INFO(TCaptureRectForm, TCaptureOverlayForm)

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace desktop;  // virtual-key codes

TCaptureRectForm* CaptureRectForm = nullptr;

namespace CaptureTheRect {
int ForceMonitorNum = -1;
uint8_t Counter = 0;
uint8_t CounterStart = 128;
}  // namespace CaptureTheRect

using CaptureTheRect::Counter;
using CaptureTheRect::CounterStart;

struct SavedCursor {
    desktop::CursorImage Image;
    bool Valid = false;
};

namespace {

TTimer* MakeTimer(TComponent* owner, unsigned interval, bool enabled) {
    auto* t = new TTimer(owner);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->SetEnabled(enabled);
    return t;
}

bool IsArrow(Word key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

}  // namespace

TCaptureRectForm::TCaptureRectForm(TComponent* AOwner)
    : TCaptureOverlayForm(AOwner), result_(std::make_unique<TBitmap>()),
      savedCursor_(std::make_unique<SavedCursor>()), zoomBitmap_(std::make_unique<TBitmap>()) {
    SetName("CaptureRectForm");
    SetKeyPreview(true);
    SetCursor(crCross);
    SetColor(clBtnFace);
    SetScaled(false);
    SetShowHint(true);
    SetCaption("CaptureRectForm");

    ZoomPanel = new TPanel(this);
    ZoomPanel->SetName("ZoomPanel");
    ZoomPanel->SetVisible(false);
    ZoomPanel->SetParent(this);
    ZoomPanel->SetBevelOuter(bvNone);
    ZoomPanel->SetBorderStyle(bsSingle);
    ZoomPanel->SetShowCaption(false);
    ZoomPanel->OnMouseMove = TMouseMoveEvent(this, &TCaptureRectForm::PanelMouseMove);
    ImageZoom = new TImage(this);
    ImageZoom->SetName("ImageZoom");
    ImageZoom->SetParent(ZoomPanel);
    ImageZoom->SetAlign(alClient);
    ImageZoom->SetCenter(true);
    ImageZoom->OnMouseMove = TMouseMoveEvent(this, &TCaptureRectForm::PanelMouseMove);

    HintPanel = new TPanel(this);
    HintPanel->SetName("HintPanel");
    HintPanel->SetVisible(false);
    HintPanel->SetParent(this);
    HintPanel->SetBevelOuter(bvNone);
    HintPanel->SetBorderStyle(bsSingle);
    HintPanel->SetShowCaption(false);
    HintPanel->SetColor(clInfoBk);
    HintPanel->OnMouseMove = TMouseMoveEvent(this, &TCaptureRectForm::PanelMouseMove);
    LabelHint = new TLabel(this);
    LabelHint->SetName("LabelHint");
    LabelHint->SetParent(HintPanel);
    LabelHint->SetLeft(3);
    LabelHint->SetTop(3);
    LabelHint->SetAutoSize(true);
    LabelHint->OnMouseMove = TMouseMoveEvent(this, &TCaptureRectForm::PanelMouseMove);

    TimerRubberband = MakeTimer(this, 50, true);
    TimerRubberband->OnTimer = TNotifyEvent(this, &TCaptureRectForm::TimerRubberbandTimer);
    TimerMouseMove = MakeTimer(this, 25, false);
    TimerMouseMove->OnTimer = TNotifyEvent(this, &TCaptureRectForm::TimerMouseMoveTimer);
    TimerRedraw = MakeTimer(this, 10, false);
    TimerRedraw->OnTimer = TNotifyEvent(this, &TCaptureRectForm::TimerRedrawTimer);
    TimerUpdateHint = MakeTimer(this, 200, false);
    TimerUpdateHint->OnTimer = TNotifyEvent(this, &TCaptureRectForm::TimerUpdateHintTimer);
    TimerCheckHeldKey = MakeTimer(this, 75, false);
    TimerCheckHeldKey->OnTimer = TNotifyEvent(this, &TCaptureRectForm::TimerCheckHeldKeyTimer);

    OnCreate = TNotifyEvent(this, &TCaptureRectForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureRectForm::FormDestroy);
    OnShow = TNotifyEvent(this, &TCaptureRectForm::FormShow);
    OnKeyDown = TKeyEvent(this, &TCaptureRectForm::FormKeyDown);
    OnKeyUp = TKeyEvent(this, &TCaptureRectForm::FormKeyUp);
    OnMouseDown = TMouseEvent(this, &TCaptureRectForm::FormMouseDown);
    OnMouseMove = TMouseMoveEvent(this, &TCaptureRectForm::FormMouseMove);
    OnMouseUp = TMouseEvent(this, &TCaptureRectForm::FormMouseUp);
}

TCaptureRectForm::~TCaptureRectForm() {
    if (CaptureRectForm == this) CaptureRectForm = nullptr;
}

void TCaptureRectForm::FormCreate(TObject*) {
    zoomBoxCount_ = 10;
    zoomBoxSize_ = 25;
}

void TCaptureRectForm::FormDestroy(TObject*) {
    BackdropBitmap()->SetSize(0, 0);
    result_->SetSize(0, 0);
}

void TCaptureRectForm::set_BoxCountSize(int count, int size) {
    zoomBoxCount_ = count;
    zoomBoxSize_ = size;
}

// ---- initialisation and the frozen picture ------------------------------------------------

void TCaptureRectForm::DoInit() {
    mouseDownTime_ = 0;
    stage_ = 0;
    lastDrawnStage_ = -1;
    lastKey_ = 0;
    keyRepeatCount_ = 0;
    outlineDrawn_ = false;
    maxArrowStep_ = 20;
    repeatDivisor_ = 5;
    minRepeat_ = 3;
    lastMouseMoveTime_ = 0;
    antsIdleTime_ = int(TimerRubberband->Interval());
    antsDrawn_ = false;
    hintText_ = "";

    BackdropBitmap()->SetPixelFormat(pf32bit);
    result_->SetPixelFormat(pf32bit);
    result_->SetSize(0, 0);
    SetCursor(crCross);

    SetupZoomPanel();
    DoCaptureBackgroundForForm(true, Mouse->CursorPos());

    anchor_ = TPoint(0, 0);
    corner_ = TPoint(0, 0);
    lastDrawn_ = TRect(-1, -1, -1, -1);
    Canvas()->Pen()->SetColor(clRed);
    Canvas()->Brush()->SetColor(clWhite);
    CounterStart = 128;
    TimerRubberband->SetEnabled(false);
}

void TCaptureRectForm::DoCaptureBackgroundForForm(bool saveCursorShape, const TPoint& cursor) {
    if (saveCursorShape) savedCursor_->Valid = desktop::Desktop::Current().GetCursorImage(savedCursor_->Image);
    cursorDrawPos_ = cursor;

    const bool wasVisible = Visible();
    if (wasVisible) {
        Hide();
        Application->ProcessMessages();
        desktop::Desktop::Current().WaitUntilUnmapped({Handle()});
        Sleep(200);
    }

    MyGetAvailableScreenBoundries(desktop_);
    SetBounds(desktop_.Left, desktop_.Top, desktop_.Width(), desktop_.Height());
    // One grab straight into the picture the form paints from.
    FreezeScreen(desktop_);
    if (captureCursor_ && savedCursor_->Valid)
        desktop::DrawCursorImage(savedCursor_->Image, *BackdropBitmap(), cursorDrawPos_.x - desktop_.Left,
                                 cursorDrawPos_.y - desktop_.Top);
    if (wasVisible) Show();
}

void TCaptureRectForm::SetupZoomPanel() {
    const int side = std::max(zoomBoxCount_ * zoomBoxSize_, 0);
    ZoomPanel->SetBounds(ZoomPanel->Left(), ZoomPanel->Top(), side + 2, side + 2);
    zoomBitmap_->SetPixelFormat(pf32bit);
    zoomBitmap_->SetSize(0, 0);
    zoomBitmap_->SetSize(side, side);  // new pixels are black
    ImageZoom->Picture()->SetBitmap(zoomBitmap_.get());
}

TPoint TCaptureRectForm::CursorInOverlay() const {
    const TPoint p = Mouse->CursorPos();
    return TPoint(p.x - desktop_.Left, p.y - desktop_.Top);
}

// ---- showing and painting -----------------------------------------------------------------

void TCaptureRectForm::FormShow(TObject*) {
    ZoomPanel->SetVisible(showZoomPanel_);
    SetBounds(desktop_.Left, desktop_.Top, desktop_.Width(), desktop_.Height());
    AdjustZoomPanelDisplayAndPosition();
}

void TCaptureRectForm::Paint() {
    TCaptureOverlayForm::Paint();
    DrawMarks();
}

// The marks that are on the screen, drawn again over a freshly painted part of the picture.
void TCaptureRectForm::DrawMarks() {
    if (lastDrawn_.Left == -1 || !outlineDrawn_) return;
    if (antsDrawn_) {
        DrawTheCrosshairs(true);
        DrawTheRectAnts();
    } else {
        DrawTheCrosshairs(true);
        DrawTheRectStyle(0);
    }
}

// ---- mouse --------------------------------------------------------------------------------

void TCaptureRectForm::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (TPoint(X, Y) == lastMousePos_) return;
    lastMousePos_ = TPoint(X, Y);
    ScheduleMouseMoveEvent();
}

void TCaptureRectForm::PanelMouseMove(TObject*, TShiftState, int, int) { ScheduleMouseMoveEvent(); }

void TCaptureRectForm::ScheduleMouseMoveEvent() {
    // A running timer is not restarted, so moves are handled at most every 25 ms.
    if (!TimerMouseMove->Enabled()) TimerMouseMove->SetEnabled(true);
    lastMouseMoveTime_ = GetTickCount();
}

void TCaptureRectForm::TimerMouseMoveTimer(TObject*) {
    TimerMouseMove->SetEnabled(false);
    UpdateOnMouseMove();
}

void TCaptureRectForm::FormMouseDown(TObject*, TMouseButton, TShiftState Shift, int X, int Y) {
    NoteModifiers(Shift);
    mouseDownTime_ = GetTickCount();
    if (stage_ == 0) StartRectangleAt(TPoint(X, Y));
    else AdvanceSelectionStage();
}

void TCaptureRectForm::FormMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    NoteModifiers(Shift);
    if (stage_ != 1) return;
    // A quick click that barely moved starts click-click selection: the next press finishes.
    if (GetTickCount() - mouseDownTime_ < 750 && std::abs(X - anchor_.x) + std::abs(Y - anchor_.y) < 12) return;
    FinishCapture(Button, Shift, X, Y);
}

void TCaptureRectForm::UpdateOnMouseMove() {
    TPoint p = CursorInOverlay();
    SetShowHint(false);
    const bool alt = IsAltKeyConsideredHeld();
    if (stage_ == 1 || (stage_ == 2 && alt)) {
        if (alt && corner_.y != anchor_.y) {
            const int dx = p.x - anchor_.x;
            const TPoint target(anchor_.x + dx, anchor_.y + int(std::nearbyint(dx * aspectRatio_)));
            if (target != p) {
                p = target;
                MySetCursorPos(p.x, p.y);
            }
            corner_ = p;
        } else {
            corner_ = p;
            doUpdateAspectRatio();
        }
        ClearAndDrawAll();
        region_.Right = p.x;
        region_.Bottom = p.y;
    } else if (stage_ == 0) {
        FollowInStageZero(p);
    } else {
        PlaceMovingRect(p);
        ClearAndDrawAll();
    }
    ScheduleHintUpdateAtPoint(p.x, p.y);
    AdjustZoomPanelDisplayAndPosition();
}

// ---- stages -------------------------------------------------------------------------------

void TCaptureRectForm::SetSelectionStage(int stage) {
    stage_ = stage;
    switch (stage) {
        case 0:
            TimerRubberband->SetEnabled(false);
            Update();
            anchor_ = CursorInOverlay();
            region_.Left = anchor_.x;
            region_.Top = anchor_.y;
            lastMousePos_ = TPoint(0, 0);
            SetCursor(crCross);
            ClearAndDrawAll();
            break;
        case 1:
            TimerRubberband->SetEnabled(true);
            SetCursor(crCross);
            SetRegionRect();
            ScheduleMouseMoveEvent();
            break;
        case 2:
            TimerRubberband->SetEnabled(true);
            SetCursor(crSizeAll);
            ScheduleMouseMoveEvent();
            Update();
            break;
        default:
            break;
    }
    ScheduleHintUpdateAtCursor();
}

void TCaptureRectForm::FollowInStageZero(const TPoint& p) {
    anchor_ = p;
    corner_ = p;
    region_.Left = p.x;
    region_.Top = p.y;
    ClearAndDrawAll();
    hintText_ = "";
}

// The anchor is where the rectangle starts, not where the last handled move left it: the
// pointer may not have moved since the overlay opened, or its last move may still wait for
// the mouse timer.
void TCaptureRectForm::StartRectangleAt(const TPoint& p) {
    FollowInStageZero(p);
    SetSelectionStage(1);
}

void TCaptureRectForm::AdvanceSelectionStage() {
    if (stage_ == 0) {
        StartRectangleAt(CursorInOverlay());
        return;
    }
    const TPoint p = CursorInOverlay();
    FinishCapture(mbLeft, TShiftState{ssLeft}, p.x, p.y);
}

void TCaptureRectForm::FinishCapture(TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    if (std::abs(anchor_.x - corner_.x) < 3 && std::abs(anchor_.y - corner_.y) < 3) return;
    // What lies past the desktop was never on the screen: the picture ends where the desktop does.
    const TRect chosen = ChosenRect();
    const int W = BackdropBitmap()->Width(), H = BackdropBitmap()->Height();
    region_ = TRect(std::clamp(chosen.Left, 0, W), std::clamp(chosen.Top, 0, H), std::clamp(chosen.Right, 0, W),
                    std::clamp(chosen.Bottom, 0, H));
    if (region_.Width() > 0 && region_.Height() > 0) {
        auto picture = std::make_unique<TBitmap>(region_.Width(), region_.Height(), pf32bit);
        const TRect inside(0, 0, BackdropBitmap()->Width(), BackdropBitmap()->Height());
        TRect part;
        if (IntersectRect(part, region_, inside)) {
            TRect dest = part;
            OffsetRect(dest, -region_.Left, -region_.Top);
            picture->Canvas()->SetCopyMode(cmSrcCopy);
            picture->Canvas()->CopyRect(dest, BackdropBitmap()->Canvas(), part);
        }
        result_->Assign(picture.get());
        BackdropBitmap()->Assign(picture.get());
    } else {
        result_->SetSize(0, 0);
    }
    SetModalResult(mrOk);
}

void TCaptureRectForm::StartInRegionFixedMode(int x, int y, int w, int h) {
    if (x != 0 || y != 0) anchor_ = TPoint(x, y);
    corner_ = TPoint(anchor_.x + w, anchor_.y + h);
    KeepOnDesktop();
    SetRegionRect();
    SetSelectionStage(2);
    ClearAndDrawAll();
    ScheduleHintUpdateAtPoint(corner_.x, corner_.y);
}

bool TCaptureRectForm::OnLastColumn(const TPoint& p) const {
    const TPoint q(p.x + desktop_.Left, p.y + desktop_.Top);
    return Screen->MonitorFromPoint(q, mdNull) && !Screen->MonitorFromPoint(TPoint(q.x + 1, q.y), mdNull);
}

bool TCaptureRectForm::OnLastRow(const TPoint& p) const {
    const TPoint q(p.x + desktop_.Left, p.y + desktop_.Top);
    return Screen->MonitorFromPoint(q, mdNull) && !Screen->MonitorFromPoint(TPoint(q.x, q.y + 1), mdNull);
}

// The pointer stops on the last column and row of the screen, so a drawn side that lies
// there takes that column or row in; a rectangle of fixed size keeps its size.
TRect TCaptureRectForm::ChosenRect() const {
    TRect r(std::min(anchor_.x, corner_.x), std::min(anchor_.y, corner_.y), std::max(anchor_.x, corner_.x),
            std::max(anchor_.y, corner_.y));
    if (stage_ == 1) {
        if (r.Right > r.Left && OnLastColumn(anchor_.x > corner_.x ? anchor_ : corner_)) ++r.Right;
        if (r.Bottom > r.Top && OnLastRow(anchor_.y > corner_.y ? anchor_ : corner_)) ++r.Bottom;
    }
    return r;
}

// The rectangle keeps its size with its moving corner at p; a corner on the screen's last
// column or row takes it in, as a drawn side does.
void TCaptureRectForm::PlaceMovingRect(TPoint p) {
    const int w = corner_.x - anchor_.x, h = corner_.y - anchor_.y;
    const bool lastColumn = OnLastColumn(p), lastRow = OnLastRow(p);
    if (w > 0 && lastColumn) ++p.x;
    if (h > 0 && lastRow) ++p.y;
    corner_ = p;
    anchor_ = TPoint(p.x - w, p.y - h);
    KeepOnDesktop();
    region_ = TRect(anchor_, corner_);
}

// A rectangle that reaches past the desktop is slid back onto it, so that the frame the
// user places is the picture taken; one larger than the desktop keeps its left or top side
// on it.
void TCaptureRectForm::KeepOnDesktop() {
    const int W = BackdropBitmap()->Width(), H = BackdropBitmap()->Height();
    auto shift = [](int a, int b, int limit) {
        const int low = std::min(a, b), high = std::max(a, b);
        if (high > limit) return std::max(limit - high, -low);
        return low < 0 ? -low : 0;
    };
    const int dx = shift(anchor_.x, corner_.x, W), dy = shift(anchor_.y, corner_.y, H);
    anchor_ = TPoint(anchor_.x + dx, anchor_.y + dy);
    corner_ = TPoint(corner_.x + dx, corner_.y + dy);
}

TRect TCaptureRectForm::RegionToScreenRect() const {
    return TRect(region_.Left + Left(), region_.Top + Top(), region_.Right + Left(), region_.Bottom + Top());
}

// ---- keys ---------------------------------------------------------------------------------

void TCaptureRectForm::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    altDown_ = Shift.Contains(ssAlt) || Key == VK_MENU;
    keyRepeatCount_ = Key == lastKey_ ? keyRepeatCount_ + 1 : 1;
    lastKey_ = Key;
    lastKeyShift_ = Shift;
    TimerCheckHeldKey->SetEnabled(false);
    TimerCheckHeldKey->SetEnabled(true);

    const Word key = Key;
    if (key == VK_ESCAPE) {
        Beep();
        if (stage_ == 1) SetSelectionStage(0);
        else {
            SetModalResult(mrCancel);
            Close();
        }
    }
    if (key == VK_RETURN || key == VK_SPACE) AdvanceSelectionStage();
    if (key == 'U') Regrab(true, true);
    if (key == 'C') {
        const TPoint cursor = Mouse->CursorPos();
        if (!captureCursor_) captureCursor_ = true;
        else if (cursor == cursorDrawPos_) captureCursor_ = false;
        Regrab(false, false);
    }
    if (key == 'Z') {
        showZoomPanel_ = !showZoomPanel_;
        ZoomPanel->SetVisible(showZoomPanel_);
        AdjustZoomPanelDisplayAndPosition();
    }
    if (key == 'T' && (stage_ == 1 || stage_ == 2)) {
        std::swap(anchor_, corner_);
        region_ = TRect(anchor_, corner_);
        MySetCursorPos(corner_.x, corner_.y);
    }
    if (key == 'H') {
        // No window of the window manager's can rise above the overlay, and the box needs the
        // keyboard and the pointer that the overlay holds: the overlay steps aside meanwhile.
        Hide();
        ShowMessage("Region capture mode help info is coming soon.");
        Show();
    }
    if (key == 'R') {
        if (stage_ == 1) SetSelectionStage(2);
        else if (stage_ == 2) SetSelectionStage(1);
        else SetSelectionStage(0);
    }
    if (key >= '0' && key <= '9') SetRegionPreset(key - '0');
    if (IsArrow(key)) {
        int step = keyRepeatCount_ / repeatDivisor_;
        if (step < minRepeat_) step = 1;
        HandleKeyCursorMove(key, Shift, std::min(step, maxArrowStep_));
    }
}

void TCaptureRectForm::FormKeyUp(TObject*, Word& Key, TShiftState Shift) {
    altDown_ = Key == VK_MENU ? false : Shift.Contains(ssAlt);
    keyRepeatCount_ = 0;
    TimerCheckHeldKey->SetEnabled(false);
    UpdateflagSpecialKeyModifiersSeenClear(false);
}

void TCaptureRectForm::TimerCheckHeldKeyTimer(TObject*) { CheckHeldKey(); }

void TCaptureRectForm::CheckHeldKey() {
    if (lastKey_ == 0) {
        TimerCheckHeldKey->SetEnabled(false);
        return;
    }
    if (keyRepeatCount_ >= minRepeat_ && IsArrow(lastKey_))
        HandleKeyCursorMove(lastKey_, lastKeyShift_, std::min(keyRepeatCount_ / repeatDivisor_, maxArrowStep_));
}

void TCaptureRectForm::HandleKeyCursorMove(Word key, TShiftState shift, int step) {
    const int dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
    const int dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
    const bool withShift = shift.Contains(ssShift), withAlt = shift.Contains(ssAlt), withCtrl = shift.Contains(ssCtrl);
    if (stage_ == 0 || (!withShift && !withAlt && !withCtrl)) {
        MoveMouseCursor(dx, dy);
        return;
    }
    if (withShift) {
        anchor_ = TPoint(anchor_.x + dx, anchor_.y + dy);
        region_.Left = anchor_.x;
        region_.Top = anchor_.y;
        doUpdateAspectRatio();
        if (stage_ == 1) MoveMouseCursor(dx, dy);
        if (stage_ == 2) {
            ClearAndDrawAll();
            ScheduleHintUpdateAtPoint(corner_.x, corner_.y);
        }
    }
    if (withAlt) {
        if (stage_ == 1) {
            anchor_ = TPoint(anchor_.x + dx, anchor_.y + dy);
            region_.Left = anchor_.x;
            region_.Top = anchor_.y;
            ScheduleHintUpdateAtPoint(corner_.x, corner_.y);
            doUpdateAspectRatio();
        } else if (stage_ == 2) {
            corner_ = TPoint(corner_.x + dx, corner_.y + dy);
            region_.Right = corner_.x;
            region_.Bottom = corner_.y;
            MySetCursorPos(corner_.x, corner_.y);
            ScheduleHintUpdateAtCursor();
            doUpdateAspectRatio();
        }
        ClearAndDrawAll();
    }
}

void TCaptureRectForm::MoveMouseCursor(int dx, int dy) {
    const TPoint p = CursorInOverlay();
    MySetCursorPos(p.x + dx, p.y + dy);
}

void TCaptureRectForm::MySetCursorPos(int x, int y) { Mouse->SetCursorPos(TPoint(x + desktop_.Left, y + desktop_.Top)); }

void TCaptureRectForm::Regrab(bool removeMarks, bool mouseUpdate) {
    if (removeMarks) RemoveRectAndCrosshairs();
    const TPoint cursor = Mouse->CursorPos();
    Hide();
    Application->ProcessMessages();
    desktop::Desktop::Current().WaitUntilUnmapped({Handle()});
    Sleep(500);
    DoCaptureBackgroundForForm(false, cursor);
    Show();
    Invalidate();
    if (mouseUpdate) UpdateOnMouseMove();
}

// ---- presets ------------------------------------------------------------------------------

void TCaptureRectForm::SetRegionPreset(int n) {
    int w = 0, h = 0;
    GetRegionIndexSize(n, w, h);
    const int sign = stage_ != 0 && corner_.x > anchor_.x ? -1 : 1;
    anchor_ = TPoint(corner_.x + sign * w, corner_.y + sign * h);
    KeepOnDesktop();
    SetRegionRect();
    SetSelectionStage(2);
    ClearAndDrawAll();
    ScheduleHintUpdateAtPoint(corner_.x, corner_.y);
}

void TCaptureRectForm::GetRegionIndexSize(int n, int& width, int& height) {
    width = 64;
    height = 64;
    TStringList lines;
    lines.SetText(presetRegionSizes_.Trim());
    int seen = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].Trim().IsEmpty()) continue;
        if (seen++ == n) {
            ParseRegionSize(lines[i], width, height);
            return;
        }
    }
    Beep();
}

void TCaptureRectForm::ParseRegionSize(const AnsiString& line, int& width, int& height) {
    AnsiString text = line;
    if (const int bar = text.Pos("|"); bar > 0) text = text.SubString(bar + 1, text.Length()).Trim();
    const int x = text.Pos("x");
    if (x == 0) return;
    const AnsiString w = text.SubString(1, x - 1).Trim();
    const AnsiString h = text.SubString(x + 1, text.Length()).Trim();
    if (!w.IsEmpty()) width = StrToIntDef(w, width);
    if (!h.IsEmpty()) height = StrToIntDef(h, height);
}

void TCaptureRectForm::SetRegionRect() {
    region_ = TRect(anchor_, corner_);
    doUpdateAspectRatio();
}

void TCaptureRectForm::doUpdateAspectRatio() {
    aspectRatio_ = anchor_.x == corner_.x ? 0.0 : double(corner_.y - anchor_.y) / double(corner_.x - anchor_.x);
}

bool TCaptureRectForm::IsAltKeyConsideredHeld() {
    if (altReleasedSeen_) return altDown_;
    UpdateflagSpecialKeyModifiersSeenClear(false);
    return false;
}

void TCaptureRectForm::UpdateflagSpecialKeyModifiersSeenClear(bool force) {
    if (force || !altReleasedSeen_) altReleasedSeen_ = AreSpecialKeyModifiersClear();
}

// ---- outline, crosshairs and ants ---------------------------------------------------------

void TCaptureRectForm::ClearAndDrawAll() {
    RemoveCrosshairs();
    outlineDrawn_ = false;
    RemoveRect();
    DoFullDraw();
}

void TCaptureRectForm::RemoveCrosshairs() {
    if (lastDrawn_.Left == -1 || !crosshairs_) return;
    const int x = lastDrawn_.Right, y = lastDrawn_.Bottom;
    overlay::RestoreBackdrop(Canvas(), BackdropBitmap(), TRect(x - 1, 0, x + 2, ClientHeight()));
    overlay::RestoreBackdrop(Canvas(), BackdropBitmap(), TRect(0, y - 1, ClientWidth(), y + 2));
}

void TCaptureRectForm::RemoveRect() {
    if (lastDrawn_.Left != -1) overlay::RestoreRing(Canvas(), BackdropBitmap(), lastDrawn_);
    antsDrawn_ = false;
}

void TCaptureRectForm::RemoveRectAndCrosshairs() {
    RemoveRect();
    RemoveCrosshairs();
    outlineDrawn_ = false;
    Update();
}

void TCaptureRectForm::DoFullDraw() {
    if (!outlineDrawn_ || anchor_ != lastDrawn_.TopLeft() || corner_ != lastDrawn_.BottomRight() ||
        stage_ != lastDrawnStage_)
        DrawTheCrosshairs(true);
    DrawTheRectStyle(0);
    antsDrawn_ = false;
    outlineDrawn_ = true;
    lastDrawn_ = TRect(anchor_, corner_);
    lastDrawnStage_ = stage_;
}

void TCaptureRectForm::MyLine(int x1, int y1, int x2, int y2, int style) {
    TPen* pen = Canvas()->Pen();
    if (style == 0) {
        pen->SetColor(clRed);
        pen->SetMode(pmXor);
        pen->SetStyle(psDot);
    } else if (style == 1) {
        pen->SetMode(pmNotXor);
        pen->SetStyle(psDashDotDot);
        pen->SetMode(pmCopy);
    }
    Canvas()->MoveTo(x1, y1);
    Canvas()->LineTo(x2, y2);
}

void TCaptureRectForm::DrawTheRectStyle(int style) {
    if (anchor_ == corner_) return;
    Counter = CounterStart;
    MyLine(anchor_.x, anchor_.y, corner_.x, anchor_.y, style);
    MyLine(corner_.x, anchor_.y, corner_.x, corner_.y, style);
    MyLine(corner_.x, corner_.y, anchor_.x, corner_.y, style);
    MyLine(anchor_.x, corner_.y, anchor_.x, anchor_.y, style);
}

void TCaptureRectForm::DrawTheCrosshairs(bool bounded) {
    if (stage_ == 2 || !crosshairs_) return;
    const int w = ClientWidth(), h = ClientHeight();
    if (bounded && anchor_ != corner_) {
        const int minX = std::min(anchor_.x, corner_.x), maxX = std::max(anchor_.x, corner_.x);
        const int minY = std::min(anchor_.y, corner_.y), maxY = std::max(anchor_.y, corner_.y);
        MyLine(0, corner_.y, minX, corner_.y, 0);
        MyLine(maxX, corner_.y, w, corner_.y, 0);
        MyLine(corner_.x, 0, corner_.x, minY, 0);
        MyLine(corner_.x, maxY, corner_.x, h, 0);
    } else {
        MyLine(corner_.x, 0, corner_.x, h, 0);
        MyLine(0, corner_.y, w, corner_.y, 0);
    }
}

void TCaptureRectForm::TimerRubberbandTimer(TObject*) {
    if (stage_ != 1 && stage_ != 2) return;
    // The ants wait while the mouse moves, so the outline does not flicker under it.
    if (GetTickCount() - lastMouseMoveTime_ < uint32_t(antsIdleTime_)) return;
    CounterStart = overlay::NextAntsPhase(CounterStart);
    ReDrawRubberBandRect();
}

void TCaptureRectForm::ReDrawRubberBandRect() {
    DrawTheRectAnts();
    outlineDrawn_ = true;
}

void TCaptureRectForm::DrawTheRectAnts() {
    antsDrawn_ = true;
    if (anchor_ == corner_) return;
    Counter = CounterStart;
    overlay::DrawAnts(Canvas(), anchor_, corner_, Counter);
}

void TCaptureRectForm::TimerRedrawTimer(TObject*) { TimerRedraw->SetEnabled(false); }

void TCaptureRectForm::TimerUpdateHintTimer(TObject*) {
    TimerUpdateHint->SetEnabled(false);
    DoHintUpdate();
}

// ---- size hint ----------------------------------------------------------------------------

void TCaptureRectForm::ScheduleHintUpdateAtPoint(int x, int y) {
    // A side on the screen's last column or row counts that column or row, as the picture will.
    const TRect chosen = ChosenRect();
    const int grownX = chosen.Width() - std::abs(corner_.x - anchor_.x);
    const int grownY = chosen.Height() - std::abs(corner_.y - anchor_.y);
    hintText_ = IntToStr(std::abs(region_.Right - region_.Left) + grownX) + " x " +
                IntToStr(std::abs(region_.Bottom - region_.Top) + grownY) + " pixels";
    setHint(hintText_);
    hintPos_.x = x < anchor_.x ? x - HintPanel->Width() - 8 : x + 8;
    hintPos_.y = y < anchor_.y ? y - HintPanel->Height() - 8 : y + 8;
    DoHintUpdate();
}

void TCaptureRectForm::ScheduleHintUpdateAtCursor() {
    const TPoint p = CursorInOverlay();
    ScheduleHintUpdateAtPoint(p.x, p.y);
}

void TCaptureRectForm::setHint(const AnsiString& text) {
    LabelHint->SetCaption(text);
    // The panel fits its label with the label's 3-pixel margins and the single border.
    HintPanel->SetBounds(HintPanel->Left(), HintPanel->Top(), LabelHint->Width() + 6 + 2, LabelHint->Height() + 6 + 2);
}

void TCaptureRectForm::DoHintUpdate() {
    if (!LabelHint->Caption().IsEmpty() && stage_ != 0) {
        LabelHint->SetCaption(hintText_);
        HintPanel->SetBounds(hintPos_.x, hintPos_.y, HintPanel->Width(), HintPanel->Height());
        HintPanel->SetVisible(true);
    } else {
        HintPanel->SetVisible(false);
    }
}

// ---- magnifier ----------------------------------------------------------------------------

TPoint TCaptureRectForm::ZoomPanelPlace(const TPoint& c, const TRect& allowed) const {
    const int W = ZoomPanel->Width(), H = ZoomPanel->Height();
    const int minX = allowed.Left, minY = allowed.Top, maxX = allowed.Right, maxY = allowed.Bottom;
    int x = 0, y = 0;
    if (anchor_ == corner_) {
        x = c.x - W - 60, y = c.y + 60;
        if (x < minX || y + H > maxY) x = c.x + 60, y = c.y - H - 60;
        if (x + W > maxX || y < minY) x = c.x - W - 60, y = c.y - H - 60;
        if (x < minX || y < minY) x = c.x + 120, y = c.y + 120;
    } else {
        const int L = std::min(anchor_.x, corner_.x), R = std::max(anchor_.x, corner_.x);
        const int T = std::min(anchor_.y, corner_.y), B = std::max(anchor_.y, corner_.y);
        x = L - W - 60, y = T + 60;
        if (x < minX || y + H > maxY) x = L + 60, y = B + 60;
        if (x + W > maxX || y + H > maxY) x = L - W - 60, y = T - H - 60;
        if (x < minX || y < minY) x = R - W - 60, y = B + 60;
        if (x < minX || y + H > maxY) x = R + 60, y = B - H - 60;
        if (x + W > maxX || y < minY) x = R + 120, y = B + 120;
        if (x + W > maxX || y + H > maxY) x = R - W - 60, y = B - H - 60;
    }
    return TPoint(x, y);
}

void TCaptureRectForm::AdjustZoomPanelDisplayAndPosition() {
    if (!ZoomPanel->Visible()) return;
    const TPoint c = CursorInOverlay();
    THxMonitorRecord m;
    HxScreenMonitors(HxSafeMonitorNumFromPoint(TPoint(c.x + desktop_.Left, c.y + desktop_.Top)), m);
    const TRect allowed(m.BoundsLeft - desktop_.Left + 20, m.BoundsTop - desktop_.Top + 20,
                        m.BoundsRight - desktop_.Left - 20, m.BoundsBottom - desktop_.Top - 20);
    const TPoint place = ZoomPanelPlace(c, allowed);
    ZoomPanel->SetBounds(place.x, place.y, ZoomPanel->Width(), ZoomPanel->Height());
    DrawZoomPanelContents(c.x, c.y);
}

void TCaptureRectForm::DrawZoomPanelContents(int x, int y) {
    const int size = zoomBoxSize_;
    const int side = zoomBitmap_->Width();
    if (side <= 0 || size <= 0) return;
    const int half = zoomBoxCount_ / 2;
    std::memset(zoomBitmap_->Bits(), 0, size_t(zoomBitmap_->Stride()) * zoomBitmap_->Height());
    for (int j = y - half; j <= y + half; ++j) {
        const int top = (j - (y - half)) * size + 1;
        for (int i = x - half; i <= x + half; ++i) {
            const bool inside = i >= 0 && j >= 0 && i < BackdropBitmap()->Width() && j < BackdropBitmap()->Height();
            const uint32_t colour = inside ? BackdropBitmap()->PixelRGB(i, j) : 0;
            const int left = (i - (x - half)) * size + 1;
            // Cells one pixel smaller than their slot leave the black grid between them.
            for (int yy = std::max(top, 0); yy < std::min(top + size - 1, side); ++yy) {
                auto* row = reinterpret_cast<uint32_t*>(zoomBitmap_->ScanLine(yy));
                for (int xx = std::max(left, 0); xx < std::min(left + size - 1, side); ++xx) row[xx] = colour;
            }
        }
    }
    TCanvas* c = zoomBitmap_->Canvas();
    c->Pen()->SetColor(clRed);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetWidth(3);
    c->MoveTo(side / 2, 0);
    c->LineTo(side / 2, side);
    c->MoveTo(0, side / 2);
    c->LineTo(side, side / 2);
    zoomBitmap_->PixelsChanged();
    ImageZoom->Picture()->SetBitmap(zoomBitmap_.get());
}
