#include "capturectl/PostCapture2Form.h"

#include "app/CommandPictures.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "editor/FormEmail.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/TBXButton.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/Timer.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/SsButtonEd.h"

#include <chrono>
#include <thread>
#include <type_traits>

PICTAVO_CLASS_INFO(TPostCapture2Form, TForm)

TPostCapture2Form* PostCapture2Form = nullptr;
bool PostCaptureChoiceRunning = false;

namespace {

constexpr int kPassMs = 100;       // the waiting loop looks at the choice at least this often
// The buttons' pictures: those of the main window's commands that do the same.
constexpr const char* kClipboardPicture = "TBItemCopyScreenshotToClipboardClick";

int MainPicture(const char* command) { return MainForm ? MainForm->CommandImageIndex(command) : -1; }

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name) {
    T* c = CreateComponent<T>(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent);
    return c;
}

TTBXItem* MakeItem(TComponent* owner, TPopupMenu* menu, const char* name, const AnsiString& caption, int tag) {
    auto* item = CreateComponent<TTBXItem>(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(tag);
    menu->Items()->Add(item);
    return item;
}

HWND HandleOf(const TCustomForm* form) { return form && form->HandleAllocated() ? form->Handle() : 0; }

// The program's end has passed its close query, which answered "close" for a dialog that
// waited; nobody is left to choose.
bool ProgramHasEnded() { return !Application || Application->Terminated() || !MainForm || MainForm->didshutdown; }

bool Shows(const TCustomForm* form) { return form && form->Visible(); }

}  // namespace

