#include "scrolling/ScrollingCaptureForm.h"

#include "app/MainForm.h"
#include "capturectl/CPKeyHook.h"
#include "capturectl/CaptureSteps.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/InputGrab.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Dpifix.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <type_traits>

PICTAVO_CLASS_INFO(TScrollingCaptureForm, TForm)

TScrollingCaptureForm* ScrollingCaptureForm = nullptr;

namespace {

template <class T>
T* Make(TComponent* owner, T*& member, const char* name, TWinControl* parent) {
    member = CreateComponent<T>(owner);
    member->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (parent) member->SetParent(parent);
    }
    return member;
}

// A button of the form, its click handler the form's.
struct ButtonSpec {
    TButton*& member;
    const char* name;
    const char* caption;
    void (TScrollingCaptureForm::*handler)(TObject*);
    int left, top, width, height;
};

void MakeButtons(TScrollingCaptureForm* form, TWinControl* parent, std::initializer_list<ButtonSpec> specs) {
    for (const ButtonSpec& b : specs) {
        Make(form, b.member, b.name, parent)->SetCaption(b.caption);
        b.member->SetBounds(b.left, b.top, b.width, b.height);
        b.member->OnClick = TNotifyEvent(form, b.handler);
    }
}

constexpr const char* kTargetClosed = "The window being captured was closed.";
constexpr const char* kTargetMinimized = "The window being captured was minimized.";
constexpr const char* kTargetMoved = "The window being captured was moved or resized after it was picked.";
constexpr const char* kTargetOffScreen = "The window being captured is not on the screen.";
constexpr const char* kScreenChanged = "The screen changed size during the capture.";
constexpr int kMenuPollMs = 20;  // while a menu of the program holds the input

}  // namespace

TScrollingCaptureForm::TScrollingCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ScrollingCaptureForm");
    SetCaption("Object and Scrolling Capture Tool");
    SetClientSize(900, 604);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    OnKeyPress = TKeyPressEvent(this, &TScrollingCaptureForm::FormKeyPress);
    OnKeyDown = TKeyEvent(this, &TScrollingCaptureForm::FormKeyDown);
    OnShow = TNotifyEvent(this, &TScrollingCaptureForm::FormShow);
    OnClose = TCloseEvent(this, &TScrollingCaptureForm::FormClose);

    BuildButtonBar();
    Make(this, OptionTreePageControl, "OptionTreePageControl", this);
    OptionTreePageControl->SetAlign(alClient);
    OptionTreePageControl->OnChange = TNotifyEvent(this, &TScrollingCaptureForm::OptionTreePageControlChange);
    BuildWhatNowPage();
    BuildAutoScrollOptionsPage();
    BuildAssemblePage();
    OptionTreePageControl->SetActivePage(TabSheetAssemble);

    Make(this, TimerDelayedReAssemble, "TimerDelayedReAssemble", nullptr);
    TimerDelayedReAssemble->SetEnabled(false);
    TimerDelayedReAssemble->SetInterval(100);
    TimerDelayedReAssemble->OnTimer = TNotifyEvent(this, &TScrollingCaptureForm::TimerDelayedReAssembleTimer);

    Make(this, CPKeyHook, "CPKeyHook", nullptr);
    CPKeyHook->SetUserHookMsg(1124);
    CPKeyHook->SetLowLevelHook(false);
    CPKeyHook->SetDisableKeyboard(false);
    CPKeyHook->SetKeyboardLayout("00000409");
    CPKeyHook->OnKey = TKeyHookedEvent(this, &TScrollingCaptureForm::CPKeyHookKey);

    BuildPropSaver();
    ResizeControlsforHighDPI(this);
    assemblePreviewBounds_ = PanelImageView->BoundsRect();
}

TScrollingCaptureForm::~TScrollingCaptureForm() {
    // The grids free nothing themselves; the visible one only borrows.
    if (keyHookRunning_) CPKeyHook->Stop_KeyHook();
    delete ObjectImage;
    delete TestImage;
    CapturedBlocks.Clear();
    VisibleBlocks.Clear();
}

