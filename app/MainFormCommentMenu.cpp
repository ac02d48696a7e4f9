// The comment box's menu: the box's own undo and clipboard; cut, copy and delete act only on
// selected text.
#include "app/MainForm.h"

#include "platform/ui/RichEdit.h"

void TMainForm::FilePanelPopup_UndoClick(TObject*) { RichEdit->Undo(); }

void TMainForm::FilePanelPopup_CutClick(TObject*) {
    if (RichEdit->SelLength() > 0) RichEdit->CutToClipboard();
}

void TMainForm::FilePanelPopup_CopyClick(TObject*) {
    if (RichEdit->SelLength() > 0) RichEdit->CopyToClipboard();
}

void TMainForm::FilePanelPopup_PasteClick(TObject*) { RichEdit->PasteFromClipboard(); }

void TMainForm::FilePanelPopup_DeleteClick(TObject*) {
    if (RichEdit->SelLength() > 0) RichEdit->ClearSelection();
}

void TMainForm::FilePanelPopup_ClearAllClick(TObject*) {
    RichEdit->SelectAll();
    if (RichEdit->SelLength() > 0) RichEdit->ClearSelection();
}

void TMainForm::FilePanelPopup_SelectAllClick(TObject*) { RichEdit->SelectAll(); }
