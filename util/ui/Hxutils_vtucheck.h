#pragma once
// The update check as the program starts it: the separate updater when one is installed,
// else the built-in web check with its result dialog; and the redirect file that tells the
// updater where the program lives. Nothing here throws.

#include "platform/desktop/WindowTypes.h"

#include <string>

// Starts the updater on scanFolder, or runs HX_BuiltInUpdateCheck when there is none (or
// useBuiltIn); true only when the updater was started. The switches "-check -closexits"
// and "-scandir=<folder>" (in one pair of quotes) follow arguments; the title "a" stands
// for "Update Check for: <programName>".
bool HX_LaunchUpdaterCheck(const std::string& programName, HWND parentWindow, const std::string& scanFolder,
                           const std::string& updaterHint, const std::string& arguments, const std::string& title,
                           bool useBuiltIn);
// The updater program: "VtUppdater", else "vtupdater".
std::string HX_FindUpdaterExe(const std::string& scanFolder, const std::string& updaterHint);
// The hint itself, hint + "/" + name, the installed location (none here) + name, then
// scanFolder + "/" + name; the first existing file, else empty.
std::string HX_FindUpdaterExeNamed(const std::string& scanFolder, const std::string& updaterHint,
                                   const std::string& exeName);
// Writes targetFolder (without a trailing separator or line end) into
// <common application data>/Vantrell/VtUpdater/RedirectFiles/<name>.vtupdateredirect.
bool HX_WriteUpdaterRedirectFile(const std::string& name, const std::string& targetFolder);

// Reads the update-info file of scanFolder, checks the web unless "-nohelperweb" is in the
// arguments, and tells the user: an up-to-date box, or the result dialog. "-shownew" and
// "-nothingexit" keep an up-to-date result quiet, "-silenterror" errors and a newer local
// version, "-dontoffervtupdaterpage" the updater's page.
void HX_BuiltInUpdateCheck(const std::string& programName, HWND parentWindow, const std::string& scanFolder,
                           const std::string& title, const std::string& arguments);
// Shows the result dialog and returns when the user closed it with its Done button. It has
// no owner: the rest of the program stays usable meanwhile.
void HX_ShowUpdateResultDialog(const std::string& webPage, const std::string& updaterPage,
                               const std::string& title, const std::string& status, const std::string& whatsNew);
// Every LF becomes CR LF (a CR before it stays).
std::string HX_LfToCrLf(const std::string& text);

// The updater's own web page.
extern const char* const kUpdaterWebPage;

// Where the built-in check shows its results; tests install a recorder. Null: the message
// box and HX_ShowUpdateResultDialog. Returns the previous one.
class IUpdateCheckUi {
public:
    virtual ~IUpdateCheckUi() = default;
    virtual void ShowUpToDate(HWND owner, const std::string& text, const std::string& caption) = 0;
    virtual void ShowResult(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                            const std::string& status, const std::string& whatsNew) = 0;
};
IUpdateCheckUi* SetUpdateCheckUi(IUpdateCheckUi* ui);
