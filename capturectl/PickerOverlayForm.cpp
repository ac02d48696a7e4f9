#include "capturectl/PickerOverlayForm.h"

#include "app/MainForm.h"
#include "capture/Pixelformatfix.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <cstdlib>

PICTAVO_CLASS_INFO(TPickerOverlayForm, TForm)

namespace {

constexpr UINT kLeftButtonDown = 513;   // WM_LBUTTONDOWN
constexpr UINT kRightButtonDown = 516;  // WM_RBUTTONDOWN
constexpr int kButtonSize = 20;

TTimer* MakeTimer(TComponent* owner, unsigned interval, const TNotifyEvent& onTimer) {
    auto* t = CreateComponent<TTimer>(owner);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->OnTimer = onTimer;
    return t;
}

bool Near(const TPoint& p, int x, int y, int tolerance) {
    return std::abs(p.x - x) <= tolerance && std::abs(p.y - y) <= tolerance;
}

}  // namespace

TPickerOverlayForm::TPickerOverlayForm(TComponent* AOwner, int sizeInset, int presetSpanAdjust)
    : TForm(AOwner), SizeInset(sizeInset), PresetSpanAdjust(presetSpanAdjust),
      currentRegion_(std::make_unique<TRegion>()) {
    SetOverrideRedirect(true);
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    SetPosition(poDesigned);
    SetScaled(false);
    SetSkipTaskbar(true);
    SetSkipPager(true);
    SetColor(clRed);
    SetBounds(0, 0, 1, 1);

    PanelLabel = CreateComponent<TPanel>(this);
    PanelLabel->SetParent(this);
    PanelLabel->SetBevelOuter(bvNone);
    PanelLabel->SetShowCaption(false);
    PanelLabel->SetColor(clRed);
    ButtonCaptureMenu = CreateComponent<TSpeedButton>(this);
    ButtonCaptureMenu->SetParent(PanelLabel);
    ButtonCaptureMenu->SetGroupIndex(1);
    ButtonCaptureMenu->SetAllowAllUp(true);
    ButtonCaptureMenu->SetFlat(true);
    ButtonCaptureMenu->SetCaption("\xE2\x96\xBE");  // the menu's triangle
    ButtonCaptureMenu->SetBounds(0, 0, kButtonSize, kButtonSize);
    LabelInfo = CreateComponent<TLabel>(this);
    LabelInfo->SetParent(PanelLabel);
    LabelInfo->SetTransparent(true);
    LabelInfo->SetAutoSize(true);
    LabelInfo->Font()->SetName("Microsoft Sans Serif");
    LabelInfo->Font()->SetSize(8);
    LabelInfo->Font()->SetStyle(TFontStyles{fsBold});
    LabelInfo->Font()->SetColor(clWhite);
    PanelSpacer = CreateComponent<TPanel>(this);
    PanelSpacer->SetParent(PanelLabel);
    PanelSpacer->SetBevelOuter(bvNone);
    PanelSpacer->SetShowCaption(false);
    PanelSpacer->SetColor(clRed);
    PanelSpacer->SetBounds(0, 0, 2, kButtonSize);

    RightClickContextMenu = CreateComponent<TPopupMenu>(this);
    RightClickContextMenu->SetAutoPopup(false);
    RightClickContextMenu->OnPopup = TNotifyEvent(this, &TPickerOverlayForm::MenuPopup);
    RightClickContextMenu->OnClose = TNotifyEvent(this, &TPickerOverlayForm::MenuClose);

    CPMouseHook = CreateComponent<TCPMouseHook>(this);
    CPMouseHook->SetUserHookMsg(1224);
    CPMouseHook->OnMouse = TMouseHookedEvent(this, &TPickerOverlayForm::CPMouseHookMouse);
    CPKeyHook = CreateComponent<TCPKeyHook>(this);
    CPKeyHook->SetUserHookMsg(1124);
    CPKeyHook->OnKey = TKeyHookedEvent(this, &TPickerOverlayForm::CPKeyHookKey);

    TimerTrack = MakeTimer(this, 100, TNotifyEvent(this, &TPickerOverlayForm::TimerTrackTimer));
    TimerClickCapture = MakeTimer(this, 25, TNotifyEvent(this, &TPickerOverlayForm::TimerClickCaptureTimer));
    TimerShowMenu = MakeTimer(this, 100, TNotifyEvent(this, &TPickerOverlayForm::TimerShowMenuTimer));
    TimerMenuGoesDown = MakeTimer(this, 100, TNotifyEvent(this, &TPickerOverlayForm::TimerMenuGoesDownTimer));
    TimerCloser = MakeTimer(this, 100, TNotifyEvent(this, &TPickerOverlayForm::TimerCloserTimer));

    OnMouseDown = TMouseEvent(this, &TPickerOverlayForm::OverlayMouseDown);
    OnMouseMove = TMouseMoveEvent(this, &TPickerOverlayForm::OverlayMouseMove);
    OnMouseUp = TMouseEvent(this, &TPickerOverlayForm::OverlayMouseUp);
    for (TControl* c : {static_cast<TControl*>(PanelLabel), static_cast<TControl*>(LabelInfo)}) {
        c->OnMouseDown = TMouseEvent(this, &TPickerOverlayForm::OverlayMouseDown);
        c->OnMouseMove = TMouseMoveEvent(this, &TPickerOverlayForm::OverlayMouseMove);
        c->OnMouseUp = TMouseEvent(this, &TPickerOverlayForm::OverlayMouseUp);
        c->OnDblClick = TNotifyEvent(this, &TPickerOverlayForm::LabelDblClick);
    }
    ButtonCaptureMenu->OnMouseDown = TMouseEvent(this, &TPickerOverlayForm::ButtonCaptureMenuMouseDown);

    // The twins draw once their menus exist, at the end of their constructors.
    TPoint p;
    if (!desktop::Desktop::Current().GetCursorPos(p)) p = TPoint(0, 0);
    FrameLeft = p.x - 10;
    FrameTop = p.y - 10;
    FrameRight = FrameLeft + 300;
    FrameBottom = FrameTop + 300;
}

