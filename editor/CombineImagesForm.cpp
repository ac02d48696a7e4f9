#include "editor/CombineImagesForm.h"

#include "app/MainForm.h"
#include "editor/DialogControls.h"
#include "editor/ImageSizeLimits.h"
#include "editor/ResizeForm.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioButton.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Dpifix.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <cstdint>

PICTAVO_CLASS_INFO(TCombineImagesForm, TForm)

TCombineImagesForm* CombineImagesForm = nullptr;

namespace {

void ShowError(const AnsiString& text) { Application->MessageBox(text, "Error", MB_OK | MB_ICONERROR); }

AnsiString SizeText(int width, int height) { return AnsiString(width) + "x" + AnsiString(height); }

}  // namespace

TCombineImagesForm::TCombineImagesForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("CombineImagesForm");
    SetCaption("Combine Images");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(410);
    SetHeight(366);

    GroupBoxPlacement = PlaceControl<TGroupBox>(this, this, "GroupBoxPlacement", 8, 8, 384, 50);
    GroupBoxPlacement->SetCaption(" Placement of dropped image ");
    GroupBoxResizing = PlaceControl<TGroupBox>(this, this, "GroupBoxResizing", 8, 64, 384, 136);
    GroupBoxResizing->SetCaption(" Resizing ");
    LabelResizeInfo = PlaceLabel(this, GroupBoxResizing, "", 14, 20);
    LabelResizeInfo->SetName("LabelResizeInfo");
    LabelResizeInfo->SetAutoSize(false);
    LabelResizeInfo->SetWordWrap(true);
    LabelResizeInfo->SetBounds(14, 20, 360, 42);
    // The sides in a row, the resize choices one below the other.
    const struct {
        TRadioButton** field;
        TGroupBox* group;
        const char* name;
        const char* caption;
        int left, top, width;
    } radios[] = {
        {&RadioButtonPositionAbove, GroupBoxPlacement, "RadioButtonPositionAbove", "Above", 14, 22, 84},
        {&RadioButtonPositionLeft, GroupBoxPlacement, "RadioButtonPositionLeft", "Left", 106, 22, 84},
        {&RadioButtonPositionRight, GroupBoxPlacement, "RadioButtonPositionRight", "Right", 198, 22, 84},
        {&RadioButtonPositionBelow, GroupBoxPlacement, "RadioButtonPositionBelow", "Below", 290, 22, 84},
        {&RadioButtonResizeCurrent, GroupBoxResizing, "RadioButtonResizeCurrent", "Resize current imate", 14, 64, 360},
        {&RadioButtonResizeDropped, GroupBoxResizing, "RadioButtonResizeDropped", "Resize dropped image", 14, 86, 360},
        {&RadioButtonResizeCenter, GroupBoxResizing, "RadioButtonResizeCenter", "Don't resize - caption set dynamically",
         14, 108, 360},
    };
    for (const auto& radio : radios) {
        *radio.field = PlaceControl<TRadioButton>(this, radio.group, radio.name, radio.left, radio.top, radio.width, 20);
        (*radio.field)->SetCaption(radio.caption);
    }
    RadioButtonPositionRight->SetChecked(true);
    RadioButtonResizeCurrent->SetChecked(true);

    CheckGroupBoxAddGap = PlaceControl<TacCheckGroupBox>(this, this, "CheckGroupBoxAddGap", 8, 206, 188, 72);
    CheckGroupBoxAddGap->SetCaption("Add gap between images ");
    CheckGroupBoxAddGap->SetChecked(false);
    TLabel* pixels = PlaceLabel(this, CheckGroupBoxAddGap, "Number of pixels:", 14, 32);
    acNumberEditGapSize = PlaceControl<TacNumberEdit>(this, CheckGroupBoxAddGap, "acNumberEditGapSize",
                                                      18 + pixels->Width(), 28, 56, 22);
    acNumberEditGapSize->SetValue(10);

    GroupBoxBackground = PlaceControl<TGroupBox>(this, this, "GroupBoxBackground", 204, 206, 188, 72);
    GroupBoxBackground->SetCaption(" Background ");
    CheckBoxUseTransparentBackground =
        PlaceControl<TCheckBox>(this, GroupBoxBackground, "CheckBoxUseTransparentBackground", 14, 20, 160, 20);
    CheckBoxUseTransparentBackground->SetCaption("Transparent");
    TLabel* colour = PlaceLabel(this, GroupBoxBackground, "Color:", 14, 46);
    ColorPickCombo_GapColor = PlaceControl<TColorPickCombo>(this, GroupBoxBackground, "ColorPickCombo_GapColor",
                                                            18 + colour->Width(), 42, 80, 22);
    ColorPickCombo_GapColor->SetActiveColor(clWhite);

    LabelResizeFinalSizeInfo = PlaceLabel(this, this, "", 10, 286);
    LabelResizeFinalSizeInfo->SetName("LabelResizeFinalSizeInfo");
    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "OK", mrOk, 236, 302, 75);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "Cancel", mrCancel, 317, 302, 75);

    const TNotifyEvent change(this, &TCombineImagesForm::CombineOptionChange);
    for (TRadioButton* button : {RadioButtonPositionAbove, RadioButtonPositionLeft, RadioButtonPositionRight,
                                 RadioButtonPositionBelow, RadioButtonResizeCurrent, RadioButtonResizeDropped,
                                 RadioButtonResizeCenter})
        button->OnClick = change;
    CheckGroupBoxAddGap->OnClick = change;
    acNumberEditGapSize->OnChange = change;
    CheckBoxUseTransparentBackground->OnClick = change;
    ColorPickCombo_GapColor->OnChanged = change;

    rsPropSaver1 = CreateComponent<TrsPropSaver>(this);
    rsPropSaver1->SetName("rsPropSaver1");
    if (MainForm) rsPropSaver1->SetStorage(MainForm->rsStorage1);
    rsPropSaver1->SetRootSection("CombineImagesForm.rsPropSaver1");
    rsPropSaver1->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaver1->SetOptions(rsPropSaver1->Options() << poStoreDefValues);
    for (const char* name :
         {"acNumberEditGapSize.Value", "CheckGroupBoxAddGap.Checked", "ColorPickCombo_GapColor.ActiveColor",
          "RadioButtonPositionAbove.Checked", "RadioButtonPositionLeft.Checked", "RadioButtonPositionRight.Checked",
          "RadioButtonPositionBelow.Checked", "RadioButtonResizeCurrent.Checked", "RadioButtonResizeDropped.Checked",
          "RadioButtonResizeCenter.Checked", "CheckBoxUseTransparentBackground.Checked"})
        rsPropSaver1->Properties()->Add(name);

    ResizeControlsforHighDPI(this);
}

