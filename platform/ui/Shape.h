#pragma once
// A rectangle, square, rounded box, ellipse or circle drawn with Pen and Brush.

#include "platform/ui/GraphicControl.h"

class TBrush;
class TPen;

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
PICTAVO_ENUM_INFO(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")

class TShape : public TGraphicControl {
    PICTAVO_CLASS(TShape)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType v);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* v);  // copies through Assign
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* v);

protected:
    void Paint() override;

private:
    void StyleChanged(TObject* Sender);
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};