void TScrollingCaptureForm::BuildAssemblePage() {
    Make(this, TabSheetAssemble, "TabSheetAssemble", nullptr);
    TabSheetAssemble->SetPageControl(OptionTreePageControl);
    TabSheetAssemble->SetCaption("Combine Images");
    TabSheetAssemble->SetTabVisible(false);
    TWinControl* page = TabSheetAssemble;

    const TNotifyEvent windowSetting(this, &TScrollingCaptureForm::OnChangeCombineWindowSetting);
    const TNotifyEvent wholeSetting(this, &TScrollingCaptureForm::OnChangeCombineWholeSetting);
    int labelCount = 0;
    // A spin edit with its caption to the left; changed with its buttons only.
    const auto spin = [&](TSpinEdit*& member, const char* name, const char* caption, TWinControl* parent, int x,
                          int y, const TNotifyEvent& onChange) {
        TLabel* label = nullptr;
        Make(this, label, ("LabelCombine" + std::to_string(++labelCount)).c_str(), parent);
        label->SetCaption(caption);
        label->SetBounds(x, y + 3, 40, 17);
        Make(this, member, name, parent)->SetBounds(x + 42, y, 64, 24);
        member->SetMinValue(0);
        member->SetMaxValue(100);
        member->SetIncrement(1);
        member->SetValue(0);
        member->SetEditorEnabled(false);
        label->SetFocusControl(member);
        member->OnChange = onChange;
    };

    const auto group = [&](TGroupBox*& member, const char* name, const char* caption, int x, int y, int w, int h) {
        Make(this, member, name, page)->SetCaption(caption);
        member->SetBounds(x, y, w, h);
    };

    Make(this, ButtonGuessMargins, "ButtonGuessMargins", page)->SetCaption("1. START HERE: Guess Margins");
    ButtonGuessMargins->SetBounds(8, 8, 250, 28);
    ButtonGuessMargins->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ButtonGuessMarginsClick);

    group(GroupBoxWindowMargins, "GroupBoxWindowMargins", " Window Margins ", 8, 42, 250, 82);
    spin(SpinEdit_WindowMargin_Left, "SpinEdit_WindowMargin_Left", "Left:", GroupBoxWindowMargins, 8, 20,
         windowSetting);
    spin(SpinEdit_WindowMargin_Top, "SpinEdit_WindowMargin_Top", "Top:", GroupBoxWindowMargins, 126, 20,
         windowSetting);
    spin(SpinEdit_WindowMargin_Right, "SpinEdit_WindowMargin_Right", "Right:", GroupBoxWindowMargins, 8, 50,
         windowSetting);
    spin(SpinEdit_WindowMargin_Bottom, "SpinEdit_WindowMargin_Bottom", "Botm:", GroupBoxWindowMargins, 126, 50,
         windowSetting);

    Make(this, ButtonGuessOverlaps, "ButtonGuessOverlaps", page)->SetCaption("2. THEN: Guess Overlaps given Margins");
    ButtonGuessOverlaps->SetBounds(8, 132, 250, 28);
    ButtonGuessOverlaps->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ButtonGuessOverlapsClick);

    group(GroupBoxScrollOverlaps, "GroupBoxScrollOverlaps", " Scroll Overlaps ", 8, 166, 250, 54);
    spin(SpinEditScrollOverlap_Vert, "SpinEditScrollOverlap_Vert", "Vert:", GroupBoxScrollOverlaps, 8, 20,
         wholeSetting);
    spin(SpinEditScrollOverlap_Horz, "SpinEditScrollOverlap_Horz", "Horz:", GroupBoxScrollOverlaps, 126, 20,
         wholeSetting);

    Make(this, CheckGroupBoxUseEndOverlaps, "CheckGroupBoxUseEndOverlaps", page)->SetCaption("End Overlaps?");
    CheckGroupBoxUseEndOverlaps->SetHint("Last pages have different overlaps than others?");
    CheckGroupBoxUseEndOverlaps->SetShowHint(true);
    CheckGroupBoxUseEndOverlaps->SetBounds(8, 226, 250, 54);
    spin(SpinEditEndOverlap_Vert, "SpinEditEndOverlap_Vert", "Vert:", CheckGroupBoxUseEndOverlaps, 8, 20,
         wholeSetting);
    spin(SpinEditEndOverlap_Horz, "SpinEditEndOverlap_Horz", "Horz:", CheckGroupBoxUseEndOverlaps, 126, 20,
         wholeSetting);
    CheckGroupBoxUseEndOverlaps->SetChecked(false);
    CheckGroupBoxUseEndOverlaps->OnClick = wholeSetting;

    group(GroupBoxTrimAndShow, "GroupBoxTrimAndShow", " Trim and Show ", 8, 286, 250, 110);
    Make(this, ComboBoxLimitedShow, "ComboBoxLimitedShow", GroupBoxTrimAndShow)->SetBounds(8, 20, 234, 24);
    ComboBoxLimitedShow->SetStyle(csDropDownList);
    for (const char* item : {"Show All", "Show Top Left", "Show Bot Right"}) ComboBoxLimitedShow->Items()->Add(item);
    ComboBoxLimitedShow->SetItemIndex(0);
    ComboBoxLimitedShow->OnChange = wholeSetting;
    spin(SpinEditTrimVert, "SpinEditTrimVert", "Vert:", GroupBoxTrimAndShow, 8, 50, wholeSetting);
    spin(SpinEditTrimHorz, "SpinEditTrimHorz", "Horz:", GroupBoxTrimAndShow, 126, 50, wholeSetting);
    Make(this, CheckBoxRemovePage2Vert, "CheckBoxRemovePage2Vert", GroupBoxTrimAndShow)->SetCaption("Remove page 2");
    CheckBoxRemovePage2Vert->SetHint(
        "In some windows the first PageDown message just goes to bottom of first page without scrolling contents.");
    CheckBoxRemovePage2Vert->SetShowHint(true);
    CheckBoxRemovePage2Vert->SetBounds(8, 80, 234, 20);
    CheckBoxRemovePage2Vert->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::OnChangeNeedsRebuildVisBitmapArray);

    group(GroupBoxOutsideMargins, "GroupBoxOutsideMargins", " Outside Margins ", 8, 402, 250, 54);
    Make(this, ComboBoxOutsideMargins, "ComboBoxOutsideMargins", GroupBoxOutsideMargins)->SetBounds(8, 20, 234, 24);
    ComboBoxOutsideMargins->SetStyle(csDropDownList);
    for (const char* item : {"Remove", "Extend"}) ComboBoxOutsideMargins->Items()->Add(item);
    ComboBoxOutsideMargins->SetItemIndex(0);
    ComboBoxOutsideMargins->OnChange = wholeSetting;

    Make(this, ButtonResetSettings, "ButtonResetSettings", page)->SetCaption("Reset All");
    ButtonResetSettings->SetBounds(8, 464, 120, 26);
    ButtonResetSettings->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ButtonResetSettingsClick);
    Make(this, CheckBoxTweakOverlaps, "CheckBoxTweakOverlaps", page)->SetCaption("Tweak Overlaps");
    CheckBoxTweakOverlaps->SetBounds(136, 468, 120, 20);
    CheckBoxTweakOverlaps->SetVisible(false);
    CheckBoxTweakOverlaps->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::CheckBoxTweakOverlapsClick);
    Make(this, MemUseLabel, "MemUseLabel", page)->SetCaption("");
    MemUseLabel->SetBounds(8, 498, 250, 17);

    Make(this, PanelImageView, "PanelImageView", page)->SetCaption("Processing, please wait..");
    PanelImageView->SetBounds(270, 8, 610, 470);
    Make(this, ImageEnViewPreview, "ImageEnViewPreview", PanelImageView)->SetAlign(alClient);
    ImageEnViewPreview->SetBackground(clGreen);
    ImageEnViewPreview->SetMouseInteract(TIEMouseInteract{miZoom, miScroll});
    ImageEnViewPreview->SetAutoShrink(false);
    ImageEnViewPreview->SetAutoStretch(false);

    using F = TScrollingCaptureForm;
    MakeButtons(this, page,
                {{ButtonPreview, "ButtonPreview", "Preview Now", &F::ButtonPreviewClick, 270, 486, 100, 26},
                 {ButtonZoomToFit, "ButtonZoomToFit", "Fit", &F::ButtonZoomToFitClick, 378, 486, 60, 26},
                 {ButtonZoom100, "ButtonZoom100", "100%", &F::ButtonZoom100Click, 446, 486, 60, 26},
                 {ButtonMoreActions, "ButtonMoreActions", "...", &F::ButtonMoreActionsClick, 514, 486, 40, 26}});

    Make(this, PopupMenuCombine, "PopupMenuCombine", nullptr);
    Make(this, ItemSaveEachImage, "ItemSaveEachImage", nullptr)->SetCaption("&Save each capture as a separate image");
    ItemSaveEachImage->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ItemSaveEachImageClick);
    PopupMenuCombine->Items()->Add(ItemSaveEachImage);
}

