// The options dialog as the catalogue builds it: every row's control on its page, of its
// class, with its default, reachable by "Name.Property" as the settings savers reach it,
// and the savers' entries in table order.
#include "app/OptionsCatalogue.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Strings.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "storage/rsPropSaver.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using OptionsCatalogue = ProgramFormsTest;

std::vector<AnsiString> Properties(const char* list) {
    std::vector<AnsiString> out;
    AnsiString rest = list;
    while (!rest.IsEmpty()) {
        const int comma = rest.Pos(",");
        out.push_back(comma ? rest.SubString(1, comma - 1) : rest);
        rest = comma ? rest.SubString(comma + 1, rest.Length()) : AnsiString();
    }
    return out;
}

TEST_F(OptionsCatalogue, EveryRowsControlStandsOnItsPageWithItsDefault) {
    CreateForms();
    ASSERT_TRUE(OptionsForm);
    std::set<std::string> names;
    for (const TOptionRow& row : OptionRows()) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(names.insert(row.Name).second) << "one row per name";
        if (!row.HasControl()) continue;
        TComponent* control = OptionsForm->FindComponent(row.Name);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->ClassInfo(), &row.Class());
        auto* page = dynamic_cast<TTabSheet*>(OptionsForm->FindComponent(row.Page));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->PageControl(), OptionsForm->OptionTreePageControl);
        bool onPage = false;
        for (TControl* c = dynamic_cast<TControl*>(control); c && !onPage; c = c->Parent()) onPage = c == page;
        EXPECT_TRUE(onPage);

        bool first = true;
        for (const AnsiString& property : Properties(row.Properties)) {
            Variant value;
            ASSERT_TRUE(OptionsForm->rsPropSaver1->GetPublishProperty(AnsiString(row.Name) + "." + property, value))
                << property.str();
            if (first) {
                EXPECT_TRUE(SameText(value.AsString(), row.Default)) << value.AsString().str();
            }
            first = false;
        }
    }
}

TEST_F(OptionsCatalogue, ThePagesFollowTheTree) {
    CreateForms();
    TPageControl* pages = OptionsForm->OptionTreePageControl;
    ASSERT_EQ(size_t(pages->PageCount()), OptionPages().size());
    for (size_t i = 0; i < OptionPages().size(); ++i) {
        EXPECT_EQ(pages->Pages(int(i))->Name(), OptionPages()[i].Name);
        EXPECT_EQ(pages->Pages(int(i))->Caption(), OptionPages()[i].Caption);
    }
}

TEST_F(OptionsCatalogue, TheSaversKeepTheirRowsInTableOrder) {
    CreateForms();
    for (auto [saver, which] : {std::pair{OptionsForm->rsPropSaver1, TOptionSaver::Saver1},
                                std::pair{OptionsForm->rsPropSaver2, TOptionSaver::Saver2}}) {
        std::vector<AnsiString> expected;
        for (const TOptionRow& row : OptionRows())
            if (row.Saver == which)
                for (const AnsiString& property : Properties(row.Properties))
                    expected.push_back(AnsiString(row.Name) + "." + property);
        std::vector<AnsiString> entries;
        for (int i = 0; i < saver->Properties()->Count(); ++i) {
            const AnsiString entry = saver->Properties()->Strings(i);
            entries.push_back(entry.SubString(1, entry.Pos(",") ? entry.Pos(",") - 1 : entry.Length()));
        }
        EXPECT_EQ(entries, expected);
    }
    EXPECT_EQ(OptionsForm->rsPropSaver2->Properties()->Strings(0),
              "CheckBoxSkipSaveSettingsOnShutdown.Checked,\"False\",\"\",");
}

// A settings file's values reach the controls through the savers' entries.
TEST_F(OptionsCatalogue, TheSettingsFileReachesTheControls) {
    CreateForms();
    WriteSettings(
        "[OptionsForm.rsPropSaver1]\nFolderPathEdit.Text=\"My Shots\"\n"
        "[OptionsForm.rsPropSaver2]\nComboBoxDefaultImageFormat.ItemIndex=3\nJamPathEditStartupFolder.Path=\"/x\"\n");
    MainForm->LoadSettings();
    Variant v;
    ASSERT_TRUE(OptionsForm->rsPropSaver1->GetPublishProperty("FolderPathEdit.Text", v));
    EXPECT_EQ(v.AsString(), "My Shots");
    ASSERT_TRUE(OptionsForm->rsPropSaver2->GetPublishProperty("ComboBoxDefaultImageFormat.ItemIndex", v));
    EXPECT_EQ(v.AsInteger(), 3);
    ASSERT_TRUE(OptionsForm->rsPropSaver2->GetPublishProperty("JamPathEditStartupFolder.Path", v));
    EXPECT_EQ(v.AsString(), "/x");
}

}  // namespace
