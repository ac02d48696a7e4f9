#include "platform/ui/Control.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Session.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TControl, TComponent)
    PICTAVO_PROP(Left)
    PICTAVO_PROP(Top)
    PICTAVO_PROP(Width)
    PICTAVO_PROP(Height)
    PICTAVO_PROP_DEFAULT(Align, alNone)
    PICTAVO_PROP_DEFAULT(Anchors, (TAnchors{akLeft, akTop}.ToInt()))
    PICTAVO_PROP(Caption)
    PICTAVO_PROP_STORED(Color, ColorStored)
    PICTAVO_PROP(Constraints)
    PICTAVO_PROP_DEFAULT(Cursor, crDefault)
    PICTAVO_PROP_DEFAULT(Enabled, true)
    PICTAVO_PROP_STORED(Font, FontStored)
    PICTAVO_PROP(Hint)
    PICTAVO_PROP_DEFAULT(ParentColor, false)
    PICTAVO_PROP_DEFAULT(ParentFont, true)
    PICTAVO_PROP_DEFAULT(ParentShowHint, true)
    PICTAVO_PROP_STORED(ShowHint, ShowHintStored)
    PICTAVO_PROP_DEFAULT(Visible, true)
    PICTAVO_EVENT(OnClick)
    PICTAVO_EVENT(OnDblClick)
    PICTAVO_EVENT(OnMouseDown)
    PICTAVO_EVENT(OnMouseMove)
    PICTAVO_EVENT(OnMouseUp)
    PICTAVO_EVENT(OnMouseEnter)
    PICTAVO_EVENT(OnMouseLeave)
    PICTAVO_EVENT(OnMouseWheel)
    PICTAVO_EVENT(OnMouseWheelDown)
    PICTAVO_EVENT(OnMouseWheelUp)
    PICTAVO_EVENT(OnContextPopup)
    PICTAVO_EVENT(OnResize)
PICTAVO_END_PROPS

TControl::TControl(TComponent* AOwner) : TControl(AOwner, nullptr) {}

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner) {
    try {
        Construct(widget);
    } catch (...) {
        delete widget;
        throw;
    }
}

void TControl::Construct(QWidget* widget) {
    RequireApplication();
    alive_ = std::make_shared<bool>(true);
    widget_ = widget ? widget : new QWidget(NurseryWidget());
    // Widgets of controls without a parent wait in a hidden holder, so that they never
    // become windows of their own (forms make theirs a window again). A kept window that a
    // new overlay form takes over is one already.
    if (!widget_->parentWidget() && !widget_->testAttribute(Qt::WA_WState_Created)) widget_->setParent(NurseryWidget());
    widget_->setMouseTracking(true);
    RegisterWidget(widget_, this);
    font_ = std::make_unique<TFont>();
    // Fonts of controls are given at the designed 96 pixels per inch; forms scale them (and
    // everything else) to the screen once.
    PrepareControlFont(*font_);
    font_->OnChange = TNotifyEvent(this, &TControl::FontOnChange);
    constraints_ = std::make_unique<TSizeConstraints>();
    constraints_->OnChange = TNotifyEvent(this, &TControl::ConstraintsOnChange);
    ApplyFontToWidget();
    lastClientWidth_ = 0;
    lastClientHeight_ = 0;
}

TControl::~TControl() {
    *alive_ = false;
    if (parent_) parent_->RemoveControl(this);
    UnregisterWidget(widget_);
    QWidget* w = widget_;
    widget_ = nullptr;
    DisposeWidget(w);
}

void TControl::BeforeDestruction() { TComponent::BeforeDestruction(); }

// ---- parent and bounds ------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (auto* self = dynamic_cast<TWinControl*>(this); self && AParent && self->ContainsControl(AParent))
        throw EInvalidOperation("A control cannot have one of its children as its parent");
    if (AParent && dynamic_cast<TCustomForm*>(this))
        throw EInvalidOperation("A form cannot be placed on another control");
    if (parent_) parent_->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
    } else if (widget_) {
        widget_->hide();
        widget_->setParent(ParkingWidget());
    }
    UpdateAnchorRules();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    ConstrainedResize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    const bool sizeChanged = AWidth != width_ || AHeight != height_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateWidgetGeometry();
    if (!anchorMove_) UpdateAnchorRules();
    DoBoundsChanged(sizeChanged);
}

void TControl::DoBoundsChanged(bool sizeChanged) {
    RequestAlign();
    if (sizeChanged)
        if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
    CheckResize();
}

void TControl::UpdateWidgetGeometry() {
    if (!widget_ || !parent_) return;
    // A form's client area starts below its menu bar.
    const auto* form = dynamic_cast<const TCustomForm*>(parent_);
    widget_->setGeometry(left_, top_ + (form ? form->MenuHeight() : 0), width_, height_);
}