void TScrollingCaptureForm::BuildAutoScrollOptionsPage() {
    Make(this, TabSheetAutoScrollOptions, "TabSheetAutoScrollOptions", nullptr);
    TabSheetAutoScrollOptions->SetPageControl(OptionTreePageControl);
    TabSheetAutoScrollOptions->SetCaption("AutoScroll Options");
    TabSheetAutoScrollOptions->SetTabVisible(false);
    TWinControl* page = TabSheetAutoScrollOptions;

    const TNotifyEvent wholeSetting(this, &TScrollingCaptureForm::OnChangeCombineWholeSetting);
    int labelCount = 0;
    // A caption left of its control; a hint shows on both.
    const auto caption = [&](TWinControl* parent, TWinControl* control, const char* text, const char* hint, int x,
                             int y, int labelWidth) {
        TLabel* label = nullptr;
        Make(this, label, ("LabelAutoScroll" + std::to_string(++labelCount)).c_str(), parent)->SetCaption(text);
        label->SetBounds(x, y + 3, labelWidth, 17);
        label->SetFocusControl(control);
        if (*hint) {
            for (TControl* c : {static_cast<TControl*>(label), static_cast<TControl*>(control)}) {
                c->SetHint(hint);
                c->SetShowHint(true);
            }
        }
    };
    const auto combo = [&](TComboBox*& member, const char* name, TWinControl* parent, const char* text,
                           std::initializer_list<const char*> items, int index, int y) {
        Make(this, member, name, parent)->SetBounds(118, y, 306, 24);
        member->SetStyle(csDropDownList);
        for (const char* item : items) member->Items()->Add(item);
        member->SetItemIndex(index);
        caption(parent, member, text, "", 10, y, 106);
    };
    const auto number = [&](auto*& member, const char* name, TWinControl* parent, const char* text, const char* hint,
                            int value, int low, int high, int x, int y, int labelWidth) {
        Make(this, member, name, parent)->SetBounds(x + labelWidth + 2, y, 90, 24);
        member->SetMinValue(low);
        member->SetMaxValue(high);
        member->SetValue(value);
        caption(parent, member, text, hint, x, y, labelWidth);
    };
    const auto group = [&](TGroupBox*& member, const char* name, const char* text, int x, int y, int w, int h) {
        Make(this, member, name, page)->SetCaption(text);
        member->SetBounds(x, y, w, h);
    };

    struct Axis {
        TGroupBox*& box;
        const char* boxName;
        const char* boxCaption;
        TComboBox*& scrollBy;
        const char* scrollByName;
        int scrollByDefault;
        TComboBox*& method;
        const char* methodName;
        std::initializer_list<const char*> methods;
        TComboBox*& stopMode;
        const char* stopModeName;
        TacNumberEdit*& maxScrolls;
        const char* maxScrollsName;
        int maxScrollsDefault;
        TacNumberEdit*& rowMult;
        const char* rowMultName;
        void (TScrollingCaptureForm::*scrollByChange)(TObject*);
        int left;
    };
    for (const Axis& a :
         {Axis{GroupBoxVertical, "GroupBoxVertical", " Vertical Scrolling ", ComboBox_Vert_ScrollBy,
               "ComboBox_Vert_ScrollBy", 0, ComboBox_Vert_ScrollMethod, "ComboBox_Vert_ScrollMethod",
               {"Simulate Keypresses (PgDn/PgUp)", "Send Windows Messages", "Send MouseWheel Messages (unreliable)",
                "Set Explicit Scroll Position (unreliable)", "Simulate Keypresses (Down/Up)"},
               ComboBox_Vert_StopMode, "ComboBox_Vert_StopMode", acNumberEdit_Vert_MaxScrolls,
               "acNumberEdit_Vert_MaxScrolls", 50, acNumberEditByRowMult_Vert, "acNumberEditByRowMult_Vert",
               &TScrollingCaptureForm::ComboBox_Vert_ScrollByChange, 8},
          Axis{GroupBoxHorizontal, "GroupBoxHorizontal", " Horizontal Scrolling ", ComboBox_Horz_ScrollBy,
               "ComboBox_Horz_ScrollBy", 2, ComboBox_Horz_ScrollMethod, "ComboBox_Horz_ScrollMethod",
               {"Simulate Keypresses (Left/Right)", "Send Windows Messages", "Send MouseWheel Messages (unreliable)",
                "Set Explicit Scroll Position (unreliable)"},
               ComboBox_Horz_StopMode, "ComboBox_Horz_StopMode", acNumberEdit_Horz_MaxScrolls,
               "acNumberEdit_Horz_MaxScrolls", 5, acNumberEditByRowMult_Horz, "acNumberEditByRowMult_Horz",
               &TScrollingCaptureForm::ComboBox_Horz_ScrollByChange, 456}}) {
        group(a.box, a.boxName, a.boxCaption, a.left, 8, 436, 184);
        combo(a.scrollBy, a.scrollByName, a.box, "Scroll by:", {"By pages (default)", "By single rows", "Don't Scroll"},
              a.scrollByDefault, 22);
        a.scrollBy->OnChange = TNotifyEvent(this, a.scrollByChange);
        combo(a.method, a.methodName, a.box, "Method:", a.methods, 1, 52);
        combo(a.stopMode, a.stopModeName, a.box, "Stop:", {"Detect end of scroll (default)", "Capture until max below"},
              0, 82);
        number(a.maxScrolls, a.maxScrollsName, a.box, "Maximum Scrolls:", "", a.maxScrollsDefault, 0, 100000, 10, 116,
               106);
        number(a.rowMult, a.rowMultName, a.box, "ByRows Mult:", "", 5, 1, 500, 10, 148, 106);
    }

    group(GroupBoxCaptureLimits, "GroupBoxCaptureLimits", " Timing and Limits ", 8, 200, 436, 118);
    number(acNumberEditScrollCapDelay, "acNumberEditScrollCapDelay", GroupBoxCaptureLimits, "Inter-scroll Delay (ms):",
           "If you see this too low (say below 100) the window contents may not update fast enough to grab "
           "accurately.",
           200, 0, 60000, 10, 22, 160);
    number(SpinEditDupeThresh, "SpinEditDupeThresh", GroupBoxCaptureLimits, "Stop Dupe Threshold:", "", 3, 0, 1000, 10,
           52, 160);
    number(SpinEditMaxMemory, "SpinEditMaxMemory", GroupBoxCaptureLimits, "Max. Memory Use (mb):",
           "Set this as high as possible (perhaps has high as several gigabytes) to handle largest captures", 800, 1,
           1000000, 10, 82, 160);
    for (TSpinEdit* edit : {SpinEditDupeThresh, SpinEditMaxMemory}) edit->OnChange = wholeSetting;

    group(GroupBoxPreTrim, "GroupBoxPreTrim", " Pre-Trim ", 456, 200, 436, 118);
    number(SpinEditPreTrimLeft, "SpinEditPreTrimLeft", GroupBoxPreTrim, "Right:",
           "If set, only this many rightmost pixels will be grabbed when scrolling rightward; only useful for saving "
           "memory.",
           0, 0, 100000, 10, 22, 60);
    number(SpinEditPreTrimTop, "SpinEditPreTrimTop", GroupBoxPreTrim, "Bottom:",
           "If set, only this many bottommost pixels will be grabbed when scrolling down; only useful for saving "
           "memory.",
           0, 0, 100000, 10, 52, 60);
    for (TSpinEdit* edit : {SpinEditPreTrimLeft, SpinEditPreTrimTop}) edit->OnChange = wholeSetting;

    group(GroupBoxStartHere, "GroupBoxStartHere", " START HERE ", 8, 326, 300, 100);
    Make(this, ButtonRetest, "ButtonRetest", GroupBoxStartHere)->SetCaption("&1. Test Window and Guess Settings Below");
    ButtonRetest->SetBounds(10, 24, 280, 28);
    Make(this, ButtonDoManualScroll, "ButtonDoManualScroll", GroupBoxStartHere)
        ->SetCaption("&2. Let Me Manually Scroll the Window");
    ButtonDoManualScroll->SetBounds(10, 60, 280, 28);
    ButtonRetest->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ButtonRetestClick);
    ButtonDoManualScroll->OnClick = TNotifyEvent(this, &TScrollingCaptureForm::ButtonDoManualScrollClick);

    Make(this, MemoAppInfo, "MemoAppInfo", page)->SetBounds(316, 332, 568, 180);
    MemoAppInfo->SetReadOnly(true);
    MemoAppInfo->SetScrollBars(ssVertical);
    MemoAppInfo->SetWordWrap(true);

    UpdateRowMultEdits();
}

