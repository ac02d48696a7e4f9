#include "platform/ui/WinControl.h"

#include "platform/ui/Form.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QWidget>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TWinControl, TControl)
    PICTAVO_PROP(TabOrder)
    PICTAVO_PROP_DEFAULT(TabStop, false)
    PICTAVO_EVENT(OnEnter)
    PICTAVO_EVENT(OnExit)
    PICTAVO_EVENT(OnKeyDown)
    PICTAVO_EVENT(OnKeyPress)
    PICTAVO_EVENT(OnKeyUp)
PICTAVO_END_PROPS

TWinControl::TWinControl(TComponent* AOwner) : TWinControl(AOwner, nullptr) {}

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

TWinControl::~TWinControl() {
    FreeChildControls();
    if (token_) UnregisterHandle(token_);
}

// Children go before their parent's widget does, whoever owns them.
void TWinControl::FreeChildControls() {
    const bool viaFree = FreedByFree();
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        RemoveControl(c);
        if (c->Widget()) c->Widget()->setParent(ParkingWidget());
        FreeFromDestructor(c, viaFree);
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + AnsiString(index) + ")");
    return controls_[size_t(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    control->parent_ = this;
    if (auto* wc = dynamic_cast<TWinControl*>(control)) tabList_.push_back(wc);
    QWidget* w = control->Widget();
    w->setParent(Widget());
    control->UpdateWidgetGeometry();
    w->setVisible(control->Visible());
    w->raise();
    control->ParentFontChanged();
    control->ParentColorChanged();
    if (control->ParentShowHint()) control->SetParentShowHint(true);
    if (dynamic_cast<TWinControl*>(control)) UpdateTabOrder();
    AlignControl(control);
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    if (TCustomForm* form = GetParentForm(this); form && form->activeControl_) {
        auto* wc = dynamic_cast<TWinControl*>(control);
        if (form->activeControl_ == control || (wc && wc->ContainsControl(form->activeControl_)))
            form->activeControl_ = nullptr;
    }
    control->parent_ = nullptr;
    if (!IsDestroying()) Realign();
}

HWND TWinControl::Handle() const {
    if (!token_) {
        token_ = NewHandleToken();
        RegisterHandle(token_, const_cast<TWinControl*>(this));
    }
    return token_;
}

// ---- focus ------------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->Visible() || !form->Enabled()) return false;
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->activeControl_ = this;
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int v) {
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    v = std::clamp(v, 0, int(list.size()));
    list.insert(list.begin() + v, this);
    p->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool v) {
    tabStop_ = v;
    QWidget* w = Widget();
    const int policy = w->focusPolicy();
    w->setFocusPolicy(Qt::FocusPolicy(v ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus)));
}

// Qt walks the focus chain of a window; each parent's children go in their tab order.
void TWinControl::UpdateTabOrder() {
    for (size_t i = 1; i < tabList_.size(); ++i)
        QWidget::setTabOrder(tabList_[i - 1]->Widget(), tabList_[i]->Widget());
}

void TWinControl::DoEnter() { FireEvent(this, OnEnter, this); }
void TWinControl::DoExit() { FireEvent(this, OnExit, this); }

void TWinControl::KeyDown(Word& Key, TShiftState Shift) { FireEvent(this, OnKeyDown, this, Key, Shift); }
void TWinControl::KeyUp(Word& Key, TShiftState Shift) { FireEvent(this, OnKeyUp, this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { FireEvent(this, OnKeyPress, this, Key); }

bool TWinControl::DialogKey(Word Key, TShiftState Shift) {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i]->Enabled() && controls_[i]->Visible() && controls_[i]->DialogKey(Key, Shift)) return true;
    return false;
}

// ---- font and colour follow to the children ---------------------------------------------

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::ChangeScale(int M, int D) {
    if (M == D || D == 0) return;
    DisableAlign();
    for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

// ---- alignment --------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    if (alignLevel_ > 0) --alignLevel_;
    if (alignLevel_ == 0 && alignPending_) Realign();
}

void TWinControl::AlignControl(TControl* AControl) {
    if (IsDestroying()) return;
    if (alignLevel_ > 0) {
        alignPending_ = true;
        return;
    }
    ++alignLevel_;
    try {
        TRect r = ClientRect();
        AlignControls(AControl, r);
    } catch (...) {
        alignPending_ = false;
        --alignLevel_;
        throw;
    }
    alignPending_ = false;
    --alignLevel_;
}

