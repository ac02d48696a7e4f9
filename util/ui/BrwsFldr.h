#pragma once
// TMyBrowseForFolder: the folder picker. Execute shows a tree of the file system (the home
// folder and the root) with the current Path selected; the chosen folder comes back in
// Path. Events let the owner place the dialog when it opens and decide for every selected
// folder whether OK is enabled.

#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

class TBrowseForFolderForm;

using TBFFSelChangedEvent = TClosure<void(TObject* Sender, const AnsiString& Path, bool& EnableOK)>;
using TBFFSetPositionEvent = TClosure<void(TObject* Sender, int& Left, int& Top, int Width, int Height)>;

class TMyBrowseForFolder : public TComponent {
    PICTAVO_CLASS(TMyBrowseForFolder)
public:
    explicit TMyBrowseForFolder(TComponent* AOwner);
    ~TMyBrowseForFolder() override;

    AnsiString Path() const { return path_; }
    void SetPath(const AnsiString& v) { path_ = v; }
    // The status line's text; none when empty (and never in the new style).
    AnsiString StatusText() const { return statusText_; }
    void SetStatusText(const AnsiString& v) { statusText_ = v; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }
    // The resizable dialog.
    bool NewDialogStyle() const { return newDialogStyle_; }
    void SetNewDialogStyle(bool v) { newDialogStyle_ = v; }
    // A box in which a folder name can be typed (relative to the selected folder).
    bool EditBox() const { return editBox_; }
    void SetEditBox(bool v) { editBox_ = v; }
    bool OnTop() const { return onTop_; }
    void SetOnTop(bool v) { onTop_ = v; }
    TBFFSelChangedEvent OnSelChanged;
    TBFFSetPositionEvent OnSetPosition;
    void SetOnSelChanged(const TBFFSelChangedEvent& e) { OnSelChanged = e; }
    void SetOnSetPosition(const TBFFSetPositionEvent& e) { OnSetPosition = e; }

    // True when the user chose a folder (then in Path); Path stays on cancel.
    bool Execute();
    // While a selection change is handled and StatusText is set: shows text in the status
    // line (the property stays as it is).
    void ShowStatusText(const AnsiString& text);
    // The dialog while Execute runs; null otherwise.
    TBrowseForFolderForm* Dialog() const { return dialog_; }

    void DoSelChanged(const AnsiString& path, bool& enableOK);
    void DoSetPosition(int& left, int& top, int width, int height);

protected:
    virtual void SelChanged(const AnsiString& path, bool& enableOK);
    virtual void SetPosition(int& left, int& top, int width, int height);

private:
    friend class TBrowseForFolderForm;
    AnsiString path_, statusText_, title_;
    bool newDialogStyle_ = false;
    bool editBox_ = false;
    bool onTop_ = false;
    TBrowseForFolderForm* dialog_ = nullptr;
    bool inSelChange_ = false;
};
