#include "util/ui/RtColorPicker.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Shape.h"

PICTAVO_BEGIN_PROPS(TColBtn, TSpeedButton)
    PICTAVO_PROP_DEFAULT(SqareColor, clBlack)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TColorPickerForm, TForm)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TColorPickCombo, TCustomComboBox)
    PICTAVO_PROP_DEFAULT(ActiveColor, clBlack)
    PICTAVO_PROP_DEFAULT(DropDnColor, clBtnFace)
    PICTAVO_PROP(OtherBtnCaption)
    PICTAVO_EVENT(OnChanged)
PICTAVO_END_PROPS

TColorPickerForm* ColorPickerForm = nullptr;

namespace {

constexpr TColor SysColor(int index) { return TColor(0xFF000000u | unsigned(index)); }

std::array<TPaletteColor, 56> MakeFixedColors() {
    std::array<TPaletteColor, 56> colors{};
    const int greys[2][7] = {{0, 32, 48, 64, 80, 96, 112}, {128, 144, 160, 176, 192, 208, 255}};
    // Red, yellow, green, cyan, blue, magenta as the channels they light.
    const bool hues[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    const int strong[7] = {64, 128, 192, 255, 255, 255, 255};
    const int weak[7] = {0, 0, 0, 0, 64, 128, 192};
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 7; ++row) {
            TColor c;
            if (col < 2) {
                const auto g = uint8_t(greys[col][row]);
                c = TColor(RGB(g, g, g));
            } else {
                const bool* on = hues[col - 2];
                auto v = [&](int ch) { return uint8_t(on[ch] ? strong[row] : weak[row]); };
                c = TColor(RGB(v(0), v(1), v(2)));
            }
            colors[row * 8 + col] = {c, nullptr};
        }
    return colors;
}

}  // namespace

const std::array<TPaletteColor, 56>& PaletteFixedColors() {
    static const std::array<TPaletteColor, 56> colors = MakeFixedColors();
    return colors;
}

const std::array<TPaletteColor, 27>& PaletteSystemColors() {
    static const std::array<TPaletteColor, 27> colors{{
        {SysColor(10), "Active Border"},
        {SysColor(2), "Active Caption"},
        {SysColor(12), "Application Workspace"},
        {SysColor(1), "Background"},
        {SysColor(15), "Button Face"},
        {SysColor(20), "Button Highlight"},
        {SysColor(16), "Button Shadow"},
        {SysColor(18), "ButtonText"},
        {SysColor(9), "Caption Text"},
        {SysColor(27), "Gradient active Caption"},
        {SysColor(28), "Gradient inactive Caption"},
        {SysColor(17), "Gray Text"},
        {SysColor(13), "Highlight"},
        {SysColor(14), "Highlight Text"},
        {SysColor(11), "Inactive Border"},
        {SysColor(3), "Inactive Caption"},
        {SysColor(19), "Inactive Caption Text"},
        {SysColor(24), "Info Back"},
        {SysColor(23), "Info Text"},
        {SysColor(4), "Menu"},
        {SysColor(7), "Menu Text"},
        {SysColor(0), "Scroll Bar"},
        {SysColor(21), "3D Shadow"},
        {SysColor(22), "3D Light"},
        {SysColor(5), "Window"},
        {SysColor(6), "Window Frame"},
        {SysColor(8), "Window Text"},
    }};
    return colors;
}

int HxbDpiFixHeight(int pixels) {
    const int ppi = Screen->PixelsPerInch();
    return ppi <= 96 ? pixels : (pixels * ppi + 48) / 96;
}

// ---- TColBtn ------------------------------------------------------------------------------

TColBtn::TColBtn(TComponent* AOwner) : TSpeedButton(AOwner) {
    SetMargin(-1);
    SetNumGlyphs(1);
}

void TColBtn::SetSqareColor(TColor v) {
    sqareColor_ = v;
    TBitmap glyph;
    glyph.SetSize(14, 14);
    TCanvas* c = glyph.Canvas();
    c->Pen()->SetColor(clGray);
    c->Brush()->SetColor(v);
    c->Rectangle(0, 0, 14, 14);
    // The glyph's transparent colour is the button's own; a square of that colour would vanish.
    const TColorRef own = ColorToRGB(Color());
    glyph.SetTransparentColor(TColor(ColorToRGB(v) == own ? ~own & 0xFFFFFF : own));
    SetGlyph(&glyph);
}

// ---- TColorPickerForm ---------------------------------------------------------------------

namespace {
constexpr int kClientHeight = 177;
}

TColorPickerForm::TColorPickerForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    // The drop-down places it under its combo; a default position would leave that to the
    // window manager on its first show.
    SetPosition(poDesigned);
    SetClientSize(255, kClientHeight);
    SetColor(clBtnFace);
    SetCaption("ColorPickerForm");
    SetKeyPreview(true);
    Shape1 = CreateComponent<TShape>(this);
    Shape1->SetParent(this);
    Shape1->SetAlign(alClient);
    Shape1->Brush()->SetStyle(bsClear);
    ColorDialog = CreateComponent<TColorDialog>(this);
    ColorDialog->SetOptions(TColorDialogOptions{cdFullOpen});

    OtherBtn = CreateComponent<TSpeedButton>(this);
    OtherBtn->SetParent(this);
    OtherBtn->SetFlat(true);
    OtherBtn->SetBounds(28, 150, Width() - 33, 20);
    OtherBtn->SetAnchors(TAnchors{akLeft, akBottom});
    OtherBtn->SetHint("Open standard Windows Color Dialogue");
    OtherBtn->SetShowHint(true);
    OtherBtn->OnClick = TNotifyEvent(this, &TColorPickerForm::OtherBtnClick);
    OnDeactivate = TNotifyEvent(this, &TColorPickerForm::FormDeactivate);
    OnKeyPress = TKeyPressEvent(this, &TColorPickerForm::FormKeyPress);
    // A form made at another resolution scales its controls right after it is made: the
    // buttons must be there for it.
    if (Scaled() && Screen && Screen->PixelsPerInch() != PixelsPerInch()) MakeButtons();
}

