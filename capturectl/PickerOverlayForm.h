#pragma once
// TPickerOverlayForm: what the two window pickers share. A borderless override-redirect form
// over the whole virtual desktop that shows only a thin frame, eight resize handles (region
// mode) and an information label: its window is shaped to them, so the rest of the desktop
// stays visible and takes clicks. In object mode the frame follows the window under the
// pointer; in region mode the user drags and resizes it. The keyboard and mouse hooks let
// Ctrl+click, Right Ctrl and Esc work while another program has the focus; while Ctrl or
// Shift is held the hook keeps the left and right buttons from the windows below.
//
// Overlay coordinates are root-window coordinates (the form sits at the root's origin).

#include "platform/ui/Form.h"
#include "capturectl/CPKeyHook.h"
#include "capturectl/CPMouseHook.h"

#include <memory>

class TPanel;
class TSpeedButton;
class TLabel;
class TPopupMenu;
class TMenuItem;
class TTimer;
class TRegion;

// Called when the picker closes; Cancelled is true unless something was picked.
using TPickerDoneEvent = TClosure<void(bool Cancelled)>;

class TPickerOverlayForm : public TForm {
    PICTAVO_CLASS(TPickerOverlayForm)
public:
    ~TPickerOverlayForm() override;

    TPanel* PanelLabel = nullptr;
    TSpeedButton* ButtonCaptureMenu = nullptr;
    TLabel* LabelInfo = nullptr;
    TPanel* PanelSpacer = nullptr;
    TPopupMenu* RightClickContextMenu = nullptr;
    TMenuItem* ObjectSelectionModeItem = nullptr;
    TMenuItem* RightClickContextMenu_PresetStart = nullptr;
    TMenuItem* RightClickContextMenu_PresetEnd = nullptr;
    TMenuItem* PreferencesItem = nullptr;
    TMenuItem* AbortItem = nullptr;
    TCPMouseHook* CPMouseHook = nullptr;
    TCPKeyHook* CPKeyHook = nullptr;
    TTimer* TimerTrack = nullptr;
    TTimer* TimerClickCapture = nullptr;
    TTimer* TimerShowMenu = nullptr;
    TTimer* TimerMenuGoesDown = nullptr;
    TTimer* TimerCloser = nullptr;

    // A frame of that size, its top-left corner 10 pixels above and left of the pointer.
    void SetInitialRect(int width, int height);
    void SetFontColor(TColor color);
    TColor GetFontColor() const;
    void SetBorderColor(TColor color);
    TColor GetBorderColor() const;
    // 0 above the frame, 1 below, 2 where it fits best.
    void SetCaptionPosition(int position);
    int GetCaptionPosition() const { return CaptionPosition; }
    void SetOnDone(const TPickerDoneEvent& onDone) { OnDone = onDone; }

    bool WasPicked() const { return Picked; }
    HWND GetPickedWindow() const { return PickedWindow; }
    bool IsObjectMode() const;
    void GetFrameRect(int& left, int& top, int& right, int& bottom) const;
    // The screen rectangle inside the frame's ring, as far as it lies on the desktop (empty
    // when not at all): the screen shows nothing beyond it, so nothing there is captured.
    TRect PickedAreaOnDesktop() const;
    void SetFrameRect(int left, int top, int right, int bottom);
    // The window's shape as the last redraw built it, in overlay coordinates.
    const TRegion& WindowRegion() const { return *currentRegion_; }
    // The label's text as the last redraw set it.
    AnsiString LabelText() const;

    void ObjectSelectionModeItemClick(TObject* Sender);
    void OnPresetSizeSelect(TObject* Sender);
    void AbortItemClick(TObject* Sender);
    // Follows the window under the pointer; forced, also near a handle or over the label.
    void TrackWindowUnderPointer(bool force);
    void UpdateFrameAndLabel();
    void FinishPick();

protected:
    // sizeInset: what the frame adds around the picked size (the ring inside it is not
    // picked); presetSpanAdjust: what the frame's span gains as the reference size of a
    // percentage preset.
    TPickerOverlayForm(TComponent* AOwner, int sizeInset, int presetSpanAdjust);

