#include "editor/AddCaptionForm.h"

#include "editor/DialogControls.h"
#include "editor/DialogSaver.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SizeConstraints.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/RtColorPicker.h"

PICTAVO_CLASS_INFO(TAddCaptionForm, TForm)

TAddCaptionForm* AddCaptionForm = nullptr;

namespace {

TColorPickCombo* PlaceCaptionColour(TComponent* owner, TWinControl* parent, const char* name, TColor colour, int left,
                                    int top) {
    auto* combo = PlaceControl<TColorPickCombo>(owner, parent, name, left, top, 90, 22);
    combo->SetActiveColor(colour);
    return combo;
}

}  // namespace

TAddCaptionForm::TAddCaptionForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddCaptionForm");
    SetCaption("Add Caption to Picture");
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size: a client area of 452 by 441 with the window manager's frame around it.
    Constraints()->SetMinWidth(460);
    Constraints()->SetMinHeight(468);
    SetWidth(460);
    SetHeight(468);
    const TAnchors acrossTop{akLeft, akTop, akRight};
    const TAnchors bottomLeft{akLeft, akBottom};
    const TAnchors bottomRight{akRight, akBottom};

    Memo1 = PlaceControl<TMemo>(this, this, "Memo1", 8, 8, 436, 112);
    Memo1->SetReadOnly(true);
    Memo1->SetTabStop(false);
    Memo1->SetParentColor(true);
    Memo1->SetScrollBars(ssVertical);
    Memo1->SetAnchors(acrossTop);
    Memo1->Lines()->SetText(
        "Available Fields (only available after immediate screenshot capture):\n"
        "%filememo% - contents of below-image file memo\n"
        "%quickfield% - quick text field from main screen\n"
        "%datetime% , %date% , %time% - local date/time\n"
        "%customdate% - obeys custom date format\n"
        "%resolution%, %capturemode%\n"
        "%windowtitle%, %filename%, %nicename%, %fullfilename% , \n"
        "%description%, %fileversion% , \n"
        "%company% , %productname% , %versionstring%");

    MemoCaption = PlaceControl<TMemo>(this, this, "MemoCaption", 8, 126, 436, 62);
    MemoCaption->SetWordWrap(false);
    MemoCaption->SetScrollBars(ssBoth);
    MemoCaption->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    MemoCaption->Lines()->SetText("%datetime%");

    // The settings, kept together below the text as the window grows.
    RadioGroupCaptionLocation =
        PlaceList<TRadioGroup>(this, this, "RadioGroupCaptionLocation", {"Top", "Bottom"}, 1, 8, 194, 124, 62);
    RadioGroupCaptionLocation->SetCaption(" Caption Location ");
    RadioGroupCaptionAlign =
        PlaceList<TRadioGroup>(this, this, "RadioGroupCaptionAlign", {"Left", "Center"}, 1, 8, 260, 124, 62);
    RadioGroupCaptionAlign->SetCaption(" Caption Align");
    RadioGroupBorder =
        PlaceList<TRadioGroup>(this, this, "RadioGroupBorder",
                               {"Add Border Space All Around Image", "Add Border Space at Top And Bottom",
                                "Add Border Space Only For Caption", "Don't Add Any Border"},
                               2, 140, 194, 304, 98);
    RadioGroupBorder->SetCaption(" Border Options ");
    PlaceLabel(this, this, "Caption font size:", 140, 302);
    acNumberEditCaptionHeight = PlaceControl<TacNumberEdit>(this, this, "acNumberEditCaptionHeight", 250, 298, 64, 22);
    acNumberEditCaptionHeight->SetMinValue(1);
    acNumberEditCaptionHeight->SetMaxValue(1000);
    acNumberEditCaptionHeight->SetValue(40);

    PlaceLabel(this, this, "Caption Font:", 8, 334);
    pvFontComboBoxAutoCaption =
        PlaceControl<TscFontComboBox>(this, this, "pvFontComboBoxAutoCaption", 90, 330, 170, 22);
    PlaceLabel(this, this, "Text color:", 276, 334);
    CaptionColorPickCombo_Text =
        PlaceCaptionColour(this, this, "CaptionColorPickCombo_Text", TColor(RGB(48, 48, 48)), 354, 330);
    CheckBox_UseInner = PlaceCheck<TCheckBox>(this, this, "CheckBox_UseInner", "Inner color:", true, 8, 362, 100);
    CaptionColorPickCombo_Inner_Text =
        PlaceCaptionColour(this, this, "CaptionColorPickCombo_Inner_Text", clWhite, 110, 360);
    CheckBox_UseBorder = PlaceCheck<TCheckBox>(this, this, "CheckBox_UseBorder", "Border color:", false, 234, 362, 100);
    CaptionColorPickCombo_Border = PlaceCaptionColour(this, this, "CaptionColorPickCombo_Border", clBlack, 354, 360);
    for (TControl* c : std::initializer_list<TControl*>{
             RadioGroupCaptionLocation, RadioGroupCaptionAlign, RadioGroupBorder, acNumberEditCaptionHeight,
             pvFontComboBoxAutoCaption, CaptionColorPickCombo_Text, CheckBox_UseInner, CaptionColorPickCombo_Inner_Text,
             CheckBox_UseBorder, CaptionColorPickCombo_Border})
        c->SetAnchors(bottomLeft);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(Controls(i))) label->SetAnchors(bottomLeft);

    TLabel* note = PlaceLabel(this, this, "Note: You can modify settings after adding.", 8, 396);
    note->SetAnchors(bottomLeft);
    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "&OK", mrOk, 288, 408, 75);
    ButtonOk->SetAnchors(bottomRight);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 369, 408, 75);
    ButtonCancel->SetAnchors(bottomRight);

    FontPaintBox = PlaceControl<TPaintBox>(this, this, "FontPaintBox", 8, 408, 100, 20);
    FontPaintBox->SetVisible(false);
    FitDesignToClient(this, 452, 441);

    rsPropSaver1 = MakeDialogSaver(
        this, "rsPropSaver1", "AddCaptionForm.rsPropSaver1",
        TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState}, true,
        {"MemoCaption.Lines", "RadioGroupCaptionLocation.ItemIndex", "RadioGroupBorder.ItemIndex",
         "acNumberEditCaptionHeight.Value", "RadioGroupCaptionAlign.ItemIndex", "pvFontComboBoxAutoCaption.FontName",
         "CaptionColorPickCombo_Inner_Text.ActiveColor", "CaptionColorPickCombo_Text.ActiveColor",
         "CaptionColorPickCombo_Border.ActiveColor", "CheckBox_UseBorder.Checked", "CheckBox_UseInner.Checked"});

    pvFontComboBoxAutoCaption->SetFontName("Arial");
    ScaleComboBoxForDPI(pvFontComboBoxAutoCaption);
    ResizeControlsforHighDPI(this);
}

void ScaleComboBoxForDPI(TCustomComboBox* combo) {
    if (!combo || Hxb_IsDefaultDpi()) return;
    combo->SetHeight(Hxb_ScaleByDpi(combo->Height()));
    combo->SetItemHeight(Hxb_ScaleByDpi(combo->ItemHeight()));
}