bool TCombineImagesForm::Execute(const AnsiString& file) {
    if (!LoadDroppedImage(file)) {
        MainForm->ivec->IEBitmap()->FreeImage();
        return false;
    }
    return ShowModal() == mrOk;
}

// The layer refuses images without pixels at the load, so a file of a known format that
// does not load is the empty or corrupt one; a file that is not an image or cannot be read
// failed to load.
bool TCombineImagesForm::LoadDroppedImage(const AnsiString& file) {
    TImageEnVect* scratch = MainForm->ivec;
    scratch->SetLayersCurrent(0);
    const bool loaded = scratch->IO()->LoadFromFile(file) || scratch->IO()->LoadFromFileAuto(file);
    if (!loaded && TImageEnIO::FindFileFormat(file) == ioUnknown) {
        ShowError("ERROR: Failed to load image file '" + file + "'.");
        return false;
    }
    if (!loaded || scratch->IsEmpty()) {
        ShowError("ERROR: Image file '" + file + "' was empty or corrupt.");
        return false;
    }
    droppedWidth_ = scratch->ImageWidth();
    droppedHeight_ = scratch->ImageHeight();
    currentWidth_ = MainForm->ImageEnWin->ImageWidth();
    currentHeight_ = MainForm->ImageEnWin->ImageHeight();
    if (currentWidth_ <= 0 || currentHeight_ <= 0) {
        ShowError("ERROR: Current image file is empty or blank.");
        return false;
    }
    UpdateInfo();
    return true;
}

void TCombineImagesForm::CombineOptionChange(TObject*) {
    if (MainForm && MainForm->IsReady()) UpdateInfo();
}

TCombineSide TCombineImagesForm::Side() const {
    if (RadioButtonPositionAbove->Checked()) return TCombineSide::Above;
    if (RadioButtonPositionLeft->Checked()) return TCombineSide::Left;
    if (RadioButtonPositionBelow->Checked()) return TCombineSide::Below;
    return TCombineSide::Right;
}

TCombineResize TCombineImagesForm::ResizeChoice() const {
    if (RadioButtonResizeDropped->Checked()) return TCombineResize::Dropped;
    if (RadioButtonResizeCenter->Checked()) return TCombineResize::None;
    return TCombineResize::Current;
}

void TCombineImagesForm::ComputeLayout() {
    const int gap = CheckGroupBoxAddGap->Checked() ? acNumberEditGapSize->Value() : 0;
    layout_ = ::ComputeLayout(currentWidth_, currentHeight_, droppedWidth_, droppedHeight_, Side(), ResizeChoice(), gap);
}

