#pragma once
// A strip along one side of a form (or of a container) that holds toolbars and dockable
// panels in rows: a top or bottom dock lays each row out from left to right and stacks the
// rows downwards, a left or right dock lays each row out from top to bottom and puts the
// rows side by side from the left. The dock is as thick as its rows (0 when it holds nothing shown) and
// aligns itself to its side.

#include "platform/ui/WinControl.h"

#include <vector>

class TTBCustomDockableWindow;

enum TTBDockPosition { dpTop, dpBottom, dpLeft, dpRight };
PICTAVO_ENUM_INFO(TTBDockPosition, "dpTop", "dpBottom", "dpLeft", "dpRight")

class TTBXDock : public TWinControl {
    PICTAVO_CLASS(TTBXDock)
public:
    explicit TTBXDock(TComponent* AOwner);

    // Also aligns the dock to that side.
    TTBDockPosition Position() const { return position_; }
    void SetPosition(TTBDockPosition v);
    bool Vertical() const { return position_ == dpLeft || position_ == dpRight; }

    // The shown windows of the dock in rows, as laid out last: per row its DockRow and its
    // start and thickness across the dock.
    struct RowBand {
        int DockRow;
        int Start;
        int Thickness;
    };
    const std::vector<RowBand>& Rows() const { return rows_; }

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    friend class TTBCustomDockableWindow;
    // Lays the rows out and sizes the dock to them.
    void Arrange();
    // The dock's windows (shown or not) in layout order.
    std::vector<TTBCustomDockableWindow*> Windows() const;
    // Renumbers the rows 0, 1, ... in their order.
    void CompactRows();

    TTBDockPosition position_ = dpTop;
    std::vector<RowBand> rows_;
};