TPickerOverlayForm::~TPickerOverlayForm() {
    Closing = true;
    StopHooks();
    if (registered_ && HandleAllocated()) desktop::Desktop::Current().UnregisterOverlayWindow(Handle());
}

// ---- settings and results -----------------------------------------------------------------

void TPickerOverlayForm::SetInitialRect(int width, int height) {
    TPoint p;
    if (!desktop::Desktop::Current().GetCursorPos(p)) p = TPoint(0, 0);
    p = TPoint(p.x - Left(), p.y - Top());
    SetFrameRect(p.x - 10, p.y - 10, p.x - 10 + width, p.y - 10 + height);
}

void TPickerOverlayForm::SetFrameRect(int left, int top, int right, int bottom) {
    FrameLeft = left;
    FrameTop = top;
    FrameRight = right;
    FrameBottom = bottom;
    UpdateFrameAndLabel();
}

void TPickerOverlayForm::GetFrameRect(int& left, int& top, int& right, int& bottom) const {
    left = FrameLeft;
    top = FrameTop;
    right = FrameRight;
    bottom = FrameBottom;
}

TRect TPickerOverlayForm::PickedAreaOnDesktop() const {
    const TRect inside(Left() + FrameLeft + 1, Top() + FrameTop + 1, Left() + FrameRight - 1, Top() + FrameBottom - 1);
    TRect desk, area;
    MyGetAvailableScreenBoundries(desk);
    IntersectRect(area, inside, desk);
    return area;
}

void TPickerOverlayForm::SetFontColor(TColor color) {
    LabelInfo->Font()->SetColor(color);
    UpdateFrameAndLabel();
}

TColor TPickerOverlayForm::GetFontColor() const { return LabelInfo->Font()->Color(); }

void TPickerOverlayForm::SetBorderColor(TColor color) {
    PanelLabel->SetColor(color);
    SetColor(color);
    PanelSpacer->SetColor(color);
    LabelInfo->SetColor(color);
    UpdateFrameAndLabel();
}

TColor TPickerOverlayForm::GetBorderColor() const { return PanelLabel->Color(); }

void TPickerOverlayForm::SetCaptionPosition(int position) {
    CaptionPosition = position;
    UpdateFrameAndLabel();
}

bool TPickerOverlayForm::IsObjectMode() const { return ObjectSelectionModeItem && ObjectSelectionModeItem->Checked(); }

AnsiString TPickerOverlayForm::LabelText() const { return LabelInfo->Caption(); }

bool TPickerOverlayForm::PickerActive() const { return Visible() && OverlayReady && HooksRunning; }