void TControl::ConstrainedResize(int& AWidth, int& AHeight) { constraints_->Apply(AWidth, AHeight); }

void TControl::ConstraintsOnChange(TObject*) { SetBounds(left_, top_, width_, height_); }

void TControl::SetConstraints(TSizeConstraints* v) {
    if (v) constraints_->Assign(v);
}

int TControl::ClientWidth() const { return width_; }
int TControl::ClientHeight() const { return height_; }

void TControl::SetClientSize(int AWidth, int AHeight) { SetBounds(left_, top_, AWidth, AHeight); }

TPoint TControl::ClientOrigin() const {
    if (!parent_) return Point(left_, top_);
    const TPoint p = parent_->ClientOrigin();
    return Point(p.x + left_, p.y + top_);
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    const TPoint o = ClientOrigin();
    return Point(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    const TPoint o = ClientOrigin();
    return Point(p.x - o.x, p.y - o.y);
}

void TControl::CheckResize() {
    const int cw = ClientWidth(), ch = ClientHeight();
    if (cw == lastClientWidth_ && ch == lastClientHeight_) return;
    lastClientWidth_ = cw;
    lastClientHeight_ = ch;
    Resize();
}

void TControl::Resize() { FireEvent(this, OnResize, this); }

// ---- alignment and anchors --------------------------------------------------------------

void TControl::RequestAlign() {
    if (parent_) parent_->AlignControl(this);
}

void TControl::SetAlign(TAlign v) {
    if (v == align_) return;
    static const TAnchors anchorAlign[] = {
        TAnchors{akLeft, akTop},         TAnchors{akLeft, akTop, akRight},    TAnchors{akLeft, akRight, akBottom},
        TAnchors{akLeft, akTop, akBottom}, TAnchors{akRight, akTop, akBottom}, TAnchors{akLeft, akTop, akRight, akBottom},
        TAnchors{akLeft, akTop}};
    const TAlign old = align_;
    align_ = v;
    anchors_ = anchorAlign[v];
    // A control leaving the top/bottom band for the left/right one (or back) swaps its
    // extents, so it keeps its thickness across the change, as the class library does.
    const bool wasHorizontal = old == alTop || old == alBottom;
    const bool isVertical = v == alLeft || v == alRight;
    if (old != alNone && old != alClient && old != alCustom && wasHorizontal == isVertical)
        SetBounds(left_, top_, height_, width_);
    UpdateAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
    if (v == anchors_) return;
    anchors_ = v;
    UpdateAnchorRules();
    RequestAlign();
}

// The anchor rules remember what must stay fixed when the parent resizes: for a control
// anchored on both sides its extent, on the far side only its position, on neither side
// its centre; together with the parent's client size at that moment.
void TControl::UpdateAnchorRules() {
    if (anchorMove_ || ComponentState().Contains(csLoading)) return;
    if (anchors_ == TAnchors{akLeft, akTop}) {
        originalParentSize_ = Point(0, 0);
        return;
    }
    if (anchors_.Contains(akRight)) anchorRules_.x = anchors_.Contains(akLeft) ? width_ : left_;
    else anchorRules_.x = left_ + width_ / 2;
    if (anchors_.Contains(akBottom)) anchorRules_.y = anchors_.Contains(akTop) ? height_ : top_;
    else anchorRules_.y = top_ + height_ / 2;
    if (parent_) originalParentSize_ = Point(parent_->ClientWidth(), parent_->ClientHeight());
}

// ---- visibility, state, text ------------------------------------------------------------

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (widget_ && parent_) widget_->setVisible(visible_);
    RequestAlign();
}

bool TControl::Showing() const {
    if (!visible_) return false;
    if (dynamic_cast<const TCustomForm*>(this)) return true;
    return parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // Qt sets a window's cursor again at a change, through Xlib, which a lost display crashes.
    if (!DisplayLost()) EnabledChanged();
}

void TControl::EnabledChanged() {
    if (widget_) widget_->setEnabled(enabled_);
}

void TControl::TakeOwedText() const {
    textOwed_ = false;
    text_ = OwedText();
}

void TControl::SetText(const AnsiString& v) {
    if (v == Text()) return;
    text_ = v;
    TextChanged();
}

void TControl::TextChanged() {}

AnsiString GetShortHint(const AnsiString& hint) {
    const int bar = hint.Pos("|");
    return bar ? hint.SubString(1, bar - 1) : hint;
}

namespace {

bool EffectiveShowHint(const TControl* c) {
    for (; c; c = c->Parent())
        if (!c->ParentShowHint() || !c->Parent()) return c->ShowHint();
    return false;
}

void UpdateToolTips(TControl* c) {
    if (QWidget* w = c->Widget()) {
        const bool show = EffectiveShowHint(c) && (!Application || Application->ShowHint());
        const QString tip = show ? QString::fromUtf8(GetShortHint(c->Hint()).c_str()) : QString();
        // Each control placed on a container hears its hint again; the same one is no news.
        if (w->toolTip() != tip) w->setToolTip(tip);
    }
    if (auto* wc = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < wc->ControlCount(); ++i) UpdateToolTips(wc->Controls(i));
}

}  // namespace