TPostCapture2Form::TPostCapture2Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("PostCapture2Form");
    SetCaption("Pictavo - New Screenshot");
    // No minimise: the dialog is only ever hidden, and it has a taskbar entry of its own.
    SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    SetOwnerWindow(owNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Constraints()->SetMinWidth(346);
    Constraints()->SetMinHeight(444);
    SetClientSize(338, 455);
    Font()->SetName("Microsoft Sans Serif");
    Font()->SetSize(8);
    SetKeyPreview(true);
    OnKeyDown = TKeyEvent(this, &TPostCapture2Form::ButtonKeyDown);
    OnKeyPress = TKeyPressEvent(this, &TPostCapture2Form::FormKeyPress);
    OnCloseQuery = TCloseQueryEvent(this, &TPostCapture2Form::FormCloseQuery);
    OnClose = TCloseEvent(this, &TPostCapture2Form::FormClose);

    Label1 = Make<TLabel>(this, this, "Label1");
    Label1->SetCaption("You have captured a new screenshot, what now?");
    Label1->SetBounds(8, 6, 322, 16);

    ImageEnView = Make<TImageEnView>(this, this, "ImageEnView");
    ImageEnView->SetBounds(8, 24, 322, 168);
    ImageEnView->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    ImageEnView->SetMouseInteract(TIEMouseInteract{miZoom, miScroll});
    ImageEnView->SetAutoShrink(true);
    ImageEnView->SetAutoStretch(true);
    ImageEnView->OnClick = TNotifyEvent(this, &TPostCapture2Form::ImageEnViewClick);
    ImageEnView->OnKeyDown = TKeyEvent(this, &TPostCapture2Form::ButtonKeyDown);

    CheckBoxAutoFit = Make<TCheckBox>(this, this, "CheckBoxAutoFit");
    CheckBoxAutoFit->SetCaption("AutoFit");
    CheckBoxAutoFit->SetChecked(true);
    CheckBoxAutoFit->SetBounds(8, 195, 80, 17);
    CheckBoxAutoFit->SetAnchors(TAnchors{akLeft, akBottom});
    CheckBoxAutoFit->OnClick = TNotifyEvent(this, &TPostCapture2Form::CheckBoxAutoFitClick);
    CheckBoxAutoFit->OnKeyDown = TKeyEvent(this, &TPostCapture2Form::ButtonKeyDown);

    GroupBoxOptions = Make<TGroupBox>(this, this, "GroupBoxOptions");
    GroupBoxOptions->SetCaption(" Operations ");
    GroupBoxOptions->SetBounds(8, 215, 322, 204);
    GroupBoxOptions->SetAnchors(TAnchors{akLeft, akRight, akBottom});

    // Two columns in tab order: Discard, Save and show, Save as, Save but hide, Print,
    // clipboard, Send to, Help.
    struct ButtonRow {
        TTBXButton*& button;
        const char* name;
        const char* caption;
        int column, row;
        void (TPostCapture2Form::*click)(TObject*);
    };
    const ButtonRow rows[] = {
        {TBXButtonDiscardImage, "TBXButtonDiscardImage", "&Discard image", 0, 0, &TPostCapture2Form::ButtonDiscardClick},
        {TBXButtonKeepAndShow, "TBXButtonKeepAndShow", "&Save image and show", 1, 0,
         &TPostCapture2Form::ButtonKeepShowClick},
        {TBXButtonSaveImageAs, "TBXButtonSaveImageAs", "Save image &as", 0, 1, &TPostCapture2Form::ButtonSaveAsClick},
        {TBXButtonKeepButHide, "TBXButtonKeepButHide", "Save image but hid&e", 1, 1,
         &TPostCapture2Form::ButtonHideKeepClick},
        {TBXButtonPrintImage, "TBXButtonPrintImage", "&Print image", 0, 2, &TPostCapture2Form::ButtonPrintClick},
        {TBXButtonClipboardMenuButton, "TBXButtonClipboardMenuButton", "To &clipboard: ", 1, 2,
         &TPostCapture2Form::TBXButtonClipboardMenuButtonClick},
        {TBXButtonPopSend, "TBXButtonPopSend", "Se&nd to..", 0, 3, nullptr},
        {TBXButtonHelp, "TBXButtonHelp", "&Help", 1, 3, nullptr},
    };
    int tab = 0;
    for (const ButtonRow& r : rows) {
        r.button = Make<TTBXButton>(this, GroupBoxOptions, r.name);
        r.button->SetCaption(r.caption);
        r.button->SetBounds(8 + r.column * 154, 18 + r.row * 28, 148, 24);
        r.button->SetTabOrder(tab++);
        if (r.click) r.button->OnClick = TNotifyEvent(this, r.click);
    }

    LabelCustomFilename = Make<TLabel>(this, GroupBoxOptions, "LabelCustomFilename");
    LabelCustomFilename->SetCaption("Override filename:");
    LabelCustomFilename->SetBounds(8, 138, 100, 14);
    EditCustomFilename = Make<TEdit>(this, GroupBoxOptions, "EditCustomFilename");
    EditCustomFilename->SetBounds(110, 134, 202, 21);
    EditCustomFilename->SetAnchors(TAnchors{akLeft, akTop, akRight});
    EditCustomFilename->SetTabOrder(tab++);
    LabelCustomFilename->SetFocusControl(EditCustomFilename);

    LabelPostCapComment = Make<TLabel>(this, GroupBoxOptions, "LabelPostCapComment");
    LabelPostCapComment->SetCaption("Comment/caption:");
    LabelPostCapComment->SetBounds(8, 168, 100, 14);
    ssButtonEditImageComment = Make<TssButtonEdit>(this, GroupBoxOptions, "ssButtonEditImageComment");
    ssButtonEditImageComment->SetBounds(110, 164, 202, 21);
    ssButtonEditImageComment->SetAnchors(TAnchors{akLeft, akTop, akRight});
    ssButtonEditImageComment->SetTabOrder(tab++);
    ssButtonEditImageComment->SetMemoTitle("Add comments to your image..");
    ssButtonEditImageComment->SetMemoInstructions("See options for how comment is used.");
    ssButtonEditImageComment->SetFlagConvertNewlines(true);
    ssButtonEditImageComment->SetFlagAutoMemoEdit(true);
    LabelPostCapComment->SetFocusControl(ssButtonEditImageComment);

    LabelAfterCapture = Make<TLabel>(this, this, "LabelAfterCapture");
    LabelAfterCapture->SetCaption("After next capture:");
    LabelAfterCapture->SetBounds(8, 429, 100, 14);
    LabelAfterCapture->SetAnchors(TAnchors{akLeft, akBottom});
    ComboBoxPostCapFormAfterCaptureDo = Make<TComboBox>(this, this, "ComboBoxPostCapFormAfterCaptureDo");
    ComboBoxPostCapFormAfterCaptureDo->SetStyle(csDropDownList);
    ComboBoxPostCapFormAfterCaptureDo->SetBounds(118, 425, 212, 21);
    ComboBoxPostCapFormAfterCaptureDo->SetAnchors(TAnchors{akLeft, akRight, akBottom});
    for (const char* item : {"Show main window form", "Stay minimized in tray", "Show this pop-up dialog"})
        ComboBoxPostCapFormAfterCaptureDo->Items()->Add(item);
    ComboBoxPostCapFormAfterCaptureDo->SetHint("This option is also available in options dialog and system tray menu");
    ComboBoxPostCapFormAfterCaptureDo->SetShowHint(true);
    ComboBoxPostCapFormAfterCaptureDo->OnChange =
        TNotifyEvent(this, &TPostCapture2Form::ComboBoxPostCapFormAfterCaptureDoChange);
    LabelAfterCapture->SetFocusControl(ComboBoxPostCapFormAfterCaptureDo);

    TBXPopupMenuClipboard = Make<TTBXPopupMenu>(this, nullptr, "TBXPopupMenuClipboard");
    TBXItem_ClipCopy_Image = MakeItem(this, TBXPopupMenuClipboard, "TBXItem_ClipCopy_Image", "", 0);
    TBXItem_ClipCopy_FilePath = MakeItem(this, TBXPopupMenuClipboard, "TBXItem_ClipCopy_FilePath", "", 1);
    TBXItem_ClipCopy_FileShellObject = MakeItem(this, TBXPopupMenuClipboard, "TBXItem_ClipCopy_FileShellObject", "", 2);
    for (TTBXItem* item : {TBXItem_ClipCopy_Image, TBXItem_ClipCopy_FilePath, TBXItem_ClipCopy_FileShellObject}) {
        item->SetImageIndex(MainPicture(kClipboardPicture));
        item->OnClick = TNotifyEvent(this, &TPostCapture2Form::TBXItem_ClipCopy_ChooseDropdown);
    }
    TBXButtonClipboardMenuButton->SetDropDownMenu(TBXPopupMenuClipboard);
    TBXButtonClipboardMenuButton->SetImageIndex(MainPicture(kClipboardPicture));
    TBXButtonClipboardMenuButton->OnDropDown =
        TTBXButtonDropDownEvent(this, &TPostCapture2Form::TBXButtonClipboardMenuButtonDropDown);

    TBXPopupMenuHelp = Make<TTBXPopupMenu>(this, nullptr, "TBXPopupMenuHelp");
    TBItemHelpMenuItem = MakeItem(this, TBXPopupMenuHelp, "TBItemHelpMenuItem", "&Help file", 0);
    TBItemHelpMenuItem->OnClick = TNotifyEvent(this, &TPostCapture2Form::TBItemHelpMenuItem2Click);
    TBItemShowOptions = MakeItem(this, TBXPopupMenuHelp, "TBItemShowOptions", "Show &Options", 0);
    TBItemShowOptions->OnClick = TNotifyEvent(this, &TPostCapture2Form::TBItemShowOptions2Click);
    TBItemVisitForum = MakeItem(this, TBXPopupMenuHelp, "TBItemVisitForum", "Visit online help &Forum", 0);
    TBItemVisitForum->OnClick = TNotifyEvent(this, &TPostCapture2Form::TBItemVisitForum2Click);
    TBXButtonHelp->SetDropDownMenu(TBXPopupMenuHelp);
    ImageListPostCap = Make<TImageList>(this, nullptr, "ImageListPostCap");
    TBXButtonHelp->SetImages(ImageListPostCap);
    if (const TCommandPicture* help = FindCommandPicture("ContentsItemClick"))
        TBXButtonHelp->SetImageIndex(AddThemePicture(ImageListPostCap, help->Picture));

    TBXPopupMenuSendTo = Make<TTBXPopupMenu>(this, nullptr, "TBXPopupMenuSendTo");
    TBXButtonPopSend->SetDropDownMenu(TBXPopupMenuSendTo);
    BindMainFormResources();

    rsPropSaver1 = Make<TrsPropSaver>(this, nullptr, "rsPropSaver1");
    if (MainForm) rsPropSaver1->SetStorage(MainForm->rsStorage1);
    rsPropSaver1->SetRootSection("PostCapture2Form.rsPropSaver1");
    rsPropSaver1->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize});
    for (const char* name : {"CheckBoxAutoFit.Checked", "TBXButtonClipboardMenuButton.Tag"})
        rsPropSaver1->Properties()->Add(name);

    ResizeControlsforHighDPI(this);

    // Wakes the waiting loop once a pass has waited its time.
    passTimer_ = Make<TTimer>(this, nullptr, "TimerPostCapPass");
    passTimer_->SetEnabled(false);
    passTimer_->SetInterval(kPassMs);
    passTimer_->OnTimer = TNotifyEvent(this, &TPostCapture2Form::PassTimerTimer);
}

