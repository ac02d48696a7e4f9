// The command surfaces as the form builds them from the command map: every built item
// against its row, the handlers bound by name (unbuilt ones disabled), the registry's
// faults, the shortcuts, the run-time menu sections and the preset-size menus.
#include "app/CommandMap.h"
#include "app/MainForm.h"
#include "app/MenuSections.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/Memo.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Built {
    std::string Surface;
    int Level;
    TMenuItem* Item;
};

void Walk(const std::string& surface, TMenuItem* parent, int level, std::vector<Built>& out) {
    for (int i = 0; i < parent->Count(); ++i) {
        out.push_back({surface, level, parent->Items(i)});
        Walk(surface, parent->Items(i), level + 1, out);
    }
}

TMenuItem* SurfaceRoot(const std::string& name) {
    auto* c = MainForm->FindComponent(name.c_str());
    if (auto* bar = dynamic_cast<TTBXToolbar*>(c)) return bar->Items();
    return dynamic_cast<TTBXPopupMenu*>(c)->Items();
}

std::vector<Built> WalkSurfaces() {
    std::vector<Built> built;
    for (const char* surface : CommandSurfaces()) Walk(surface, SurfaceRoot(surface), 0, built);
    return built;
}

std::vector<std::string> Captions(TMenuItem* parent) {
    std::vector<std::string> captions;
    for (int i = 0; i < parent->Count(); ++i) captions.push_back(parent->Items(i)->Caption().str());
    return captions;
}

using CommandMap = ProgramFormsTest;

TEST_F(CommandMap, EveryBuiltItemFollowsItsRow) {
    CreateForms();
    const std::vector<Built> built = WalkSurfaces();
    const auto rows = CommandRows();
    ASSERT_EQ(built.size(), rows.size());
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCommandRow& row = rows[i];
        const Built& b = built[i];
        auto* item = dynamic_cast<TTBCustomItem*>(b.Item);
        SCOPED_TRACE(std::to_string(i) + ": " + row.Caption);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(b.Surface, row.Surface);
        EXPECT_EQ(b.Level, row.Level);
        switch (row.Kind) {
            case ckSeparator: EXPECT_NE(dynamic_cast<TTBSeparatorItem*>(item), nullptr); break;
            case ckSpinEdit: EXPECT_NE(dynamic_cast<TTBXSpinEditItem*>(item), nullptr); break;
            case ckSubmenu: EXPECT_NE(dynamic_cast<TTBXSubmenuItem*>(item), nullptr); break;
            case ckItem: EXPECT_NE(dynamic_cast<TTBXItem*>(item), nullptr); break;
        }
        if (row.Kind != ckSeparator) {
            EXPECT_EQ(item->Caption().str(), row.Caption);
        }
        if (*row.Name) {
            EXPECT_EQ(item->Name().str(), row.Name);
        }
        EXPECT_TRUE(names.insert(item->Name().str()).second) << "names are unique";
        EXPECT_EQ(item->ShortCut(), *row.Keys ? TextToShortCut(row.Keys) : 0);
        if (*row.Keys) {
            EXPECT_NE(item->ShortCut(), 0) << row.Keys;
        }
        EXPECT_EQ(item->Tag(), row.Tag);
        EXPECT_EQ(item->Visible(), !(row.Flags & cfHidden));
        EXPECT_EQ(item->AutoCheck(), bool(row.Flags & cfCheck));
        EXPECT_EQ(item->RadioItem(), bool(row.Flags & cfRadio));
        EXPECT_EQ(item->Checked(), bool(row.Flags & cfMarked));
        const bool bound = !*row.OnClick || CommandRegistry().FindClick(row.OnClick);
        EXPECT_EQ(item->Enabled(), bound && !(row.Flags & cfDisabled));
        EXPECT_EQ(item->LinkSubitems() ? item->LinkSubitems()->Name().str() : "", row.Link);
    }
    // The members other code uses are the table's entries.
    EXPECT_EQ(MainForm->ItemUpdate->Caption(), "Check for &Updates");
    EXPECT_EQ(MainForm->TBSeparatorItemEndResizeMenu->Parent(), MainForm->ResizetoPresetSelectionSize);
    EXPECT_EQ(MainForm->CoolTrayIcon->PopupMenu(), MainForm->MainPopupMenu);
}

// The design's template rows stand for entries the program makes at run time: never shown.
TEST_F(CommandMap, TemplateRowsAreNeverShown) {
    CreateForms();
    int templates = 0;
    for (const Built& b : WalkSurfaces()) {
        const std::string caption = b.Item->Caption().str();
        if (caption != "__INTERNAL" && caption != "DYNAMICALLY SET MENU") continue;
        ++templates;
        EXPECT_FALSE(b.Item->Visible()) << b.Surface << ": " << b.Item->Name().str();
    }
    EXPECT_EQ(templates, 5);
}

TEST_F(CommandMap, TheProgramsRegistryHasNoFaultsAndFaultsAreFound) {
    EXPECT_EQ(CommandRegistry().Problems(), std::vector<std::string>{});
    TCommandRegistry r;
    r.Add("ItemUpdateClick", &TMainForm::ItemUpdateClick);
    r.Add("ItemUpdateClick", &TMainForm::ItemUpdateClick);
    r.Add("NoSuchEntryClick", &TMainForm::ItemUpdateClick);
    r.Add("TBItem_WatermarkItemClick", &TMainForm::ItemUpdateClick);  // a run-time section's
    r.AddPopup("File1Popup", TCommandPopupHandler([](TMainForm*, TObject*, bool) {}));
    r.AddPopup("NoSuchPopup", TCommandPopupHandler([](TMainForm*, TObject*, bool) {}));
    EXPECT_EQ(r.Problems(), (std::vector<std::string>{"handler registered twice: ItemUpdateClick",
                                                      "click handler used by no entry: NoSuchEntryClick",
                                                      "popup handler used by no submenu: NoSuchPopup"}));
}

