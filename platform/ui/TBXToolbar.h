#pragma once
// A toolbar: a row of items (buttons, submenus that drop down, separators, spin boxes) with a
// grip to drag it by. Items are menu items (the pack's TTBCustomItem kinds, or plain
// TMenuItem), added under Items like the entries of a menu; each button shows its picture
// from Images (its caption when it has none, or both by the item's DisplayMode) and its
// short hint as tooltip. The toolbar is as large as its items. As MenuBar it is the form's
// menu bar: its submenus open from their captions and Alt with an underlined letter opens
// one. The shortcuts of its items are the form's (an invisible or disabled item's do
// nothing; those of a hidden toolbar neither).

#include "platform/ui/ShortCuts.h"
#include "platform/ui/TBCustomDockableWindow.h"

class TImageList;
class TMenu;
class TMenuItem;
namespace ui_detail {
struct ToolbarQt;
class ToolbarItems;
}

class TTBXToolbar : public TTBCustomDockableWindow {
    PICTAVO_CLASS(TTBXToolbar)
public:
    explicit TTBXToolbar(TComponent* AOwner);
    ~TTBXToolbar() override;

    // The root item; its children are the toolbar's items.
    TMenuItem* Items() const;
    TImageList* Images() const;
    // Setting the list again shows its current pictures.
    void SetImages(TImageList* v);
    bool MenuBar() const { return menuBar_; }
    void SetMenuBar(bool v);

    // Clicks the enabled, visible item with this shortcut; false when there is none.
    bool IsShortCut(TShortCut ShortCut);
    // Only a toolbar in a dock (or floating) has its grip: on a plain control it stays put.
    void SetParent(TWinControl* AParent) override;

protected:
    TPoint NaturalSize(bool vertical) const override;
    void OrientationChanged(bool vertical) override;
    void FontChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend struct ui_detail::ToolbarQt;
    friend class ui_detail::ToolbarItems;
    std::unique_ptr<ui_detail::ToolbarQt> qt_;
    TMenu* items_ = nullptr;
    bool menuBar_ = false;
};
