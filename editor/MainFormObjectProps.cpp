// Settings between the tool panel's pages and annotation objects: the setters write a page into
// one object (or the template -1 that the next new object copies), the getters fill a page from
// the object that became the selected one. A clip-art object also takes its image.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IECharInfo.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SpinEdit.h"
#include "util/FlagScope.h"
#include "util/Hxutils.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr TColor kMemoBorderGrey = RGB(128, 128, 128);

// The shadow takes the options' radius and offsets whenever it is switched on.
void SetObjShadow(TImageEnVect* view, int hobj, bool on) {
    TIEVSoftShadow* shadow = view->GetObjSoftShadow(hobj);
    if (!shadow) return;
    shadow->Enabled = on;
    if (!on) return;
    shadow->Radius = OptionsForm->ShadowRadiusEdit->Value();
    shadow->OffsetX = OptionsForm->ShadowOffsetXEdit->Value();
    shadow->OffsetY = OptionsForm->ShadowOffsetYEdit->Value();
}

bool ObjShadowEnabled(TImageEnVect* view, int hobj) {
    const TIEVSoftShadow* shadow = view->GetObjSoftShadow(hobj);
    return shadow && shadow->Enabled;
}

// Font sizes of the pages are whole pixels from 6 to 600.
int FontHeightFromPanel(double value) { return std::clamp(static_cast<int>(std::trunc(value)), 6, 600); }

TPenStyle SolidOrClearPen(bool solid) { return solid ? psSolid : psClear; }
TBrushStyle SolidOrClearBrush(bool solid) { return solid ? bsSolid : bsClear; }

// The highlight page's setters differ only in the memo border colour and the kind.
void ApplyHighlightPage(TMainForm& f, int hobj, bool memoBorderColour, bool shapeFromButtons) {
    TImageEnVect* v = f.ImageEnWin;
    const bool border = f.CheckBox_Border_Box->Checked();
    v->SetObjPenStyle(hobj, SolidOrClearPen(border));
    v->SetObjMemoBorderStyle(hobj, SolidOrClearPen(border));
    if (memoBorderColour) v->SetObjMemoBorderColor(hobj, f.ColorPickCombo_Border_Box->ActiveColor());
    v->SetObjTransparency(hobj, static_cast<int>(f.BMSpinEdit_Box_Transparency->Value()));
    v->SetObjBrushColor(hobj, f.ColorPickCombo_Inner_Box->ActiveColor());
    v->SetObjBrushStyle(hobj, SolidOrClearBrush(f.CheckBox_Inner_Box->Checked()));
    v->SetObjPenWidth(hobj, static_cast<int>(f.NumberEdit_LineWidth_Box->Value()));
    v->SetObjPenColor(hobj, f.ColorPickCombo_Border_Box->ActiveColor());
    SetObjShadow(v, hobj, f.CheckBox_Shadow_Box->Checked());
    if (shapeFromButtons) v->SetObjKind(hobj, f.Button_ShapeSquare->Down() ? iekBOX : iekELLIPSE);
    v->SetObjBlendOperation(hobj, TMainForm::BlendIndexToOperation(f.ComboBoxHighlightBox_BlendMode->ItemIndex()));
}

// The highlight page's getters; the ellipse reads its border check from the memo border and
// leaves the shadow check alone.
void LoadHighlightPage(TMainForm& f, int hobj, bool ellipse) {
    TImageEnVect* v = f.ImageEnWin;
    f.CheckBox_Border_Box->SetChecked((ellipse ? v->GetObjMemoBorderStyle(hobj) : v->GetObjPenStyle(hobj)) == psSolid);
    f.ColorPickCombo_Border_Box->SetActiveColor(v->GetObjMemoBorderColor(hobj));
    f.ColorPickCombo_Border_Box->SetActiveColor(v->GetObjPenColor(hobj));
    f.BMSpinEdit_Box_Transparency->SetValue(v->GetObjTransparency(hobj));
    f.ColorPickCombo_Inner_Box->SetActiveColor(v->GetObjBrushColor(hobj));
    f.CheckBox_Inner_Box->SetChecked(v->GetObjBrushStyle(hobj) == bsSolid);
    f.NumberEdit_LineWidth_Box->SetValue(v->GetObjPenWidth(hobj));
    if (!ellipse) f.CheckBox_Shadow_Box->SetChecked(ObjShadowEnabled(v, hobj));
    const bool square = v->GetObjKind(hobj) == iekBOX;
    (square ? f.Button_ShapeSquare : f.Button_ShapeCircle)->SetDown(true);
    (square ? f.Button_ShapeCircle : f.Button_ShapeSquare)->SetDown(false);
    f.ComboBoxHighlightBox_BlendMode->SetItemIndex(TMainForm::BlendOperationToIndex(v->GetObjBlendOperation(hobj)));
}

}  // namespace