// Registered handlers run with the clicked entry as sender and opening handlers on their
// surfaces; without a registration the entry is disabled.
TEST_F(CommandMap, HandlersAreBoundByName) {
    std::vector<std::string> log;
    TCommandRegistry r;
    r.Add("SaveChangesNowItemClick", [&](TMainForm*, TObject* sender) {
        log.push_back("save " + static_cast<TComponent*>(sender)->Name().str());
    });
    r.AddPopup("MainPopupMenuPopup", [&](TMainForm*, TObject*, bool fromLink) {
        log.push_back(std::string("tray opens") + (fromLink ? " via link" : ""));
    });
    TScopedCommandRegistry scoped(r);
    CreateForms();
    auto* save = dynamic_cast<TMenuItem*>(MainForm->FindComponent("SaveChangesNowItem"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->Enabled());
    save->Click();
    EXPECT_FALSE(MainForm->ItemUpdate->Enabled()) << "not registered here";
    MainForm->MainPopupMenu->Popup(10, 10);
    MainForm->MainPopupMenu->CloseMenu();
    EXPECT_EQ(log, (std::vector<std::string>{"save SaveChangesNowItem", "tray opens"}));
}

// Each visible entry's key runs its handler once; the keys of hidden entries reach nothing.
TEST_F(CommandMap, ShortcutsReachTheirVisibleEntryOnce) {
    std::vector<std::string> log;
    TCommandRegistry r;
    std::set<std::string> added;
    for (const TCommandRow& row : CommandRows())
        if (*row.Keys && added.insert(row.OnClick).second)
            r.Add(row.OnClick, [&log, name = std::string(row.OnClick)](TMainForm*, TObject*) { log.push_back(name); });
    TScopedCommandRegistry scoped(r);
    CreateForms();
    MainForm->Show();
    std::map<TShortCut, std::string> owners;
    for (const TCommandRow& row : CommandRows())
        if (*row.Keys && !(row.Flags & cfHidden)) owners[TextToShortCut(row.Keys)] = row.OnClick;
    for (const TCommandRow& row : CommandRows()) {
        if (!*row.Keys) continue;
        SCOPED_TRACE(row.Keys);
        log.clear();
        const TShortCut key = TextToShortCut(row.Keys);
        Word vk = 0;
        TShiftState shift;
        ShortCutToKey(key, vk, shift);
        uitest::KeyStroke(MainForm, vk, shift);
        uitest::ProcessEvents();
        EXPECT_EQ(log, std::vector<std::string>{owners.at(key)});
    }
}

TEST_F(CommandMap, RebuildingThePresetListsTwiceKeepsOneEntryPerSize) {
    CreateForms();
    OptionsForm->MemoFavoriteSizes->Lines()->SetText("300x200\n/comment\n\n50%\n");
    for (int i = 0; i < 2; ++i) MainForm->RebuildPresetSizeLists();
    EXPECT_EQ(Captions(MainForm->SetSelectionSize), (std::vector<std::string>{"300x200", "50%"}));
    EXPECT_EQ(Captions(MainForm->ResizetoPresetSelectionSize),
              (std::vector<std::string>{"80x60", "300x200", "50%", "-", "Custom Resize Dialog.."}));
    EXPECT_EQ(MainForm->ResizetoPresetSelectionSize->Items(0)->Tag(), 0) << "the design-time entry stays";
    EXPECT_EQ(MainForm->SetSelectionSize->Items(0)->Tag(), -1);

    OptionsForm->MemoFavoriteSizes->Lines()->SetText("\n/only comments\n\n");
    MainForm->RebuildPresetSizeLists();
    EXPECT_EQ(MainForm->SetSelectionSize->Count(), 0);
    EXPECT_EQ(Captions(MainForm->ResizetoPresetSelectionSize),
              (std::vector<std::string>{"80x60", "-", "Custom Resize Dialog.."}));
}

TEST_F(CommandMap, ClearingASectionKeepsTheMarkersAndWhatLiesOutside) {
    CreateForms();
    struct Case {
        const char* what;
        int first, last;  // indexes of the markers among a, b, c, d, e; -1 none, 9 not in the menu
        std::vector<std::string> left;
        int insertAt;
    };
    const Case cases[] = {
        {"no markers", -1, -1, {}, 0},
        {"first only", 1, -1, {"a", "b", "e"}, 2},
        {"last only", -1, 3, {"a", "d", "e"}, 1},
        {"both", 0, 4, {"a", "e"}, 1},
        {"a marker not found", 9, 3, {"a", "b", "c", "d", "e"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* menu = CreateComponent<TTBXSubmenuItem>(MainForm);
        std::vector<TMenuItem*> items;
        for (const char* caption : {"a", "b", "c", "d", "e"}) {
            items.push_back(CreateComponent<TTBXItem>(MainForm));
            items.back()->SetCaption(caption);
            menu->Add(items.back());
        }
        auto* stranger = CreateComponent<TTBXItem>(MainForm);
        auto marker = [&](int i) { return i < 0 ? nullptr : i == 9 ? stranger : items[size_t(i)]; };
        EXPECT_EQ(ClearMenuSection(menu, marker(c.first), marker(c.last)), c.insertAt);
        EXPECT_EQ(Captions(menu), c.left);
        menu->Free();
        stranger->Free();
    }
}

}  // namespace
