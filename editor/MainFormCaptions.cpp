// Captions: a band added to the canvas at the top or the bottom (or around the picture) with a
// text box named "caption" over it, from the caption dialog or with the options' settings.
// Lines are measured with the font's size taken as points on the caption dialog's hidden paint
// box, while the text box gets the same number as its pixel height; the 0.7 of the estimate
// makes up the difference.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/OptionsForm.h"
#include "editor/AddCaptionForm.h"
#include "editor/CaptionLayout.h"
#include "editor/ImageSizeLimits.h"
#include "platform/graphics/Canvas.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpinEdit.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <vector>

namespace {

// The text's lines as the band shows them: template fields expanded everywhere, line breaks
// (CR LF, the two characters "\n") made line feeds, doubled line feeds halved in one pass.
AnsiString PrepareCaptionText(TMainForm* form, const AnsiString& text) {
    AnsiString prepared = form->ExpandFilenameTemplate(text, false);
    form->ReplaceTemplateField(prepared, "\r\n", "\n", false);
    form->ReplaceTemplateField(prepared, "\\n", "\n", false);
    form->ReplaceTemplateField(prepared, "\n\n", "\n", false);
    return prepared.Trim();
}

// Every line the text box shows, an empty one between others too (trimming the rest of the
// text would drop it, and the band would be a line short), each trimmed.
std::vector<AnsiString> SplitCaptionLines(const AnsiString& text) {
    std::vector<AnsiString> lines;
    if (text.IsEmpty()) return lines;
    const std::string all = text.str();
    size_t start = 0;
    while (true) {
        const size_t end = all.find('\n', start);
        lines.push_back(
            AnsiString(all.substr(start, end == std::string::npos ? std::string::npos : end - start)).Trim());
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

int TMainForm::AddCaptionFromDialog() {
    TAddCaptionForm* d = AddCaptionForm;
    // The dialog shows the present caption; its own template comes back afterwards.
    AnsiString kept;
    if (FindCaptionObject() >= 0) {
        kept = d->MemoCaption->Lines()->Text();
        d->MemoCaption->Lines()->SetText(GetCaptionObjectText(-1));
    }
    const bool confirmed = d->ShowModal() == mrOk;
    const AnsiString text = d->MemoCaption->Lines()->Text();
    if (!kept.IsEmpty()) d->MemoCaption->Lines()->SetText(kept);
    if (!confirmed) return -1;
    return AddCaptionToView(ImageEnWin, text, d->CheckBox_UseInner->Checked(), d->acNumberEditCaptionHeight->Value(),
                            d->RadioGroupBorder->ItemIndex(), d->RadioGroupCaptionLocation->ItemIndex(),
                            d->RadioGroupCaptionAlign->ItemIndex(), d->pvFontComboBoxAutoCaption->FontName(),
                            d->CaptionColorPickCombo_Text->ActiveColor(),
                            d->CaptionColorPickCombo_Inner_Text->ActiveColor(),
                            d->CaptionColorPickCombo_Border->ActiveColor(), 255, 1, d->CheckBox_UseBorder->Checked(),
                            CheckBox_Shadow_Text->Checked(), true);
}

int TMainForm::AddAutoCaption(TImageEnView* view, bool forPrinting, const AnsiString& text) {
    TOptionsForm* o = OptionsForm;
    const bool innerOn = o->CheckBox_CaptionUseInner->Checked();
    // Printed on paper without the inner colour, the text must show on white.
    const TColor textColor = forPrinting && !innerOn ? TColor(0) : o->CaptionColorPickCombo_Text->ActiveColor();
    return AddCaptionToView(
        view, text.IsEmpty() ? o->EditImageCaption->Text() : text, innerOn, o->acNumberEditCaptionHeight->Value(),
        o->RadioGroupBorder->ItemIndex(), o->RadioGroupCaptionLocation->ItemIndex(),
        o->RadioGroupAutoCaptionAlign->ItemIndex(), o->scFontComboBoxAutoCaption->FontName(), textColor,
        o->CaptionColorPickCombo_Inner_Text->ActiveColor(), o->CaptionColorPickCombo_Border->ActiveColor(), 255, 1,
        o->CheckBox_CaptionUseBorder->Checked(), false, false);
}

int TMainForm::AddCaptionToView(TImageEnView* view, const AnsiString& text, bool innerOn, int fontSize,
                                int borderOption, int location, int alignment, const AnsiString& fontName,
                                TColor textColor, TColor innerColor, TColor borderColor, int transparency,
                                int /*borderLineWidth*/, bool borderOn, bool textShadow, bool replaceExisting) {
    auto* vect = dynamic_cast<TImageEnVect*>(view);
    if (!vect) return -1;
    const bool editor = view == ImageEnWin;
    const int width = view->ImageWidth();

    TFont font;
    font.SetColor(clBlack);
    int size = std::clamp(fontSize, 6, 600);
    font.SetSize(size);
    font.SetName(fontName.IsEmpty() ? FontDialog->Font()->Name() : fontName);

    const AnsiString prepared = PrepareCaptionText(this, text);
    TCanvas* canvas = AddCaptionForm->FontPaintBox->Canvas();
    const caption::TLineFit fit =
        caption::FitLines(SplitCaptionLines(prepared), width, size, OptionsForm->ComboBoxWhenCaptionsWrap->ItemIndex(),
                          [&](int pointSize, const AnsiString& line) {
                              font.SetSize(pointSize);
                              canvas->Font()->Assign(&font);
                              return canvas->TextWidth(line);
                          });
    size = fit.FontSize;
    font.SetSize(size);
    const int strip = fit.Lines * size + 10;
    // The band the caption needs, before anything changes: a caption the picture cannot take
    // leaves it as it was, the caption it would replace too. (Replacing takes off the old band
    // first, so the picture only shrinks before this caption's growth.)
    const caption::TGrowth asItIs = caption::Grow(width, view->ImageHeight(), strip, borderOption, location == 0);
    if (asItIs.Grows && !StepSizeAllowed("The caption was not added", asItIs.Width, asItIs.Height)) return -1;
    vect->SetObjText(-1, "");
    if (replaceExisting) RemoveCaptionObject(-1);
    const int height = view->ImageHeight();

    TImageEnProc* proc = view->Proc();
    const caption::TGrowth growth = caption::Grow(width, height, strip, borderOption, location == 0);
    if (growth.Grows) {
        // With a paint layer the step holds it too, so that undo gives it its old size back.
        const bool paintLayer = editor && PaintLayerIndex >= 0 && PaintLayerIndex < ImageEnWin->LayersCount();
        if (editor) proc->SaveUndoCaptioned("Adding Caption - Expanding Canvas", paintLayer ? ieuLayer : ieuImage);
        AutoUndoOff once(proc);
        ResizeCanvasOfView(view, growth.Width, growth.Height, TIEHAlign(growth.Horizontal), TIEVAlign(growth.Vertical),
                           OptionsForm->ColorBackgroundSave->ActiveColor(), !innerOn);
    }
    if (editor && (growth.ShiftX != 0 || growth.ShiftY != 0))
        OffsetObjectsForCanvasChange(-growth.ShiftX, -growth.ShiftY, 0, 0, true);

    if (editor) proc->SaveUndoCaptioned("Adding Caption - Adding Text", ieuObject);
    vect->SetObjKind(-1, iekMEMO);
    const int hobj = vect->AddNewObject();
    vect->SetObjName(hobj, "caption");
    vect->SetObjLeft(hobj, 0);
    vect->SetObjTop(hobj, growth.Top);
    vect->SetObjWidth(hobj, view->ImageWidth());
    vect->SetObjHeight(hobj, strip);
    vect->SetObjText(hobj, prepared);
    vect->SetObjFont(hobj, &font);
    vect->SetObjFontHeight(hobj, size);
    vect->SetObjFontStyles(hobj, TFontStyles{});
    vect->SetObjFontLocked(hobj, true);
    if (alignment == 0)
        vect->SetObjTextAlign(hobj, iejLeft);
    else if (alignment == 1)
        vect->SetObjTextAlign(hobj, iejCenter);
    vect->SetObjPenColor(hobj, textColor);
    vect->SetObjPenWidth(hobj, 1);
    vect->SetObjMemoBorderColor(hobj, borderColor);
    vect->SetObjMemoBorderStyle(hobj, borderOn ? psSolid : psClear);
    vect->SetObjBrushColor(hobj, innerColor);
    vect->SetObjBrushStyle(hobj, innerOn ? bsSolid : bsClear);
    vect->SetObjMemoCharsBrushStyle(hobj, bsClear);
    vect->SetObjTransparency(hobj, transparency);
    if (TIEVSoftShadow* shadow = vect->GetObjSoftShadow(hobj)) {
        shadow->Enabled = textShadow;
        if (textShadow) {
            shadow->Radius = OptionsForm->ShadowRadiusEdit->Value();
            shadow->OffsetX = OptionsForm->ShadowOffsetXEdit->Value();
            shadow->OffsetY = OptionsForm->ShadowOffsetYEdit->Value();
        }
    }
    vect->SetObjMemoMarginLeft(hobj, 2);
    vect->SetObjMemoMarginRight(hobj, 2);
    vect->SetObjMemoMarginTop(hobj, 2);
    vect->SetObjMemoMarginBottom(hobj, 2);
    vect->Update();

    if (editor) {
        RefreshCloseupView();
        UpdateObjectSelectButton();
        UpdateImageSizeStatus(true);
        SetDirty(true);
    }
    return hobj;
}

void TMainForm::TBItemAddImageCaptionClick(TObject*) {
    AddCaptionFromDialog();
    FocusEditorView();
}
