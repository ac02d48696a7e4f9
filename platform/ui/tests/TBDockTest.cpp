// Docks and what docks into them: toolbars laid out in rows and sized to their items, their
// "CurrentDock", "DockRow" and "DockPos" kept as the settings saver keeps them, and
// dockable panels that show, hide, float and dock again.
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

struct DockFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetName("MainForm");
        form->SetPosition(poDesigned);
        form->SetBounds(40, 40, 600, 400);
        top = MakeDock("TBXDock_MainMenu", dpTop);
        bottom = MakeDock("TBXDock_ImageBottom", dpBottom);
        right = MakeDock("TBXDock_ImageRight", dpRight);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TTBXDock* MakeDock(const char* name, TTBDockPosition position) {
        auto* d = new TTBXDock(form);
        d->SetName(name);
        d->SetPosition(position);
        d->SetParent(form);
        return d;
    }
    TTBXToolbar* Toolbar(const char* name, TTBXDock* dock, int buttons) {
        auto* t = new TTBXToolbar(form);
        t->SetName(name);
        for (int i = 0; i < buttons; ++i) {
            auto* item = new TTBXItem(form);
            item->SetCaption(AnsiString("B") + AnsiString(i));
            t->Items()->Add(item);
        }
        t->SetCurrentDock(dock);
        return t;
    }

    // What the settings saver makes of "Component.Property": a component-valued property
    // as the component's name (nothing for none), a number as its text; and back.
    std::map<std::string, std::string> Save(const std::vector<std::string>& paths) {
        std::map<std::string, std::string> store;
        for (const std::string& path : paths) {
            TPropPath p = FindPropPath(form, AnsiString(path));
            EXPECT_TRUE(p) << path;
            if (!p) continue;
            if (p.Prop->PropType->Kind == tkClass) {
                if (auto* c = dynamic_cast<TComponent*>(GetObjectProp(p.Instance, p.Prop))) store[path] = c->Name().str();
            } else {
                store[path] = IntToStr(int(GetOrdProp(p.Instance, p.Prop))).str();
            }
        }
        return store;
    }
    void Load(const std::map<std::string, std::string>& store, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            auto it = store.find(path);
            if (it == store.end()) continue;  // a missing key leaves the property alone
            TPropPath p = FindPropPath(form, AnsiString(path));
            if (p.Prop->PropType->Kind == tkClass) SetObjectProp(p.Instance, p.Prop, form->FindComponent(AnsiString(it->second)));
            else SetOrdProp(p.Instance, p.Prop, StrToInt(AnsiString(it->second)));
        }
    }

    TForm* form = nullptr;
    TTBXDock* top = nullptr;
    TTBXDock* bottom = nullptr;
    TTBXDock* right = nullptr;
};

TEST_F(DockFixture, ToolbarsLieInRowsAndTheDockIsAsThickAsItsRows) {
    EXPECT_EQ(top->Height(), 0) << "an empty dock takes no room";
    TTBXToolbar* a = Toolbar("A", top, 3);
    TTBXToolbar* b = Toolbar("B", top, 2);
    const int rowHeight = a->Height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(top->Width(), form->ClientWidth());
    EXPECT_EQ(top->Height(), rowHeight) << "both in row 0";
    EXPECT_EQ(b->Left(), a->Left() + a->Width()) << "one after the other";
    b->SetDockPos(400);
    EXPECT_EQ(b->Left(), 400);
    b->SetDockRow(3);
    EXPECT_EQ(top->Height(), 2 * rowHeight) << "an empty row takes no room";
    EXPECT_EQ(b->Top(), rowHeight);
    a->Hide();
    EXPECT_EQ(top->Height(), rowHeight);
    EXPECT_EQ(b->Top(), 0);
    a->Show();

    // The toolbar follows its items; a side dock lays it out from top to bottom.
    const int width = b->Width();
    auto* more = new TTBXItem(form);
    more->SetCaption("More");
    b->Items()->Add(more);
    EXPECT_GT(b->Width(), width);
    more->SetVisible(false);
    EXPECT_EQ(b->Width(), width);
    b->SetCurrentDock(right);
    EXPECT_EQ(b->Widget()->findChild<QToolBar*>()->orientation(), Qt::Vertical);
    EXPECT_GT(b->Height(), b->Width());
    EXPECT_EQ(right->Width(), b->Width());
    EXPECT_EQ(right->Left() + right->Width(), form->ClientWidth());
    EXPECT_EQ(top->Height(), rowHeight);
}

