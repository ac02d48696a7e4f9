// The button with a drop-down menu: whether a click opens the menu or runs the click
// handler, by menu, drop-down handler and style.
#include "platform/ui/Application.h"
#include "platform/ui/TBXButton.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

enum class DropDown { NoHandler, Allows, Refuses };
enum class Where { Button, Arrow };

struct DropCase {
    const char* name;
    bool menu;
    DropDown handler;
    bool split;
    Where where;
    bool menuOpens;
    bool clickRuns;
};

TEST(TBXButtonTest, AClickOpensTheMenuOrRunsTheClickHandler) {
    const DropCase cases[] = {
        {"no menu", false, DropDown::NoHandler, false, Where::Button, false, true},
        {"no menu, handler not asked", false, DropDown::Refuses, false, Where::Button, false, true},
        {"menu", true, DropDown::NoHandler, false, Where::Button, true, false},
        {"menu, drop-down allowed", true, DropDown::Allows, false, Where::Button, true, false},
        {"menu, drop-down refused", true, DropDown::Refuses, false, Where::Button, false, true},
        {"split, button part", true, DropDown::Allows, true, Where::Button, false, true},
        {"split, arrow part", true, DropDown::Allows, true, Where::Arrow, true, false},
        {"split, arrow part refused", true, DropDown::Refuses, true, Where::Arrow, false, false},
        {"split without menu, arrow part", false, DropDown::Allows, true, Where::Arrow, false, true},
    };
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(60, 60, 300, 200);
    auto* menu = new TTBXPopupMenu(form);
    auto* item = new TTBXItem(form);
    item->SetCaption("To Clipboard: &Image");
    menu->Items()->Add(item);
    auto* button = new TTBXButton(form);
    button->SetParent(form);
    button->SetCaption("To &clipboard: ");
    button->SetBounds(10, 10, 140, 26);
    form->Show();
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0, asked = 0, popups = 0;
        button->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
        button->OnDropDown = c.handler == DropDown::NoHandler ? TTBXButtonDropDownEvent()
                                                              : TTBXButtonDropDownEvent::FromFunction([&](TObject* sender, bool& allow) {
                                                                    EXPECT_EQ(sender, button);
                                                                    ++asked;
                                                                    allow = c.handler == DropDown::Allows;
                                                                });
        menu->OnPopup = TNotifyEvent::FromFunction([&](TObject*) { ++popups; });
        button->SetDropDownMenu(c.menu ? menu : nullptr);
        button->SetDropDownCombo(c.split);
        uitest::Click(button, c.where == Where::Arrow ? button->Width() - 4 : 6, -1);
        uitest::ProcessEvents();
        EXPECT_EQ(menu->Showing(), c.menuOpens);
        EXPECT_EQ(popups, c.menuOpens ? 1 : 0);
        EXPECT_EQ(clicks, c.clickRuns ? 1 : 0);
        if (c.menuOpens) {
            EXPECT_EQ(menu->PopupComponent(), button);
            EXPECT_GE(menu->Menu()->y(), button->ClientToScreen(Point(0, button->Height())).y - 1) << "below the button";
        }
        menu->CloseMenu();
    }
    form->Hide();
    form->Free();
}

}  // namespace