void TControl::SetHint(const AnsiString& v) {
    hint_ = v;
    UpdateToolTips(this);
}

void TControl::SetShowHint(bool v) {
    showHint_ = v;
    parentShowHint_ = false;
    UpdateToolTips(this);
}

void TControl::SetParentShowHint(bool v) {
    parentShowHint_ = v;
    if (v && parent_) showHint_ = EffectiveShowHint(parent_);
    UpdateToolTips(this);
}

// ---- colour and font --------------------------------------------------------------------

void TControl::SetColor(TColor v) {
    if (v == color_ && !parentColor_) return;
    color_ = v;
    parentColor_ = false;
    ColorChanged();
}

void TControl::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    color_ = parent_->Color();
    ColorChanged();
}

namespace {

bool ShowsWindowColour(const QPalette& pal, const QColor& colour) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (pal.brush(group, QPalette::Window) != QBrush(colour)) return false;
    return true;
}

}  // namespace

void TControl::ColorChanged() {
    // Plain widgets show the colour as their background; widgets with a look of their own
    // (buttons, edits) are the concern of their control.
    if (widget_ && widget_->metaObject() == &QWidget::staticMetaObject && parent_) {
        QPalette pal = widget_->palette();
        // A control taking its parent's colour, which its widget already takes from the
        // parent's, needs no palette of its own: setting one makes Qt tell it and its
        // children, and resolve it again on every later move.
        if (parentColor_ && !widget_->testAttribute(Qt::WA_SetPalette) && ShowsWindowColour(pal, ToQColor(color_))) {
            widget_->setAutoFillBackground(true);
            return;
        }
        pal.setColor(QPalette::Window, ToQColor(color_));
        widget_->setPalette(pal);
        widget_->setAutoFillBackground(true);
    }
}

void TControl::SetFont(TFont* v) {
    if (v) font_->Assign(v);
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    parentFont_ = v;
    if (v) ParentFontChanged();
}

namespace {

// What Assign would leave unchanged: the font that is already there.
bool SameFont(const TFont& f, const TFont& source) {
    const int height = source.PixelsPerInch() == f.PixelsPerInch() ? source.Height()
                                                                    : -MulDiv(source.Size(), f.PixelsPerInch(), 72);
    return f.Name() == source.Name() && f.Height() == height && f.Style() == source.Style() &&
           f.Color() == source.Color() && f.Charset() == source.Charset() && f.Pitch() == source.Pitch() &&
           f.Orientation() == source.Orientation() && f.Quality() == source.Quality();
}

}  // namespace

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // Each control placed on a container hears its font again; the same font changes nothing.
    if (SameFont(*font_, *parent_->Font())) return;
    fontFromParent_ = true;
    try {
        font_->Assign(parent_->Font());
    } catch (...) {
        fontFromParent_ = false;
        throw;
    }
    fontFromParent_ = false;
}

void TControl::FontOnChange(TObject*) {
    if (!fontFromParent_) parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged() { ApplyFontToWidget(); }

void TControl::ApplyFontToWidget() {
    if (!widget_) return;
    widget_->setFont(ControlQFont(*font_));
    // The font's colour is the text's. The theme's text colours stay until a control asks for
    // another one; child widgets take it along, as child controls take their parent's font.
    QPalette pal = widget_->palette();
    const TColor colour = font_->Color();
    if (colour == clWindowText && !pal.isBrushSet(QPalette::Active, QPalette::WindowText)) return;
    const QColor text = ToQColor(colour);
    // Disabled text keeps the theme's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(group, role, text);
    widget_->setPalette(pal);
}

bool TControl::ColorStored() const { return !parentColor_; }
bool TControl::FontStored() const { return !parentFont_; }
bool TControl::ShowHintStored() const { return !parentShowHint_; }

// ---- cursor, painting, z-order ----------------------------------------------------------

void TControl::SetCursor(TCursor v) {
    if (v == cursor_) return;
    cursor_ = v;
    CursorChanged();
}

void TControl::CursorChanged() { ApplyCursorToWidget(); }

void TControl::ApplyCursorToWidget() {
    if (!widget_ || DisplayLost()) return;
    if (cursor_ == crDefault) widget_->unsetCursor();
    else widget_->setCursor(CursorFor(cursor_));
}

void TControl::Invalidate() {
    if (widget_) widget_->update();
}

void TControl::Update() {
    if (widget_ && widget_->isVisible()) widget_->repaint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.push_back(this);
    }
    if (widget_) widget_->raise();
}