void TScrollingCaptureForm::BuildWhatNowPage() {
    Make(this, TabSheetWhatNow, "TabSheetWhatNow", nullptr);
    TabSheetWhatNow->SetPageControl(OptionTreePageControl);
    TabSheetWhatNow->SetCaption("What Do You Want To Do?");
    using F = TScrollingCaptureForm;
    MakeButtons(this, TabSheetWhatNow,
                {{Button_CaptureObject, "Button_CaptureObject", "&1  -  Save the Selected Object/Region Image",
                  &F::Button_CaptureObjectClick, 8, 8, 520, 30},
                 {Button_CaptureObjectAndRepeat, "Button_CaptureObjectAndRepeat",
                  "&2  -  Save the Selected Object/Region Image and Choose Another",
                  &F::Button_CaptureObjectAndRepeatClick, 8, 44, 520, 30},
                 {Button_PerformScrollingCapture, "Button_PerformScrollingCapture",
                  "&3  -  Begin a Scrolling Window Capture on this Object", &F::Button_PerformScrollingCaptureClick, 8,
                  80, 520, 30},
                 {Button_PerformAllChildCapture, "Button_PerformAllChildCapture",
                  "&4  -  Capture Multiple Images,  One for each Child Control", &F::Button_PerformAllChildCaptureClick,
                  8, 116, 520, 30}});
    // The pages no stage shows.
    for (auto [member, name] : {std::pair{&TabSheetIntroduction, "TabSheetIntroduction"},
                                std::pair{&TabSheetTrouble, "TabSheetTrouble"},
                                std::pair{&TabSheetInternal, "TabSheetInternal"}}) {
        Make(this, *member, name, nullptr)->SetPageControl(OptionTreePageControl);
        (*member)->SetTabVisible(false);
    }
    TabSheetWhatNow->SetTabVisible(false);
}

