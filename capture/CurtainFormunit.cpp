#include "capture/CurtainFormunit.h"

#include "capture/Pixelformatfix.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"

PICTAVO_CLASS_INFO(TCurtainForm, TForm)

TCurtainForm* CurtainForm = nullptr;

// A managed window, not an override-redirect one: the window manager must be free to stack
// the captured window above it.
TCurtainForm::TCurtainForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("CurtainForm");
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetCaption("CurtainForm");
    SetScaled(false);
    SetPosition(poDesigned);
    OnDestroy = TNotifyEvent(this, &TCurtainForm::FormDestroy);
}

void TCurtainForm::FormDestroy(TObject*) {
    if (CurtainForm == this) CurtainForm = nullptr;
}

void TCurtainForm::SetPosSizeColorBehindObj(int left, int top, int width, int height, TColor color, HWND wnd,
                                            int margin) {
    SetBounds(left - margin, top - margin, width + 2 * margin, height + 2 * margin);
    SetColor(color);
    Show();
    if (wnd == 0) return;
    BringToFront();
    Repaint();
    Sleep(100);
    if (Application) Application->ProcessMessages();
    const HWND owner = MyGetTopLevelWindow(wnd);
    if (owner != 0) desktop::Desktop::Current().SetForegroundWindow(owner);
    if (Application) Application->ProcessMessages();
}
