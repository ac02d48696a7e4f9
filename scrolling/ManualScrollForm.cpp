#include "scrolling/ManualScrollForm.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TabSheet.h"
#include "util/ui/Dpifix.h"

PICTAVO_CLASS_INFO(TManualScrollForm, TForm)

TManualScrollForm* ManualScrollForm = nullptr;

namespace {

template <class T>
T* Place(TComponent* owner, T*& member, const char* name, TWinControl* parent, int left, int top, int width,
         int height) {
    member = CreateComponent<T>(owner);
    member->SetName(name);
    member->SetParent(parent);
    member->SetBounds(left, top, width, height);
    return member;
}

// A page of the direction control with its instruction text.
TTabSheet* InstructionPage(TManualScrollForm* form, TTabSheet*& page, const char* name, const char* caption,
                           TLabel*& label, const char* labelName, const char* text) {
    page = CreateComponent<TTabSheet>(form);
    page->SetName(name);
    page->SetPageControl(form->PageControlDirections);
    page->SetCaption(caption);
    Place(form, label, labelName, page, 8, 8, 508, 160);
    label->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetCaption(text);
    return page;
}

}  // namespace

TManualScrollForm::TManualScrollForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ManualScrollForm");
    SetCaption("Manual Scrolling Capture Instructions");
    SetFormStyle(fsStayOnTop);
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetPosition(poScreenCenter);
    SetClientSize(540, 310);

    // The bottom bar and the pages follow the client area, which the window frame may take
    // a part of once the window is shown.
    Place(this, LabelInstructions, "LabelInstructions", this, 8, 8, 524, 46);
    LabelInstructions->SetAnchors(TAnchors{akLeft, akTop, akRight});
    LabelInstructions->SetAutoSize(false);
    LabelInstructions->SetWordWrap(true);
    LabelInstructions->SetCaption(
        "Scroll the target window yourself and press a capture hotkey (such as Print Screen) for each part of "
        "it. Every capture takes what the screen shows there, so keep this window clear of the target "
        "(minimise it if need be).");

    Place(this, PageControlDirections, "PageControlDirections", this, 8, 60, 524, 204);
    PageControlDirections->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    PageControlDirections->SetStyle(tsFlatButtons);

    TabSheetWhichDirections = CreateComponent<TTabSheet>(this);
    TabSheetWhichDirections->SetName("TabSheetWhichDirections");
    TabSheetWhichDirections->SetPageControl(PageControlDirections);
    TabSheetWhichDirections->SetCaption("Direction?");
    Place(this, RadioGroupScrollType, "RadioGroupScrollType", TabSheetWhichDirections, 8, 8, 508, 120);
    RadioGroupScrollType->SetCaption("What kind of scrolling is required?");
    RadioGroupScrollType->Items()->Add("Target window has &VERTICAL content that needs to be scrolled.");
    RadioGroupScrollType->Items()->Add("Target window has &HORIZONTAL content that needs to be scrolled.");
    RadioGroupScrollType->Items()->Add(
        "Target window has &BOTH vertical and horizontal  content that needs to be scrolled.");
    RadioGroupScrollType->SetItemIndex(-1);

    InstructionPage(this, TabSheetVertical, "TabSheetVertical", "Vertical", LabelVertical, "LabelVertical",
                    "1. Scroll the target window to its top and press a capture hotkey.\n\n"
                    "2. Scroll down by a little less than one page, so that each capture shares a few lines "
                    "with the one before, and press the hotkey again.\n\n"
                    "3. Repeat until the bottom is captured, then click Done.");
    InstructionPage(this, TabSheetHorizontal, "TabSheetHorizontal", "Horizontal", LabelHorizontal, "LabelHorizontal",
                    "1. Scroll the target window to its left edge and press a capture hotkey.\n\n"
                    "2. Scroll right by a little less than one page, so that each capture shares a few "
                    "columns with the one before, and press the hotkey again.\n\n"
                    "3. Repeat until the right edge is captured, then click Done.");
    InstructionPage(this, TabSheetBoth, "TabSheetBoth", "Both", LabelBoth, "LabelBoth",
                    "1. Scroll the target window to its top-left corner and capture the first column from top "
                    "to bottom: press a capture hotkey, scroll down by a little less than one page, and repeat.\n\n"
                    "2. Click Begin Next Column, scroll back to the top and right by a little less than one "
                    "page, and capture that column the same way.\n\n"
                    "3. When the last column is captured, click Done.");
    PageControlDirections->SetActivePage(TabSheetWhichDirections);

    Place(this, LabelStatus, "LabelStatus", this, 8, 280, 170, 17);
    LabelStatus->SetAnchors(TAnchors{akLeft, akBottom});
    LabelStatus->SetCaption("");
    Place(this, ButtonCancel, "ButtonCancel", this, 200, 276, 96, 26)->SetCaption("&Cancel");
    ButtonCancel->OnClick = TNotifyEvent(this, &TManualScrollForm::ButtonCancelClick);
    Place(this, ButtonNextColumn, "ButtonNextColumn", this, 302, 276, 136, 26)->SetCaption("&Begin Next Column");
    ButtonNextColumn->OnClick = TNotifyEvent(this, &TManualScrollForm::ButtonNextColumnClick);
    ButtonNextColumn->SetVisible(false);
    Place(this, ButtonOk, "ButtonOk", this, 444, 276, 88, 26)->SetCaption("&Ok");
    ButtonOk->OnClick = TNotifyEvent(this, &TManualScrollForm::ButtonOkClick);
    for (TButton* button : {ButtonCancel, ButtonNextColumn, ButtonOk}) button->SetAnchors(TAnchors{akRight, akBottom});

    OnCloseQuery = TCloseQueryEvent(this, &TManualScrollForm::FormCloseQuery);
    OnClose = TCloseEvent(this, &TManualScrollForm::FormClose);
    ResizeControlsforHighDPI(this);
}

