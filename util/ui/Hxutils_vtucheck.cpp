#include "util/ui/Hxutils_vtucheck.h"

#include "platform/core/SafeReplace.h"
#include "platform/ui/Dialogs.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"
#include "util/Hxutils_vtu.h"
#include "util/Hxutils_vtuwebcheck.h"
#include "util/Hxutils_win.h"


const char* const kUpdaterWebPage = "https://www.vantrell.com/Software/Orrin/Updater";

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void DropOneTrailingSlash(std::string& path) {
    if (path.size() >= 2 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

std::string StandardTitle(const std::string& programName) {
    return programName.empty() ? "Update Check" : "Update Check for: " + programName;
}

class DefaultUi : public IUpdateCheckUi {
public:
    void ShowUpToDate(HWND owner, const std::string& text, const std::string& caption) override {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    }
    void ShowResult(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                    const std::string& status, const std::string& whatsNew) override {
        HX_ShowUpdateResultDialog(webPage, updaterPage, title, status, whatsNew);
    }
};

IUpdateCheckUi*& InstalledUi() {
    static IUpdateCheckUi* ui = nullptr;
    return ui;
}

IUpdateCheckUi& Ui() {
    static DefaultUi standard;
    return InstalledUi() ? *InstalledUi() : standard;
}

}  // namespace

IUpdateCheckUi* SetUpdateCheckUi(IUpdateCheckUi* ui) {
    IUpdateCheckUi* previous = InstalledUi();
    InstalledUi() = ui;
    return previous;
}

std::string HX_FindUpdaterExeNamed(const std::string& scanFolder, const std::string& updaterHint,
                                   const std::string& exeName) {
    std::vector<std::string> candidates;
    if (!updaterHint.empty()) {
        candidates.push_back(updaterHint);
        candidates.push_back(updaterHint + "/" + exeName);
    }
    const std::string installed =
        HX_RegReadStringHKLM("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VtUpdater_is1", "InstallLocation");
    if (!installed.empty()) candidates.push_back(installed + exeName);
    if (!scanFolder.empty()) candidates.push_back(scanFolder + "/" + exeName);
    for (const std::string& c : candidates)
        if (HX_FileExists(c.c_str())) return c;
    return std::string();
}

std::string HX_FindUpdaterExe(const std::string& scanFolder, const std::string& updaterHint) {
    std::string exe = HX_FindUpdaterExeNamed(scanFolder, updaterHint, "VtUppdater");
    if (exe.empty()) exe = HX_FindUpdaterExeNamed(scanFolder, updaterHint, "vtupdater");
    return exe;
}

bool HX_LaunchUpdaterCheck(const std::string& programName, HWND parentWindow, const std::string& scanFolder,
                           const std::string& updaterHint, const std::string& arguments, const std::string& title,
                           bool useBuiltIn) {
    std::string updater = HX_FindUpdaterExe(scanFolder, updaterHint);
    std::string folder = scanFolder;
    DropOneTrailingSlash(folder);
    if (folder.empty() || folder == ".") folder = HX_GetExeDir();
    else if (folder == "..") folder = HX_ExtractParentPath(HX_GetExeDir());

    std::string args = arguments;
    if (!args.empty()) args += " ";
    args += "-check -closexits \"-scandir=" + folder + "\"";
    const std::string caption = title == "a" ? StandardTitle(programName) : title;
    if (useBuiltIn) updater.clear();
    if (updater.empty()) {
        HX_BuiltInUpdateCheck(programName, parentWindow, folder, caption, args);
        return false;
    }
    Hxb_ShellExecEx("open", updater.c_str(), folder.c_str(), args.c_str(), 1, 0, AnsiString(), false);
    return true;
}

bool HX_WriteUpdaterRedirectFile(const std::string& name, const std::string& targetFolder) {
    std::string folder = "%COMMONAPPDATA%/Vantrell/VtUpdater/";
    HX_LaunchFileReplaceEnvVars(folder);
    folder += "RedirectFiles/";
    std::string target = targetFolder;
    DropOneTrailingSlash(target);
    if (!HX_ForceDirectories(folder)) return false;
    return SafeReplaceFileWith(folder + name + ".vtupdateredirect", target);
}

std::string HX_LfToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void HX_BuiltInUpdateCheck(const std::string& programName, HWND parentWindow, const std::string& scanFolder,
                           const std::string& title, const std::string& arguments) {
    std::string webPage, localVersion, remoteFile;
    HX_ReadVtUpdateInfo(scanFolder, webPage, localVersion, remoteFile);
    const bool webCheck = !Contains(arguments, "-nohelperweb");
    const bool offerUpdater = !Contains(arguments, "-dontoffervtupdaterpage");
    const bool silentErrors = Contains(arguments, "-silenterror");

    std::string caption = title, message, remoteVersion, whatsNewAll, whatsNew;
    int r = 0;
    if (webCheck && !remoteFile.empty()) {
        r = HX_WebVersionCheck(programName, remoteFile, localVersion, webPage, message, remoteVersion, whatsNewAll,
                               whatsNew);
        if (r == 0) {
            if (Contains(arguments, "-shownew") || Contains(arguments, "-nothingexit") || caption.empty() ||
                caption == ".")
                return;
            Ui().ShowUpToDate(parentWindow,
                              (programName.empty() ? "The program" : programName) + " is up to date (v" +
                                  localVersion + ").\r\n\r\n Update check complete.",
                              caption);
            return;
        }
        if (r != 1 && silentErrors) return;
        if (caption.empty() || caption == ".") caption = StandardTitle(programName);
    }
    if (caption.empty()) return;

    std::string header = r == -1 ? "ATTENTION:\r\n\r\n" : "";
    if (!message.empty()) header += message + "\r\n\r\n";
    const std::string notes = !whatsNew.empty() ? HX_LfToCrLf(whatsNew)
                                                : "Please visit the " + programName +
                                                      " program web page for more information and to learn about "
                                                      "the latest features.";
    std::string status;
    if (offerUpdater && !webPage.empty())
        status = header + "You may want to install the full VtUpdater application to support more powerful update "
                          "checking (see link below).";
    else if (webPage.empty()) status = header + "Could not determine web page to check.";
    else if (r == 1) status = header + "You can now visit the web page and download the latest update.";
    else status = header + "You can visit the web page and check for updates manually.";
    Ui().ShowResult(webPage, offerUpdater ? kUpdaterWebPage : "", caption, status, notes);
}
