// The outside-tool launcher and the post-capture command lines.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SettingsFileCheck.h"
#include "files/SaveCallers.h"
#include "output/TQorAppRunner.h"
#include "output/ToolRules.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/StrUtils.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_shell.h"
#include "vector/TImageEnVideoView.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace {

// HX_FileExists takes any relative name for an existing file; a line's words need the truth.
bool IsFileOnDisk(const AnsiString& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void TMainForm::ParseCommandLineSwitches(AnsiString& line, int& showCommand, bool& wait) {
    tools::ParseCommandLineSwitches(line, showCommand, wait);
}

void TMainForm::ShowToolWaitText(bool show) {
    auto* panel = dynamic_cast<TPanel*>(ImageEnWin->Parent());
    if (!show) {
        ImageEnWin->Show();
        if (panel) panel->SetCaption("");
        return;
    }
    if (panel) panel->SetCaption("Invoking commandline tool please wait..");
    ImageEnWin->Hide();
    if (panel) panel->Repaint();
    ApplicationProcessMessages();
    FlushWindowSystem();
}

bool TMainForm::RunPostCaptureCommandLines() {
    TStrings* lines = OptionsForm->MemoPostCapCommandLines->Lines();
    bool started = false, waitShown = false;
    for (int i = 0; i < lines->Count(); ++i) {
        AnsiString line = lines->Strings(i).Trim();
        if (line.IsEmpty() || line.Pos("//") == 1) continue;
        int show = 1;
        bool wait = false;
        ParseCommandLineSwitches(line, show, wait);

        AnsiString folder, name, extension, arguments;
        HxExtractFilenamePieces(false, line, folder, name, extension, arguments);
        const AnsiString fileName = extension.IsEmpty() ? name : name + "." + extension;
        AnsiString program;
        if (!folder.IsEmpty()) program = folder + (folder == "/" ? "" : "/") + fileName;
        else if (IsFileOnDisk(ProgramFolder + fileName)) program = ProgramFolder + fileName;
        else program = fileName;
        // No file found in the line, as in "mytool %file%": its first word names the program,
        // beside ours or in PATH.
        if (!IsFileOnDisk(program)) {
            AnsiString word, rest;
            tools::SplitFirstWord(line, word, rest);
            if (!word.Pos("/") && IsFileOnDisk(ProgramFolder + word)) {
                program = ProgramFolder + word;
                arguments = rest;
            } else if (!tools::FindProgramInPath(word).IsEmpty()) {
                program = word;
                arguments = rest;
            }
        }

        if (wait && !waitShown) {
            ShowToolWaitText(true);
            waitShown = true;
        }
        if (LaunchExternalTool("", program, arguments, "%folder%", wait, show)) started = true;
    }
    if (waitShown) ShowToolWaitText(false);
    return started;
}

bool TMainForm::LaunchExternalTool(const AnsiString& title, const AnsiString& program, const AnsiString& arguments,
                                   const AnsiString& folder, bool wait, int showCommand) {
    RefreshDirtyStateBeforeSave(true);
    if (!ConditionallySaveCurrentFile(savecallers::HandOn)) return false;

    // Split first: a value a field inserts (a window title, say) stays inside its argument.
    std::vector<AnsiString> args = SplitCommandLineArgs(arguments);
    // A tool without a working folder of its own starts where the screenshot is, as the
    // post-capture lines do, rather than in the program's folder.
    const AnsiString workingDir = ExpandFilenameTemplate(folder.Trim().IsEmpty() ? AnsiString("%folder%") : folder, false);
    AnsiString programPath = ExpandFilenameTemplate(program, false);

    tools::TPlaceholderValues values;
    bool written = true;
    // The temporary copies are files of the program's own, beside its settings and treated as
    // they are: a copy of the user's capture is readable by the user only, and a link at its
    // name is replaced, never written through. The picture is written in a private folder first,
    // then takes the place of whatever stands at the name.
    auto writeOwnCopy = [this](const AnsiString& target, bool plain) {
        std::string scratch = (ConfigFolder + ".temp_img.XXXXXX").str();
        if (!::mkdtemp(scratch.data())) {
            ReportSaveFailure("ERROR Saving file: Cannot write file \"" + target + "\". " + std::strerror(errno));
            return false;
        }
        const std::string copy = scratch + "/" + ExtractFileName(target).str();
        bool ok = SaveImageToFile(copy.c_str(), false, plain, true, false, false);
        if (ok && !SafeCopyFileOver(copy, target.str(), settingsfile::kFileRules)) {
            ReportSaveFailure("ERROR Saving file: Cannot write file \"" + target + "\". " + std::strerror(errno));
            ok = false;
        }
        if (ok) LastSavedFile = target;  // not the private folder's copy, which goes now
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        return ok;
    };
    // Each extension the placeholders stand with gets its copy, so that every argument names a
    // file that is there ("%tmpfile% %tmpfile%.jpg" writes the PNG and the JPEG).
    if (tools::ArgumentsHold(args, tools::kTmpFile)) {
        values.TmpFile = ConfigFolder + "temp_img";
        for (const AnsiString& ext : tools::TempFileExtensions(args, tools::kTmpFile))
            written = writeOwnCopy(values.TmpFile + ext, false) && written;
    }
    if (tools::ArgumentsHold(args, tools::kTmpFilePlain)) {
        values.TmpFilePlain = ConfigFolder + "temp_imgp";
        for (const AnsiString& ext : tools::TempFileExtensions(args, tools::kTmpFilePlain))
            written = writeOwnCopy(values.TmpFilePlain + ext, true) && written;
    }
    if (tools::ArgumentsHold(args, tools::kFilePlain) && !CurrentFile.IsEmpty()) {
        values.FilePlain = CurrentFile;
        written = SaveImageToFile(CurrentFile, false, true, true, false, false) && written;
        HX_GetFileWriteTime(CurrentFile.str(), CurrentFileTime);
        CurrentFileForceReload = true;
    }
    if (!written) return false;
    for (AnsiString& arg : args)
        arg = tools::ExpandLaunchArgument(arg, values, [this](const AnsiString& t) { return ExpandFilenameTemplate(t, false); });

    ImageEnWin->Proc()->SaveUndoCaptioned(
        "Launching external tool " + (title.IsEmpty() ? ExtractFileName(programPath) : title), ieuImage);

    // A bare name is a program of PATH, found here for both kinds of start.
    if (!programPath.Pos("/")) {
        const AnsiString found = tools::FindProgramInPath(programPath);
        if (!found.IsEmpty()) programPath = found;
    }
    if (wait) {
        TQorAppRunner* runner = QorAppRunnerPostCapComLine;
        runner->SetAppName(programPath);
        runner->SetComlineArgs(JoinCommandLineArgs(args));
        runner->SetCurrentDir(workingDir);
        runner->SetRedirectStdio(false);
        runner->SetWindowShowState(TQorAppRunner::ShowCmdToWindowState(showCommand));
        runner->Execute(nullptr, true);
        runner->WaitForExit();
    } else {
        Hxb_ShellExecEx("open", programPath, workingDir, JoinCommandLineArgs(args), showCommand, 0, "", false);
    }
    return true;
}