void TColorPickerForm::MakeButtons() {
    if (buttons_[0]) return;
    // Placed as if made with the form: anchored to the bottom, they kept their distance to it.
    const int shift = ClientHeight() - kClientHeight;
    auto makeButton = [this, shift](int index, int left, int top, TColor color, const char* hint) {
        auto* b = CreateComponent<TColBtn>(this);
        b->SetParent(this);
        b->SetBounds(left, top + shift, 20, 20);
        b->SetFlat(true);
        b->SetGroupIndex(1);
        b->SetAnchors(TAnchors{akLeft, akBottom});
        b->SetSqareColor(color);
        if (hint) {
            b->SetHint(hint);
            b->SetShowHint(true);
        }
        b->OnClick = TNotifyEvent(this, &TColorPickerForm::BtnClick);
        buttons_[index] = b;
    };
    makeButton(0, 5, 150, ColorDialog->Color(), "Custom Color, from standard Windows Color Dialogue");
    for (int i = 0; i < 56; ++i) makeButton(1 + i, 5 + 20 * (i % 8), 5 + 20 * (i / 8), PaletteFixedColors()[i].Color, nullptr);
    for (int i = 0; i < 27; ++i)
        makeButton(57 + i, 170 + 20 * (i % 4), 5 + 20 * (i / 4), PaletteSystemColors()[i].Color,
                   PaletteSystemColors()[i].Hint);
}

void TColorPickerForm::SetVisible(bool v) {
    if (v) MakeButtons();
    TForm::SetVisible(v);
}

void TColorPickerForm::BeforeDestruction() {
    if (ColorPickerForm == this) ColorPickerForm = nullptr;
    TForm::BeforeDestruction();
}

void TColorPickerForm::SetPickColor(TColor c) {
    MakeButtons();
    picked_ = c;
    TColBtn* match = nullptr;
    for (int i = 1; i < 84; ++i)
        if (buttons_[i]->SqareColor() == c) match = buttons_[i];
    if (!match) {
        buttons_[0]->SetSqareColor(c);
        match = buttons_[0];
    }
    match->SetDown(true);  // the group raises the others
}

void TColorPickerForm::BtnClick(TObject* Sender) {
    auto* b = dynamic_cast<TColBtn*>(Sender);
    if (!b) return;
    picked_ = b->SqareColor();
    Hide();
    if (combo_) combo_->SetActiveColor(picked_);
}

void TColorPickerForm::OtherBtnClick(TObject*) {
    MakeButtons();
    dialogOpen_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{dialogOpen_};
    ColorDialog->SetColor(picked_);
    if (!ColorDialog->Execute()) return;
    buttons_[0]->SetSqareColor(ColorDialog->Color());
    BtnClick(buttons_[0]);
}

void TColorPickerForm::FormDeactivate(TObject*) {
    if (!dialogOpen_) Hide();
}

void TColorPickerForm::FormKeyPress(TObject*, char& Key) {
    if (Key == 27) {
        Key = 0;
        Hide();
    }
}

// ---- TColorPickCombo ----------------------------------------------------------------------

TColorPickCombo::TColorPickCombo(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csOwnerDrawFixed);
    SetBounds(Left(), Top(), HxbDpiFixHeight(39), HxbDpiFixHeight(22));
    SetItemHeight(HxbDpiFixHeight(16));
    Items()->Add("1");
    SetItemIndex(0);
    OnDropDown = TNotifyEvent(this, &TColorPickCombo::MyDropDown);
    if (!ColorPickerForm) ColorPickerForm = CreateComponent<TColorPickerForm>(Application);
}

void TColorPickCombo::BeforeDestruction() {
    if (ColorPickerForm && ColorPickerForm->Serving() == this) {
        ColorPickerForm->SetServing(nullptr);
        ColorPickerForm->Hide();
    }
    TCustomComboBox::BeforeDestruction();
}

void TColorPickCombo::SetActiveColor(TColor v) {
    if (v == activeColor_) return;
    activeColor_ = v;
    Invalidate();
    if (OnChanged) OnChanged(this);
}

void TColorPickCombo::DrawItem(int, const TRect& Rect, TOwnerDrawState) {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect);
    const int h = Height(), m = h / 5;
    c->Pen()->SetColor(clGray);
    c->Brush()->SetColor(activeColor_);
    c->Rectangle(Rect.Left + m, Rect.Top + m, Rect.Left + h - m, Rect.Top + h - m);
}

void TColorPickCombo::MyDropDown(TObject*) {
    SetDroppedDown(false);  // the palette takes the list's place
    TColorPickerForm* palette = ColorPickerForm;
    if (!palette) return;
    palette->Buttons(0);  // made in the palette's own colour, before it takes the combo's
    TPoint p = ClientToScreen(TPoint(0, Height()));
    if (p.x + palette->Width() > Screen->Width()) p.x = Screen->Width() - palette->Width();
    if (p.y + palette->Height() > Screen->Height()) p.y = p.y - palette->Height() - Height();
    palette->SetColor(dropDnColor_);
    palette->SetBounds(p.x, p.y, palette->Width(), palette->Height());
    palette->SetServing(this);
    palette->SetPickColor(activeColor_);
    palette->OtherBtn->SetCaption(otherBtnCaption_);
    palette->Show();
}
