#include "util/Hxutils_shell.h"

#include "platform/core/Paths.h"
#include "platform/core/SysUtils.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Process.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <cctype>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void(const AnsiString&)> failureReporter;

void ReportFailure(const AnsiString& text)
{
    if (failureReporter) failureReporter(text);
}

// xdg-open's exit codes: 2 the file does not exist, 3 no tool found, 4 the action failed.
AnsiString OpenerFailureText(const AnsiString& target, int code)
{
    if (code == 2) return "\"" + target + "\" could not be opened: it does not exist.";
    if (code == 3 || code == 4) return "No program on this desktop could open \"" + target + "\".";
    return "\"" + target + "\" could not be opened (the desktop's opener ended with code " + IntToStr(code) + ").";
}

class SystemShellLauncher : public IShellLauncher {
public:
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString& folder) override
    {
        int error = 0;
        return StartProcess(program, args, folder, &error) > 0 ? 0 : error;
    }
    bool OpenDocument(const AnsiString& target) override
    {
        int error = 0;
        const bool started = OpenWithDesktop(target, &error, [target](int code) {
            if (code != 0) ReportFailure(OpenerFailureText(target, code));
        });
        if (!started)
            ReportFailure("\"" + target + "\" could not be opened: the desktop's opener (xdg-open) could not be started (" +
                          SystemErrorText(error) + ").");
        return started;
    }
};

SystemShellLauncher systemLauncher;
IShellLauncher* launcher = &systemLauncher;

// "scheme:" in front: an address for the desktop ("https://...", "mailto:...").
bool HasUrlScheme(const std::string& s)
{
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// file below folder when it is relative, made absolute: a started program changes into
// folder before it runs, and a relative name would then point elsewhere.
AnsiString ResolvePath(const AnsiString& file, const AnsiString& folder)
{
    AnsiString path = !IsAbsolutePath(file) && !folder.IsEmpty() ? JoinPath(folder, file) : file;
    if (!IsAbsolutePath(path)) {
        std::string cwd(4096, '\0');
        path = JoinPath(::getcwd(cwd.data(), cwd.size()) ? AnsiString(cwd.c_str()) : AnsiString("/"), path);
    }
    return path;
}

bool LaunchDefault(const AnsiString& file, const AnsiString& folder, const AnsiString& parameters)
{
    const std::string& name = file.str();
    const AnsiString path = ResolvePath(file, folder);
    const auto started = [](const AnsiString& program, int error) {
        if (error != 0)
            ReportFailure("The program \"" + program + "\" could not be started: " + SystemErrorText(error) + ".");
        return error == 0;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (HasUrlScheme(name)) return launcher->OpenDocument(file);
        // A bare name that is no file is a program to look up in PATH.
        if (name.find('/') != std::string::npos) {
            ReportFailure("\"" + path + "\" could not be opened: it does not exist.");
            return false;
        }
        return started(file, launcher->StartProgram(file, SplitCommandLineArgs(parameters), folder));
    }
    if (S_ISDIR(st.st_mode)) return launcher->OpenDocument(path);
    if (S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) {
        const int error = launcher->StartProgram(path, SplitCommandLineArgs(parameters), folder);
        if (error == 0) return true;
        // Executable bits on a document (common on shared drives): open it instead.
        if (error != ENOEXEC && error != EACCES) return started(path, error);
    }
    return launcher->OpenDocument(path);
}

}  // namespace

IShellLauncher* GetShellLauncher()
{
    return launcher;
}

void SetShellFailureReporter(std::function<void(const AnsiString& text)> reporter)
{
    failureReporter = std::move(reporter);
}

IShellLauncher* SetShellLauncher(IShellLauncher* l)
{
    IShellLauncher* previous = launcher == &systemLauncher ? nullptr : launcher;
    launcher = l ? l : &systemLauncher;
    return previous;
}

bool Hxb_ShellExecEx(AnsiString verb, AnsiString file, AnsiString folder, AnsiString parameters, int show,
                     int method, AnsiString elevation, bool noRedirection)
{
    (void)show;
    (void)method;
    (void)noRedirection;
    if (!elevation.IsEmpty() && (verb.IsEmpty() || verb == "open")) verb = "runas";
    file = Hxb_TrimAndUnquote(file);
    if (file.IsEmpty()) return false;
    if (verb.IsEmpty() || verb == "open" || verb == "runas") return LaunchDefault(file, folder, parameters);
    if (verb == "explore") {
        const AnsiString path = ResolvePath(file, folder);
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && launcher->OpenDocument(path);
    }
    return false;
}

void Hxb_OpenUrl(const AnsiString& text)
{
    Hxb_ShellExecEx("open", text, AnsiString(), AnsiString(), 1, 0, AnsiString(), false);
}

void Hxb_OpenFileOrUrl(const AnsiString& text)
{
    const int scheme = text.Pos("://");
    if (scheme >= 1 && scheme <= 9) {
        Hxb_OpenUrl(text);
        return;
    }
    AnsiString folder, name, extension, arguments;
    HxExtractFilenamePiecesEx(false, text, folder, name, extension, arguments, true);
    // No trailing "." for a name without extension: Linux keeps it as part of the name.
    const AnsiString fileName = extension.IsEmpty() ? name : name + "." + extension;
    const AnsiString file = folder.IsEmpty() ? fileName : JoinPath(folder, fileName);
    Hxb_ShellExecEx("open", file, AnsiString(), arguments, 1, 0, AnsiString(), false);
}

bool HxbFixupProgramX86LnkPath(const AnsiString& path, AnsiString& fixed)
{
    fixed = path;
    const int at = path.Pos(" (x86)");
    if (at == 0 || HX_FileExists(path)) return false;
    fixed = path;
    fixed.Delete(at, 6);
    return HX_FileExists(fixed);
}

void HX_DisableWow64FsRedirection(void*& oldValue)
{
    (void)oldValue;
}

void HX_RevertWow64FsRedirection(void* oldValue)
{
    (void)oldValue;
}