TMenuItem* TPickerOverlayForm::AddMenuItem(const AnsiString& name, const AnsiString& caption,
                                           const TNotifyEvent& onClick) {
    auto* item = CreateComponent<TMenuItem>(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = onClick;
    RightClickContextMenu->Items()->Add(item);
    return item;
}

// ---- start, show, hooks ---------------------------------------------------------------------

void TPickerOverlayForm::PlaceOverDesktop() {
    if (!OverlayReady) {
        OverlayReady = true;
        PickedWindow = 0;
        Dragging = DragLeft = DragTop = DragRight = DragBottom = false;
        LastMouseX = LastMouseY = -99999;
    }
    const TRect desk = Screen->DesktopRect();
    if (BoundsRect() != desk) SetBounds(desk.Left, desk.Top, desk.Width(), desk.Height());
    UpdateFrameAndLabel();
}

// A picker kept between captures, or showing while the screen changes size, covers the
// desktop as it is now: it otherwise hangs past a smaller screen's edge, or leaves what a
// larger one gained without frame and label.
void TPickerOverlayForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_DISPLAYCHANGE && OverlayReady) PlaceOverDesktop();
    TForm::Dispatch(Message);
}

void TPickerOverlayForm::StartHooks() {
    if (HooksRunning) return;
    // A hook that cannot start leaves the overlay's own mouse handling.
    CPMouseHook->Start_MouseHook();
    CPKeyHook->Start_KeyHook();
    HooksRunning = true;
    TimerTrack->SetEnabled(true);
}

void TPickerOverlayForm::StopHooks() {
    SetButtonBlocks(false);
    if (!HooksRunning) return;
    CPMouseHook->Stop_MouseHook();
    CPKeyHook->Stop_KeyHook();
    HooksRunning = false;
    TimerTrack->SetEnabled(false);
}

void TPickerOverlayForm::SetButtonBlocks(bool on) {
    if (CPMouseHook->BlockLeftButton() == on && CPMouseHook->BlockRightButton() == on) return;
    CPMouseHook->SetBlockLeftButton(on);
    CPMouseHook->SetBlockRightButton(on);
    CPMouseHook->UpdateHook();
}

void TPickerOverlayForm::ShowOverlay() {
    if (!Visible()) {
        Show();
        if (!registered_) {
            desktop::Desktop::Current().RegisterOverlayWindow(Handle());
            registered_ = true;
        }
        if (!topMostsNormalized_) Application->NormalizeAllTopMosts();
        topMostsNormalized_ = true;
        desktop::Desktop::Current().RaiseAboveAll(Handle());
    }
    ObjectSelectionModeItemClick(nullptr);
    if (!Active()) SetFocus();
}

void TPickerOverlayForm::HideForCapture() {
    Hide();
    MainForm->ApplicationProcessMessages();
    Sleep(20);
    MainForm->ApplicationProcessMessages();
    if (HandleAllocated()) desktop::Desktop::Current().WaitUntilUnmapped({Handle()});
}

void TPickerOverlayForm::RestoreHeldTopMosts() {
    if (topMostsNormalized_) Application->RestoreTopMosts();
    topMostsNormalized_ = false;
}

void TPickerOverlayForm::FinishPick() {
    RestoreHeldTopMosts();
    Hide();
    SetWindowRgn(nullptr);
    *currentRegion_ = TRegion();
    Closing = true;
    TimerCloser->SetEnabled(true);
}

void TPickerOverlayForm::TimerCloserTimer(TObject*) {
    TimerCloser->SetEnabled(false);
    StopHooks();
    if (OnDone) OnDone(!Picked);
    Close();
}

void TPickerOverlayForm::AbortItemClick(TObject*) {
    Picked = false;
    FinishPick();
}

// ---- drawing --------------------------------------------------------------------------------

