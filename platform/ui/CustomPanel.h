#pragma once
// A container with bevels and a caption, painted by the layer: the outer bevel, the border
// in the panel's colour, the inner bevel, then the caption on one line. Aligned children
// stay inside the bevels.

#include "platform/ui/ControlTypes.h"
#include "platform/ui/CustomControl.h"

class TCustomPanel : public TCustomControl {
    PICTAVO_CLASS(TCustomPanel)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment v);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v);

protected:
    TCustomPanel(TComponent* AOwner, QWidget* widget);
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void TextChanged() override { Invalidate(); }
    void FontChanged() override;
    void EnabledChanged() override;

private:
    void Changed();
    TAlignment alignment_ = taCenter;
    TVerticalAlignment verticalAlignment_ = taVerticalCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    bool showCaption_ = true;
};
