// Items of the toolbar pack: run-time sections by index with separators counted, check marks
// flipped before the handler, radio groups per parent, submenus that show another submenu's
// items, shortcuts of toolbar items, the spin item, and the buttons' display modes.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace {

struct ItemsFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(40, 40, 480, 300);
        dock = new TTBXDock(form);
        dock->SetName("TBXDock_Top");
        dock->SetParent(form);
        toolbar = new TTBXToolbar(form);
        toolbar->SetName("TBXToolbar_Object");
        toolbar->SetCurrentDock(dock);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    template <class T = TTBXItem>
    T* Item(TMenuItem* parent, const char* caption, TShortCut shortCut = 0) {
        auto* i = new T(form);
        i->SetCaption(caption);
        i->SetShortCut(shortCut);
        i->OnClick = TNotifyEvent::FromFunction([this, i](TObject* sender) {
            log.push_back(i->Caption().str() + (i->Checked() ? " (checked)" : "") + (sender == i ? "" : " (other sender)"));
        });
        if (parent) parent->Add(i);
        return i;
    }
    QToolBar* Bar() const { return toolbar->Widget()->findChild<QToolBar*>(); }
    std::vector<QString> BarTexts() const {
        std::vector<QString> out;
        for (QAction* a : Bar()->actions()) out.push_back(a->isSeparator() ? QString("-") : a->iconText());
        return out;
    }
    std::vector<std::string> Captions(const TMenuItem* parent) const {
        std::vector<std::string> out;
        for (int i = 0; i < parent->Count(); ++i) out.push_back(parent->Items(i)->Caption().str());
        return out;
    }

    TForm* form = nullptr;
    TTBXDock* dock = nullptr;
    TTBXToolbar* toolbar = nullptr;
    std::vector<std::string> log;
};

TEST_F(ItemsFixture, ItemsComeAndGoByIndexWithSeparatorsCounted) {
    TMenuItem* root = toolbar->Items();
    TTBXItem* save = Item(root, "&Save");
    root->Add(new TTBSeparatorItem(form));
    TTBXItem* print = Item(root, "Quick print");
    TTBXItem* undo = Item(nullptr, "Undo");
    root->Insert(1, undo);
    ASSERT_EQ(root->Count(), 4);
    EXPECT_TRUE(root->Items(2)->IsLine());
    EXPECT_EQ(root->IndexOf(print), 3);
    EXPECT_EQ(BarTexts(), (std::vector<QString>{"Save", "Undo", "-", "Quick print"})) << "the bar follows the order";

    root->Remove(undo);
    EXPECT_EQ(undo->Parent(), nullptr);
    EXPECT_EQ(root->Count(), 3);
    root->Delete(0);
    EXPECT_EQ(BarTexts(), (std::vector<QString>{"-", "Quick print"}));
    EXPECT_THROW(root->Items(5), EMenuError);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_TRUE(Bar()->actions().isEmpty());
    undo->Free();
    (void)save;

    // A run-time section between a first entry and a separator marker: the old entries go
    // from the marker's index - 1 down to the first's + 1, the new ones go in after the first.
    auto* resize = new TTBXSubmenuItem(form);
    root->Add(resize);
    Item(resize, "80x60");
    Item(resize, "old 1");
    Item(resize, "old 2");
    auto* marker = new TTBSeparatorItem(form);
    resize->Add(marker);
    Item(resize, "Custom Resize Dialog..");
    const int e = resize->IndexOf(marker);
    for (int i = e - 1; i >= 1; --i) resize->Delete(i);
    int p = 1;
    for (const char* size : {"160x120", "50%"}) resize->Insert(p++, Item(nullptr, size));
    EXPECT_EQ(Captions(resize), (std::vector<std::string>{"80x60", "160x120", "50%", "-", "Custom Resize Dialog.."}));
    QMenu* menu = resize->Qt()->Submenu();
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions()[2]->text(), "50%");
    EXPECT_TRUE(menu->actions()[3]->isSeparator());
    EXPECT_TRUE(menu->actions()[3]->text().isEmpty()) << "a separator's text is drawn as a heading";
}