void TControl::SendToBack() {
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.insert(list.begin(), this);
    }
    if (widget_) widget_->lower();
}

bool TControl::MouseCapture() const { return widget_ && QWidget::mouseGrabber() == widget_; }

void TControl::SetMouseCapture(bool v) {
    if (!widget_) return;
    if (v) widget_->grabMouse();
    else if (QWidget::mouseGrabber() == widget_) widget_->releaseMouse();
}

// ---- messages ---------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }
void TControl::Dispatch(TMessage& Message) { DefaultHandler(Message); }
void TControl::DefaultHandler(TMessage& Message) {
    // The background erase of a paint: windowed controls fill with their colour (unless
    // opaque), graphic controls let their parent show through.
    if (Message.Msg == WM_ERASEBKGND) {
        if (PaintSurface* s = ControlAccess::Surface(this)) {
            if (s->Transparent) s->Erase(clNone);
            else if (!controlStyle_.Contains(csOpaque)) s->Erase(color_);
        }
        Message.Result = 1;
    }
}

// ---- scaling ----------------------------------------------------------------------------

void TControl::ChangeScale(int M, int D) {
    if (M == D || D == 0) return;
    TSizeConstraints* c = constraints_.get();
    const int minW = MulDiv(c->MinWidth(), M, D), minH = MulDiv(c->MinHeight(), M, D);
    const int maxW = MulDiv(c->MaxWidth(), M, D), maxH = MulDiv(c->MaxHeight(), M, D);
    c->OnChange = nullptr;
    c->SetMaxWidth(0);
    c->SetMaxHeight(0);
    c->SetMinWidth(minW);
    c->SetMinHeight(minH);
    c->SetMaxWidth(maxW);
    c->SetMaxHeight(maxH);
    c->OnChange = TNotifyEvent(this, &TControl::ConstraintsOnChange);
    // Right and bottom edges scale as points, so neighbours stay flush.
    const int x = MulDiv(left_, M, D), y = MulDiv(top_, M, D);
    const int w = MulDiv(left_ + width_, M, D) - x, h = MulDiv(top_ + height_, M, D) - y;
    anchorMove_ = true;
    SetBounds(x, y, w, h);
    anchorMove_ = false;
    anchorRules_ = Point(MulDiv(anchorRules_.x, M, D), MulDiv(anchorRules_.y, M, D));
    originalParentSize_ = Point(MulDiv(originalParentSize_.x, M, D), MulDiv(originalParentSize_.y, M, D));
    if (!parentFont_) ScaleFont(font_.get(), M, D);
}

void ScaleFont(TFont* font, int M, int D) {
    font->SetHeight(MulDiv(font->Height(), M, D));
    font->SetPixelsPerInch(MulDiv(font->PixelsPerInch(), M, D));
}

// ---- input handlers ---------------------------------------------------------------------

void TControl::Click() { FireEvent(this, OnClick, this); }
void TControl::DblClick() { FireEvent(this, OnDblClick, this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FireEvent(this, OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) { FireEvent(this, OnMouseMove, this, Shift, X, Y); }

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FireEvent(this, OnMouseUp, this, Button, Shift, X, Y);
}

void TControl::MouseEnter() { FireEvent(this, OnMouseEnter, this); }
void TControl::MouseLeave() { FireEvent(this, OnMouseLeave, this); }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    FireEvent(this, OnMouseWheel, this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    // Whole notches (120) go to the up/down events; the remainder waits for the next turn.
    static constexpr int kWheelDelta = 120;
    wheelAccumulator_ += WheelDelta;
    while (std::abs(wheelAccumulator_) >= kWheelDelta) {
        const bool down = wheelAccumulator_ < 0;
        wheelAccumulator_ += down ? kWheelDelta : -kWheelDelta;
        FireEvent(this, down ? OnMouseWheelDown : OnMouseWheelUp, this, Shift, MousePos, handled);
    }
    return handled;
}

bool TControl::DoMouseHWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    FireEvent(this, OnMouseHWheel, this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

// OnContextPopup may take the right click; otherwise the control's popup menu shows.
bool TControl::DoContextPopup(TPoint MousePos) {
    bool handled = false;
    FireEvent(this, OnContextPopup, this, MousePos, handled);
    if (handled || !popupMenu_) return handled;
    ShowPopupMenu(this, popupMenu_, MousePos);
    return true;
}

bool TControl::DialogKey(Word, TShiftState) { return false; }

// ---- free functions ---------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (auto* f = dynamic_cast<const TCustomForm*>(c)) return const_cast<TCustomForm*>(f);
    return nullptr;
}

TControl* FindControlOfWidget(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (TControl* c = ControlOfWidget(p)) return c;
    return nullptr;
}

std::weak_ptr<bool> ui_detail::ControlAccess::Alive(const TControl* c) { return c->alive_; }