void TPickerOverlayForm::UpdateFrameAndLabel() {
    ShowHandles = !IsObjectMode();
    TRegion region;
    auto add = [&region](int l, int t, int r, int b) {
        HRGN part = CreateRectRgn(l, t, r, b);
        CombineRgn(&region, &region, part, RGN_OR);
        DeleteObject(part);
    };
    if (ShowFrame) {
        HRGN outer = CreateRectRgn(FrameLeft - 1, FrameTop - 1, FrameRight + 1, FrameBottom + 1);
        HRGN inner = CreateRectRgn(FrameLeft + 1, FrameTop + 1, FrameRight - 1, FrameBottom - 1);
        CombineRgn(outer, outer, inner, RGN_DIFF);
        CombineRgn(&region, &region, outer, RGN_OR);
        DeleteObject(outer);
        DeleteObject(inner);
    }
    if (ShowHandles) {
        const int h = HandleSize;
        const int mx = (FrameLeft + FrameRight) / 2 - h / 2, my = (FrameTop + FrameBottom) / 2 - h / 2;
        const int outL = FrameLeft - 1 - h, outT = FrameTop - 1 - h, outR = FrameRight + 1, outB = FrameBottom + 1;
        add(outL, outT, outL + h, outT + h);
        add(outR, outT, outR + h, outT + h);
        add(outL, outB, outL + h, outB + h);
        add(outR, outB, outR + h, outB + h);
        add(mx, outT, mx + h, outT + h);
        add(mx, outB, mx + h, outB + h);
        add(outL, my, outL + h, my + h);
        add(outR, my, outR + h, my + h);
    }
    if (ShowLabel) {
        AnsiString className;
        if (PickedWindow && IsObjectMode() && !(HandleAllocated() && PickedWindow == Handle()))
            className = desktop::Desktop::Current().GetClassName(PickedWindow);
        LabelInfo->SetCaption(BuildLabelText(FrameRight - FrameLeft - SizeInset, FrameBottom - FrameTop - SizeInset,
                                             className));
        LabelInfo->SetLeft(kButtonSize + 2);
        LabelInfo->SetTop(2);
        PanelSpacer->SetLeft(LabelInfo->Left() + LabelInfo->Width());
        const int height = std::max(kButtonSize, LabelInfo->Height() + 4);
        PanelLabel->SetBounds(FrameLeft + 16, LabelTop(height, PointerInOverlay()),
                              PanelSpacer->Left() + PanelSpacer->Width(), height);
        PanelLabel->SetVisible(true);
        add(PanelLabel->Left(), PanelLabel->Top(), PanelLabel->Left() + PanelLabel->Width(),
            PanelLabel->Top() + PanelLabel->Height());
        PanelLabel->Invalidate();
    } else {
        PanelLabel->SetVisible(false);
    }
    *currentRegion_ = region;
    // The shape goes to the window only while shown: a hidden picker keeps its full size.
    if (Visible()) SetWindowRgn(currentRegion_.get());
}

// ---- tracking and the overlay's mouse ------------------------------------------------------

TPoint TPickerOverlayForm::PointerInOverlay() const {
    TPoint p;
    if (!desktop::Desktop::Current().GetCursorPos(p)) return TPoint(-99999, -99999);
    return TPoint(p.x - Left(), p.y - Top());
}

bool TPickerOverlayForm::OverLabel(const TPoint& p) const {
    return PanelLabel->Visible() && PtInRect(PanelLabel->BoundsRect(), p);
}

void TPickerOverlayForm::TrackWindowUnderPointer(bool force) {
    if (MenuShowing || Closing) return;
    const TPoint p = PointerInOverlay();
    if (!force) {
        const int midX = (FrameLeft + FrameRight) / 2, midY = (FrameTop + FrameBottom) / 2;
        const TPoint spots[] = {{FrameLeft, FrameTop},  {FrameRight, FrameTop}, {FrameLeft, FrameBottom},
                                {FrameRight, FrameBottom}, {midX, FrameTop},     {midX, FrameBottom},
                                {FrameLeft, midY},      {FrameRight, midY}};
        for (const TPoint& s : spots)
            if (Near(p, s.x, s.y, HandleSize)) return;
        if (OverLabel(p)) return;
    }
    auto& d = desktop::Desktop::Current();
    HWND w = d.WindowFromPoint(TPoint(p.x + Left(), p.y + Top()));
    if (HandleAllocated() && w == Handle()) w = 0;
    if (!w) return;
    PickedWindow = w;
    TRect r;
    if (!Hxb_GetWindowRectDwm(w, r, true)) return;
    OffsetRect(r, -Left(), -Top());
    if (!force && FrameLeft == r.Left - 1 && FrameTop == r.Top - 1 && FrameRight == r.Right + 1 &&
        FrameBottom == r.Bottom + 1)
        return;
    SetFrameRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
}

void TPickerOverlayForm::TimerTrackTimer(TObject*) {
    // A window manager stacks its frames above override-redirect windows: stay on top.
    if (Visible() && !MenuShowing && !Closing) desktop::Desktop::Current().RaiseAboveAll(Handle());
    if (OverlayReady && !Dragging && IsObjectMode()) TrackWindowUnderPointer(false);
}

TPoint TPickerOverlayForm::FromLabel(TObject* Sender, int X, int Y) const {
    if (Sender == PanelLabel) return TPoint(X + PanelLabel->Left(), Y + PanelLabel->Top());
    if (Sender == LabelInfo)
        return TPoint(X + LabelInfo->Left() + PanelLabel->Left(), Y + LabelInfo->Top() + PanelLabel->Top());
    return TPoint(X, Y);
}

