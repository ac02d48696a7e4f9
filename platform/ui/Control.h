#pragma once
// The base of every visual element. A control owns exactly one widget of the GUI library,
// created by the concrete class and handed to the constructor; only the control deletes it.
// Positions are in the parent's client coordinates (screen pixels for forms, whose
// rectangle is the outer frame). Events of a control that is being destroyed are dropped,
// and exceptions escaping an event handler go to the application's exception handler.

#include "platform/core/Component.h"
#include "platform/core/DateUtils.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Messages.h"

#include <memory>

class QWidget;
class TCanvas;
class TCustomForm;
class TPopupMenu;
class TSizeConstraints;
class TWinControl;
namespace ui_detail {
struct ControlAccess;
struct PaintSurface;
}

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
PICTAVO_ENUM_INFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
PICTAVO_ENUM_INFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = Set<TAnchorKind, akLeft, akBottom>;
PICTAVO_SET_INFO(TAnchors)

enum TMouseButton { mbLeft, mbRight, mbMiddle };
PICTAVO_ENUM_INFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
PICTAVO_ENUM_INFO(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
using TShiftState = Set<TShiftStateItem, ssShift, ssDouble>;
PICTAVO_SET_INFO(TShiftState)

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
PICTAVO_ENUM_INFO(TControlStyleItem, "csAcceptsControls", "csCaptureMouse", "csDesignInteractive", "csClickEvents",
                  "csFramed", "csSetCaption", "csOpaque", "csDoubleClicks", "csFixedWidth", "csFixedHeight",
                  "csNoDesignVisible", "csReplicatable", "csNoStdEvents", "csDisplayDragImage", "csReflector",
                  "csActionClient", "csMenuEvents")
using TControlStyle = Set<TControlStyleItem, csAcceptsControls, csMenuEvents>;

// Cursors by the class library's numbers; program-defined cursors use positive numbers.
using TCursor = int16_t;
// clang-format off
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14;
inline constexpr TCursor crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19;
inline constexpr TCursor crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22;
// clang-format on

using TMouseEvent = TClosure<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TClosure<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TClosure<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TClosure<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    TClosure<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TClosure<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = TClosure<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
    PICTAVO_CLASS(TControl)
public:
    // A plain widget without input behaviour of its own.
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return left_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    int Top() const { return top_; }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    int Width() const { return width_; }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    int Height() const { return height_; }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Applies the size constraints, moves the widget and realigns the parent.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

    virtual int ClientWidth() const;
    void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
    virtual int ClientHeight() const;
    void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    // Screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    AnsiString Caption() const { return Text(); }
    void SetCaption(const AnsiString& v) { SetText(v); }
    AnsiString Text() const {
        if (textOwed_) TakeOwedText();
        return text_;
    }
    void SetText(const AnsiString& v);

    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& v);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* v);  // copies through Assign
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign v);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors v);
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(TSizeConstraints* v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor v);
    // Shown on a right click (through the menu classes) unless OnContextPopup takes it.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* v) { popupMenu_ = v; }

    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle v) { controlStyle_ = v; }

    // Marks the whole control for repainting; the paint happens when messages are handled.
    virtual void Invalidate();
    // Paints invalid parts now.
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    virtual void BringToFront();
    void SendToBack();

    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    // Sends the message through WndProc now and answers its result.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    virtual void WndProc(TMessage& Message);
    // Handles a message; descendants override it for the messages they handle themselves
    // and pass the rest on. The base gives the message to DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Scales position, size, constraints and (unless ParentFont) the font by M/D.
    virtual void ChangeScale(int M, int D);

    // The widget this control owns. Only for the layer's own code (controls, menus and the
    // like): program code never touches it.
    QWidget* Widget() const { return widget_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    // The horizontal wheel (a sideways tilt), WheelDelta above 0 to the right; never raises
    // OnMouseWheel, so a tilt is not taken for a turn.
    TMouseWheelEvent OnMouseHWheel;
    TContextPopupEvent OnContextPopup;
    TNotifyEvent OnResize;

protected:
    // widget: the control's widget, made by the concrete class; null makes a plain one.
    TControl(TComponent* AOwner, QWidget* widget);

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // True when the wheel was handled (also by OnMouseWheelDown/Up).
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // The horizontal wheel, WheelDelta above 0 to the right; true when handled (OnMouseHWheel).
    virtual bool DoMouseHWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // True when a handler took the context popup.
    virtual bool DoContextPopup(TPoint MousePos);
    virtual void Resize();
    // Dialog keys (Enter, Esc, ...) that no control consumed, offered to every control of
    // the form; true when this control acted on it (a default or cancel button).
    virtual bool DialogKey(Word Key, TShiftState Shift);
    friend class TWinControl;

    // Notifications after a property changed; the base brings the widget up to date.
    virtual void TextChanged();
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void CursorChanged();
    // Applies the constraints to a proposed size.
    virtual void ConstrainedResize(int& AWidth, int& AHeight);
    // Moves the widget to the control's bounds; forms place their window themselves.
    virtual void UpdateWidgetGeometry();
    // The parent's font or colour changed: follows it when ParentFont / ParentColor.
    void ParentFontChanged();
    void ParentColorChanged();
    // Client size request: the base sets the bounds; forms add their frame.
    virtual void SetClientSize(int AWidth, int AHeight);

    // Fires OnResize when the client size differs from the one seen last.
    void CheckResize();
    void RequestAlign();
    void UpdateAnchorRules();
    bool AnchorMove() const { return anchorMove_; }
    // The widget changed the text itself (the user typed): no TextChanged back to it.
    void TextFromWidget(const AnsiString& v) {
        text_ = v;
        textOwed_ = false;
    }
    // The widget changed a text too long to copy at every change (a memo's lines): Text takes
    // it from OwedText when it is read next.
    void OweText() { textOwed_ = true; }
    virtual AnsiString OwedText() const { return text_; }
    // Sets Visible without the consequences (construction of forms, which start hidden).
    void SetVisibleFlag(bool v) { visible_ = v; }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend struct ui_detail::ControlAccess;
    void Construct(QWidget* widget);
    void FontOnChange(TObject* Sender);
    void ConstraintsOnChange(TObject* Sender);
    void ApplyFontToWidget();
    void ApplyCursorToWidget();
    void DoBoundsChanged(bool sizeChanged);
    bool ColorStored() const;
    bool FontStored() const;
    bool ShowHintStored() const;

    QWidget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    void TakeOwedText() const;
    mutable AnsiString text_;
    mutable bool textOwed_ = false;
    AnsiString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool fontFromParent_ = false;  // the font is being copied from the parent
    TAlign align_ = alNone;
    TAnchors anchors_ = TAnchors{akLeft, akTop};
    TPoint anchorRules_;
    TPoint originalParentSize_;
    bool anchorMove_ = false;
    std::unique_ptr<TSizeConstraints> constraints_;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    TControlStyle controlStyle_ = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    int lastClientWidth_ = -1, lastClientHeight_ = -1;
    bool clicked_ = false;  // left button went down on this control
    int wheelAccumulator_ = 0;
    std::shared_ptr<bool> alive_;
};

// Scales a font's pixel height (and the pixels per inch it is given at) by M/D.
void ScaleFont(TFont* font, int M, int D);
// The form a control sits on (the control itself when it is a form); null when none.
TCustomForm* GetParentForm(const TControl* control);
// The part of a hint before the first "|": the short hint shown as tooltip.
AnsiString GetShortHint(const AnsiString& Hint);
// The control whose widget (or a widget inside it) is w; for the layer's own code.
TControl* FindControlOfWidget(const QWidget* w);