void TCombineImagesForm::UpdateInfo() {
    ComputeLayout();
    const bool sideBySide = Side() == TCombineSide::Left || Side() == TCombineSide::Right;
    const int current = sideBySide ? currentHeight_ : currentWidth_;
    const int dropped = sideBySide ? droppedHeight_ : droppedWidth_;
    AnsiString text;
    if (currentWidth_ == droppedWidth_ && currentHeight_ == droppedHeight_)
        text = "The current image and the dropped image are exactly the same size, so no resizing is needed.";
    else if (current == dropped)
        text = sideBySide ? "The current image and the dropped image are the same height."
                          : "The current image and the dropped image are the same width.";
    else if (dropped < current)
        text = sideBySide ? "The dropped image is shorter than the current image."
                          : "The dropped image is narrower than the current image.";
    else
        text = sideBySide ? "The dropped image is taller than the current image."
                          : "The dropped image is wider than the current image.";

    const bool differ = current != dropped;
    if (differ) {
        const char* currentWord = dropped < current ? "shrink" : "enlarge";
        const char* droppedWord = dropped < current ? "enlarge" : "shrink";
        RadioButtonResizeCurrent->SetCaption(AnsiString("Resize current image (") + currentWord + " it)");
        RadioButtonResizeDropped->SetCaption(AnsiString("Resize dropped image (") + droppedWord + " it)");
        RadioButtonResizeCenter->SetCaption("Don't resize; center smaller image");
        text += "  What should be resized?";
    }
    for (TRadioButton* button : {RadioButtonResizeCurrent, RadioButtonResizeDropped, RadioButtonResizeCenter})
        button->SetVisible(differ);

    LabelResizeInfo->SetCaption(text);
    LabelResizeFinalSizeInfo->SetCaption("Current file: " + SizeText(currentWidth_, currentHeight_) +
                                         "\r\nDropped file: " + SizeText(droppedWidth_, droppedHeight_) +
                                         "\r\nCombined size: " + SizeText(layout_.CombinedWidth, layout_.CombinedHeight));
    ColorPickCombo_GapColor->SetEnabled(!CheckBoxUseTransparentBackground->Checked());
}

bool TCombineImagesForm::DoCombine() {
    TImageEnVideoView* editor = MainForm->ImageEnWin;
    TIEBitmap* dropped = MainForm->ivec->IEBitmap();
    ComputeLayout();
    const TCombineLayout l = layout_;
    // The operations refuse such sizes and change nothing, so nothing else may move either.
    if (dropped->IsEmpty() || editor->IsEmpty() || !IsImageSizeAllowed(l.CurrentScaledWidth, l.CurrentScaledHeight) ||
        !IsImageSizeAllowed(l.DroppedScaledWidth, l.DroppedScaledHeight) || !IsImageSizeAllowed(l.CombinedWidth, l.CombinedHeight)) {
        Beep();
        dropped->FreeImage();
        return false;
    }
    if (!MainForm->ConfirmResizeWithObjects()) {
        dropped->FreeImage();
        return false;
    }

    TImageEnProc* proc = editor->Proc();
    const bool objectStep = editor->ObjectsCount() > 0;
    if (objectStep) proc->SaveUndoCaptioned("Combining images", ieuObject);
    if (l.CurrentFactor != 1.0) {
        if (!MainForm->ResampleImageOfView(editor, l.CurrentScaledWidth, l.CurrentScaledHeight)) {
            if (objectStep) proc->ClearUndo();
            Beep();
            dropped->FreeImage();
            return false;
        }
        MainForm->ScaleObjectsForResize(l.CurrentFactor, l.CurrentFactor);
    }

    // The current image stays on the side away from the dropped one.
    const struct {
        TCombineSide side;
        TIEHAlign hAlign;
        TIEVAlign vAlign;
    } anchors[] = {{TCombineSide::Left, iehRight, ievCenter},
                   {TCombineSide::Right, iehLeft, ievCenter},
                   {TCombineSide::Above, iehCenter, ievBottom},
                   {TCombineSide::Below, iehCenter, ievTop}};
    TIEHAlign hAlign = iehLeft;
    TIEVAlign vAlign = ievCenter;
    for (const auto& anchor : anchors)
        if (anchor.side == Side()) hAlign = anchor.hAlign, vAlign = anchor.vAlign;
    MainForm->ResizeCanvasOfView(editor, l.CombinedWidth, l.CombinedHeight, hAlign, vAlign,
                                 ColorPickCombo_GapColor->ActiveColor(), CheckBoxUseTransparentBackground->Checked());
    if (l.CurrentX != 0 || l.CurrentY != 0) MainForm->OffsetObjectsForCanvasChange(-l.CurrentX, -l.CurrentY, 0, 0, true);

    TIEBitmap* image = editor->Layers(0)->Bitmap();
    const TResampleFilter filter = MainForm->ResampleFilterFromIndex(ResizeForm->acLabeledComboBoxFilter->ItemIndex());
    dropped->StretchRectTo(image, l.DroppedX, l.DroppedY, l.DroppedScaledWidth, l.DroppedScaledHeight, 0, 0,
                           dropped->Width(), dropped->Height(), filter, 255);
    if (image->HasAlphaChannel()) {
        TIEBitmap* alpha = image->AlphaChannel();
        alpha->FillRect(l.DroppedX, l.DroppedY, l.DroppedX + l.DroppedScaledWidth - 1,
                        l.DroppedY + l.DroppedScaledHeight - 1, 255);
        alpha->SyncFull();
    }
    dropped->FreeImage();
    editor->Update();

    MainForm->SetDirty(true);
    MainForm->RefreshCloseupView();
    MainForm->UpdateImageSizeStatus(true);
    return true;
}
