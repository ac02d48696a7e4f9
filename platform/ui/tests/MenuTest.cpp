// Menus: items built, found by caption and moved; each property reaches the Qt action; clicks reach the program after the menu
// closed, flip AutoCheck marks first and keep one radio item of a group checked; opening a
// submenu clicks its item; a handler may free or rebuild the items it came from (they are
// deleted once the click returns); shortcuts reach the focused control's popup menu, then the
// form's main menu; a form's menu bar sits above its client area.
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct MenuFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(0, 0, 320, 200);
        popup = new TPopupMenu(form);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TMenuItem* Item(TMenuItem* parent, const char* caption, TShortCut shortCut = 0) {
        auto* i = new TMenuItem(form);
        i->SetCaption(caption);
        i->SetShortCut(shortCut);
        i->OnClick = TNotifyEvent::FromFunction([this, i](TObject*) {
            log.push_back(i->Caption().str() + (i->Checked() ? " (checked)" : ""));
        });
        parent->Add(i);
        return i;
    }
    TForm* form = nullptr;
    TPopupMenu* popup = nullptr;
    std::vector<std::string> log;
};

TEST_F(MenuFixture, ItemsAreBuiltAndFoundByCaption) {
    TMenuItem* root = popup->Items();
    TMenuItem* capture = Item(root, "&Capture");
    Item(root, "-");
    TMenuItem* exit = Item(root, "E&xit");
    TMenuItem* region = Item(capture, "Selected &Region");
    EXPECT_EQ(root->Count(), 3);
    EXPECT_TRUE(root->Items(1)->IsLine());
    EXPECT_EQ(root->Find("exit"), exit) << "ampersands and case do not count";
    EXPECT_EQ(root->Find("Capture"), capture);
    EXPECT_EQ(root->Find("Selected Region"), nullptr) << "only direct children";
    EXPECT_EQ(region->Parent(), capture);
    EXPECT_EQ(region->GetParentMenu(), popup);
    EXPECT_EQ(root->IndexOf(exit), 2);
    exit->SetMenuIndex(0);
    EXPECT_EQ(root->Items(0), exit);
    EXPECT_EQ(popup->Menu()->actions().first()->text(), "E&xit") << "the Qt menu follows";

    root->Remove(capture);
    EXPECT_EQ(capture->Parent(), nullptr);
    EXPECT_EQ(root->Count(), 2);
    root->Insert(1, capture);
    EXPECT_EQ(popup->Menu()->actions()[1]->menu()->actions().size(), 1);
    EXPECT_THROW(root->Add(capture), EMenuError) << "an item sits in one menu only";
    EXPECT_THROW(root->Items(9), EMenuError);
    root->Delete(0);
    EXPECT_EQ(root->Count(), 2);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_TRUE(popup->Menu()->actions().isEmpty());
}

// Each property, set on its own, reaches the Qt action without disturbing what the others
// put there.
TEST_F(MenuFixture, TheActionFollowsEachPropertySetAlone) {
    TMenuItem* item = Item(popup->Items(), "&Open", TextToShortCut("Ctrl+O"));
    QAction* a = item->Qt()->action;
    EXPECT_EQ(a->text(), "&Open\tCtrl+O");
    item->SetCaption("-");
    EXPECT_TRUE(a->isSeparator());
    EXPECT_EQ(a->text(), "") << "a line keeps no text or shortcut";
    item->SetCaption("&Save");
    EXPECT_FALSE(a->isSeparator());
    EXPECT_EQ(a->text(), "&Save\tCtrl+O");
    item->SetShortCut(0);
    EXPECT_EQ(a->text(), "&Save");

    item->SetChecked(true);
    item->SetAutoCheck(true);
    item->SetAutoCheck(false);
    EXPECT_TRUE(a->isCheckable()) << "a checked item keeps its mark";
    EXPECT_TRUE(a->isChecked());
    item->SetChecked(false);
    item->SetAutoCheck(true);
    EXPECT_TRUE(a->isCheckable());
    item->SetAutoCheck(false);
    EXPECT_FALSE(a->isCheckable());

    item->SetEnabled(false);
    item->SetVisible(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(a->isVisible());
    item->SetCaption("&Save");
    EXPECT_FALSE(a->isEnabled()) << "setting the same caption changes nothing else";
    item->SetEnabled(true);
    item->SetVisible(true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->text(), "&Save");
}

TEST_F(MenuFixture, ClicksComeAfterTheMenuAndFlipMarks) {
    TMenuItem* root = popup->Items();
    TMenuItem* auto_ = Item(root, "Auto");
    auto_->SetAutoCheck(true);
    TMenuItem* plain = Item(root, "Plain");
    plain->SetChecked(true);
    plain->Qt()->action->trigger();
    auto_->Qt()->action->trigger();
    EXPECT_TRUE(log.empty()) << "the program hears of it once events are handled";
    uitest::ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"Plain (checked)", "Auto (checked)"}));
    EXPECT_TRUE(plain->Qt()->action->isChecked()) << "without AutoCheck the mark stays";
    auto_->Qt()->action->trigger();
    uitest::ProcessEvents();
    EXPECT_FALSE(auto_->Checked());
}