void TScrollingCaptureForm::BuildButtonBar() {
    Make(this, PanelButtons, "PanelButtons", this)->SetAlign(alBottom);
    PanelButtons->SetHeight(44);
    PanelButtons->SetBevelOuter(bvNone);
    PanelButtons->SetCaption("");
    using F = TScrollingCaptureForm;
    MakeButtons(this, PanelButtons,
                {{ButtonHelp, "ButtonHelp", "&Help", &F::ButtonHelpClick, 8, 8, 90, 28},
                 {ButtonCancel, "ButtonCancel", "&Cancel", &F::ButtonCancelClick, 316, 8, 90, 28},
                 {ButtonBack, "ButtonBack", "&Back to Previous Step", &F::ButtonBackClick, 414, 8, 200, 28},
                 {ButtonOk, "ButtonOk", "&Ok", &F::ButtonOkClick, 622, 8, 270, 28}});
}

void TScrollingCaptureForm::BuildPropSaver() {
    rsPropSaver = CreateComponent<TrsPropSaver>(this);
    rsPropSaver->SetName("rsPropSaver");
    if (MainForm) rsPropSaver->SetStorage(MainForm->rsStorage1);
    rsPropSaver->SetRootSection("ScrollingCaptureForm.rsPropSaver");
    rsPropSaver->SetOptions(TrsPropSaverOptions{poStoreFormPlacement, poStoreDefValues});
    rsPropSaver->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState});
    for (const char* entry :
         {"acNumberEditScrollCapDelay.Value", "acNumberEditByRowMult_Vert.Value", "acNumberEditByRowMult_Horz.Value",
          "acNumberEdit_Vert_MaxScrolls.Value", "acNumberEdit_Horz_MaxScrolls.Value", "SpinEditMaxMemory.Value",
          "SpinEditDupeThresh.Value", "ComboBox_Horz_ScrollBy.ItemIndex", "ComboBox_Vert_StopMode.ItemIndex",
          "ComboBox_Vert_ScrollMethod.ItemIndex", "ComboBox_Vert_ScrollBy.ItemIndex",
          "ComboBox_Horz_StopMode.ItemIndex", "ComboBox_Horz_ScrollMethod.ItemIndex",
          "ComboBoxLimitedShow.ItemIndex", "CheckBoxTweakOverlaps.Checked", "CheckGroupBoxUseEndOverlaps.Checked"})
        rsPropSaver->Properties()->Add(entry);
}

