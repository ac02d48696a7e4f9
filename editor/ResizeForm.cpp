#include "editor/ResizeForm.h"

#include "app/CommandUndoStep.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "editor/DialogControls.h"
#include "editor/ImageSizeLimits.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GroupBox.h"
#include "storage/rsPropSaver.h"
#include "util/FlagScope.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Dpifix.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

PICTAVO_CLASS_INFO(TResizeForm, TForm)

TResizeForm* ResizeForm = nullptr;

namespace {

// value * num / den truncated, in whole numbers so that no rounding of a ratio creeps in.
int TruncatedRatio(int value, int num, int den) { return int(int64_t(value) * num / den); }

// The preview's backdrop around the resized image.
constexpr TColor kPreviewBackground = TColor(RGB(192, 220, 192));

}  // namespace

TResizeForm::TResizeForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ResizeForm");
    SetCaption("Resize Image..");
    SetBorderStyle(bsToolWindow);
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(446);
    SetHeight(306);
    OnClose = TCloseEvent(this, &TResizeForm::FormClose);

    PlaceLabel(this, this, "Presets", 8, 12);
    ComboBoxPresetSizes = PlaceControl<TComboBox>(this, this, "ComboBoxPresetSizes", 56, 8, 152, 21);
    ComboBoxPresetSizes->SetStyle(csDropDownList);
    for (const char* size : {"80x60", "160x120", "320x240", "640x480", "800x600", "1024x768", "1200x1024", "1600x1200"})
        ComboBoxPresetSizes->Items()->Add(size);
    ComboBoxPresetSizes->SetItemIndex(-1);

    GroupBoxNewSize = PlaceControl<TGroupBox>(this, this, "GroupBoxNewSize", 8, 38, 200, 104);
    GroupBoxNewSize->SetCaption("New Image Size");
    PlaceLabel(this, GroupBoxNewSize, "X:", 10, 24);
    acNumberEdit_x = PlaceControl<TacNumberEdit>(this, GroupBoxNewSize, "acNumberEdit_x", 30, 20, 80, 22);
    acNumberEdit_XPerc = PlaceControl<TacNumberEdit>(this, GroupBoxNewSize, "acNumberEdit_XPerc", 118, 20, 56, 22);
    PlaceLabel(this, GroupBoxNewSize, "%", 178, 24);
    PlaceLabel(this, GroupBoxNewSize, "Y:", 10, 52);
    acNumberEdit_y = PlaceControl<TacNumberEdit>(this, GroupBoxNewSize, "acNumberEdit_y", 30, 48, 80, 22);
    acNumberEdit_YPerc = PlaceControl<TacNumberEdit>(this, GroupBoxNewSize, "acNumberEdit_YPerc", 118, 48, 56, 22);
    PlaceLabel(this, GroupBoxNewSize, "%", 178, 52);
    CheckBoxPreserveRatio = PlaceControl<TCheckBox>(this, GroupBoxNewSize, "CheckBoxPreserveRatio", 30, 78, 150, 20);
    CheckBoxPreserveRatio->SetCaption("Preserve Ratio");
    CheckBoxPreserveRatio->SetChecked(true);

    GroupBoxQuickBorder = PlaceControl<TGroupBox>(this, this, "GroupBoxQuickBorder", 8, 148, 200, 64);
    GroupBoxQuickBorder->SetCaption("Quick Border");
    TLabel* quick = PlaceLabel(this, GroupBoxQuickBorder, "Add a uniform border of size (pixels):", 10, 20);
    quick->SetAutoSize(false);
    quick->SetWordWrap(true);
    quick->SetBounds(10, 18, 124, 36);
    acNumberEditQuickBorder =
        PlaceControl<TacNumberEdit>(this, GroupBoxQuickBorder, "acNumberEditQuickBorder", 138, 24, 52, 22);

    acLabeledComboBoxFilter = PlaceControl<TacLabeledComboBox>(this, this, "acLabeledComboBoxFilter", 8, 236, 200, 21);
    acLabeledComboBoxFilter->EditLabel()->SetCaption("Smoothing Filter");
    acLabeledComboBoxFilter->SetStyle(csDropDownList);
    for (const char* filter : {"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell", "Nearest",
                               "Linear", "FastLinear", "Bilinear", "Bicubic", "ProjectBW", "ProjectWB"})
        acLabeledComboBoxFilter->Items()->Add(filter);
    acLabeledComboBoxFilter->SetItemIndex(5);

    acCheckGroupBox_Resize = PlaceControl<TacCheckGroupBox>(this, this, "acCheckGroupBox_Resize", 216, 8, 212, 196);
    acCheckGroupBox_Resize->SetCaption("Expand Canvas Instead of Resizing");
    acCheckGroupBox_Resize->SetChecked(false);
    PlaceLabel(this, acCheckGroupBox_Resize, "space to add at edges", 10, 22);
    const struct {
        TacNumberEdit** field;
        const char* name;
        const char* caption;
        int left, top;
    } edges[] = {
        {&NumberEdit_BorderPlusTop, "NumberEdit_BorderPlusTop", "Top:", 80, 42},
        {&NumberEdit_BorderPlusLeft, "NumberEdit_BorderPlusLeft", "Left:", 10, 72},
        {&NumberEdit_BorderPlusRight, "NumberEdit_BorderPlusRight", "Right:", 108, 72},
        {&NumberEdit_BorderPlusBottom, "NumberEdit_BorderPlusBottom", "Bottom:", 80, 102},
    };
    for (const auto& edge : edges) {
        TLabel* label = PlaceLabel(this, acCheckGroupBox_Resize, edge.caption, edge.left, edge.top + 4);
        *edge.field = PlaceControl<TacNumberEdit>(this, acCheckGroupBox_Resize, edge.name,
                                                  edge.left + label->Width() + 4, edge.top, 52, 22);
        (*edge.field)->OnChange = TNotifyEvent(this, &TResizeForm::NumberEdit_BorderPlusChange);
    }
    PlaceLabel(this, acCheckGroupBox_Resize, "Color:", 10, 138);
    ColorPickCombo_ResizeColor =
        PlaceControl<TColorPickCombo>(this, acCheckGroupBox_Resize, "ColorPickCombo_ResizeColor", 52, 134, 80, 22);
    ColorPickCombo_ResizeColor->SetActiveColor(clWhite);
    CheckBoxUseTransparentBackground =
        PlaceControl<TCheckBox>(this, acCheckGroupBox_Resize, "CheckBoxUseTransparentBackground", 10, 166, 190, 20);
    CheckBoxUseTransparentBackground->SetCaption("Use transparent background");

    ButtonApply = PlaceControl<TButton>(this, this, "ButtonApply", 216, 240, 66, 25);
    ButtonApply->SetCaption("&Preview");
    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "&Ok", mrOk, 289, 240, 66);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 362, 240, 66);

    // Wired once the controls hold their first values.
    acNumberEdit_x->OnChange = TNotifyEvent(this, &TResizeForm::acNumberEdit_xChange);
    acNumberEdit_y->OnChange = TNotifyEvent(this, &TResizeForm::acNumberEdit_yChange);
    acNumberEdit_XPerc->OnChange = TNotifyEvent(this, &TResizeForm::acNumberEdit_XPercChange);
    acNumberEdit_YPerc->OnChange = TNotifyEvent(this, &TResizeForm::acNumberEdit_YPercChange);
    acNumberEdit_x->OnKeyPress = TKeyPressEvent(this, &TResizeForm::acNumberEdit_xKeyPress);
    acNumberEdit_y->OnKeyPress = TKeyPressEvent(this, &TResizeForm::acNumberEdit_yKeyPress);
    acNumberEdit_XPerc->OnKeyPress = TKeyPressEvent(this, &TResizeForm::acNumberEdit_XPercKeyPress);
    acNumberEdit_YPerc->OnKeyPress = TKeyPressEvent(this, &TResizeForm::acNumberEdit_YPercKeyPress);
    for (TacNumberEdit* edit : {acNumberEdit_x, acNumberEdit_XPerc})
        edit->OnKeyDown = TKeyEvent(this, &TResizeForm::acNumberEdit_xKeyDown);
    for (TacNumberEdit* edit : {acNumberEdit_y, acNumberEdit_YPerc})
        edit->OnKeyDown = TKeyEvent(this, &TResizeForm::acNumberEdit_yKeyDown);
    CheckBoxPreserveRatio->OnClick = TNotifyEvent(this, &TResizeForm::CheckBoxPreserveRatioClick);
    ComboBoxPresetSizes->OnChange = TNotifyEvent(this, &TResizeForm::ComboBoxPresetSizesChange);
    acNumberEditQuickBorder->OnChange = TNotifyEvent(this, &TResizeForm::acNumberEditQuickBorderChange);
    acCheckGroupBox_Resize->OnClick = TNotifyEvent(this, &TResizeForm::acCheckGroupBox_ResizeCheckBoxClick);
    ButtonApply->OnClick = TNotifyEvent(this, &TResizeForm::ButtonApplyClick);
    ButtonOk->OnClick = TNotifyEvent(this, &TResizeForm::ButtonOkClick);
    ButtonCancel->OnClick = TNotifyEvent(this, &TResizeForm::ButtonCancelClick);

    rsPropSaver1 = CreateComponent<TrsPropSaver>(this);
    rsPropSaver1->SetName("rsPropSaver1");
    if (MainForm) rsPropSaver1->SetStorage(MainForm->rsStorage1);
    rsPropSaver1->SetRootSection("ResizeForm.rsPropSaver1");
    rsPropSaver1->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    for (const char* name : {"CheckBoxPreserveRatio.Checked", "acCheckGroupBox_Resize.Checked",
                             "ColorPickCombo_ResizeColor.ActiveColor", "acLabeledComboBoxFilter.ItemIndex",
                             "CheckBoxUseTransparentBackground.Checked"})
        rsPropSaver1->Properties()->Add(name);

    ResizeControlsforHighDPI(this);
}

