#include "platform/ui/ColorBox.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/ColorDialog.h"

PICTAVO_BEGIN_PROPS(TColorBox, TCustomComboBox)
    PICTAVO_PROP_DEFAULT(DefaultColorColor, clBlack)
    PICTAVO_PROP_DEFAULT(NoneColorColor, clBlack)
    PICTAVO_PROP_DEFAULT(Selected, clBlack)
    PICTAVO_PROP_DEFAULT(Style, (TColorBoxStyle{cbStandardColors, cbExtendedColors, cbSystemColors}.ToInt()))
    PICTAVO_PROP_DEFAULT(TabStop, true)
PICTAVO_END_PROPS

namespace {

const TColor kStandard[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
                            clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite};
const TColor kExtended[] = {clMoneyGreen, clSkyBlue, clCream, clMedGray};
const TColor kSystem[] = {
    clActiveBorder, clActiveCaption, clAppWorkSpace, clBackground, clBtnFace, clBtnHighlight, clBtnShadow,
    clBtnText, clCaptionText, clGradientActiveCaption, clGradientInactiveCaption, clGrayText, clHighlight,
    clHighlightText, clHotLight, clInactiveBorder, clInactiveCaption, clInactiveCaptionText, clInfoBk, clInfoText,
    clMenu, clMenuBar, clMenuHighlight, clMenuText, clScrollBar, cl3DDkShadow, cl3DLight, clWindow, clWindowFrame,
    clWindowText};

constexpr const char* kCustomCaption = "Custom...";

}  // namespace

TColorBox::TColorBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    TCustomComboBox::SetStyle(csOwnerDrawFixed);
    SetBounds(0, 0, 145, 22);
    PopulateList();
}

void TColorBox::PopulateList() {
    TStrings* items = Items();
    items->BeginUpdate();
    items->Clear();
    auto add = [&](TColor c) {
        AnsiString name = ColorToString(c);
        if (style_.Contains(cbPrettyNames) && name.Length() > 2 && name.SubString(1, 2) == "cl")
            name = name.SubString(3, name.Length());
        items->AddObject(name, reinterpret_cast<TObject*>(intptr_t(c)));
    };
    if (style_.Contains(cbCustomColor))
        items->AddObject(kCustomCaption, reinterpret_cast<TObject*>(intptr_t(clBlack)));
    if (style_.Contains(cbStandardColors))
        for (TColor c : kStandard) add(c);
    if (style_.Contains(cbExtendedColors))
        for (TColor c : kExtended) add(c);
    if (style_.Contains(cbSystemColors))
        for (TColor c : kSystem) add(c);
    if (style_.Contains(cbIncludeNone)) add(clNone);
    if (style_.Contains(cbIncludeDefault)) add(clDefault);
    items->EndUpdate();
    SetSelected(selected_);
}

TColor TColorBox::Colors(int index) const {
    return TColor(reinterpret_cast<intptr_t>(Items()->Objects(index)));
}

AnsiString TColorBox::ColorNames(int index) const { return Items()->Strings(index); }

int TColorBox::IndexOfColor(TColor c) const {
    const int first = style_.Contains(cbCustomColor) ? 1 : 0;
    for (int i = first; i < Items()->Count(); ++i)
        if (Colors(i) == c) return i;
    return -1;
}

TColor TColorBox::Selected() const {
    const int i = ItemIndex();
    return i >= 0 ? Colors(i) : selected_;
}

void TColorBox::SetSelected(TColor v) {
    selected_ = v;
    int index = IndexOfColor(v);
    if (index < 0 && style_.Contains(cbCustomColor)) {
        Items()->SetObject(0, reinterpret_cast<TObject*>(intptr_t(v)));
        index = 0;
    }
    SetItemIndex(index);
}

void TColorBox::SetStyle(TColorBoxStyle v) {
    if (v == style_) return;
    style_ = v;
    PopulateList();
}

void TColorBox::SetDefaultColorColor(TColor v) {
    defaultColorColor_ = v;
    Invalidate();
}

void TColorBox::SetNoneColorColor(TColor v) {
    noneColorColor_ = v;
    Invalidate();
}

void TColorBox::Select() {
    const int i = ItemIndex();
    if (i == 0 && style_.Contains(cbCustomColor)) {
        if (!dialog_) dialog_ = new TColorDialog(this);
        dialog_->SetColor(Colors(0));
        if (dialog_->Execute()) Items()->SetObject(0, reinterpret_cast<TObject*>(intptr_t(dialog_->Color())));
        SetItemIndex(0);
    }
    if (i >= 0) selected_ = Colors(i);
    TCustomComboBox::Select();
}

// A swatch as high as the item with a black frame, then the name.
void TColorBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        TCustomComboBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index < 0 || Index >= Items()->Count()) return;
    TColor color = Colors(Index);
    if (color == clDefault) color = defaultColorColor_;
    else if (color == clNone) color = noneColorColor_;
    const int side = Rect.Height();
    TRect swatch = ::Rect(Rect.Left, Rect.Top, Rect.Left + side, Rect.Bottom);
    InflateRect(swatch, -1, -1);
    const TColor brush = c->Brush()->Color();
    c->Brush()->SetColor(color);
    c->FillRect(swatch);
    c->Brush()->SetColor(clBlack);
    c->FrameRect(swatch);
    c->Brush()->SetColor(brush);
    TRect text = ::Rect(Rect.Left + side + 2, Rect.Top, Rect.Right, Rect.Bottom);
    c->TextRect(text, Items()->Strings(Index), TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
}
