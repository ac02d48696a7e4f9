#pragma once
// A popup menu of the toolbar pack: a TPopupMenu whose items may be the pack's, and which may
// show the items of a submenu instead (LinkSubitems): the same item objects, taken afresh at
// every popup, after OnPopup and the submenu's OnPopup (with FromLink set) have run.

#include "platform/ui/PopupMenu.h"

class TTBCustomItem;

class TTBXPopupMenu : public TPopupMenu {
    PICTAVO_CLASS(TTBXPopupMenu)
public:
    explicit TTBXPopupMenu(TComponent* AOwner);
    ~TTBXPopupMenu() override;

    TTBCustomItem* LinkSubitems() const { return link_; }
    void SetLinkSubitems(TTBCustomItem* v);

protected:
    void DoPopup(TObject* Sender) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TTBCustomItem* link_ = nullptr;
};