void TResizeForm::Execute(int imageWidth, int imageHeight) {
    initialised_ = false;
    inWidth_ = inHeight_ = inWidthPercent_ = inHeightPercent_ = inEdge_ = inPreset_ = false;
    // When it held another amount, this runs the quick border's change: the edges become 0.
    acNumberEditQuickBorder->SetValue(0);
    startWidth_ = imageWidth;
    startHeight_ = imageHeight;
    acNumberEdit_XPerc->SetValue(100);
    acNumberEdit_YPerc->SetValue(100);
    acNumberEdit_x->SetValue(imageWidth);
    acNumberEdit_y->SetValue(imageHeight);
    heightTypedLast_ = false;
    initialised_ = true;
    ComboBoxPresetSizes->SetItemIndex(-1);
    ShowModal();
}

// ---- the linked edits ------------------------------------------------------------------------

TResizeForm::TSizeAxis TResizeForm::Axis(bool height) {
    if (height)
        return {acNumberEdit_y, acNumberEdit_YPerc, acNumberEdit_x, inHeight_, inHeightPercent_, inWidth_,
                startHeight_, startWidth_};
    return {acNumberEdit_x, acNumberEdit_XPerc, acNumberEdit_y, inWidth_, inWidthPercent_, inHeight_, startWidth_,
            startHeight_};
}