TEST_F(DockFixture, ThePlacementRoundTripsThroughTheSaversPathsAndPlacesTheToolbar) {
    const std::vector<std::string> paths = {"TBXToolbar_Object.CurrentDock", "TBXToolbar_Object.DockRow",
                                            "TBXToolbar_Object.DockPos", "TBXToolbarScanner.CurrentDock",
                                            "TBXToolbarScanner.DockRow", "TBXToolbarScanner.DockPos"};
    TTBXToolbar* object = Toolbar("TBXToolbar_Object", top, 2);
    TTBXToolbar* scanner = Toolbar("TBXToolbarScanner", top, 2);
    scanner->SetDockRow(1);
    scanner->SetDockPos(120);
    const auto saved = Save(paths);
    EXPECT_EQ(saved, (std::map<std::string, std::string>{{"TBXToolbar_Object.CurrentDock", "TBXDock_MainMenu"},
                                                         {"TBXToolbar_Object.DockRow", "0"},
                                                         {"TBXToolbar_Object.DockPos", "0"},
                                                         {"TBXToolbarScanner.CurrentDock", "TBXDock_MainMenu"},
                                                         {"TBXToolbarScanner.DockRow", "1"},
                                                         {"TBXToolbarScanner.DockPos", "120"}}));

    // Moved elsewhere, then the saved values are loaded: in any order of the entries the
    // toolbar lands in its dock, row and place.
    scanner->SetCurrentDock(bottom);
    scanner->SetDockRow(0);
    scanner->SetDockPos(0);
    object->SetFloating(true);
    EXPECT_EQ(Save(paths).count("TBXToolbar_Object.CurrentDock"), 0u) << "a floating toolbar stores no dock";
    Load(saved, {paths.rbegin(), paths.rend()});
    EXPECT_EQ(scanner->CurrentDock(), top);
    EXPECT_EQ(object->CurrentDock(), top);
    EXPECT_FALSE(object->Floating());
    EXPECT_EQ(scanner->Top(), object->Height()) << "row 1";
    EXPECT_EQ(scanner->Left(), 120);
    EXPECT_EQ(bottom->Height(), 0);
}

TEST_F(DockFixture, ADockablePanelShowsHidesFloatsAndDocks) {
    auto* panel = new TTBXDockablePanel(form);
    panel->SetName("TBXDockablePanel_Tools");
    panel->SetCaption("Tool Options");
    panel->SetBounds(0, 0, 180, 260);
    auto* pages = new TPanel(form);
    pages->SetParent(panel);
    pages->SetAlign(alClient);
    panel->SetCurrentDock(right);
    form->Show();
    EXPECT_EQ(right->Width(), 180);
    EXPECT_EQ(pages->Top(), panel->CaptionHeight()) << "the client area lies below the caption";
    EXPECT_EQ(pages->Height(), 260 - panel->CaptionHeight());
    EXPECT_TRUE(panel->Widget()->isVisible());

    panel->Hide();
    EXPECT_EQ(right->Width(), 0);
    EXPECT_FALSE(panel->Widget()->isVisible());
    panel->Show();
    EXPECT_EQ(right->Width(), 180);

    panel->SetFloating(true);
    ASSERT_TRUE(panel->Floating());
    EXPECT_EQ(panel->CurrentDock(), nullptr);
    EXPECT_EQ(right->Width(), 0);
    TCustomForm* window = GetParentForm(panel);
    ASSERT_NE(window, form);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "Tool Options");
    EXPECT_EQ(window->ClientWidth(), 180);
    EXPECT_EQ(panel->HomeForm(), form);
    panel->Hide();
    EXPECT_FALSE(window->Visible()) << "the floating window goes with the panel";
    panel->Show();
    EXPECT_TRUE(window->Visible());
    window->Close();
    EXPECT_FALSE(panel->Visible()) << "closing the floating window hides the panel";

    panel->Show();
    panel->SetCurrentDock(right);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(right->Width(), 180);
    EXPECT_EQ(GetParentForm(panel), form);
}

}  // namespace