void TMainForm::SetObjectProps(int hobj, bool setLabelText) {
    SetDirty(true);
    switch (ImageEnWin->GetObjKind(hobj)) {
    case iekLINE:
    case iekLINELABEL: SetObjectProps_LineLabel(hobj, setLabelText); break;
    case iekBOX: SetObjectProps_Box(hobj); break;
    case iekELLIPSE: SetObjectProps_Ellipse(hobj); break;
    case iekBITMAP:
        if (hobj == BackgroundObjectIndex) SetObjectProps_Frame(hobj);
        else ApplyClipartSettingsToObject(hobj, false);
        break;
    case iekPOLYLINE: SetObjectProps_Polyline(hobj); break;
    case iekMEMO: SetObjectProps_Memo(hobj); break;
    default: break;
    }
}

void TMainForm::SetObjectProps_AllSelected(bool setLabelText) {
    TImageEnVect* v = ImageEnWin;
    const int count = v->SelObjectsCount();
    if (count == 0) return;
    const AnsiString caption =
        count == 1 ? AnsiString("Modifying object properties") : "Modifying properties of " + IntToStr(count) + " objects";
    ConditionallySaveUndoForObjectManipulation(v->GetSelObjects(0), caption, false, true);
    v->ObjLockPaint();
    try {
        for (int i = 0; i < count; ++i) SetObjectProps(v->GetSelObjects(i), setLabelText);
    } catch (...) {
        v->ObjUnLockPaint();
        throw;
    }
    v->ObjUnLockPaint();
    v->Update();
}

void TMainForm::SetObjectProps_LineLabel(int hobj, bool setLabelText) {
    TImageEnVect* v = ImageEnWin;
    v->SetObjTransparency(hobj, static_cast<int>(BMSpinEdit_Transparency_Line->Value()));
    SetObjShadow(v, hobj, CheckBox_Shadow_Line->Checked());
    v->SetObjBrushColor(hobj, ColorPickCombo_Arrow->ActiveColor());
    v->SetObjBrushStyle(hobj, bsSolid);
    v->SetObjPenWidth(hobj, static_cast<int>(NumberEdit_LineWidth_Line->Value()));
    v->SetObjPenColor(hobj, ColorPickCombo_Line->ActiveColor());
    v->SetObjPenStyle(hobj, psSolid);
    if (setLabelText) v->SetObjText(hobj, LabelTextFromEdit(Edit_Label_Line->Text()));
    v->SetObjBeginShape(hobj, ArrowShapeFromIndex(ComboBoxArrowStartShape->ItemIndex()));
    v->SetObjEndShape(hobj, ArrowShapeFromIndex(ComboBoxArrowEndShape->ItemIndex()));
    const int shapeSize = static_cast<int>(NumberEditSize_Arrow->Value());
    v->SetObjShapeWidth(hobj, shapeSize);
    v->SetObjShapeHeight(hobj, shapeSize);
    try {
        v->SetObjFontHeight(hobj, FontHeightFromPanel(NumberEdit_LineText->Value()));
    } catch (const std::exception&) {
        // A font the layer refuses keeps its old height; the label's other settings still apply.
    }
    v->SetObjFontName(hobj, "Arial");
    v->SetObjTextAlign(hobj, LabelAlignFromIndex(ComboBoxArrowTextPos->ItemIndex()));
    v->SetObjLabelPos(hobj, ielEnd);
    v->SetObjLabelBrushStyle(hobj, bsSolid);
    v->SetObjLabelBrushColor(hobj, ColorPickComboArrowTextBackground->ActiveColor());
    // The list holds the borders in their own order; no choice leaves the border as it is.
    const int border = ComboBoxLineTextBorder->ItemIndex();
    if (border >= ielNone && border <= ielEllipse) v->SetObjLabelBorder(hobj, static_cast<TIELabelBorder>(border));
    v->SetObjBlendOperation(hobj, ielNormal);
}