void TResizeForm::SizeChanged(bool height) {
    const TSizeAxis a = Axis(height);
    if (!initialised_ || a.inSize) return;
    FlagScope guard(a.inSize);
    const int size = a.size->Value();
    if (!a.inPercent && a.start != 0) a.percent->SetValue(TruncatedRatio(size, 100, a.start));
    // The ratio is width / height, 1 for an image without height.
    if (CheckBoxPreserveRatio->Checked() && size != 0 && !a.inOther) {
        if (startHeight_ == 0) a.other->SetValue(size);
        else if (a.start != 0) a.other->SetValue(TruncatedRatio(size, a.otherStart, a.start));
    }
    SizeTyped();
}

void TResizeForm::PercentChanged(bool height) {
    const TSizeAxis a = Axis(height);
    if (!initialised_ || a.inPercent) return;
    FlagScope guard(a.inPercent);
    if (!a.inSize) a.size->SetValue(TruncatedRatio(a.percent->Value(), a.start, 100));
    SizeTyped();
}

// A size of its own: neither the edge amounts nor a preset any more, unless they set it.
void TResizeForm::SizeTyped() {
    if (!inEdge_) acCheckGroupBox_Resize->SetChecked(false);
    if (!inPreset_) ComboBoxPresetSizes->SetItemIndex(-1);
}

