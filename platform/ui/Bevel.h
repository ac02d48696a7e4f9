#pragma once
// A bevelled box, frame or line.

#include "platform/ui/GraphicControl.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
PICTAVO_ENUM_INFO(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
                  "bsSpacer")

enum TBevelStyle { bsLowered, bsRaised };
PICTAVO_ENUM_INFO(TBevelStyle, "bsLowered", "bsRaised")

class TBevel : public TGraphicControl {
    PICTAVO_CLASS(TBevel)
public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape v);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle v);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};