void TMainForm::SetObjectProps_Memo(int hobj) {
    TImageEnVect* v = ImageEnWin;
    const bool border = CheckBox_TextBorder->Checked();
    v->SetObjMemoBorderStyle(hobj, SolidOrClearPen(border));
    v->SetObjPenStyle(hobj, SolidOrClearPen(border));
    // Black borders are stored grey on purpose: black reads as the text itself.
    const TColor borderColour = ColorPickCombo_Border_Text->ActiveColor();
    v->SetObjMemoBorderColor(hobj, borderColour == clBlack || borderColour == clNone ? kMemoBorderGrey : borderColour);
    try {
        TFont font;
        font.Assign(FontDialog->Font());
        font.SetColor(ColorPickCombo_Text->ActiveColor());
        const int height = FontHeightFromPanel(NumberEdit_FontSize_Text->Value());
        v->SetObjFont(hobj, &font);
        v->SetObjFontHeight(hobj, height);
        std::string name = FontDialog->Font()->Name().str();
        for (const char* mark : {"=TA", "=TS"})
            if (const size_t at = name.find(mark); at != std::string::npos) name.erase(at, 3);
        v->SetObjFontName(hobj, AnsiString(name));
    } catch (const std::exception&) {
        // The remaining font settings stay; the rest of the page still applies.
    }
    v->SetObjFontLocked(hobj, true);

    TFontStyles style;
    if (Button_Bold->Down()) style = {fsBold};
    else if (Button_Italic->Down()) style = {fsItalic};
    else if (Button_Underline->Down()) style = {fsUnderline};
    v->SetObjFontStyles(hobj, style);

    if (Button_Left->Down()) v->SetObjTextAlign(hobj, iejLeft);
    else if (Button_Right->Down()) v->SetObjTextAlign(hobj, iejRight);
    else if (Button_Center->Down()) v->SetObjTextAlign(hobj, iejCenter);
    else if (Button_Justify->Down()) v->SetObjTextAlign(hobj, iejJustify);

    v->SetObjTransparency(hobj, static_cast<int>(BMSpinEdit_Text_Transparency->Value()));
    v->SetObjBrushColor(hobj, ColorPickCombo_Inner_Text->ActiveColor());
    v->SetObjBrushStyle(hobj, SolidOrClearBrush(CheckBox_TextInner->Checked()));
    v->SetObjMemoCharsBrushStyle(hobj, bsClear);
    v->SetObjPenWidth(hobj, static_cast<int>(acNumberEdit_LineWidth_Text->Value()));
    v->SetObjPenColor(hobj, ColorPickCombo_Text->ActiveColor());
    SetObjShadow(v, hobj, CheckBox_Shadow_Text->Checked());
    v->SetObjMemoMarginLeft(hobj, 2);
    v->SetObjMemoMarginRight(hobj, 2);
    v->SetObjMemoMarginTop(hobj, 2);
    v->SetObjMemoMarginBottom(hobj, 2);
    v->SetObjBlendOperation(hobj, BlendIndexToOperation(ComboBox_TextBox_BlendMode->ItemIndex()));
}

void TMainForm::SetObjectProps_Ellipse(int hobj) { ApplyHighlightPage(*this, hobj, true, true); }

void TMainForm::SetObjectProps_Box(int hobj) { ApplyHighlightPage(*this, hobj, false, true); }

void TMainForm::SetObjectProps_Polyline(int hobj) { ApplyHighlightPage(*this, hobj, true, false); }

void TMainForm::SetObjectProps_Frame(int hobj) {
    ImageEnWin->SetObjTransparency(hobj, static_cast<int>(BMSpinEdit_Frame_Transparency->Value()));
}

void TMainForm::ApplyClipartSettingsToObject(int hobj, bool resize) {
    TImageEnVect* v = ImageEnWin;
    SetObjShadow(v, hobj, CheckBox_Clipart_Shadow->Checked());
    v->SetObjTransparency(hobj, static_cast<int>(BMSpinEdit_Clipart_Transparency->Value()));
    v->SetObjBlendOperation(hobj, BlendIndexToOperation(ComboBoxBitmapBlend->ItemIndex()));
    v->SetObjBitmapBorder(hobj, false);
    v->SetObjPenStyle(hobj, psClear);

    const AnsiString file = CurrentClipartFile;
    const bool fromClipboard = file == "_clipboard";
    if (file.IsEmpty() || v->GetObjName(hobj) == file || (!fromClipboard && !HX_FileExists(file))) return;

    TImageEnView* scratch = ImageEnView_Temp2;
    // A clip-art image that cannot be read leaves the object as the settings made it; memory
    // that cannot be had for it is said (by the handler the exception reaches).
    try {
        if (fromClipboard) {
            // The template never keeps a picture pasted before: without the clipboard's it has none.
            if (hobj == -1) v->SetObjBitmap(hobj, nullptr);
            if (PastedClipboardPicture) scratch->IEBitmap()->Share(PastedClipboardPicture);
            else if (!scratch->Proc()->PasteFromClipboard()) return;
            v->SetObjName(hobj, "");
        } else {
            if (!scratch->IO()->LoadFromFile(file)) return;
            v->SetObjName(hobj, file);
            v->SetObjText(hobj, GetImageComment(scratch));
        }
        TIEBitmap* image = scratch->IEBitmap();
        v->SetObjBitmap(hobj, image);
        v->SetObjBitmapAlpha(hobj, image->AlphaChannel());
        if (resize || hobj == -1) {
            // Scaled down to 95 % of the editor image, never up, the aspect kept.
            double width = image->Width(), height = image->Height();
            const double maxWidth = v->ImageWidth() * 0.95, maxHeight = v->ImageHeight() * 0.95;
            if (width > maxWidth) {
                height *= maxWidth / width;
                width = maxWidth;
            }
            if (height > maxHeight) {
                width *= maxHeight / height;
                height = maxHeight;
            }
            v->SetObjWidth(hobj, static_cast<int>(width));
            v->SetObjHeight(hobj, static_cast<int>(height));
        }
    } catch (const EPictureMemory&) {
        scratch->IEBitmap()->FreeImage();
        throw;
    } catch (const std::exception&) {
    }
    scratch->IEBitmap()->FreeImage();
}

