#pragma once
// Message boxes and the bell. Every box goes through one handler (RunMessageBox): by
// default a modal form of the layer; tests install a script instead.

#include "platform/core/AnsiString.h"
#include "platform/core/Sets.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
PICTAVO_ENUM_INFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
PICTAVO_ENUM_INFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                  "mbNoToAll", "mbYesToAll", "mbHelp", "mbClose")
using TMsgDlgButtons = Set<TMsgDlgBtn, mbYes, mbClose>;
PICTAVO_SET_INFO(TMsgDlgButtons)

inline const TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// A box with the type's caption ("Warning", "Error", "Information", "Confirm", or the
// application's title for mtCustom); the result is the pressed button's mr* value.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// The same with the box's top-left corner at X, Y (-1: centred).
int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);
// An OK box captioned with the application's title.
void ShowMessage(const AnsiString& Msg);

// clang-format off
inline constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_CANCELTRYCONTINUE = 0x6, MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
inline constexpr UINT MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
inline constexpr int IDTRYAGAIN = 10, IDCONTINUE = 11;
// clang-format on

// The system's message box; hWnd is the owner (0: none). The result is an ID* value.
int MessageBoxA(HWND hWnd, const char* Text, const char* Caption, UINT Type);
inline int MessageBox(HWND hWnd, const char* Text, const char* Caption, UINT Type) {
    return MessageBoxA(hWnd, Text, Caption, Type);
}

// Everything a message box shows and how it can end. Results are mr* values, which equal
// the ID* values of the system's box.
struct TMessageBoxRequest {
    enum TKind { mkMessageDlg, mkShowMessage, mkMessageBox };
    TKind Kind = mkMessageDlg;
    AnsiString Caption;
    AnsiString Text;
    TMsgDlgType DlgType = mtCustom;   // the icon
    std::vector<int> Buttons;         // results, in the order shown
    std::vector<AnsiString> ButtonCaptions;
    int DefaultResult = 0;            // Enter
    int CancelResult = 0;             // Esc and the close box; 0: neither ends the box
    int X = -1, Y = -1;               // -1: centred
    bool TopMost = false;
};

// Shows the box through the installed handler and answers its result.
int RunMessageBox(const TMessageBoxRequest& request);
using TMessageBoxHandler = std::function<int(const TMessageBoxRequest& request)>;
// Installs a handler (null: the layer's own modal box) and returns the previous one.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// The lines of a message as a box shows them within MaxWidth x MaxHeight pixels, TextWidth
// measuring a text and LineHeight the height of a line: a line of more than 500 characters
// keeps its start and its end around "...", a word wider than MaxWidth gets an invisible
// zero-width space where it reaches that width, so that the box wraps it instead of growing
// past the screen, and the lines that would not fit in the height give way, from the middle,
// to one line that counts them.
std::vector<AnsiString> FitLinesToBox(std::vector<AnsiString> Lines, int MaxWidth, int MaxHeight, int LineHeight,
                                      const std::function<int(const AnsiString&)>& TextWidth);

// The X bell. Each call is counted, so tests can check for the beep.
void Beep();
bool MessageBeep(UINT uType);
int BeepCount();
