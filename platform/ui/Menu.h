#pragma once
// The base of main and popup menus: a tree of items under Items, the image list of their
// pictures, and the search for an item by its shortcut.

#include "platform/ui/MenuItem.h"

class TImageList;

class TMenu : public TComponent {
    PICTAVO_CLASS(TMenu)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; its children are the menu's entries.
    TMenuItem* Items() const { return items_; }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* v);

    // The enabled, visible item with this shortcut (searched depth first), or null.
    TMenuItem* FindShortCut(TShortCut ShortCut) const;
    // Clicks the item with this shortcut; false when there is none.
    bool IsShortCut(TShortCut ShortCut);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The widget that shows the root item's children (a menu bar or a popup).
    virtual QWidget* RootWidget() const = 0;
    // Whether the item shows its picture from Images (a menu bar shows captions only).
    virtual bool ShowsPicture(const TMenuItem*) const { return true; }

private:
    friend struct ui_detail::MenuItemQt;
    TMenuItem* items_ = nullptr;
    TImageList* images_ = nullptr;
};