void TPostCapture2Form::BindMainFormResources() {
    if (!MainForm) return;
    for (TTBXButton* b : {TBXButtonDiscardImage, TBXButtonKeepAndShow, TBXButtonSaveImageAs, TBXButtonKeepButHide,
                          TBXButtonPrintImage, TBXButtonClipboardMenuButton})
        b->SetImages(MainForm->ImageList_Menus);
    TBXPopupMenuClipboard->SetImages(MainForm->ImageList_Menus);
    TBXButtonPopSend->SetImages(MainForm->TBImageList_Toolbar);
    const std::pair<TTBXButton*, const char*> pictures[] = {
        {TBXButtonDiscardImage, "TBItem_ToolbarDeleteImageClick"}, {TBXButtonKeepAndShow, "SaveChangesNowItemClick"},
        {TBXButtonSaveImageAs, "SaveCopyAsItemClick"},           {TBXButtonKeepButHide, "Item_HideMainWindowClick"},
        {TBXButtonPrintImage, "PrintScreenshotQuickItemClick"},    {TBXButtonPopSend, "TBSubmenuItemSendTo"}};
    for (auto [button, command] : pictures) button->SetImageIndex(MainPicture(command));
    TBXPopupMenuSendTo->SetLinkSubitems(MainForm->TBSubmenuItemSendTo);
}