int TScrollingCaptureForm::EditValue(const TSpinEdit* edit) { return int(std::lround(double(edit->Value()))); }

bool TScrollingCaptureForm::PreviewShowing() const {
    return ImageEnViewPreview->Visible() && OptionTreePageControl->ActivePage() == TabSheetAssemble &&
           TabSheetAssemble->Visible();
}

void TScrollingCaptureForm::RestartReAssembleTimer() {
    TimerDelayedReAssemble->SetEnabled(false);
    TimerDelayedReAssemble->SetEnabled(true);
}

// ---- Handlers ---------------------------------------------------------------------------------

void TScrollingCaptureForm::ButtonGuessMarginsClick(TObject*) {
    GuessSettings(true, false);
    SettingsAdjusted = true;
}

void TScrollingCaptureForm::ButtonGuessOverlapsClick(TObject*) {
    GuessSettings(false, true);
    SettingsAdjusted = true;
}

void TScrollingCaptureForm::ButtonResetSettingsClick(TObject*) { ResetAll(true, true); }

void TScrollingCaptureForm::ButtonPreviewClick(TObject*) { RefreshPreview(); }

void TScrollingCaptureForm::ButtonZoomToFitClick(TObject*) {
    ImageEnViewPreview->SetAutoShrink(true);
    ImageEnViewPreview->Update();
    ImageEnViewPreview->SetAutoShrink(false);
}

