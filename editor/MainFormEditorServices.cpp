// Small services of the editor for other commands: the warning before an image with objects
// is resized, the keyboard focus for the editor view, and opening a folder for the user.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils_shell.h"
#include "vector/TImageEnVideoView.h"

namespace {

constexpr int kShowNormal = 1;

// The warning's lines; the unsaved or saved paragraph goes between head and tips.
constexpr const char* kResizeHead[] = {
    "You are about to resize an image that contains objects (arrows, textboxes, etc.)",
    " and some objects may not be repositioned or resized perfectly.",
    "",
};
constexpr const char* kResizeUnsaved[] = {
    "It is highly recommended that you cancel this operation and first save any changes",
    " to your file (or use Save+ to create a new version of the file).",
    "",
    "Once your file has been saved, if the result is not to your liking, you can",
    " Undo or select 'Discard all changes to file since last save' from the File menu.",
};
constexpr const char* kResizeSaved[] = {
    "Your current file has been saved recently, so if the result is not to your liking,",
    " you can Undo or select 'Discard all changes to file since last save' from the File menu.",
};
constexpr const char* kResizeTips[] = {
    "",
    "TIP 1: To get perfect resizing results, you can cancel this operation, and select the",
    " 'Flatten all objects to background' item under the 'Objects' menu.  This will cause",
    "  all objects to be permanently merged with the image (and no longer editable),",
    " but subsequent resizing will be perfect.",
    "",
    "Tip 2: If you do proceed and then later wish to UNDO the resizing operation,",
    "  you will have to hit the undo hotkey (ctrl+Z) *twice*, once to undo the resizing of",
    " the main image, and then again to undo the resizing of objects.",
    "",
    "Do you wish to proceed with the resizing now?",
};

template <size_t N>
void AppendLines(AnsiString& text, const char* const (&lines)[N]) {
    for (const char* line : lines) text += AnsiString(text.IsEmpty() ? "" : "\r\n") + line;
}

}  // namespace

bool TMainForm::ConfirmResizeWithObjects() {
    if (!HasObjects()) return true;
    AnsiString message;
    AppendLines(message, kResizeHead);
    if (Modified)
        AppendLines(message, kResizeUnsaved);
    else
        AppendLines(message, kResizeSaved);
    AppendLines(message, kResizeTips);
    return ConfirmDontAskAgainChoiceOrCancel("WARNING: You have objects that may not resize properly", message,
                                             OptionsForm->CheckBoxDontWarnResizeWithObjects, "Yes");
}

void TMainForm::FocusEditorView() {
    if (ImageEnWin->Visible() && !CaptureInProgress) ImageEnWin->SetFocus();
}

// An argument list, never a shell line: the folder may hold any character.
void TMainForm::ExploreFolder(const AnsiString& folder) {
    const AnsiString browser = OptionsForm->FileBrowserEdit->Text();
    if (browser.IsEmpty())
        Hxb_ShellExecEx("open", folder, "", "", kShowNormal, 0, "", false);
    else
        LaunchFileBrowser(browser, folder, "");
}