void TManualScrollForm::Start() {
    cancelled_ = false;
    active_ = true;
    column_ = 0;
    row_ = 0;
    for (TTabSheet* page : {TabSheetWhichDirections, TabSheetVertical, TabSheetHorizontal, TabSheetBoth})
        page->SetTabVisible(false);
    ShowDirectionPage(TabSheetWhichDirections);
    Show();
}

bool TManualScrollForm::OnInstructionPage() const {
    return PageControlDirections->ActivePage() != TabSheetWhichDirections;
}

void TManualScrollForm::ShowDirectionPage(TTabSheet* page) {
    if (page == TabSheetWhichDirections) {
        cancelled_ = false;
        ButtonOk->SetCaption("&Next");
        ButtonOk->SetEnabled(true);
    } else {
        ButtonOk->SetCaption("&Done");
        ButtonOk->SetEnabled(false);
    }
    ButtonNextColumn->SetVisible(page == TabSheetBoth);
    PageControlDirections->SetActivePage(page);
    UpdateStatus();
}

void TManualScrollForm::UpdateStatus() {
    LabelStatus->SetCaption(OnInstructionPage() ? "Next capture @ [" + AnsiString(column_) + "," + AnsiString(row_) +
                                                      "]"
                                                : AnsiString(""));
}

bool TManualScrollForm::Advance() {
    TTabSheet* page = PageControlDirections->ActivePage();
    bool advanced = true;
    if (page == TabSheetVertical || page == TabSheetBoth) ++row_;
    else if (page == TabSheetHorizontal) ++column_;
    else advanced = false;
    if (advanced) ButtonOk->SetEnabled(true);
    else Beep();
    UpdateStatus();
    return advanced;
}

void TManualScrollForm::CancelCapture() {
    cancelled_ = true;
    Finish();
}

void TManualScrollForm::Finish() {
    active_ = false;
    Close();
}

void TManualScrollForm::ButtonOkClick(TObject*) {
    if (OnInstructionPage()) {
        Finish();
        return;
    }
    static TTabSheet* TManualScrollForm::* const pages[] = {&TManualScrollForm::TabSheetVertical,
                                                              &TManualScrollForm::TabSheetHorizontal,
                                                              &TManualScrollForm::TabSheetBoth};
    const int choice = RadioGroupScrollType->ItemIndex();
    if (choice >= 0 && choice < 3) ShowDirectionPage(this->*pages[choice]);
    else Beep();
}

void TManualScrollForm::ButtonCancelClick(TObject*) { CancelCapture(); }

void TManualScrollForm::ButtonNextColumnClick(TObject*) {
    row_ = 0;
    ++column_;
    UpdateStatus();
}

void TManualScrollForm::FormCloseQuery(TObject*, bool& CanClose) {
    if (!active_) return;
    CanClose = false;
    Beep();
}

void TManualScrollForm::FormClose(TObject*, TCloseAction&) { active_ = false; }
