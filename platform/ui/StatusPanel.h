#pragma once
// One panel of a status bar.

#include "platform/core/Collection.h"
#include "platform/ui/ControlTypes.h"

enum TStatusPanelStyle { psText, psOwnerDraw };
PICTAVO_ENUM_INFO(TStatusPanelStyle, "psText", "psOwnerDraw")
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
PICTAVO_ENUM_INFO(TStatusPanelBevel, "pbNone", "pbLowered", "pbRaised")

class TStatusPanel : public TCollectionItem {
    PICTAVO_CLASS(TStatusPanel)
public:
    explicit TStatusPanel(TCollection* Collection);
    void Assign(TPersistent* Source) override;

    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& v);
    int Width() const { return width_; }
    void SetWidth(int v);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel v);
    AnsiString DisplayName() const override { return text_.IsEmpty() ? TCollectionItem::DisplayName() : text_; }

private:
    AnsiString text_;
    int width_ = 50;
    TStatusPanelStyle style_ = psText;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
};
