#pragma once
// The menu bar of a form: the first main menu a form owns becomes the form's Menu, shown
// across the top of the window above the client area.

#include "platform/ui/Menu.h"

class TCustomForm;
namespace ui_detail {
struct MainMenuBar;
}

class TMainMenu : public TMenu {
    PICTAVO_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    void BeforeDestruction() override;

    // The form showing the menu; null when none.
    TCustomForm* Form() const { return form_; }
    // Height of the bar in pixels (0 while no form shows it).
    int BarHeight() const;

protected:
    QWidget* RootWidget() const override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    // Shows the bar on form (null: on no form), keeping the form's client size.
    void AttachTo(TCustomForm* form);
    std::unique_ptr<ui_detail::MainMenuBar> bar_;
    TCustomForm* form_ = nullptr;
};
