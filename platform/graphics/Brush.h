#pragma once
// The canvas brush: fill colour and style, or a pattern bitmap that tiles the fill.

#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObject.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
PICTAVO_ENUM_INFO(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                  "bsBDiagonal", "bsCross", "bsDiagCross")

class TBrush : public TGraphicsObject {
    PICTAVO_CLASS(TBrush)
public:
    TBrush() = default;
    ~TBrush() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor v);  // a clear brush becomes solid, as in the class library
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle v);
    // The pattern; the brush keeps a copy (null: none). Fills tile it from the origin.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* v);

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
};
