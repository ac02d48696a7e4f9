#pragma once
// A drop-down list of colours, each shown as a swatch and its name ("clRed", or "Red" with
// cbPrettyNames). Selected is the chosen colour; a colour not in the list is kept (and with
// cbCustomColor shown as the first item, "Custom...", which asks the colour dialog when the
// user picks it).

#include "platform/graphics/Color.h"
#include "platform/ui/CustomComboBox.h"

class TColorDialog;

enum TColorBoxStyleItem {
    cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault, cbCustomColor,
    cbPrettyNames, cbCustomColors
};
PICTAVO_ENUM_INFO(TColorBoxStyleItem, "cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone",
                  "cbIncludeDefault", "cbCustomColor", "cbPrettyNames", "cbCustomColors")
using TColorBoxStyle = Set<TColorBoxStyleItem, cbStandardColors, cbCustomColors>;
PICTAVO_SET_INFO(TColorBoxStyle)

class TColorBox : public TCustomComboBox {
    PICTAVO_CLASS(TColorBox)
public:
    explicit TColorBox(TComponent* AOwner);

    TColor Selected() const;
    void SetSelected(TColor v);
    // The colours the list offers (replaces the combo box's drawing style of the base).
    TColorBoxStyle Style() const { return style_; }
    void SetStyle(TColorBoxStyle v);
    TColor DefaultColorColor() const { return defaultColorColor_; }
    void SetDefaultColorColor(TColor v);
    TColor NoneColorColor() const { return noneColorColor_; }
    void SetNoneColorColor(TColor v);

    TColor Colors(int index) const;  // raises EListError outside the list
    AnsiString ColorNames(int index) const;

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void Select() override;

private:
    void PopulateList();
    int IndexOfColor(TColor c) const;
    TColor selected_ = clBlack;
    TColorBoxStyle style_ = TColorBoxStyle{cbStandardColors, cbExtendedColors, cbSystemColors};
    TColor defaultColorColor_ = clBlack;
    TColor noneColorColor_ = clBlack;
    TColorDialog* dialog_ = nullptr;
};
