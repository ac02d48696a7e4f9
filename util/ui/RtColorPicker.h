#pragma once
// TColorPickCombo: a small combo box showing the chosen colour; dropping it down opens a
// palette of 56 fixed colours, 27 system colours (kept as system colours, so they follow
// the theme), the last custom colour and a button to the colour dialog. One palette window
// serves every combo of the program.

#include "platform/graphics/Color.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/SpeedButton.h"

#include <array>

class TColorDialog;
class TColorPickCombo;
class TShape;

// A square colour button of the palette.
class TColBtn : public TSpeedButton {
    PICTAVO_CLASS(TColBtn)
public:
    explicit TColBtn(TComponent* AOwner);
    TColor SqareColor() const { return sqareColor_; }
    // Paints the 14 x 14 glyph: the colour framed in grey, kept visible on its own colour.
    void SetSqareColor(TColor v);

private:
    TColor sqareColor_ = clBlack;
};

// One colour of the palette's tables.
struct TPaletteColor {
    TColor Color;
    const char* Hint;  // system colours only
};
// Buttons 1 .. 56 and 57 .. 83, in button order.
const std::array<TPaletteColor, 56>& PaletteFixedColors();
const std::array<TPaletteColor, 27>& PaletteSystemColors();

class TColorPickerForm : public TForm {
    PICTAVO_CLASS(TColorPickerForm)
public:
    explicit TColorPickerForm(TComponent* AOwner);
    void SetVisible(bool v) override;
    // The shared picker may go before the combo boxes it serves (the application frees forms
    // in its own order): they must no longer find it.
    void BeforeDestruction() override;

    // Presses the button of c, or shows c on the custom button.
    void SetPickColor(TColor c);
    void BtnClick(TObject* Sender);
    void OtherBtnClick(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);

    TColBtn* Buttons(int index) {  // 0 custom, 1 .. 83
        MakeButtons();
        return buttons_[index];
    }
    TSpeedButton* OtherBtn = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TShape* Shape1 = nullptr;
    TColor PickedColor() const { return picked_; }
    TColorPickCombo* Serving() const { return combo_; }
    void SetServing(TColorPickCombo* combo) { combo_ = combo; }

private:
    // The colour buttons come when first wanted: most runs never open the palette.
    void MakeButtons();
    std::array<TColBtn*, 84> buttons_{};
    TColor picked_ = clBlack;
    bool dialogOpen_ = false;
    TColorPickCombo* combo_ = nullptr;
};

// The palette, made by the first combo; null before.
extern TColorPickerForm* ColorPickerForm;

class TColorPickCombo : public TCustomComboBox {
    PICTAVO_CLASS(TColorPickCombo)
public:
    explicit TColorPickCombo(TComponent* AOwner);
    void BeforeDestruction() override;

    TColor ActiveColor() const { return activeColor_; }
    // Fires OnChanged for a new value only.
    void SetActiveColor(TColor v);
    TColor DropDnColor() const { return dropDnColor_; }
    void SetDropDnColor(TColor v) { dropDnColor_ = v; }
    AnsiString OtherBtnCaption() const { return otherBtnCaption_; }
    void SetOtherBtnCaption(const AnsiString& v) { otherBtnCaption_ = v; }
    TNotifyEvent OnChanged;

    void MyDropDown(TObject* Sender);

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
    TColor activeColor_ = clBlack;
    TColor dropDnColor_ = clBtnFace;
    AnsiString otherBtnCaption_ = "&Other colors...";
};

// pixels at the screen's pixels per inch when that is above 96 (halves round up).
int HxbDpiFixHeight(int pixels);
