#pragma once
// The base of toolbars and dockable panels: a window that sits in a row of a TTBXDock or
// floats as a tool window of its form. The user moves it by its drag handle: dropped on a
// dock of the same form it joins the row under the pointer (or a new row above or below
// them), dropped elsewhere it floats there. CurrentDock (the dock, null while floating),
// DockRow and DockPos (the row, and the offset along the row in pixels) are published, so a
// settings saver restores the placement; setting them places the window. A window put on a
// plain control instead of a dock stays where its bounds say, sized to its contents.

#include "platform/ui/WinControl.h"

class TTBXDock;
namespace ui_detail {
class DockDragHandle;
class DockFloatingWindow;
struct DockDrag;
}

class TTBCustomDockableWindow : public TWinControl {
    PICTAVO_CLASS(TTBCustomDockableWindow)
public:
    ~TTBCustomDockableWindow() override;
    void BeforeDestruction() override;
    void SetParent(TWinControl* AParent) override;

    // The dock holding the window; null while it floats or sits on a plain control.
    TTBXDock* CurrentDock() const;
    // Docks it at DockRow and DockPos; null floats it where it is.
    void SetCurrentDock(TTBXDock* v);
    // Rows count from the top (from the left in a side dock); a row without a shown window
    // takes no room.
    int DockRow() const { return dockRow_; }
    void SetDockRow(int v);
    // Pixels from the start of the row; a window never overlaps the one before it.
    int DockPos() const { return dockPos_; }
    void SetDockPos(int v);
    bool Floating() const;
    // Floats the window at its place on the screen, or docks it again in the dock it left.
    void SetFloating(bool v);
    // The window takes the rest of its row.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    // The form whose docks the window moves between (the one it floats above).
    TCustomForm* HomeForm() const;

protected:
    TTBCustomDockableWindow(TComponent* AOwner, QWidget* widget);

    // The size the window asks for, laid out along a vertical or a horizontal row.
    virtual TPoint NaturalSize(bool vertical) const = 0;
    // The window now lies along a vertical or a horizontal row.
    virtual void OrientationChanged(bool vertical) { (void)vertical; }
    bool Vertical() const { return vertical_; }
    // The contents changed their size: the dock, the floating window or the window itself
    // follows.
    void ContentSizeChanged();

    void VisibleChanged() override;
    void TextChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTBXDock;
    friend class ui_detail::DockDragHandle;
    friend class ui_detail::DockFloatingWindow;
    friend struct ui_detail::DockDrag;
    void DragStart(int screenX, int screenY);
    void DragMove(int screenX, int screenY);
    void DragEnd(int screenX, int screenY);
    void FloatAt(const TPoint& screenTopLeft);
    // Ends a drag: into row (a DockRow, renumbered with the dock's others) at pos of dock,
    // or floating with its top-left corner at screen when dock is null.
    void DropAt(TTBXDock* dock, int row, int pos, const TPoint& screen);
    void SetHome(TCustomForm* form);
    void UpdateOrientation();

    int dockRow_ = 0;
    int dockPos_ = 0;
    bool stretch_ = false;
    bool vertical_ = false;
    TTBXDock* lastDock_ = nullptr;
    TCustomForm* home_ = nullptr;
    ui_detail::DockFloatingWindow* floatingWindow_ = nullptr;
    std::unique_ptr<ui_detail::DockDrag> drag_;
};