    // The label's text and top for a frame of that size; pointer in overlay coordinates.
    virtual AnsiString BuildLabelText(int width, int height, const AnsiString& className) const = 0;
    virtual int LabelTop(int labelHeight, const TPoint& pointer) const = 0;
    // A Ctrl+click, Right Ctrl or a capture menu item, run from TimerClickCapture.
    virtual void RunClickCapture() = 0;
    // Esc notifications (down and up), whether or not the picker is active.
    virtual void EscapeSeen() = 0;
    // Keys only the object picker knows (Ctrl+T); key-down, picker active.
    virtual void ExtraKeyDown(const TKeyStates&, const TKeyNames&) {}
    // Just before the context menu opens.
    virtual void PrepareMenu() {}
    // Preferences, with the hooks stopped.
    virtual void RunPreferences() {}
    // Appends a named entry to the context menu.
    TMenuItem* AddMenuItem(const AnsiString& name, const AnsiString& caption, const TNotifyEvent& onClick);
    // Shows the overlay above the others, runs the mode-change handler and focuses it.
    void ShowOverlay();
    void StartHooks();
    void StopHooks();
    // Gives the other stay-on-top windows their state back, when the show took it.
    void RestoreHeldTopMosts();
    // Placed over the virtual desktop: the pick's state is set up once per form object, the
    // place follows the desktop's size at every start and every display change.
    void PlaceOverDesktop();
    void Dispatch(TMessage& Message) override;
    bool PickerActive() const;
    void SetButtonBlocks(bool on);
    void OpenMenuAt(int x, int y);
    void CloseOpenMenu();
    void QueueClickCapture(bool ctrl, bool shift);

    void CPKeyHookKey(TObject* Sender, TKeyStates& AKeyStates, TKeyNames& AKeyNames);
    void CPMouseHookMouse(TObject* Sender, TMouseStates& AMouseStates);
    void TimerTrackTimer(TObject* Sender);
    void TimerClickCaptureTimer(TObject* Sender);
    void TimerShowMenuTimer(TObject* Sender);
    void TimerMenuGoesDownTimer(TObject* Sender);
    void TimerCloserTimer(TObject* Sender);
    void PreferencesItemClick(TObject* Sender);
    void LabelDblClick(TObject* Sender);
    void ButtonCaptureMenuMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MenuPopup(TObject* Sender);
    void MenuClose(TObject* Sender);
    void OverlayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OverlayMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void OverlayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Label events in form coordinates.
    TPoint FromLabel(TObject* Sender, int X, int Y) const;
    TPoint PointerInOverlay() const;
    bool OverLabel(const TPoint& p) const;
    // Hides the overlay and waits until the server no longer shows it, for a grab.
    void HideForCapture();

    int SizeInset;
    int PresetSpanAdjust;
    int FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
    int HandleSize = 8;
    bool ShowFrame = true, ShowLabel = true, ShowHandles = false;
    HWND PickedWindow = 0;
    bool OverlayReady = false;
    bool HooksRunning = false;
    bool Closing = false;
    bool MenuShowing = false;
    bool Picked = false;
    bool AutoScrollPick = false, AutoScrollRunning = false;
    bool Dragging = false, DragLeft = false, DragTop = false, DragRight = false, DragBottom = false;
    TPoint DragStart;
    TRect DragStartRect;
    int LastMouseX = -99999, LastMouseY = -99999;
    int CaptionPosition = 0;
    bool ClickCtrl = false, ClickShift = false;
    TPickerDoneEvent OnDone;

private:
    std::unique_ptr<TRegion> currentRegion_;
    TCursor cursorBeforeDrag_ = crDefault;
    bool registered_ = false;
    bool topMostsNormalized_ = false;
};