TEST_F(ItemsFixture, ChecksFlipBeforeTheHandlerAndRadioItemsExcludeOnlyTheirOwnGroupAndParent) {
    TMenuItem* root = toolbar->Items();
    std::vector<TTBXItem*> tools;
    for (const char* c : {"Arrow", "Text", "Highlight"}) {
        TTBXItem* i = Item(root, c);
        i->SetAutoCheck(true);
        i->SetRadioItem(true);
        i->SetGroupIndex(1);
        tools.push_back(i);
    }
    TTBXItem* cursor = Item(root, "Capture cursor");
    cursor->SetAutoCheck(true);
    auto* sub = new TTBXSubmenuItem(form);
    root->Add(sub);
    TTBXItem* elsewhere = Item(sub, "Same group, other parent");
    elsewhere->SetRadioItem(true);
    elsewhere->SetGroupIndex(1);
    elsewhere->SetChecked(true);

    tools[0]->Qt()->action->trigger();
    cursor->Qt()->action->trigger();
    EXPECT_TRUE(log.empty()) << "clicks reach the program once events are handled";
    uitest::ProcessEvents();
    tools[2]->Qt()->action->trigger();
    cursor->Qt()->action->trigger();
    uitest::ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"Arrow (checked)", "Capture cursor (checked)", "Highlight (checked)",
                                             "Capture cursor"}));
    EXPECT_FALSE(tools[0]->Checked());
    EXPECT_TRUE(tools[2]->Checked());
    EXPECT_TRUE(elsewhere->Checked()) << "another parent's group is its own";
    EXPECT_TRUE(tools[2]->Qt()->action->isChecked()) << "the button shows the mark";
    EXPECT_FALSE(tools[0]->Qt()->action->isChecked());
}

TEST_F(ItemsFixture, ALinkedSubmenuShowsTheTargetsCurrentItemsAndRunsItsPopupHandler) {
    // The target sits in the menu bar; its handler rebuilds it on every opening.
    auto* menuBar = new TTBXToolbar(form);
    menuBar->SetMenuBar(true);
    menuBar->SetCurrentDock(dock);
    auto* tools = new TTBXSubmenuItem(form);
    tools->SetCaption("&Tools");
    menuBar->Items()->Add(tools);
    ASSERT_NE(menuBar->Widget()->findChild<QMenuBar*>(), nullptr);
    int openings = 0;
    std::vector<std::string> popups;
    tools->OnPopup = TTBPopupEvent::FromFunction([&](TTBCustomItem* sender, bool fromLink) {
        popups.push_back(sender->Caption().str() + (fromLink ? " via link" : ""));
        tools->Clear();
        ++openings;
        for (int i = 0; i < openings; ++i) Item(tools, ("Tool " + std::to_string(i + 1)).c_str());
    });
    auto* external = new TTBXSubmenuItem(form);
    external->SetCaption("External tools");
    external->OnPopup = TTBPopupEvent::FromFunction([&](TTBCustomItem* sender, bool fromLink) {
        popups.push_back(sender->Caption().str() + (fromLink ? " via link" : ""));
    });
    external->SetLinkSubitems(tools);
    toolbar->Items()->Add(external);

    QMenu* shown = external->Qt()->Submenu();
    for (int opening = 1; opening <= 2; ++opening) {
        emit shown->aboutToShow();
        ASSERT_EQ(shown->actions().size(), opening);
        for (int i = 0; i < opening; ++i)
            EXPECT_EQ(shown->actions()[i], tools->Items(i)->Qt()->action) << "the target's own items";
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"External tools", "&Tools via link", "External tools",
                                                "&Tools via link"}));
    shown->actions()[1]->trigger();
    uitest::ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"Tool 2"})) << "the target's item, with itself as sender";

    // A popup menu links the same way; the target's handler also runs when it is opened
    // directly, without the flag.
    auto* popup = new TTBXPopupMenu(form);
    popup->SetLinkSubitems(tools);
    emit popup->Menu()->aboutToShow();
    EXPECT_EQ(popup->Menu()->actions().size(), 3);
    emit tools->Qt()->Submenu()->aboutToShow();
    EXPECT_EQ(popups.back(), "&Tools");
    tools->Free();
    EXPECT_EQ(external->LinkSubitems(), nullptr);
    EXPECT_EQ(popup->LinkSubitems(), nullptr);
    emit shown->aboutToShow();
    EXPECT_TRUE(shown->actions().isEmpty());
}

TEST_F(ItemsFixture, ShortcutsOfToolbarItemsReachTheirHandlerOnceAndNotThroughHiddenOrDisabledItems) {
    TMenuItem* root = toolbar->Items();
    Item(root, "Save", ShortCut('S', TShiftState{ssCtrl}));
    Item(root, "Delete", ShortCut('D', TShiftState{ssCtrl}))->SetEnabled(false);
    Item(root, "Hidden", ShortCut('H', TShiftState{ssCtrl}))->SetVisible(false);
    auto* copy = new TTBXSubmenuItem(form);
    root->Add(copy);
    Item(copy, "Copy path", ShortCut('K', TShiftState{ssCtrl}));
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    for (Word key : {'S', 'D', 'H', 'K'}) uitest::KeyStroke(edit, key, TShiftState{ssCtrl});
    EXPECT_EQ(log, (std::vector<std::string>{"Save", "Copy path"}));
    EXPECT_EQ(edit->Text(), "");

    log.clear();
    toolbar->SetFloating(true);
    uitest::KeyStroke(edit, 'S', TShiftState{ssCtrl});
    EXPECT_EQ(log, (std::vector<std::string>{"Save"})) << "a floating toolbar still belongs to the form";
    toolbar->Hide();
    uitest::KeyStroke(edit, 'S', TShiftState{ssCtrl});
    EXPECT_EQ(log.size(), 1u) << "a hidden toolbar's items take no keys";
}