void TResizeForm::acNumberEdit_xChange(TObject*) { SizeChanged(false); }
void TResizeForm::acNumberEdit_yChange(TObject*) { SizeChanged(true); }
void TResizeForm::acNumberEdit_XPercChange(TObject*) { PercentChanged(false); }
void TResizeForm::acNumberEdit_YPercChange(TObject*) { PercentChanged(true); }

void TResizeForm::MarkTyped(bool height) { heightTypedLast_ = height; }

void TResizeForm::acNumberEdit_xKeyPress(TObject*, char&) { MarkTyped(false); }
void TResizeForm::acNumberEdit_yKeyPress(TObject*, char&) { MarkTyped(true); }
void TResizeForm::acNumberEdit_XPercKeyPress(TObject*, char&) { MarkTyped(false); }
void TResizeForm::acNumberEdit_YPercKeyPress(TObject*, char&) { MarkTyped(true); }
void TResizeForm::acNumberEdit_xKeyDown(TObject*, Word&, TShiftState) { MarkTyped(false); }
void TResizeForm::acNumberEdit_yKeyDown(TObject*, Word&, TShiftState) { MarkTyped(true); }

// Checked again: the other dimension follows the one typed last.
void TResizeForm::CheckBoxPreserveRatioClick(TObject*) {
    if (!CheckBoxPreserveRatio->Checked()) return;
    SizeChanged(heightTypedLast_);
}

void TResizeForm::ComboBoxPresetSizesChange(TObject*) {
    const int index = ComboBoxPresetSizes->ItemIndex();
    if (index < 0) return;
    FlagScope guard(inPreset_);
    CheckBoxPreserveRatio->SetChecked(false);
    int width = 0, height = 0;
    if (!Hxb_ParseSizeText(ComboBoxPresetSizes->Items()->Strings(index), width, height, startWidth_, startHeight_))
        return;
    acNumberEdit_x->SetValue(width);
    acNumberEdit_y->SetValue(height);
}

void TResizeForm::acNumberEditQuickBorderChange(TObject*) {
    FlagScope guard(inEdge_);
    CheckBoxPreserveRatio->SetChecked(false);
    const int amount = acNumberEditQuickBorder->Value();
    for (TacNumberEdit* edge :
         {NumberEdit_BorderPlusTop, NumberEdit_BorderPlusBottom, NumberEdit_BorderPlusLeft, NumberEdit_BorderPlusRight})
        edge->SetValue(amount);
    acCheckGroupBox_Resize->SetChecked(true);
}

void TResizeForm::EdgeAmountChanged() {
    FlagScope guard(inEdge_);
    CheckBoxPreserveRatio->SetChecked(false);
    acNumberEdit_x->SetValue(NumberEdit_BorderPlusLeft->Value() + startWidth_ + NumberEdit_BorderPlusRight->Value());
    acNumberEdit_y->SetValue(NumberEdit_BorderPlusTop->Value() + startHeight_ + NumberEdit_BorderPlusBottom->Value());
}

void TResizeForm::NumberEdit_BorderPlusChange(TObject*) { EdgeAmountChanged(); }

