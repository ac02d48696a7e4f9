// The tool pages' change handlers: a change on a page goes into the template (what the next
// object of that tool gets) and into every selected object, with one folded undo step. The
// flags keep a page that is filled from an object, or a change that sets controls itself,
// from writing back.
#include "app/MainForm.h"

#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/CustomSpinEdit.h"
#include "platform/ui/TrackBar.h"
#include "util/FlagScope.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <initializer_list>

namespace {

enum class PanelKind { Line, Label, Text, Highlight, Clipart, Frame };

struct PanelHandler {
    void (TMainForm::*handler)(TObject*);
    std::initializer_list<const char*> controls;
};

// The controls of each page and the handler their changes run.
const PanelHandler kPanelHandlers[] = {
    {&TMainForm::LineChange,
     {"CheckBox_Shadow_Line", "ColorPickCombo_Line", "ColorPickCombo_Arrow", "NumberEdit_LineWidth_Line",
      "NumberEditSize_Arrow", "NumberEdit_LineText", "BMSpinEdit_Transparency_Line",
      "ColorPickComboArrowTextBackground", "ComboBoxArrowTextPos", "ComboBoxLineTextBorder",
      "ComboBoxArrowStartShape", "ComboBoxArrowEndShape"}},
    {&TMainForm::Edit_Label_LineChange, {"Edit_Label_Line"}},
    {&TMainForm::PropTextChange,
     {"Button_Left", "Button_Center", "Button_Right", "Button_Justify", "Button_Bold", "Button_Italic",
      "Button_Underline", "ColorPickCombo_Text", "ColorPickCombo_Border_Text", "ColorPickCombo_Inner_Text",
      "CheckBox_TextBorder", "CheckBox_TextInner", "CheckBox_Shadow_Text", "NumberEdit_FontSize_Text",
      "BMSpinEdit_Text_Transparency", "ComboBox_TextBox_BlendMode", "acNumberEdit_LineWidth_Text"}},
    {&TMainForm::PropHighlightChange,
     {"Button_ShapeSquare", "Button_ShapeCircle", "CheckBox_Shadow_Box", "ColorPickCombo_Border_Box",
      "ColorPickCombo_Inner_Box", "CheckBox_Border_Box", "CheckBox_Inner_Box", "NumberEdit_LineWidth_Box",
      "BMSpinEdit_Box_Transparency", "ComboBoxHighlightBox_BlendMode"}},
    {&TMainForm::TrackBar_Clipart_BitmapChange,
     {"BMSpinEdit_Clipart_Transparency", "CheckBox_Clipart_Shadow", "ComboBoxBitmapBlend"}},
    {&TMainForm::FrameChange, {"BMSpinEdit_Frame_Transparency"}},
    {&TMainForm::scFontComboBox_TextChange, {"scFontComboBox_Text"}},
    {&TMainForm::PropBrushChange,
     {"SpeedButtonPaintModePaint", "SpeedButtonPaintModeErase", "SpeedButtonPaintModeFill", "ColorPickCombo_Brush",
      "BMSpinEdit_Brush_Transparency", "NumberEdit_Width_Brush", "ComboBox_PaintMode"}},
};

// The pages' buttons and the commands they run.
const PanelHandler kButtonHandlers[] = {
    {&TMainForm::ButtonFlipHorizontalClick, {"ButtonFlipHorizontal"}},
    {&TMainForm::ButtonFlipVerticalClick, {"ButtonFlipVertical"}},
    {&TMainForm::ButtonRotateLeftClick, {"ButtonRotateLeft"}},
    {&TMainForm::ButtonRotateRightClick, {"ButtonRotateRight"}},
    {&TMainForm::ButtonSetClipartSizeClick, {"ButtonSetClipartSize"}},
    {&TMainForm::ButtonClearPaintClick, {"ButtonClearPaint"}},
    {&TMainForm::ButtonClearFrameClick, {"ButtonClearFrame"}},
    {&TMainForm::ButtonClearMaskClick, {"ButtonClearMask"}},
    {&TMainForm::ButtonRescanClipartDirsClick, {"ButtonRescanClipartDirs"}},
    {&TMainForm::ButtonRescanFrameDirClick, {"ButtonRescanFrameDir"}},
    {&TMainForm::ButtonAdjustBitmapColorsClick, {"ButtonAdjustBitmapColors"}},
    {&TMainForm::ButtonFontDialogClick, {"ButtonFontDialog"}},
    {&TMainForm::SpeedButtonUnicodeClick, {"SpeedButtonUnicode"}},
    {&TMainForm::VisitWebsiteItemClick, {"SpeedButtonMoreClipart"}},
    {&TMainForm::ButtonCloseObjectPanelModeClick,
     {"ButtonCloseObjectPanelMode1", "ButtonCloseObjectPanelMode2", "ButtonCloseObjectPanelMode3",
      "ButtonCloseObjectPanelMode4", "ButtonCloseObjectPanelMode5", "ButtonCloseObjectPanelMode7",
      "ButtonCloseObjectPanelMode8"}},
};

// The event a control reports its changes with: buttons and check boxes click.
void BindChange(TComponent* control, const TNotifyEvent& event) {
    if (auto* c = dynamic_cast<TColorPickCombo*>(control)) c->OnChanged = event;
    else if (auto* b = dynamic_cast<TCustomComboBox*>(control)) b->OnChange = event;
    else if (auto* s = dynamic_cast<TCustomSpinEdit*>(control)) s->OnChange = event;
    else if (auto* e = dynamic_cast<TCustomEdit*>(control)) e->OnChange = event;
    else if (auto* t = dynamic_cast<TTrackBar*>(control)) t->OnChange = event;
    else if (auto* k = dynamic_cast<TControl*>(control)) k->OnClick = event;
}

void ApplyPanelChange(TMainForm* form, PanelKind kind) {
    if (!form->IsReady() || form->LoadingObjectPanel || form->ApplyingPanelChange) return;
    FlagScope applying(form->ApplyingPanelChange);
    TImageEnVect* view = form->ImageEnWin;
    if (view->SelObjectsCount() == 0 && kind != PanelKind::Clipart && kind != PanelKind::Frame)
        form->LastSelectedObject = -1;
    if (kind == PanelKind::Text && view->IsEditMode()) view->CancelInteracts();
    // The shape buttons change what a drag puts as well, so the highlight page needs the
    // full update (without unselecting the objects it is about to change).
    form->UpdateObjectMode(false, kind == PanelKind::Highlight, true);
    if (kind == PanelKind::Frame) {
        if (form->BackgroundObjectIndex >= 0) form->SetObjectProps(form->BackgroundObjectIndex, false);
        return;
    }
    form->SetObjectProps_AllSelected(kind == PanelKind::Label || kind == PanelKind::Text);
}

}  // namespace

void TMainForm::BindObjectPanelHandlers() {
    for (const PanelHandler& row : kPanelHandlers)
        for (const char* name : row.controls)
            if (TComponent* control = FindComponent(name)) BindChange(control, TNotifyEvent(this, row.handler));
    for (const PanelHandler& row : kButtonHandlers)
        for (const char* name : row.controls)
            if (auto* control = dynamic_cast<TControl*>(FindComponent(name)))
                control->OnClick = TNotifyEvent(this, row.handler);
}

void TMainForm::LineChange(TObject*) { ApplyPanelChange(this, PanelKind::Line); }

void TMainForm::Edit_Label_LineChange(TObject*) { ApplyPanelChange(this, PanelKind::Label); }

void TMainForm::PropTextChange(TObject*) { ApplyPanelChange(this, PanelKind::Text); }

void TMainForm::PropHighlightChange(TObject*) { ApplyPanelChange(this, PanelKind::Highlight); }

void TMainForm::TrackBar_Clipart_BitmapChange(TObject*) { ApplyPanelChange(this, PanelKind::Clipart); }

void TMainForm::FrameChange(TObject*) { ApplyPanelChange(this, PanelKind::Frame); }
