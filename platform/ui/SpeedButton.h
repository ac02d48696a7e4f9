#pragma once
// A button without a window of its own, for tool bars and palettes. Buttons of one parent
// with the same GroupIndex (not 0) work as a group: one of them is Down at a time, and with
// AllowAllUp a click on the down button raises it again. A Flat button shows its frame
// only under the mouse or while down.

#include "platform/ui/BitBtn.h"
#include "platform/ui/GraphicControl.h"

class TSpeedButton : public TGraphicControl {
    PICTAVO_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v);
    bool Down() const { return down_; }
    void SetDown(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* v);  // copies through Assign
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs v);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout v);
    int Margin() const { return margin_; }
    void SetMargin(int v);
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void TextChanged() override { Invalidate(); }
    void EnabledChanged() override;

private:
    void GlyphChanged(TObject* Sender);
    // The other buttons of the group follow this one's Down and AllowAllUp.
    void UpdateExclusive();

    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    bool allowAllUp_ = false;
    bool down_ = false;
    bool flat_ = false;
    int groupIndex_ = 0;
    bool transparent_ = true;
    bool pressed_ = false;  // the left button went down on it and is still down
    bool hot_ = false;      // the mouse is over it
};
