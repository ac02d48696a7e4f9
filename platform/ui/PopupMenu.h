#pragma once
// A menu that pops up at a point: through Popup, on a right click of a control whose
// PopupMenu it is (AutoPopup), or from the tray icon. OnPopup runs just before it shows;
// PopupComponent names the control it popped up for.

#include "platform/graphics/Geometry.h"
#include "platform/ui/Menu.h"

class QMenu;

class TPopupMenu : public TMenu {
    PICTAVO_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Shows the menu with its top-left corner at the screen point and returns; the chosen
    // item's OnClick runs when messages are next handled.
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* v);
    TPoint PopupPoint() const { return popupPoint_; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    // Closes the menu when it is open.
    void CloseMenu();
    bool Showing() const;

    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

    // The Qt menu (for the tray icon).
    QMenu* Menu() const;

protected:
    virtual void DoPopup(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    QWidget* RootWidget() const override;

private:
    TComponent* popupComponent_ = nullptr;
    TPoint popupPoint_;
    bool autoPopup_ = true;
};