void TPickerOverlayForm::OverlayMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    const TPoint p = FromLabel(Sender, X, Y);
    if (auto* c = dynamic_cast<TControl*>(Sender)) c->SetMouseCapture(true);
    DragStart = p;
    DragStartRect = TRect(FrameLeft, FrameTop, FrameRight, FrameBottom);
    Dragging = true;
    cursorBeforeDrag_ = Cursor();
    SetCursor(crHandPoint);
    const int h = HandleSize;
    const int midX = (FrameLeft + FrameRight) / 2, midY = (FrameTop + FrameBottom) / 2;
    DragLeft = DragTop = DragRight = DragBottom = false;
    if (Near(p, FrameLeft, FrameTop, h)) {
        DragLeft = DragTop = true;
    } else if (Near(p, FrameRight, FrameTop, h)) {
        DragRight = DragTop = true;
    } else if (Near(p, FrameLeft, FrameBottom, h)) {
        DragLeft = DragBottom = true;
    } else if (!Near(p, FrameRight, FrameBottom, h)) {
        if (Near(p, FrameLeft, midY, h)) {
            DragLeft = true;
        } else if (!Near(p, FrameRight, midY, h)) {
            if (Near(p, midX, FrameTop, h))
                DragTop = true;
            else if (Near(p, midX, FrameBottom, h))
                DragBottom = true;
        } else {
            DragRight = true;
        }
    } else {
        DragRight = DragBottom = true;
    }
    LastMouseX = LastMouseY = -99999;
}

void TPickerOverlayForm::OverlayMouseMove(TObject* Sender, TShiftState, int X, int Y) {
    const TPoint p = FromLabel(Sender, X, Y);
    if (p.x == LastMouseX && p.y == LastMouseY) return;
    LastMouseX = p.x;
    LastMouseY = p.y;
    if (IsObjectMode()) {
        TrackWindowUnderPointer(false);
        return;
    }
    if (!Dragging) return;
    const int dx = p.x - DragStart.x, dy = p.y - DragStart.y;
    const TRect& s = DragStartRect;
    if (!DragLeft && !DragTop && !DragRight && !DragBottom) {
        SetFrameRect(s.Left + dx, s.Top + dy, s.Right + dx, s.Bottom + dy);
        return;
    }
    SetFrameRect(DragLeft ? s.Left + dx : FrameLeft, DragTop ? s.Top + dy : FrameTop,
                 DragRight ? s.Right + dx : FrameRight, DragBottom ? s.Bottom + dy : FrameBottom);
}

void TPickerOverlayForm::OverlayMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    if (auto* c = dynamic_cast<TControl*>(Sender)) c->SetMouseCapture(false);
    Dragging = false;
    SetCursor(cursorBeforeDrag_);
    LastMouseX = LastMouseY = -99999;
}

// ---- mode, presets ----------------------------------------------------------------------------

void TPickerOverlayForm::ObjectSelectionModeItemClick(TObject*) {
    if (!Visible()) return;
    if (IsObjectMode()) TrackWindowUnderPointer(true);
    UpdateFrameAndLabel();
    if (!Active()) SetFocus();
}

void TPickerOverlayForm::LabelDblClick(TObject*) {
    ObjectSelectionModeItem->SetChecked(!ObjectSelectionModeItem->Checked());
    ObjectSelectionModeItemClick(ObjectSelectionModeItem);
    TPoint p;
    auto& d = desktop::Desktop::Current();
    if (d.GetCursorPos(p))
        if (HWND w = d.WindowFromPoint(p)) d.SetForegroundWindow(w);
}

void TPickerOverlayForm::OnPresetSizeSelect(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    int width = 0, height = 0;
    if (!Hxb_ParseSizeText(item->Caption(), width, height, FrameRight - FrameLeft + PresetSpanAdjust,
                           FrameBottom - FrameTop + PresetSpanAdjust))
        return;
    FrameRight = FrameLeft + width + SizeInset;
    FrameBottom = FrameTop + height + SizeInset;
    ObjectSelectionModeItem->SetChecked(false);
    UpdateFrameAndLabel();
    ObjectSelectionModeItemClick(ObjectSelectionModeItem);
}

// ---- keyboard and mouse hooks ----------------------------------------------------------------

