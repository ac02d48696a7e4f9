#pragma once
// A folder path edit: a one-line edit with a small folder button inside its right edge.
// Path is the edit's text; the button chooses a folder (a TFolderDialog opened on Path)
// and puts it into Path, which fires OnChange as typing does.

#include "platform/ui/CustomEdit.h"

class TSpeedButton;

class TJamPathEdit : public TCustomEdit {
    PICTAVO_CLASS(TJamPathEdit)
public:
    explicit TJamPathEdit(TComponent* AOwner);

    AnsiString Path() const { return Text(); }
    void SetPath(const AnsiString& v) { SetText(v); }
    TSpeedButton* Button() const { return button_; }
    // Opens the folder choice as the button does; true when a folder was chosen.
    bool BrowseForFolder();

protected:
    void Resize() override;

private:
    void ButtonClick(TObject* Sender);
    void PlaceButton();
    TSpeedButton* button_ = nullptr;
};
