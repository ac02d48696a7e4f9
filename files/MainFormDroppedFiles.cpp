// Files and folders dropped on the editor view: a folder becomes the screenshot folder; a
// file is opened, copied or moved into the screenshot folder, added as an object or combined
// with the open image, as the user answers once per drop. Files the program itself is
// dragging become objects without a question.
#include "app/MainForm.h"

#include "files/MoveRules.h"
#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/core/RegularFile.h"
#include "platform/system/FileOps.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Screen.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Dropper.h"
#include "util/ui/UserDlg.h"
#include "vector/TImageEnVideoView.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <span>

namespace {

struct TDropButton {
    const char* Caption;
    const char* Answer;
};
// The last button cancels.
constexpr TDropButton kInScreenshotFolder[] = {
    {"&1 - Switch to this image file", "open"},
    {"&2 - Add the dropped file as an object on top of the current screenshot", "addobject"},
    {"&3 - Combine images, putting one next to the other", "combine"},
    {"&4 - Cancel and do nothing", ""},
};
constexpr TDropButton kElsewhere[] = {
    {"&1 - Copy the file to the current Screenshot directory and switch to it", "copy"},
    {"&2 - Move the file to the current Screenshot directory and switch to it", "move"},
    {"&3 - Switch to the directory of the dropped file and select it", "switchdir"},
    {"&4 - Add the dropped file as an object on top of the current screenshot?", "addobject"},
    {"&5 - Combine images, putting one next to the other", "combine"},
    {"&6 - Cancel and do nothing", ""},
};

const char* const kVanishedText =
    ") could not be found.\r\n\r\nThis can happen if you are dragging it from a web browser because\r\n the "
    "temporary file is deleted so quickly.\r\n\r\nHowever, you can get sometimes around this problem by dragging and "
    "dropping into the thumbnail sidebar instead of the main window.";

// A dropped browser file, held open from the drop on: a browser may delete its name at
// once, but the open file stays readable, so the copy beside the settings can still be made.
class TDroppedTempCopy {
public:
    TDroppedTempCopy(TMainForm* f, const AnsiString& file) : form_(f) {
        fd_ = OpenRegularFile(file.c_str(), O_RDONLY);
        const AnsiString copy = f->ConfigFolder + "temp_dragdrop" + ExtractFileExt(file);
        if (fd_ >= 0 && CopyOpenFile(fd_, copy, false)) path_ = copy;
    }
    ~TDroppedTempCopy() { form_->ReleaseDroppedTempCopy(fd_, !path_.IsEmpty(), path_); }
    TDroppedTempCopy(const TDroppedTempCopy&) = delete;
    TDroppedTempCopy& operator=(const TDroppedTempCopy&) = delete;
    const AnsiString& Path() const { return path_; }

private:
    TMainForm* form_;
    int fd_ = -1;
    AnsiString path_;
};

}  // namespace

void TMainForm::BuildDropComponents() {
    FileDropperMain = CreateComponent<TFileDropper>(this);
    FileDropperMain->SetName("FileDropperMain");
    FileDropperMain->SetDropSite(ImageEnWin);
    FileDropperMain->OnDrop = TDropEvent(this, &TMainForm::FileDropperMainDrop);
    DropTemporaryRoots = {GetTempFolder(), "/tmp"};
    DropTemporaryMarkers = {"/Temp/", "/tmp/"};
    // The browser drags through the program's own source too, so a file dragged from it onto
    // the editor is known; the list's own drags onto its folder items move.
    if (DropFileSource) {
        DropFileSource->SetDragTypes(TDragTypes{dtCopy, dtMove});
        JamShellList->SetDragSource(DropFileSource);
    }
}

