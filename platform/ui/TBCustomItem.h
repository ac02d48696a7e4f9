#pragma once
// The base of the toolbar pack's items: a menu item (caption, hint, shortcut, check mark
// flipped before OnClick with AutoCheck, radio exclusion by GroupIndex under one parent,
// picture, children) that also shows on toolbars. What it adds:
// - DisplayMode: how a toolbar button shows the item (picture only, falling back to the
//   caption when it has none; caption only; picture and caption).
// - FontSizePercent: the size of a toolbar button's caption.
// - OnPopup: runs each time the item's submenu opens, before it shows.
// - LinkSubitems: the submenu shows the items of another submenu instead, the same item
//   objects, taken afresh at every opening; the other submenu's OnPopup runs first with
//   FromLink set.

#include "platform/ui/MenuItem.h"

class TTBCustomItem;

enum TTBItemDisplayMode { nbdmDefault, nbdmTextOnly, nbdmTextOnlyInMenus, nbdmImageAndText };
PICTAVO_ENUM_INFO(TTBItemDisplayMode, "nbdmDefault", "nbdmTextOnly", "nbdmTextOnlyInMenus", "nbdmImageAndText")

using TTBPopupEvent = TClosure<void(TTBCustomItem* Sender, bool FromLink)>;

class TTBCustomItem : public TMenuItem {
    PICTAVO_CLASS(TTBCustomItem)
public:
    explicit TTBCustomItem(TComponent* AOwner);
    ~TTBCustomItem() override;

    TTBItemDisplayMode DisplayMode() const { return displayMode_; }
    void SetDisplayMode(TTBItemDisplayMode v);
    // The size of the button's caption, in percent of the toolbar's font (the pack's
    // FontSettings.Size).
    int FontSizePercent() const { return fontSizePercent_; }
    void SetFontSizePercent(int v);
    TTBCustomItem* LinkSubitems() const { return link_; }
    void SetLinkSubitems(TTBCustomItem* v);

    TTBPopupEvent OnPopup;

protected:
    TTBCustomItem(TComponent* AOwner, QAction* action);
    void SubmenuOpening() override;
    // Fires OnPopup.
    virtual void DoPopup(TTBCustomItem* Sender, bool FromLink);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTBXPopupMenu;
    TTBItemDisplayMode displayMode_ = nbdmDefault;
    int fontSizePercent_ = 100;
    TTBCustomItem* link_ = nullptr;
};
