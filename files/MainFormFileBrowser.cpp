// Folders and files handed to the user's file browser or another configured program. The
// program always gets an argument list: a path from a window title may hold blanks and
// quotes, and it stays one argument whatever it holds.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/FileNameTemplate.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_shell.h"

#include <sys/stat.h>

#include <vector>

namespace {

bool IsRegularFile(const AnsiString& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A command split into program and arguments. A whole command that names a file is the
// program alone, so an unquoted program path with blanks still starts.
std::vector<AnsiString> SplitCommand(const AnsiString& command) {
    const AnsiString whole = Hxb_TrimAndUnquote(command);
    if (IsRegularFile(whole)) return {whole};
    return SplitCommandLineArgs(command);
}

void Start(std::vector<AnsiString> args) {
    if (args.empty() || args.front().IsEmpty()) return;
    const AnsiString program = args.front();
    args.erase(args.begin());
    GetShellLauncher()->StartProgram(program, args, AnsiString());
}

}  // namespace

void TMainForm::ExploreFolders(const AnsiString& folders) {
    const AnsiString browser = OptionsForm->FileBrowserEdit->Text();
    AnsiString rest = folders;
    AnsiString folder;
    while (Hxb_PopFirstToken(rest, folder, "|", true)) {
        if (folder.IsEmpty()) continue;
        if (browser.IsEmpty()) GetShellLauncher()->OpenDocument(folder);
        else LaunchFileBrowser(browser, folder, AnsiString());
    }
}

void TMainForm::LaunchFileBrowser(const AnsiString& command, const AnsiString& path, const AnsiString& extra) {
    std::vector<AnsiString> args;
    if (command.Pos("$$1")) {
        args = SplitCommandLineArgs(command);
        for (AnsiString& arg : args) filenames::ReplaceTemplateField(arg, "$$1", path, false);
    } else {
        args = SplitCommand(command);
        args.push_back(path);
        for (const AnsiString& arg : SplitCommandLineArgs(extra)) args.push_back(arg);
    }
    Start(std::move(args));
}

void TMainForm::ShellOpenCommandLine(const AnsiString& line) { Start(SplitCommand(line)); }