void TPickerOverlayForm::CPKeyHookKey(TObject*, TKeyStates& AKeyStates, TKeyNames& AKeyNames) {
    if (AKeyNames.KeyChar == 27) EscapeSeen();
    if (!PickerActive()) {
        SetButtonBlocks(false);
        return;
    }
    if (AKeyStates.KeyDown) {
        if (AKeyNames.KeyChar == 27) {
            if (MenuShowing) {
                CloseOpenMenu();
            } else {
                Picked = false;
                FinishPick();
                return;
            }
        }
        ExtraKeyDown(AKeyStates, AKeyNames);
    }
    const bool ctrl = GetKeyState(desktop::VK_CONTROL) < 0, shift = GetKeyState(desktop::VK_SHIFT) < 0;
    SetButtonBlocks((ctrl || shift) && !MenuShowing);
    if (AnsiString(AKeyNames.KeyName) == "Right Ctrl") {
        TPoint p;
        if (!desktop::Desktop::Current().GetCursorPos(p)) return;
        TMouseStates click{};
        click.X = p.x;
        click.Y = p.y;
        click.Msg = kLeftButtonDown;
        CPMouseHookMouse(CPMouseHook, click);
    }
}

void TPickerOverlayForm::CPMouseHookMouse(TObject*, TMouseStates& AMouseStates) {
    const bool left = AMouseStates.Msg == kLeftButtonDown, right = AMouseStates.Msg == kRightButtonDown;
    if ((!left && !right) || !PickerActive()) return;
    const TPoint p(AMouseStates.X - Left(), AMouseStates.Y - Top());
    const bool ctrl = GetKeyState(desktop::VK_CONTROL) < 0, shift = GetKeyState(desktop::VK_SHIFT) < 0;
    if (!ctrl && !shift) SetButtonBlocks(false);
    const bool inside = p.x >= FrameLeft && p.x <= FrameRight && p.y >= FrameTop && p.y <= FrameBottom;
    if (inside) {
        if (left && shift && !ctrl)
            LabelDblClick(ObjectSelectionModeItem);
        else if (left && ctrl)
            QueueClickCapture(true, shift);
        else if (right && ctrl)
            TimerShowMenu->SetEnabled(true);
    } else if (right && OverLabel(p)) {
        TimerShowMenu->SetEnabled(true);
    }
}

void TPickerOverlayForm::QueueClickCapture(bool ctrl, bool shift) {
    ClickCtrl = ctrl;
    ClickShift = shift;
    TimerClickCapture->SetEnabled(true);
}

void TPickerOverlayForm::TimerClickCaptureTimer(TObject*) {
    TimerClickCapture->SetEnabled(false);
    RunClickCapture();
}

// ---- the context menu -------------------------------------------------------------------------

void TPickerOverlayForm::TimerShowMenuTimer(TObject*) {
    TimerShowMenu->SetEnabled(false);
    TPoint p;
    if (desktop::Desktop::Current().GetCursorPos(p)) OpenMenuAt(p.x + 8, p.y);
}

void TPickerOverlayForm::ButtonCaptureMenuMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    const TPoint p = ButtonCaptureMenu->ClientToScreen(TPoint(ButtonCaptureMenu->Width(), 0));
    OpenMenuAt(p.x, p.y);
}

void TPickerOverlayForm::OpenMenuAt(int x, int y) {
    if (MenuShowing) {
        CloseOpenMenu();
        return;
    }
    ButtonCaptureMenu->SetDown(true);
    PrepareMenu();
    RightClickContextMenu->Popup(x, y);
}

void TPickerOverlayForm::CloseOpenMenu() { RightClickContextMenu->CloseMenu(); }

void TPickerOverlayForm::MenuPopup(TObject*) {
    TimerMenuGoesDown->SetEnabled(false);
    MenuShowing = true;
}

void TPickerOverlayForm::MenuClose(TObject*) { TimerMenuGoesDown->SetEnabled(true); }

void TPickerOverlayForm::TimerMenuGoesDownTimer(TObject*) {
    TimerMenuGoesDown->SetEnabled(false);
    MenuShowing = false;
    ButtonCaptureMenu->SetEnabled(false);
    ButtonCaptureMenu->SetDown(false);
    ButtonCaptureMenu->SetEnabled(true);
}

void TPickerOverlayForm::PreferencesItemClick(TObject*) {
    const bool hooksWereRunning = HooksRunning;
    if (hooksWereRunning) StopHooks();
    RunPreferences();
    if (hooksWereRunning) StartHooks();
}