// Fires on every change of the check, also the dialog's own ones, which the guards absorb.
void TResizeForm::acCheckGroupBox_ResizeCheckBoxClick(TObject*) {
    if (acCheckGroupBox_Resize->Checked()) EdgeAmountChanged();
}

// ---- applying ---------------------------------------------------------------------------------

namespace {

struct TEdge {
    TacNumberEdit* TResizeForm::*amount;
    bool horizontal;
    TIEHAlign hAlign;  // where the image stays: away from the growing edge
    TIEVAlign vAlign;
    bool movesContent;  // growth at the left or top moves what lies on the image
};

// In the order the canvas grows.
const TEdge kEdges[] = {
    {&TResizeForm::NumberEdit_BorderPlusLeft, true, iehRight, ievCenter, true},
    {&TResizeForm::NumberEdit_BorderPlusRight, true, iehLeft, ievCenter, false},
    {&TResizeForm::NumberEdit_BorderPlusTop, false, iehCenter, ievBottom, true},
    {&TResizeForm::NumberEdit_BorderPlusBottom, false, iehCenter, ievTop, false},
};

}  // namespace

bool TResizeForm::SizeAllowed(TImageEnView* view) {
    // The edges grow one after the other: each size on the way must be one the picture can have.
    std::vector<std::pair<int64_t, int64_t>> sizes;
    if (acCheckGroupBox_Resize->Checked()) {
        int64_t width = view->ImageWidth(), height = view->ImageHeight();
        for (const TEdge& edge : kEdges) {
            (edge.horizontal ? width : height) += (this->*edge.amount)->Value();
            sizes.emplace_back(width, height);
        }
    } else {
        sizes.emplace_back(acNumberEdit_x->Value(), acNumberEdit_y->Value());
    }
    // The operations refuse such sizes and change nothing, so nothing else may move either.
    const bool positive =
        std::all_of(sizes.begin(), sizes.end(), [](const auto& s) { return s.first >= 1 && s.second >= 1; });
    if (view->IsEmpty() || !positive) {
        Beep();
        return false;
    }
    const char* notDone = acCheckGroupBox_Resize->Checked() ? "The canvas was not expanded" : "The picture was not resized";
    for (const auto& [width, height] : sizes)
        if (!IsImageSizeAllowed(width, height)) return StepSizeAllowed(notDone, width, height);
    return true;
}

bool TResizeForm::ApplyResize(TImageEnView* view, bool adjustObjects) {
    const int newWidth = acNumberEdit_x->Value(), newHeight = acNumberEdit_y->Value();
    const int oldWidth = view->ImageWidth(), oldHeight = view->ImageHeight();
    const bool expand = acCheckGroupBox_Resize->Checked();
    if (!SizeAllowed(view)) return false;

    if (view != MainForm->ImageEnWin) view->Proc()->SaveUndoCaptioned("Resizing", ieuImage);
    else if (!MainForm->ConfirmResizeWithObjects()) return false;

    if (expand) {
        ExpandCanvas(view, adjustObjects);
    } else {
        if (!MainForm->ResampleImageOfView(view, newWidth, newHeight)) {
            Beep();
            return false;
        }
        if (adjustObjects) MainForm->ScaleObjectsForResize(double(newWidth) / oldWidth, double(newHeight) / oldHeight);
    }
    MainForm->RefreshCloseupView();
    MainForm->UpdateImageSizeStatus(true);
    return true;
}