void TMainForm::FileDropperMainDrop(TObject*, const AnsiString& FileName) {
    const TPoint dropPoint = Mouse->CursorPos();
    if (HX_FolderExists(FileName.str())) {
        SwitchToScreenshotFolderIfExists(FileName);
        return;
    }
    const bool inScreenshotFolder = IsCurrentScreenshotFolder(ExtractFilePath(FileName));
    std::unique_ptr<TDroppedTempCopy> temp;
    if (!inScreenshotFolder && moving::IsBrowserTemporaryFile(FileName, DropTemporaryRoots, DropTemporaryMarkers))
        temp = std::make_unique<TDroppedTempCopy>(this, FileName);
    const AnsiString tempCopy = temp ? temp->Path() : AnsiString();

    if (IsOwnDraggedFile(FileName)) {
        AddDroppedFileAsObject(FileName);
        return;
    }
    if (!HX_FileExists(FileName) && tempCopy.IsEmpty()) {
        Beep();
        ShowMessageGuarded("The file you have dropped onto the window (" + FileName + kVanishedText);
        return;
    }
    const bool first = FileDropperMain->MultiDropIndex() == 0;
    // The open file among others stays where it is; the next item asks instead.
    if (FileDropperMain->MultiDropTotal() > 1 && FileName == CurrentFile) {
        if (first) DroppedFileChoice = "-1";
        return;
    }
    const AnsiString action = !first && DroppedFileChoice != "-1" ? DroppedFileChoice
                                                                   : AskDroppedFileAction(FileName, inScreenshotFolder);
    DroppedFileChoice = action;
    // The present file, else the copy the browser could not take away.
    const AnsiString available = HX_FileExists(FileName) ? FileName : tempCopy;

    if (action == "open") {
        SelectDroppedFile(FileName);
    } else if (action == "copy" || action == "move") {
        // A name that is free now; the copy and the move never replace whatever takes it
        // meanwhile, and the image's annotations go with it.
        const AnsiString target = Hxb_GetUniqueCopyFilename(FileName, GetScreenshotPath());
        bool done = false;
        if (!target.IsEmpty()) {
            if (action == "move") {
                done = MoveImageWithObjectFile(FileName, target);
            } else {
                done = CopyImageWithObjectFile(FileName, target);
                if (!done && !tempCopy.IsEmpty()) done = CopyFile(tempCopy, target, true);
            }
        }
        if (done) SelectDroppedFile(target);
    } else if (action == "switchdir") {
        if (SwitchToScreenshotFolder(ExtractFilePath(FileName), true)) {
            SelectDroppedFile(FileName);
            RequestRefresh(true);
        }
    } else if (action == "addobject") {
        // The pointer went to the question meanwhile.
        Mouse->SetCursorPos(dropPoint);
        AddDroppedFileAsObject(available);
    } else if (action == "combine") {
        if (!CombineWithImageFile(available)) ReSelectCurrentItem();
    } else {
        ReSelectCurrentItem();
    }
}

AnsiString TMainForm::AskDroppedFileAction(const AnsiString& file, bool inScreenshotFolder) {
    const std::span<const TDropButton> buttons =
        inScreenshotFolder ? std::span<const TDropButton>(kInScreenshotFolder) : std::span<const TDropButton>(kElsewhere);
    TUserDlg* dlg = UserDlgOther;
    dlg->SetButtonsOnRows(true);
    dlg->SetCheckboxCaption("");
    dlg->SetTitle("What do you want to do with dropped file?");
    dlg->Message()->SetText("You have dropped a file onto the main Pictavo window:\n  " + file +
                            "\n\nWhat would you like to do with it?" +
                            (HX_FileExists(file) ? "" : "\n\nNOTE: FILE WAS NOT FOUND!\n"));
    dlg->Buttons()->Clear();
    for (const TDropButton& b : buttons) dlg->Buttons()->Add(b.Caption);
    dlg->SetDefault(-1);
    dlg->SetCancel(int(buttons.size()) - 1);
    BeginModalMessage();
    struct TEnd {
        TMainForm* f;
        ~TEnd() { f->EndModalMessage(); }
    } end{this};
    const int answer = dlg->Show();
    return answer >= 0 && answer < int(buttons.size()) ? AnsiString(buttons[size_t(answer)].Answer) : AnsiString();
}

bool TMainForm::IsOwnDraggedFile(const AnsiString& file) { return DropFileSource && DropFileSource->IsDraggedFile(file); }

void TMainForm::SelectDroppedFile(const AnsiString& file) { RequestFileHighlight_Select(file, true); }

void TMainForm::AddDroppedFileAsObject(const AnsiString& file) {
    if (CurrentFile.IsEmpty() || ImageEnWin->ImageWidth() < 1 || ImageEnWin->ImageHeight() < 1) return;
    const TPoint at = ImageEnWin->ScreenToClient(Mouse->CursorPos());
    int x = 0, y = 0;
    ScreenToBitmapClamped(at.x, at.y, x, y);
    InsertClipartObject(file, x, y, true);
}

void TMainForm::TBItemAddImageFileClick(TObject*) {
    AnsiString file;
    if (!ExecuteOpenImageEnDialog(file) || file.IsEmpty()) return;
    if (ImageEnWin->ImageWidth() < 1 || ImageEnWin->ImageHeight() < 1) return;
    int x = 0, y = 0;
    ScreenToBitmapClamped(ImageEnWin->OffsetX(), ImageEnWin->OffsetY(), x, y);
    InsertClipartObject(file, x, y, false);
}