// ---- Presentation and the waiting loop ------------------------------------------------------

AnsiString TPostCapture2Form::PresentTheForm(bool forceForeground) {
    ChosenKeyword = "";
    ForceForeground = forceForeground;
    // A window that a choice opened (the save dialog, print, a message) outlived the end:
    // the answer the end gave meanwhile stands, and the dialog does not come back.
    if (ProgramHasEnded()) {
        ChosenKeyword = "close";
        return ChosenKeyword;
    }
    UpdateClipboardButtonMode();
    if (Visible()) {
        Hxb_ShowWindowAndOwnerAsync(this);
    } else {
        ComboBoxPostCapFormAfterCaptureDo->SetItemIndex(OptionsForm->OnCaptureRadio->ItemIndex());
        if (OptionsForm->CheckBoxPostCapAtMouse->Checked())
            if (TMonitor* m = Hxb_GetMonitorUnderMouse()) {
                SetLeft(m->Left() + m->Width() / 2 - Width() / 2);
                SetTop(m->Top() + m->Height() / 2 - Height() / 2);
            }
        SetFormStyle(fsStayOnTop);
        Hxb_ShowFormQuiet(this, true);
        Hxb_EnsureFormOnScreen(this);
        TWinControl* focus = nullptr;
        switch (OptionsForm->ComboBoxPostCapFocus->ItemIndex()) {
        case 0: focus = EditCustomFilename; break;
        case 1: focus = ssButtonEditImageComment; break;
        case 2: focus = TBXButtonKeepButHide; break;
        default: break;
        }
        if (focus && focus->Visible() && Visible()) focus->SetFocus();
        if (OptionsForm->ComboBoxPostCapCopyButton->ItemIndex() > 0) {
            TBXButtonClipboardMenuButton->SetCaption("&Copy to clipboard");
            TBXButtonClipboardMenuButton->SetDropDownMenu(nullptr);
        } else {
            TBXButtonClipboardMenuButton->SetDropDownMenu(TBXPopupMenuClipboard);
            TBXButtonClipboardMenuButton->SetCaption("To &clipboard:");
        }
    }
    ImageEnView->Update();

    desktop::IDesktop& desk = desktop::Desktop::Current();
    while (true) {
        const HWND fg = desk.GetForegroundWindow();
        if (!ChosenKeyword.IsEmpty()) break;
        if (ProgramHasEnded()) {
            ChosenKeyword = "close";
            break;
        }
        const HWND options = HandleOf(OptionsForm);
        const bool mayPull = (ForceForeground || (fg && fg == HandleOf(MainForm))) &&
                             (!Shows(OptionsForm) || (ForceForeground && fg != options)) && !Shows(FormEmail);
        if (mayPull && HandleAllocated()) {
            desk.SetForegroundWindow(Handle());
            if (Visible()) {
                desk.SetForegroundWindow(Handle());
                if (desk.GetForegroundWindow() == Handle()) {
                    ForceForeground = false;
                    BringToFront();
                    Hxb_SetFormTopmost(this, true);
                }
            }
        }
        WaitOnePass();
    }
    return ChosenKeyword;
}