TEST_F(MenuFixture, RadioItemsOfAGroupKeepOneChecked) {
    TMenuItem* root = popup->Items();
    std::vector<TMenuItem*> modes;
    for (const char* c : {"Normal", "Lasso", "Circle"}) {
        TMenuItem* i = Item(root, c);
        i->SetRadioItem(true);
        i->SetAutoCheck(true);
        i->SetGroupIndex(1);
        modes.push_back(i);
    }
    TMenuItem* other = Item(root, "Other group");
    other->SetRadioItem(true);
    other->SetGroupIndex(2);
    other->SetChecked(true);
    modes[0]->SetChecked(true);
    modes[2]->Click();
    EXPECT_TRUE(modes[2]->Checked());
    EXPECT_FALSE(modes[0]->Checked());
    EXPECT_TRUE(other->Checked()) << "another group is left alone";
    EXPECT_FALSE(modes[0]->Qt()->action->isChecked());
    EXPECT_TRUE(modes[2]->Qt()->action->actionGroup() != nullptr) << "drawn as radio items";
}

TEST_F(MenuFixture, OpeningASubmenuClicksItsItem) {
    TMenuItem* devices = Item(popup->Items(), "Devices");
    int opened = 0;
    devices->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
        ++opened;
        devices->Clear();  // filled on every opening
        Item(devices, "Camera");
    });
    Item(devices, "stale");
    QMenu* sub = devices->Qt()->Submenu();
    emit sub->aboutToShow();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(devices->Count(), 1);
    EXPECT_EQ(devices->Items(0)->Caption(), "Camera");
}

// Records its deletion: a handler may free the item it runs for, which must outlive the
// handler.
struct WatchedItem : TMenuItem {
    WatchedItem(TComponent* owner, std::vector<std::string>& gone) : TMenuItem(owner), gone(gone) {}
    ~WatchedItem() override { gone.push_back(Caption().str()); }
    std::vector<std::string>& gone;
};

TEST_F(MenuFixture, AHandlerMayFreeItsOwnItemAndRebuildTheMenu) {
    // How the click arrives: through the menu (after it closed), or from the program.
    const std::function<void(TMenuItem*)> ways[] = {
        [](TMenuItem* i) {
            i->Qt()->action->trigger();
            uitest::ProcessEvents();
        },
        [](TMenuItem* i) { i->Click(); },
    };
    for (const auto& click : ways) {
        TMenuItem* root = popup->Items();
        root->Clear();
        std::vector<std::string> gone;
        auto* holder = new TComponent(form);
        auto* once = new WatchedItem(holder, gone);
        once->SetCaption("Once");
        once->SetName("Once");
        root->Add(once);
        auto* sibling = new WatchedItem(holder, gone);
        sibling->SetCaption("Sibling");
        root->Add(sibling);
        const std::string note = "kept in the handler's closure";
        once->OnClick = TNotifyEvent::FromFunction([&, note](TObject* Sender) {
            root->Clear();
            EXPECT_EQ(root->Count(), 0) << "the menu is emptied at once";
            EXPECT_TRUE(popup->Menu()->actions().isEmpty());
            EXPECT_TRUE(gone.empty()) << "deleted while its own click runs";
            EXPECT_EQ(static_cast<TMenuItem*>(Sender)->Caption(), "Once");
            EXPECT_EQ(static_cast<TMenuItem*>(Sender)->Parent(), nullptr);
            EXPECT_EQ(holder->FindComponent("Once"), nullptr) << "a rebuilt menu may take the name again";
            auto* fresh = new TMenuItem(holder);
            fresh->SetName("Once");
            fresh->SetCaption("Fresh");
            root->Add(fresh);
            // A nested dispatch that ends does not delete what the outer one still runs for.
            fresh->Click();
            EXPECT_TRUE(gone.empty());
            log.push_back(note);
        });
        click(once);
        EXPECT_EQ(log.back(), note);
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(gone, (std::vector<std::string>{"Once", "Sibling"})) << "deleted once the click returned";
        ASSERT_EQ(root->Count(), 1);
        EXPECT_EQ(root->Items(0)->Caption(), "Fresh");
        EXPECT_EQ(popup->Menu()->actions().size(), 1);
    }
}