TEST_F(ItemsFixture, TheSpinItemKeepsItsRangeStepAndSizeAndReportsChangesAndEditing) {
    auto* spin = new TTBXSpinEditItem(form);
    spin->SetHint("Background removal threshold");
    spin->SetMinValue(20);
    spin->SetMaxValue(220);
    spin->SetIncrement(2);
    spin->SetValue(20);
    spin->SetMaxLength(3);
    toolbar->Items()->Add(spin);
    const int narrow = toolbar->Width();
    spin->SetEditWidth(160);
    EXPECT_EQ(toolbar->Width(), narrow + 160 - 64) << "the toolbar makes room for the wider box";

    QDoubleSpinBox* box = spin->Box();
    ASSERT_EQ(box->parentWidget(), Bar()) << "shown on the toolbar";
    EXPECT_EQ(box->minimum(), 20);
    EXPECT_EQ(box->maximum(), 220);
    EXPECT_EQ(box->singleStep(), 2);
    EXPECT_EQ(box->width(), 160);
    EXPECT_EQ(box->findChild<QLineEdit*>()->maxLength(), 3);

    std::vector<double> changes;
    struct Handler {
        std::vector<double>* changes;
        void ValueChange(TObject*, double v) { changes->push_back(v); }
    } handler{&changes};
    const TTBXSpinValueChangeEvent attached(&handler, &Handler::ValueChange);
    spin->OnValueChange = attached;
    spin->SetValue(300);
    EXPECT_EQ(spin->Value(), 220) << "kept inside the range";
    box->stepDown();
    EXPECT_EQ(spin->Value(), 218);
    // Set while the handler is detached: nothing runs; attached again it is the same one.
    spin->OnValueChange = nullptr;
    spin->SetValue(75);
    spin->OnValueChange = TTBXSpinValueChangeEvent(&handler, &Handler::ValueChange);
    EXPECT_TRUE(spin->OnValueChange == attached);
    EXPECT_EQ(changes, (std::vector<double>{220, 218}));
    EXPECT_EQ(box->value(), 75);

    int edits = 0;
    spin->OnBeginEdit = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, spin);
        ++edits;
    });
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(uitest::WaitUntil([&] { return edits == 1; })) << "editing begins with the focus";
}

TEST_F(ItemsFixture, AnItemShowsItsPictureAloneOrWithItsCaption) {
    auto* images = new TImageList(form);
    images->SetSize(16, 16);
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images->Add(&picture, nullptr);
    toolbar->SetImages(images);
    TTBXItem* capture = Item(toolbar->Items(), "&Capture");
    capture->SetImageIndex(0);
    TTBXItem* plain = Item(toolbar->Items(), "No picture");
    auto* button = qobject_cast<QToolButton*>(Bar()->widgetForAction(capture->Qt()->action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(button->text(), "Capture") << "no underline marker, no shortcut text";
    EXPECT_FALSE(button->icon().isNull());
    const int iconOnly = toolbar->Width();

    capture->SetDisplayMode(nbdmImageAndText);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_GT(toolbar->Width(), iconOnly) << "the toolbar grows with the caption";
    capture->SetDisplayMode(nbdmDefault);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(toolbar->Width(), iconOnly);
    auto* textButton = qobject_cast<QToolButton*>(Bar()->widgetForAction(plain->Qt()->action));
    EXPECT_TRUE(textButton->icon().isNull()) << "a button without a picture shows its caption";
}

// A bar docked at a window's right edge opens its overflow menu below its chevron, ending at
// the chevron's right edge: right of it, the menu would lie outside the window.
TEST_F(ItemsFixture, AVerticalBarsOverflowMenuOpensBelowItsChevron) {
    dock->SetPosition(dpRight);
    dock->SetAlign(alRight);
    for (int i = 0; i < 30; ++i) Item(toolbar->Items(), ("Item " + std::to_string(i)).c_str());
    form->Show();
    uitest::ProcessEvents();
    auto* chevron = Bar()->findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
    ASSERT_NE(chevron, nullptr);
    ASSERT_TRUE(uitest::WaitUntil([&] { return chevron->isVisible(); })) << "the items overflow";
    QRect menu;
    QTimer::singleShot(0, [&] {
        if (QMenu* m = chevron->menu()) {
            menu = m->geometry();
            m->close();
        }
    });
    chevron->click();
    const QRect button(chevron->mapToGlobal(QPoint(0, 0)), chevron->size());
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_TRUE(menu.top() > button.bottom() || menu.bottom() < button.top()) << "below (or above) the chevron";
    EXPECT_EQ(menu.right(), button.right()) << "ending at its right edge";
}

}  // namespace