// The pass handles what is pending, then keeps the event loop running until its time is up
// or a keyword comes, so the program repaints and answers at once. While a quit is requested
// nothing is handled: the pass only waits.
void TPostCapture2Form::WaitOnePass() {
    MainForm->ApplicationProcessMessages();
    const bool mayHandle = !MainForm->IsQuitRequested() && !MainForm->InsideCloseQuery && Application &&
                           !Application->Terminated();
    if (!mayHandle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
        return;
    }
    passElapsed_ = false;
    passTimer_->SetEnabled(false);
    passTimer_->SetEnabled(true);
    while (!passElapsed_ && ChosenKeyword.IsEmpty() && !Application->Terminated() && !MainForm->IsQuitRequested())
        Application->HandleMessage();
    passTimer_->SetEnabled(false);
}

void TPostCapture2Form::PassTimerTimer(TObject*) {
    passTimer_->SetEnabled(false);
    passElapsed_ = true;
}

// ---- Ending a pass ------------------------------------------------------------------------

void TPostCapture2Form::CloseAndReturn(const AnsiString& keyword) {
    ChosenKeyword = keyword;
    DoHideCloseForm();
}

void TPostCapture2Form::DoHideCloseForm() {
    if (ChosenKeyword.IsEmpty()) ChosenKeyword = "close";
    if (MainForm && MainForm->IsQuitRequested()) return;
    Hxb_ShowFormQuiet(this, false);
}

void TPostCapture2Form::ForceCloseIfVisible() {
    if (!Visible()) return;
    ChosenKeyword = "close";
    DoHideCloseForm();
}

void TPostCapture2Form::UpdateClipboardButtonMode() {
    TBXItem_ClipCopy_Image->SetCaption("To Clipboard: &Image");
    TBXItem_ClipCopy_FilePath->SetCaption("To Clipboard: Pat&h");
    TBXItem_ClipCopy_FileShellObject->SetCaption("To Clipboard: &File");
    TBXButtonClipboardMenuButton->SetDropDownCombo(false);
    TBXButtonClipboardMenuButton->SetCaption("To &clipboard: ");
    TBXButtonClipboardMenuButton->SetImageIndex(MainPicture(kClipboardPicture));
    TBXButtonClipboardMenuButton->SetTag(0);
}

void TPostCapture2Form::ClearInputs() {
    EditCustomFilename->SetText("");
    ssButtonEditImageComment->SetText("");
}

