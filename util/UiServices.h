#pragma once
// What the non-visual helpers need from the user interface: a message box and the
// clipboard. The UI layer installs the real implementation at start-up; tests install a
// fake. Without one, messages are dropped and clipboard calls fail.

#include "platform/core/AnsiString.h"

#include <string>
#include <vector>

// Message box buttons and icons, and the answers.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// One representation of the clipboard's content.
struct TClipboardFormat {
    AnsiString MimeType;  // "text/uri-list", "x-special/gnome-copied-files", ...
    std::string Data;
};

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // A modal message box without owner; answers the button pressed.
    virtual int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) = 0;
    virtual bool SetClipboardText(const AnsiString& text) = 0;
    // Replaces the clipboard's content by these representations of one item.
    virtual bool SetClipboardFormats(const std::vector<TClipboardFormat>& formats) = 0;
};

IUiServices* GetUiServices();
// Installs services (not owned); null removes them. Returns the previous ones.
IUiServices* SetUiServices(IUiServices* services);

// MessageBox through the installed services; IDCANCEL when there are none.
int HxShowMessage(const AnsiString& text, const AnsiString& caption, unsigned flags = MB_OK);
