#include "platform/ui/JamPathEdit.h"

#include "platform/ui/FolderDialog.h"
#include "platform/ui/SpeedButton.h"

PICTAVO_BEGIN_PROPS(TJamPathEdit, TCustomEdit)
    PICTAVO_PROP(Path)
PICTAVO_END_PROPS

TJamPathEdit::TJamPathEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    button_ = CreateComponent<TSpeedButton>(this);
    button_->SetParent(this);
    button_->SetCaption("...");
    button_->SetHint("Choose a folder");
    button_->OnClick = TNotifyEvent(this, &TJamPathEdit::ButtonClick);
    SetBounds(0, 0, 200, 21);
    PlaceButton();
}

bool TJamPathEdit::BrowseForFolder() {
    auto* dialog = CreateComponent<TFolderDialog>(nullptr);
    dialog->SetPath(Path());
    dialog->SetTitle("Select Folder");
    const bool chosen = dialog->Execute();
    const AnsiString path = dialog->Path();
    dialog->Free();
    if (chosen) SetPath(path);
    return chosen;
}

void TJamPathEdit::ButtonClick(TObject*) { BrowseForFolder(); }

void TJamPathEdit::Resize() {
    PlaceButton();
    TCustomEdit::Resize();
}

// A square at the right edge; the text keeps clear of it.
void TJamPathEdit::PlaceButton() {
    if (!button_) return;
    const int h = ClientHeight();
    button_->SetBounds(ClientWidth() - h, 0, h, h);
    SetMargins(0, h);
}
