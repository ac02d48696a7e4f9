// The main form's own window messages: display changes, the quit protocol of other
// programs (WM_USER and WM_CLOSE with wParam 98 and lParam 99), the end of the session and
// the minimise command. Everything else goes on to the form's inherited handling.
#include "app/MainForm.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"

namespace {
constexpr WPARAM kQuitW = 98;
constexpr LPARAM kQuitL = 99;
}  // namespace

void TMainForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_DISPLAYCHANGE: WMDisplayChange(Message); return;
        case WM_CLOSE: WMClose(Message); return;
        case WM_QUERYENDSESSION: WMQueryEndSession(Message); return;
        case WM_ENDSESSION: WMEndSession(Message); return;
        case WM_SYSCOMMAND: WMSysCommand(Message); return;
        case WM_USER: WMUser(Message); return;
        default: TForm::Dispatch(Message);
    }
}

// One screen object for the whole run: its monitor list is read again; forms stay put.
void TMainForm::WMDisplayChange(TMessage&) {
    if (Screen) Screen->RefreshMonitors();
}

void TMainForm::WMClose(TMessage& Message) {
    Message.Result = 0;
    if (Message.WParam == kQuitW) {
        if (Message.LParam != kQuitL || IsQuitRequested()) return;
        ForcedQuit = true;
        QuitRequested = true;
        CloseUnlessClosing();
        return;
    }
    if (!IsQuitRequested()) CloseUnlessClosing();
}

void TMainForm::WMUser(TMessage& Message) {
    if (Message.WParam != kQuitW || Message.LParam != kQuitL || IsQuitRequested()) return;
    QuitRequested = true;
    CloseUnlessClosing();
}

// An iconify the program did not ask for (the window manager's button or keys) is undone;
// the program then minimises itself as its options say, or not at all.
void TMainForm::WMSysCommand(TMessage& Message) {
    if ((Message.WParam & 0xFFF0) != SC_MINIMIZE) {
        TForm::Dispatch(Message);
        return;
    }
    if (WindowState() == wsMinimized) SetWindowState(StateBeforeMinimize(this));
    MinimizeMainWindow();
}