void TWinControl::AdjustClientRect(TRect&) {}

namespace {

const TAnchors kAnchorAlign[] = {
    TAnchors{akLeft, akTop},           TAnchors{akLeft, akTop, akRight},    TAnchors{akLeft, akRight, akBottom},
    TAnchors{akLeft, akTop, akBottom}, TAnchors{akRight, akTop, akBottom}, TAnchors{akLeft, akTop, akRight, akBottom},
    TAnchors{akLeft, akTop}};

bool InsertBefore(const TControl* c1, const TControl* c2, TAlign align) {
    switch (align) {
        case alTop: return c1->Top() < c2->Top();
        case alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
        case alLeft: return c1->Left() < c2->Left();
        case alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
        default: return false;
    }
}

}  // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    bool work = false;
    for (TControl* c : controls_)
        if (c->Align() != alNone || c->Anchors() != TAnchors{akLeft, akTop}) {
            work = true;
            break;
        }
    if (!work) return;
    AdjustClientRect(Rect);
    const TPoint parentSize = Point(ClientWidth(), ClientHeight());

    auto doPosition = [&](TControl* c, TAlign align) {
        if (align == alNone || c->Anchors() != kAnchorAlign[align]) {
            if (c->originalParentSize_.x != 0 && c->originalParentSize_.y != 0) {
                int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
                const TAnchors a = c->Anchors();
                if (a.Contains(akRight)) {
                    if (a.Contains(akLeft)) w = parentSize.x - (c->originalParentSize_.x - c->anchorRules_.x);
                    else l = parentSize.x - (c->originalParentSize_.x - c->anchorRules_.x);
                } else if (!a.Contains(akLeft)) {
                    l = MulDiv(c->anchorRules_.x, parentSize.x, c->originalParentSize_.x) - w / 2;
                }
                if (a.Contains(akBottom)) {
                    if (a.Contains(akTop)) h = parentSize.y - (c->originalParentSize_.y - c->anchorRules_.y);
                    else t = parentSize.y - (c->originalParentSize_.y - c->anchorRules_.y);
                } else if (!a.Contains(akTop)) {
                    t = MulDiv(c->anchorRules_.y, parentSize.y, c->originalParentSize_.y) - h / 2;
                }
                c->anchorMove_ = true;
                c->SetBounds(l, t, w, h);
                c->anchorMove_ = false;
            }
            if (align == alNone) return;
        }
        int w = Rect.Right - Rect.Left;
        if (w < 0 || align == alLeft || align == alRight || align == alCustom) w = c->Width();
        int h = Rect.Bottom - Rect.Top;
        if (h < 0 || align == alTop || align == alBottom || align == alCustom) h = c->Height();
        int l = Rect.Left, t = Rect.Top;
        switch (align) {
            case alTop: Rect.Top += h; break;
            case alBottom:
                Rect.Bottom -= h;
                t = Rect.Bottom;
                break;
            case alLeft: Rect.Left += w; break;
            case alRight:
                Rect.Right -= w;
                l = Rect.Right;
                break;
            default: break;
        }
        c->anchorMove_ = true;
        c->SetBounds(l, t, w, h);
        c->anchorMove_ = false;
        // A control that did not take the size it was given (constraints) gives the rest
        // back to the remaining area.
        if (c->Width() != w || c->Height() != h) {
            switch (align) {
                case alTop: Rect.Top -= h - c->Height(); break;
                case alBottom: Rect.Bottom += h - c->Height(); break;
                case alLeft: Rect.Left -= w - c->Width(); break;
                case alRight: Rect.Right += w - c->Width(); break;
                case alClient:
                    Rect.Right += w - c->Width();
                    Rect.Bottom += h - c->Height();
                    break;
                default: break;
            }
        }
    };

    std::vector<TControl*> list;
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) {
        list.clear();
        if (AControl && AControl->Align() == align && (align == alNone || AControl->Visible()))
            list.push_back(AControl);
        for (TControl* c : controls_) {
            if (c == AControl || c->Align() != align || (align != alNone && !c->Visible())) continue;
            size_t j = 0;
            while (j < list.size() && !InsertBefore(c, list[j], align)) ++j;
            list.insert(list.begin() + long(j), c);
        }
        for (TControl* c : list) doPosition(c, align);
    }
}