void TScrollingCaptureForm::ButtonZoom100Click(TObject*) { ImageEnViewPreview->SetZoom(100); }

void TScrollingCaptureForm::ButtonMoreActionsClick(TObject*) {
    const TPoint p = Mouse ? Mouse->CursorPos() : TPoint();
    PopupMenuCombine->Popup(p.x, p.y);
}

void TScrollingCaptureForm::ItemSaveEachImageClick(TObject*) { SaveEachBlock(); }

void TScrollingCaptureForm::OnChangeCombineWindowSetting(TObject*) {
    if (!PreviewShowing()) return;
    RestartReAssembleTimer();
    SettingsAdjusted = true;
}

void TScrollingCaptureForm::OnChangeCombineWholeSetting(TObject*) {
    if (!PreviewShowing()) return;
    RestartReAssembleTimer();
    SettingsAdjusted = true;
}

void TScrollingCaptureForm::OnChangeNeedsRebuildVisBitmapArray(TObject*) {
    BuildVisibleGrid();
    if (PreviewShowing()) RestartReAssembleTimer();
}

void TScrollingCaptureForm::CheckBoxTweakOverlapsClick(TObject*) {
    if (CheckBoxTweakOverlaps->Checked() && !TweakMode) TweakMode = true;
    RestartReAssembleTimer();
}

void TScrollingCaptureForm::ComboBox_Vert_ScrollByChange(TObject*) { UpdateRowMultEdits(); }

void TScrollingCaptureForm::ComboBox_Horz_ScrollByChange(TObject*) { UpdateRowMultEdits(); }

