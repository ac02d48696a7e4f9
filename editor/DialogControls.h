#pragma once
// Building an editing dialog in code: a named control of the form at its place in a parent,
// a caption label beside it, list controls with their items, and the closing buttons.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WinControl.h"

#include <initializer_list>

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = CreateComponent<T>(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, const AnsiString& caption, int left, int top) {
    auto* label = CreateComponent<TLabel>(owner);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

// A list control (radio group, combo box) of the items, with item index chosen.
template <class T>
T* PlaceList(TComponent* owner, TWinControl* parent, const char* name, std::initializer_list<const char*> items,
             int index, int left, int top, int width, int height) {
    T* c = PlaceControl<T>(owner, parent, name, left, top, width, height);
    for (const char* item : items) c->Items()->Add(item);
    c->SetItemIndex(index);
    return c;
}

// A check box (of a check-box class) with its caption and state.
template <class T>
T* PlaceCheck(TComponent* owner, TWinControl* parent, const char* name, const AnsiString& caption, bool checked,
              int left, int top, int width) {
    T* box = PlaceControl<T>(owner, parent, name, left, top, width, 20);
    box->SetCaption(caption);
    box->SetChecked(checked);
    return box;
}

// A number box (of a spin-edit class) from minimum to maximum, showing value.
template <class T>
T* PlaceNumber(TComponent* owner, TWinControl* parent, const char* name, int value, int minimum, int maximum,
               int left, int top, int width) {
    T* edit = PlaceControl<T>(owner, parent, name, left, top, width, 22);
    edit->SetMinValue(minimum);
    edit->SetMaxValue(maximum);
    edit->SetValue(value);
    return edit;
}

// Controls placed for a client area of designWidth x designHeight, moved and stretched by their
// anchors to the client area the form has now: its frame's size less the window manager's
// frame, which is only known once the form shows (the anchors then follow that change).
inline void FitDesignToClient(TWinControl* form, int designWidth, int designHeight) {
    const int dx = form->ClientWidth() - designWidth, dy = form->ClientHeight() - designHeight;
    for (int i = 0; i < form->ControlCount(); ++i) {
        TControl* c = form->Controls(i);
        const TAnchors a = c->Anchors();
        int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
        if (a.Contains(akRight)) (a.Contains(akLeft) ? width : left) += dx;
        if (a.Contains(akBottom)) (a.Contains(akTop) ? height : top) += dy;
        c->SetBounds(left, top, width, height);
    }
}

// A button that closes the dialog with modalResult: mrOk is the default one (Enter), mrCancel
// the one Escape clicks.
inline TButton* PlaceCloseButton(TComponent* owner, TWinControl* parent, const char* name, const AnsiString& caption,
                                 TModalResult modalResult, int left, int top, int width) {
    auto* button = PlaceControl<TButton>(owner, parent, name, left, top, width, 25);
    button->SetCaption(caption);
    button->SetModalResult(modalResult);
    button->SetDefault(modalResult == mrOk);
    button->SetCancel(modalResult == mrCancel);
    return button;
}
