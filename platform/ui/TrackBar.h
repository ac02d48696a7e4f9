#pragma once
// A slider between Min and Max. A change of Position, by the user or the program, fires
// OnChange. A vertical track bar has Min at the top.

#include "platform/ui/WinControl.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
PICTAVO_ENUM_INFO(TTrackBarOrientation, "trHorizontal", "trVertical")
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
PICTAVO_ENUM_INFO(TTickMark, "tmBottomRight", "tmTopLeft", "tmBoth")
enum TTickStyle { tsNone, tsAuto, tsManual };
PICTAVO_ENUM_INFO(TTickStyle, "tsNone", "tsAuto", "tsManual")
// Where the position shows in a tool tip while the user drags the thumb.
enum TPositionToolTip { ptNone, ptTop, ptLeft, ptBottom, ptRight };
PICTAVO_ENUM_INFO(TPositionToolTip, "ptNone", "ptTop", "ptLeft", "ptBottom", "ptRight")

class TTrackBar : public TWinControl {
    PICTAVO_CLASS(TTrackBar)
public:
    explicit TTrackBar(TComponent* AOwner);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Frequency() const { return frequency_; }
    void SetFrequency(int v);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v);
    int LineSize() const { return lineSize_; }
    void SetLineSize(int v);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation v);
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark v);
    TTickStyle TickStyle() const { return tickStyle_; }
    void SetTickStyle(TTickStyle v);
    TPositionToolTip PositionToolTip() const { return positionToolTip_; }
    void SetPositionToolTip(TPositionToolTip v) { positionToolTip_ = v; }

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    void ApplyRange();
    void ApplyTicks();
    void ShowPositionTip();
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int frequency_ = 1;
    int pageSize_ = 2;
    int lineSize_ = 1;
    TTrackBarOrientation orientation_ = trHorizontal;
    TTickMark tickMarks_ = tmBottomRight;
    TTickStyle tickStyle_ = tsAuto;
    TPositionToolTip positionToolTip_ = ptNone;
    int syncing_ = 0;
};