TEST_F(MenuFixture, AHandlerMayFreeTheOwnerOfItsItem) {
    std::vector<std::string> gone;
    auto* holder = new TComponent(form);
    TMenuItem* root = popup->Items();
    auto* close = new WatchedItem(holder, gone);
    close->SetCaption("Close");
    root->Add(close);
    auto* sub = new WatchedItem(holder, gone);
    sub->SetCaption("Sub");
    close->Add(sub);
    close->OnClick = TNotifyEvent::FromFunction([&](TObject* Sender) {
        holder->Free();
        EXPECT_TRUE(gone.empty());
        EXPECT_EQ(static_cast<TMenuItem*>(Sender)->Owner(), nullptr);
        EXPECT_EQ(root->Count(), 0);
    });
    close->Qt()->action->trigger();
    uitest::ProcessEvents();
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{"Close", "Sub"}));
}

TEST_F(MenuFixture, ShortcutsReachPopupMenusOfTheFocusedControlThenTheMainMenu) {
    auto* main = new TMainMenu(form);
    TMenuItem* file = Item(main->Items(), "&File");
    Item(file, "&Save", ShortCut('S', TShiftState{ssCtrl}));
    Item(file, "Print", ShortCut('P', TShiftState{ssCtrl}))->SetEnabled(false);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetPopupMenu(popup);
    Item(popup->Items(), "Copy", ShortCut('S', TShiftState{ssCtrl}));
    form->Show();
    edit->SetFocus();
    uitest::KeyStroke(edit, 'S', TShiftState{ssCtrl});
    uitest::KeyStroke(edit, 'P', TShiftState{ssCtrl});
    edit->SetPopupMenu(nullptr);
    uitest::KeyStroke(edit, 'S', TShiftState{ssCtrl});
    EXPECT_EQ(log, (std::vector<std::string>{"Copy", "&Save"})) << "a disabled item takes no shortcut";
    EXPECT_EQ(edit->Text(), "") << "the keys went to the menus, not the edit";
    EXPECT_EQ(main->Items()->Find("Save"), nullptr);
    EXPECT_EQ(file->Find("save")->Qt()->action->text(), "&Save\tCtrl+S");
}

TEST_F(MenuFixture, ARightClickPopsUpTheControlsMenu) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetPopupMenu(popup);
    Item(popup->Items(), "Copy");
    int popups = 0;
    popup->OnPopup = TNotifyEvent::FromFunction([&](TObject*) { ++popups; });
    form->Show();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), edit->Widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit->Widget(), &e);
    ASSERT_TRUE(uitest::WaitUntil([&] { return popup->Showing(); }));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent(), edit);
    popup->CloseMenu();
    EXPECT_FALSE(popup->Showing());
}

TEST_F(MenuFixture, TheMenuBarSitsAboveTheClientArea) {
    form->SetClientWidth(300);
    form->SetClientHeight(150);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 100, 20);
    auto* main = new TMainMenu(form);
    Item(main->Items(), "&File");
    EXPECT_EQ(form->Menu(), main) << "the form's first main menu is its menu";
    ASSERT_GT(form->MenuHeight(), 0);
    EXPECT_EQ(form->ClientHeight(), 150) << "the client keeps its size";
    EXPECT_EQ(edit->Widget()->y(), form->MenuHeight()) << "the controls sit below the bar";
    EXPECT_EQ(edit->Top(), 0);
    auto* bar = form->Widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().first()->text(), "&File");
    EXPECT_EQ(form->ClientOrigin().y - form->Top(), form->Widget()->geometry().y() - form->Top() + form->MenuHeight());
    main->Free();
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->MenuHeight(), 0);
    EXPECT_EQ(form->ClientHeight(), 150);
    EXPECT_EQ(edit->Widget()->y(), 0);
}

}  // namespace