// Edge by edge. On the editor the expansion is one undo step, as the quick expansion is:
// the objects move after the growth of their edge and the moves add up on that step, so one
// undo puts image, paint layer, objects and active region back together.
void TResizeForm::ExpandCanvas(TImageEnView* view, bool adjustObjects) {
    const TColor colour = ColorPickCombo_ResizeColor->ActiveColor();
    const bool transparent = CheckBoxUseTransparentBackground->Checked();
    std::optional<CommandUndoStep> step;
    const bool grows = std::any_of(std::begin(kEdges), std::end(kEdges),
                                   [this](const TEdge& edge) { return (this->*edge.amount)->Value() != 0; });
    if (view == MainForm->ImageEnWin && grows) {
        TMainForm* f = MainForm;
        const bool paintLayer = f->PaintLayerIndex >= 0 && f->PaintLayerIndex < f->ImageEnWin->LayersCount();
        f->ImageEnWin->SetLayersCurrent(0);
        step.emplace(view->Proc(), "Expanding canvas",
                     paintLayer || f->ImageEnWin->ObjectsCount() > 0 ? ieuObjectsAndLayers : ieuImage);
    }
    for (const TEdge& edge : kEdges) {
        const int amount = (this->*edge.amount)->Value();
        if (amount == 0) continue;
        const int width = view->ImageWidth() + (edge.horizontal ? amount : 0);
        const int height = view->ImageHeight() + (edge.horizontal ? 0 : amount);
        MainForm->ResizeCanvasOfView(view, width, height, edge.hAlign, edge.vAlign, colour, transparent);
        if (adjustObjects && edge.movesContent)
            MainForm->OffsetObjectsForCanvasChange(edge.horizontal ? -amount : 0, edge.horizontal ? 0 : -amount, 0, 0,
                                                   true);
    }
}

// ---- preview, OK and Cancel -------------------------------------------------------------------

void TResizeForm::ButtonApplyClick(TObject*) {
    MainForm->SetStatusText("Generating preview stage 1/3, please wait...", 0);
    MainForm->ApplicationProcessMessages();
    TImageEnView* scratch = MainForm->ImageEnView_Temp2;
    TImageEnView* editor = MainForm->ImageEnWin;
    // Nothing to show of a size the picture cannot have: said before the flattened copy is made.
    if (!SizeAllowed(editor)) {
        MainForm->SetStatusText("", 0);
        return;
    }
    scratch->SetZoom(100);
    scratch->SetCenter(true);
    scratch->SetAutoShrink(true);
    scratch->SetEnableAlphaChannel(true);

    const TColor background = OptionsForm->ColorBackgroundSave->ActiveColor();
    TImageEnVect* flat = MainForm->RenderFlattenedView(background, false, false, false);
    scratch->SetLayersCurrent(0);
    scratch->IEBitmap()->Assign(flat->IEBitmap());
    scratch->SetBackground(background);
    ApplyResize(scratch, false);

    scratch->IEBitmap()->RemoveAlphaChannel();
    scratch->SetBackground(kPreviewBackground);
    scratch->SetBackgroundStyle(iebsDiagCrossHatch);
    scratch->SetParent(editor->Parent());
    scratch->SetBounds(editor->Left(), editor->Top(), editor->Width(), editor->Height());
    scratch->SetAlign(editor->Align());
    scratch->Show();
    editor->Hide();
    previewShown_ = true;
    scratch->ImageChange();
    MainForm->SetStatusText("Done generating preview.", 0);
}

void TResizeForm::HidePreview() {
    if (!previewShown_) return;
    previewShown_ = false;
    TImageEnView* scratch = MainForm->ImageEnView_Temp2;
    scratch->Hide();
    MainForm->ImageEnWin->Show();
    scratch->IEBitmap()->FreeImage();
    scratch->ImageChange();
}

// The document counts as modified even when the resize was declined. A size the picture cannot
// have keeps the dialog open, said, for another one.
void TResizeForm::ButtonOkClick(TObject*) {
    if (!SizeAllowed(MainForm->ImageEnWin)) {
        SetModalResult(mrNone);
        return;
    }
    HidePreview();
    ApplyResize(MainForm->ImageEnWin, true);
    MainForm->SetDirty(true);
}

void TResizeForm::ButtonCancelClick(TObject*) {
    HidePreview();
    MainForm->FitPaintLayerToImage(false);
}

// Closed by the window's close box: the editor comes back all the same.
void TResizeForm::FormClose(TObject*, TCloseAction&) { HidePreview(); }