void TScrollingCaptureForm::UpdateRowMultEdits() {
    acNumberEditByRowMult_Vert->SetEnabled(ComboBox_Vert_ScrollBy->ItemIndex() == 1);
    acNumberEditByRowMult_Horz->SetEnabled(ComboBox_Horz_ScrollBy->ItemIndex() == 1);
}

void TScrollingCaptureForm::TimerDelayedReAssembleTimer(TObject*) {
    TimerDelayedReAssemble->SetEnabled(false);
    RefreshPreview();
}

// ---- Abort ------------------------------------------------------------------------------------

void TScrollingCaptureForm::CPKeyHookKey(TObject*, TKeyStates& AKeyStates, TKeyNames&) {
    if (AKeyStates.VirtualKey == 27) aborted_ = true;
}

void TScrollingCaptureForm::BeginInterruptible() {
    aborted_ = false;
    targetLost_ = false;
    if (TargetWindow != targetPlaceOf_) NoteTargetPlace();
    targetShown_ = ShownTargetRect();
    screenNoted_ = true;
    interruptionReason_ = "";
    if (!keyHookRunning_) keyHookRunning_ = CPKeyHook->Start_KeyHook();
}

void TScrollingCaptureForm::EndInterruptible() {
    if (keyHookRunning_) CPKeyHook->Stop_KeyHook();
    keyHookRunning_ = false;
    screenNoted_ = false;
}

bool TScrollingCaptureForm::IsAborted() {
    if (Application) Application->ProcessMessages();
    return aborted_ || targetLost_ || ProgramEnding();
}

void TScrollingCaptureForm::NoteTargetPlace() {
    targetPlaceOf_ = TargetWindow;
    targetPlace_ = TRect();
    if (TargetWindow) desktop::Desktop::Current().GetWindowRect(TargetWindow, targetPlace_);
}

TRect TScrollingCaptureForm::ShownTargetRect() {
    // Asked each time: the screen may change size at any moment. Only what a monitor shows
    // counts, so a target reaching into a gap between monitors gives the box of its shown parts.
    TRect shown;
    for (const desktop::MonitorInfo& m : desktop::Desktop::Current().Monitors()) {
        TRect part;
        if (IntersectRect(part, TargetRect, m.Bounds)) UnionRect(shown, shown, part);
    }
    return shown;
}

bool TScrollingCaptureForm::TargetLost() {
    if (targetLost_) return true;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const char* reason = nullptr;
    TRect place;
    if (TargetWindow) {
        // A minimised window's controls are unmapped with it: it is not closed.
        if (!desk.IsWindow(TargetWindow)) reason = kTargetClosed;
        else if (desk.IsIconic(desk.GetClientWindow(TargetWindow))) reason = kTargetMinimized;
        else if (!desk.IsWindowVisible(TargetWindow)) reason = kTargetClosed;
        else if (targetPlaceOf_ == TargetWindow && desk.GetWindowRect(TargetWindow, place) && place != targetPlace_)
            reason = kTargetMoved;
    }
    // The screen's size as the work began: a grab of another part of the target would not
    // match the blocks before, and input for a part no longer shown reaches another window.
    if (!reason && screenNoted_) {
        const TRect shown = ShownTargetRect();
        if (IsRectEmpty(shown)) reason = kTargetOffScreen;
        else if (shown != targetShown_) reason = kScreenChanged;
    }
    if (!reason) return false;
    targetLost_ = true;
    interruptionReason_ = reason;
    return true;
}

bool TScrollingCaptureForm::WaitWhileMenuOpen() {
    bool waited = false;
    while (ProgramMenuOpen()) {
        if (IsAborted()) return false;
        waited = true;
        CaptureSteps().Sleep(kMenuPollMs);
    }
    if (waited) {
        // The menu gives the input back before the next key or notch goes out, and the target
        // repaints what the menu covered before it is grabbed.
        FlushWindowSystem();
        CaptureSteps().Sleep(CaptureState.ScrollDelay);
    }
    return true;
}

bool TScrollingCaptureForm::InputReachesTarget() { return WaitWhileMenuOpen() && !TargetLost(); }

void TScrollingCaptureForm::InterruptCapture(const AnsiString& reason) {
    interruptionReason_ = reason;
    aborted_ = true;
}