void TPostCapture2Form::CheckBoxAutoFitClick(TObject*) {
    const bool fit = CheckBoxAutoFit->Checked();
    ImageEnView->SetAutoShrink(fit);
    ImageEnView->SetAutoStretch(fit);
    if (fit) {
        ImageEnView->Fit(true);
        ImageEnView->Update();
    } else {
        ImageEnView->SetZoom(100);
        ImageEnView->Invalidate();
    }
}

void TPostCapture2Form::ChooseClipboardAction(int index) {
    static const char* const keywords[] = {"copyclipboard", "copyfilenameclipboard", "copyfileshellclipboard"};
    ChosenKeyword = index >= 0 && index < 3 ? AnsiString(keywords[index]) : AnsiString();
}

// ---- Event handlers -----------------------------------------------------------------------

void TPostCapture2Form::ButtonDiscardClick(TObject*) { ChosenKeyword = "discard"; }
void TPostCapture2Form::ButtonKeepShowClick(TObject*) { ChosenKeyword = "keepshow"; }
void TPostCapture2Form::ButtonHideKeepClick(TObject*) { ChosenKeyword = "hidekeep"; }
void TPostCapture2Form::ButtonSaveAsClick(TObject*) { ChosenKeyword = "saveas"; }
void TPostCapture2Form::ButtonPrintClick(TObject*) { ChosenKeyword = "print"; }
void TPostCapture2Form::TBItemHelpMenuItem2Click(TObject*) { ChosenKeyword = "help"; }
void TPostCapture2Form::TBItemShowOptions2Click(TObject*) { ChosenKeyword = "postcapoptions"; }
void TPostCapture2Form::TBItemVisitForum2Click(TObject*) { ChosenKeyword = "forum"; }

void TPostCapture2Form::TBXItem_ClipCopy_ChooseDropdown(TObject* Sender) {
    if (auto* item = dynamic_cast<TComponent*>(Sender)) ChooseClipboardAction(item->Tag());
}

void TPostCapture2Form::TBXButtonClipboardMenuButtonClick(TObject*) {
    const int index = OptionsForm->ComboBoxPostCapCopyButton->ItemIndex();
    if (index > 0) ChooseClipboardAction(index - 1);
}

void TPostCapture2Form::TBXButtonClipboardMenuButtonDropDown(TObject*, bool& Allow) {
    const int index = OptionsForm->ComboBoxPostCapCopyButton->ItemIndex();
    if (index > 0) {
        ChooseClipboardAction(index - 1);
        Allow = false;
    } else {
        Allow = true;
    }
}

// The key reaches here more than once (key preview, the focused control, key down and key
// press); a repeat changes nothing. The key goes no further, so Enter on a focused button
// does not also press it.
void TPostCapture2Form::ButtonKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == desktop::VK_ESCAPE) {
        DoHideCloseForm();
        Key = 0;
    } else if (Key == desktop::VK_RETURN) {
        ChosenKeyword = "keep";
        Key = 0;
    }
}

void TPostCapture2Form::FormKeyPress(TObject*, char& Key) {
    if (Key == 27) {
        DoHideCloseForm();
        Key = 0;
    } else if (Key == 13) {
        ChosenKeyword = "keep";
        Key = 0;
    }
}

void TPostCapture2Form::FormCloseQuery(TObject*, bool& CanClose) {
    if (ChosenKeyword.IsEmpty()) ChosenKeyword = "close";
    CanClose = false;
}

void TPostCapture2Form::FormClose(TObject*, TCloseAction& Action) {
    if (ChosenKeyword.IsEmpty()) ChosenKeyword = "close";
    Action = caNone;
}

void TPostCapture2Form::ComboBoxPostCapFormAfterCaptureDoChange(TObject*) {
    OptionsForm->OnCaptureRadio->SetItemIndex(ComboBoxPostCapFormAfterCaptureDo->ItemIndex());
    MainForm->SyncCaptureOptionMenus(true);
}

void TPostCapture2Form::ImageEnViewClick(TObject*) {}
