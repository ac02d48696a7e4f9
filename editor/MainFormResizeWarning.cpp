// The warning before an image that holds objects is resized: objects may not follow the
// resize perfectly, so the user may flatten them first or cancel.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "vector/TImageEnVideoView.h"

namespace {

const char* const kIntro[] = {
    "You are about to resize an image that contains objects (arrows, textboxes, etc.)",
    " and some objects may not be repositioned or resized perfectly.",
    "",
};
const char* const kUnsaved[] = {
    "It is highly recommended that you cancel this operation and first save any changes",
    " to your file (or use Save+ to create a new version of the file).",
    "",
    "Once your file has been saved, if the result is not to your liking, you can",
    " Undo or select 'Discard all changes to file since last save' from the File menu.",
};
const char* const kSaved[] = {
    "Your current file has been saved recently, so if the result is not to your liking,",
    " you can Undo or select 'Discard all changes to file since last save' from the File menu.",
};
const char* const kTips[] = {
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
void AddLines(AnsiString& text, const char* const (&lines)[N]) {
    for (const char* line : lines) {
        if (!text.IsEmpty()) text += "\r\n";
        text += line;
    }
}

}  // namespace

bool TMainForm::ConfirmResizeWithObjects() {
    if (ImageEnWin->ObjectsCount() == 0) return true;
    AnsiString message;
    AddLines(message, kIntro);
    if (Modified) AddLines(message, kUnsaved);
    else AddLines(message, kSaved);
    AddLines(message, kTips);
    return ConfirmDontAskAgainChoiceOrCancel("WARNING: You have objects that may not resize properly", message,
                                             OptionsForm->CheckBoxDontWarnResizeWithObjects, "Yes");
}
