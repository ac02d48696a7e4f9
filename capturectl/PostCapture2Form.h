#pragma once
// TPostCapture2Form: the post-capture dialog (global PostCapture2Form, created hidden at
// start-up and never closed, only hidden). It shows a preview of the new capture and waits in
// PresentTheForm, a nested event loop that looks at ChosenKeyword at least every 100 ms, until
// a button, a menu item, a key or another subsystem (CloseAndReturn, DoHideCloseForm,
// ForceCloseIfVisible) chooses a keyword. TMainForm::HandlePostCaptureChoice
// (capturectl/MainFormPostCapture.cpp) acts on the keywords. GUI thread only.

#include "platform/ui/Form.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImageEnView;
class TImageList;
class TLabel;
class TTBXButton;
class TTBXItem;
class TTBXPopupMenu;
class TTimer;
class TrsPropSaver;
class TssButtonEdit;

class TPostCapture2Form : public TForm {
    PICTAVO_CLASS(TPostCapture2Form)
public:
    explicit TPostCapture2Form(TComponent* AOwner);

    // Shows the dialog (or keeps it showing) and waits for a keyword; forceForeground lets it
    // take the foreground from any window until it has it once. Once the program has ended
    // (the application terminated, the main form shut down) the answer is "close", at once.
    AnsiString PresentTheForm(bool forceForeground);
    // ChosenKeyword := keyword, then DoHideCloseForm ("email", "zupload" from the send-to menu).
    void CloseAndReturn(const AnsiString& keyword);
    // With nothing chosen the answer is "close"; the dialog hides unless a quit is requested.
    void DoHideCloseForm();
    // An open dialog closes as if the user had chosen "close".
    void ForceCloseIfVisible();
    // The clipboard button back to its plain drop-down look; at every presentation and after
    // a settings load.
    void UpdateClipboardButtonMode();
    void ClearInputs();
    // Applies the fit setting to the preview.
    void CheckBoxAutoFitClick(TObject* Sender);

    // Event handlers.
    void ButtonDiscardClick(TObject* Sender);
    void ButtonKeepShowClick(TObject* Sender);
    void ButtonHideKeepClick(TObject* Sender);
    void ButtonSaveAsClick(TObject* Sender);
    void ButtonPrintClick(TObject* Sender);
    void TBItemHelpMenuItem2Click(TObject* Sender);
    void TBItemShowOptions2Click(TObject* Sender);
    void TBItemVisitForum2Click(TObject* Sender);
    void TBXItem_ClipCopy_ChooseDropdown(TObject* Sender);
    void TBXButtonClipboardMenuButtonClick(TObject* Sender);
    void TBXButtonClipboardMenuButtonDropDown(TObject* Sender, bool& Allow);
    void ButtonKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ComboBoxPostCapFormAfterCaptureDoChange(TObject* Sender);
    void ImageEnViewClick(TObject* Sender);

    AnsiString ChosenKeyword;     // empty while a pass waits
    bool ForceForeground = false;  // cleared once the dialog is the foreground window

    TLabel* Label1 = nullptr;
    TImageEnView* ImageEnView = nullptr;  // the preview of the new image
    TCheckBox* CheckBoxAutoFit = nullptr;
    TGroupBox* GroupBoxOptions = nullptr;
    TTBXButton* TBXButtonDiscardImage = nullptr;
    TTBXButton* TBXButtonKeepAndShow = nullptr;
    TTBXButton* TBXButtonSaveImageAs = nullptr;
    TTBXButton* TBXButtonKeepButHide = nullptr;
    TTBXButton* TBXButtonPrintImage = nullptr;
    TTBXButton* TBXButtonClipboardMenuButton = nullptr;
    TTBXButton* TBXButtonPopSend = nullptr;
    TTBXButton* TBXButtonHelp = nullptr;
    TLabel* LabelCustomFilename = nullptr;
    TEdit* EditCustomFilename = nullptr;  // the name typed for the new image
    TLabel* LabelPostCapComment = nullptr;
    TssButtonEdit* ssButtonEditImageComment = nullptr;  // the comment typed for the new image
    TLabel* LabelAfterCapture = nullptr;
    TComboBox* ComboBoxPostCapFormAfterCaptureDo = nullptr;  // mirrors OnCaptureRadio

    TTBXPopupMenu* TBXPopupMenuClipboard = nullptr;
    TTBXItem* TBXItem_ClipCopy_Image = nullptr;
    TTBXItem* TBXItem_ClipCopy_FilePath = nullptr;
    TTBXItem* TBXItem_ClipCopy_FileShellObject = nullptr;
    TTBXPopupMenu* TBXPopupMenuHelp = nullptr;
    TTBXItem* TBItemHelpMenuItem = nullptr;
    TTBXItem* TBItemShowOptions = nullptr;
    TTBXItem* TBItemVisitForum = nullptr;
    TTBXPopupMenu* TBXPopupMenuSendTo = nullptr;  // shows the main window's send-to submenu
    TImageList* ImageListPostCap = nullptr;        // the help button's picture

    TrsPropSaver* rsPropSaver1 = nullptr;

private:
    void ChooseClipboardAction(int index);
    // The main window's image lists and send-to submenu, taken when the dialog first shows
    // (the main form is made before this one, but its lists may change with the options).
    void BindMainFormResources();
    void WaitOnePass();
    void PassTimerTimer(TObject* Sender);

    TTimer* passTimer_ = nullptr;
    bool passElapsed_ = false;
};

// HandlePostCaptureChoice is running.
extern bool PostCaptureChoiceRunning;

extern TPostCapture2Form* PostCapture2Form;