void TMainForm::GetObjectProps_LineLabel(int hobj) {
    TImageEnVect* v = ImageEnWin;
    const FlagScope loading(LoadingObjectPanel);
    BMSpinEdit_Transparency_Line->SetValue(v->GetObjTransparency(hobj));
    CheckBox_Shadow_Line->SetChecked(ObjShadowEnabled(v, hobj));
    ColorPickCombo_Arrow->SetActiveColor(v->GetObjBrushColor(hobj));
    NumberEdit_LineWidth_Line->SetValue(v->GetObjPenWidth(hobj));
    ColorPickCombo_Line->SetActiveColor(v->GetObjPenColor(hobj));
    Edit_Label_Line->SetText(LabelTextToEdit(v->GetObjText(hobj)));
    ComboBoxArrowStartShape->SetItemIndex(ArrowShapeToIndex(v->GetObjBeginShape(hobj)));
    ComboBoxArrowEndShape->SetItemIndex(ArrowShapeToIndex(v->GetObjEndShape(hobj)));
    NumberEditSize_Arrow->SetValue(v->GetObjShapeWidth(hobj));
    NumberEdit_LineText->SetValue(v->GetObjFontHeight(hobj));
    ColorPickComboArrowTextBackground->SetActiveColor(v->GetObjLabelBrushColor(hobj));
    ComboBoxArrowTextPos->SetItemIndex(LabelAlignToIndex(v->GetObjTextAlign(hobj)));
    ComboBoxLineTextBorder->SetItemIndex(v->GetObjLabelBorder(hobj));
}

void TMainForm::GetObjectProps_Memo(int hobj) {
    TImageEnVect* v = ImageEnWin;
    const FlagScope loading(LoadingObjectPanel);
    CheckBox_TextBorder->SetChecked(v->GetObjMemoBorderStyle(hobj) == psSolid);
    ColorPickCombo_Border_Text->SetActiveColor(v->GetObjMemoBorderColor(hobj));
    NumberEdit_FontSize_Text->SetValue(v->GetObjFontHeight(hobj));
    const AnsiString fontName = v->GetObjFontName(hobj);
    scFontComboBox_Text->SetFontName(fontName);
    FontDialog->Font()->SetName(fontName);
    const TFontStyles style = v->GetObjFontStyles(hobj);
    Button_Bold->SetDown(style.Contains(fsBold));
    Button_Italic->SetDown(style.Contains(fsItalic));
    Button_Underline->SetDown(style.Contains(fsUnderline));
    switch (v->GetObjTextAlign(hobj)) {
    case iejLeft: Button_Left->SetDown(true); break;
    case iejRight: Button_Right->SetDown(true); break;
    case iejCenter: Button_Center->SetDown(true); break;
    case iejJustify: Button_Justify->SetDown(true); break;
    }
    BMSpinEdit_Text_Transparency->SetValue(v->GetObjTransparency(hobj));
    ColorPickCombo_Inner_Text->SetActiveColor(v->GetObjBrushColor(hobj));
    CheckBox_TextInner->SetChecked(v->GetObjBrushStyle(hobj) == bsSolid);
    acNumberEdit_LineWidth_Text->SetValue(v->GetObjPenWidth(hobj));
    ColorPickCombo_Text->SetActiveColor(v->GetObjPenColor(hobj));
    CheckBox_Shadow_Text->SetChecked(ObjShadowEnabled(v, hobj));
    ComboBox_TextBox_BlendMode->SetItemIndex(BlendOperationToIndex(v->GetObjBlendOperation(hobj)));
}

void TMainForm::GetObjectProps_Box(int hobj) {
    const FlagScope loading(LoadingObjectPanel);
    LoadHighlightPage(*this, hobj, false);
}

void TMainForm::GetObjectProps_Ellipse(int hobj) {
    const FlagScope loading(LoadingObjectPanel);
    LoadHighlightPage(*this, hobj, true);
}

// A polyline keeps the highlight page as it stands.
void TMainForm::GetObjectProps_Polyline(int) {}
