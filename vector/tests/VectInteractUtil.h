#pragma once
// A shown annotation view whose image fills it at 100 % (screen and bitmap coordinates are
// the same), with the mouse and key handlers open to the tests: gestures are delivered as the
// view receives them, modifiers included.

#include "vector/ievect.h"

#include "platform/imaging/IEBitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace vtest {

class InteractView : public TImageEnVect {
public:
    using TImageEnVect::TImageEnVect;
    using TImageEnVect::Click;
    using TImageEnVect::DblClick;
    void Down(int x, int y, TShiftState s = {}) { MouseDown(mbLeft, s, x, y); }
    void Move(int x, int y, TShiftState s = {}) { MouseMove(s, x, y); }
    void Up(int x, int y, TShiftState s = {}) { MouseUp(mbLeft, s, x, y); }
    void Key(Word key, TShiftState s = {}) { KeyDown(key, s); }
    void Click(int x, int y, TShiftState s = {}) {
        Down(x, y, s);
        Up(x, y, s);
    }
    void DblClick(int x, int y) {
        Click(x, y);
        Down(x, y, TShiftState{ssDouble});
        Up(x, y);
    }
    // Press at a, move in two steps to b, release there.
    void Drag(TPoint a, TPoint b, TShiftState s = {}) {
        Down(a.x, a.y, s);
        Move((a.x + b.x) / 2, (a.y + b.y) / 2, s);
        Move(b.x, b.y, s);
        Up(b.x, b.y, s);
    }
    // What a paint of the view draws (object drawing also records the polylines' screen points).
    void DrawNow() {
        TIEBitmap screen(ClientWidth(), ClientHeight());
        PaintToEx(&screen, nullptr, nullptr, true, false);
    }
    TRect Rect(int h) const {
        TRect r;
        GetObjRect(h, r);
        return r;
    }
};

struct InteractHost {
    explicit InteractHost(int w = 200, int h = 150) {
        form = CreateComponent<TForm>(Application);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, w, h);
        view = new InteractView(form);
        view->SetParent(form);
        view->SetBounds(0, 0, w, h);
        view->IEBitmap()->Allocate(w, h);
        view->IEBitmap()->Fill(clWhite);
        view->ImageChange();
        form->Show();
    }
    ~InteractHost() {
        form->Hide();
        form->Free();
    }
    TForm* form;
    InteractView* view;
};

}  // namespace vtest
