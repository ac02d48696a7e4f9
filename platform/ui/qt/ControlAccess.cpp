// The layer's way into the protected members of the control classes.
#include "platform/ui/CustomControl.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QWidget>

namespace ui_detail {

void ControlAccess::MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y, bool dbl) {
    if (b == mbLeft && !dbl && c->controlStyle_.Contains(csClickEvents)) c->clicked_ = true;
    const auto alive = Alive(c);
    if (dbl && c->controlStyle_.Contains(csDoubleClicks)) {
        c->DblClick();
        if (alive.expired()) return;
    }
    c->MouseDown(b, s, x, y);
}

void ControlAccess::MouseMove(TControl* c, TShiftState s, int x, int y) { c->MouseMove(s, x, y); }

// A click is a left press and release on the same control, the release inside it.
void ControlAccess::MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y, bool inside) {
    const bool click = b == mbLeft && c->clicked_;
    if (b == mbLeft) c->clicked_ = false;
    const auto alive = Alive(c);
    if (click && inside) {
        c->Click();
        if (alive.expired()) return;
    }
    c->MouseUp(b, s, x, y);
}

void ControlAccess::MouseEnter(TControl* c) { c->MouseEnter(); }
void ControlAccess::MouseLeave(TControl* c) { c->MouseLeave(); }

bool ControlAccess::MouseWheel(TControl* c, TShiftState s, int delta, TPoint screenPos, bool horizontal) {
    return horizontal ? c->DoMouseHWheel(s, delta, screenPos) : c->DoMouseWheel(s, delta, screenPos);
}

bool ControlAccess::ContextPopup(TControl* c, TPoint screenPos) { return c->DoContextPopup(screenPos); }

namespace {

// Key preview: the form sees the key first; a handler that sets it to 0 consumes it.
template <class Call, class Consumed>
bool KeyChain(TWinControl* c, Call call, Consumed consumed) {
    TCustomForm* form = GetParentForm(c);
    if (form && form != c && form->KeyPreview()) {
        const auto alive = ControlAccess::Alive(c);
        call(form);
        if (consumed() || alive.expired()) return true;
    }
    call(c);
    return consumed();
}

}  // namespace

bool ControlAccess::KeyDown(TWinControl* c, Word& key, TShiftState s) {
    return KeyChain(c, [&](TWinControl* t) { t->KeyDown(key, s); }, [&] { return key == 0; });
}

bool ControlAccess::KeyUp(TWinControl* c, Word& key, TShiftState s) {
    return KeyChain(c, [&](TWinControl* t) { t->KeyUp(key, s); }, [&] { return key == 0; });
}

bool ControlAccess::KeyPress(TWinControl* c, char& key) {
    return KeyChain(c, [&](TWinControl* t) { t->KeyPress(key); }, [&] { return key == 0; });
}

// Enter and Esc go to the form's default and cancel buttons unless the focused control
// wants them itself.
bool ControlAccess::DialogKey(TWinControl* c, Word key, TShiftState s) {
    if (key != 0x0D && key != 0x1B) return false;
    if (c->WantsKey(key)) return false;
    TCustomForm* form = GetParentForm(c);
    return form && static_cast<TWinControl*>(form)->DialogKey(key, s);
}

void ControlAccess::Enter(TWinControl* c) { c->DoEnter(); }
void ControlAccess::Exit(TWinControl* c) { c->DoExit(); }

PaintSurface* ControlAccess::Surface(TControl* c) {
    if (auto* g = dynamic_cast<TGraphicControl*>(c)) return g->surface_.get();
    if (auto* cc = dynamic_cast<TCustomControl*>(c)) return cc->surface_.get();
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f->surface_.get();
    return nullptr;
}

void ControlAccess::Paint(TControl* c, QPaintEvent* e) {
    PaintSurface* s = Surface(c);
    if (!s) return;
    s->HandlePaint(e, [c] {
        if (c->IsDestroying()) return;
        CallProgram(c, [c] {
            TMessage erase{WM_ERASEBKGND, 0, 0, 0};
            c->WndProc(erase);
            if (auto* g = dynamic_cast<TGraphicControl*>(c)) g->Paint();
            else if (auto* cc = dynamic_cast<TCustomControl*>(c)) cc->Paint();
            else if (auto* f = dynamic_cast<TCustomForm*>(c)) f->Paint();
        });
    });
}

}  // namespace ui_detail
