#pragma once
// A bar that resizes the control aligned just before it (to its left for alLeft, above it
// for alTop, ...) when dragged. The control keeps at least MinSize; with AutoSnap a drag
// below that size collapses it to 0. OnCanResize may change or refuse a size; OnMoved
// follows the drag.

#include "platform/ui/GraphicControl.h"

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
PICTAVO_ENUM_INFO(TResizeStyle, "rsNone", "rsLine", "rsUpdate", "rsPattern")

using TCanResizeEvent = TClosure<void(TObject* Sender, int& NewSize, bool& Accept)>;

class TSplitter : public TGraphicControl {
    PICTAVO_CLASS(TSplitter)
public:
    explicit TSplitter(TComponent* AOwner);

    int MinSize() const { return minSize_; }
    void SetMinSize(int v) { minSize_ = v < 1 ? 1 : v; }
    bool AutoSnap() const { return autoSnap_; }
    void SetAutoSnap(bool v) { autoSnap_ = v; }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool v);
    TResizeStyle ResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle v) { resizeStyle_ = v; }

    // The control the bar resizes (null when none lies next to it).
    TControl* ResizeControl() const;
    // Resizes that control as a drag by Delta pixels (toward right or bottom) would.
    void MoveBy(int Delta);

    TNotifyEvent OnMoved;
    TCanResizeEvent OnCanResize;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The cursor follows the bar's direction (Align may have changed since).
    void MouseEnter() override;

private:
    bool Horizontal() const { return Align() == alTop || Align() == alBottom; }
    int MaxSize(const TControl* control) const;
    void ApplySize(TControl* control, int size);
    int minSize_ = 30;
    bool autoSnap_ = true;
    bool beveled_ = false;
    TResizeStyle resizeStyle_ = rsPattern;
    bool dragging_ = false;
    TPoint downAt_;
    int startSize_ = 0;
    TControl* target_ = nullptr;
};
