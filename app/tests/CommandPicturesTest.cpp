// The command pictures: every entry of the command map has its row, every picture the table
// names is found (in the fallback theme the install script brings, or among the program's
// own), the visible toolbar buttons show one unless the table decides otherwise, and a new
// icon size draws the same pictures at that size.
#include "app/CommandMap.h"
#include "app/CommandPictures.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXToolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every built entry of the surfaces in the table's order, with whether a person can see it.
void Walk(TMenuItem* parent, bool shown, std::vector<std::pair<TMenuItem*, bool>>& out) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        out.emplace_back(item, shown && item->Visible());
        Walk(item, shown && item->Visible(), out);
    }
}

// Opaque pixels of a picture of the list.
int InkOf(TImageList* list, int index) {
    TBitmap picture(list->Width(), list->Height(), pf32bit);
    list->SetBkColor(clWhite);
    list->GetBitmap(index, &picture);
    list->SetBkColor(clNone);
    int ink = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) ink += (picture.PixelRGB(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

TEST(CommandPictureTable, EveryEntryHasARowAndEveryNamedPictureIsFound) {
    for (const TCommandRow& row : CommandRows()) {
        if (row.Kind == ckSeparator) continue;
        EXPECT_NE(FindCommandPicture(CommandPictureKey(row)), nullptr)
            << row.Surface << ": " << row.Caption << " has no row (key " << CommandPictureKey(row) << ")";
    }
    for (const char* handler : RunTimeSectionHandlers())
        EXPECT_NE(FindCommandPicture(handler), nullptr) << handler;
    TBitmap picture;
    for (const TCommandPicture& row : CommandPictures()) {
        if (!row.Picture.Name) continue;
        // The first name alone: a fallback must not hide a misspelt or missing picture.
        EXPECT_TRUE(LoadThemePicture(TThemePicture{row.Picture.Name}, 16, &picture))
            << row.Key << ": no picture \"" << row.Picture.Name << "\" in " << CurrentIconTheme();
    }
}

using CommandPictures = ProgramFormsTest;

TEST_F(CommandPictures, VisibleToolbarButtonsAndMenuEntriesShowTheirPictures) {
    CreateForms();
    std::vector<std::pair<TMenuItem*, bool>> built;
    for (const char* surface : CommandSurfaces()) {
        auto* c = MainForm->FindComponent(surface);
        auto* bar = dynamic_cast<TTBXToolbar*>(c);
        Walk(bar ? bar->Items() : dynamic_cast<TTBXPopupMenu*>(c)->Items(), true, built);
    }
    const auto rows = CommandRows();
    ASSERT_EQ(built.size(), rows.size());
    int shown = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TCommandRow& row = rows[i];
        const std::string surface = row.Surface;
        const bool toolbar = surface == "TBXToolbar_Object" || surface == "TBXToolbarScanner";
        TMenuItem* item = built[i].first;
        // Toolbar buttons, and the entries of menus (the menu bar's own menus show captions).
        if (!built[i].second || row.Kind == ckSeparator || row.Kind == ckSpinEdit) continue;
        if (toolbar ? row.Level != 0 : row.Level == 0 && surface == "TBXToolbar_MainMenu") continue;
        TImageList* images = toolbar ? MainForm->TBImageList_ToolbarResized : MainForm->ImageList_MenusResized;
        ASSERT_GT(images->Count(), 0) << "the lists are filled";
        const TCommandPicture* picture = FindCommandPicture(CommandPictureKey(row));
        ASSERT_NE(picture, nullptr) << row.Caption;
        if (!HasPicture(picture->Picture)) {
            EXPECT_EQ(item->ImageIndex(), -1) << row.Caption;
            continue;
        }
        EXPECT_GE(item->ImageIndex(), 0) << row.Surface << ": " << row.Caption << " shows no picture";
        EXPECT_LT(item->ImageIndex(), images->Count()) << row.Caption;
        if (item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
            EXPECT_GT(InkOf(images, item->ImageIndex()), 4) << row.Caption << ": an empty picture";
        }
        ++shown;
    }
    EXPECT_GT(shown, 40);
}

TEST_F(CommandPictures, ANewIconSizeDrawsTheSamePicturesAtThatSize) {
    CreateForms();
    const int count = MainForm->ImageList_Menus->Count();
    const int save = MainForm->CommandImageIndex("SaveChangesNowItemClick");
    ASSERT_GE(save, 0);
    EXPECT_EQ(MainForm->CommandImageIndex("TBItemSortByItemClick"), -1) << "no picture, by the table";
    const int ink16 = InkOf(MainForm->ImageList_Menus, save);

    MainForm->FillCommandPictures(32);
    for (TImageList* list : {MainForm->ImageList_Menus, MainForm->TBImageList_Toolbar}) {
        EXPECT_EQ(list->Width(), 32);
        EXPECT_EQ(list->Count(), count);
    }
    EXPECT_EQ(MainForm->CommandImageIndex("SaveChangesNowItemClick"), save) << "indices stay";
    EXPECT_GT(InkOf(MainForm->ImageList_Menus, save), 2 * ink16) << "drawn at the larger size, not padded";
    MainForm->FillCommandPictures(16);
    EXPECT_EQ(MainForm->ImageList_Menus->Width(), 16);
}

// The options' toolbar icon size reaches the toolbars, the menus and the quick-capture bar,
// each picture drawn at that size.
TEST_F(CommandPictures, TheOptionsIconSizeReachesEveryList) {
    CreateForms();
    const int save = MainForm->CommandImageIndex("SaveChangesNowItemClick");
    ASSERT_GE(save, 0);
    const int ink16 = InkOf(MainForm->TBImageList_ToolbarResized, save);
    for (const int size : {24, 32}) {
        OptionsForm->ComboBoxToolbarIconSizing->SetItemIndex(size == 24 ? 2 : 3);  // "24x24", "32x32"
        MainForm->ApplyOptionsToUI();
        for (TImageList* list : {MainForm->TBImageList_ToolbarResized, MainForm->ImageList_MenusResized})
            EXPECT_EQ(list->Width(), size);
        EXPECT_EQ(MainForm->TBImageList_ToolbarResized->Count(), MainForm->TBImageList_Toolbar->Count());
        EXPECT_EQ(MainForm->TBXToolbar_Object->Images(), MainForm->TBImageList_ToolbarResized);
        EXPECT_EQ(MainForm->TBXToolbar_MainMenu->Images(), MainForm->ImageList_MenusResized);
        // A 16-pixel picture padded to the size would keep its ink; the theme's larger
        // designs differ from each other, so only the 16-pixel one is the measure.
        EXPECT_GT(InkOf(MainForm->TBImageList_ToolbarResized, save), ink16 * 3 / 2) << size << ": drawn larger, not padded";
        EXPECT_EQ(QuickCaptureForm->ImageListResized->Width(), size);
        EXPECT_GT(InkOf(QuickCaptureForm->ImageListResized, 0), 4) << size;
    }
    // Back at the original size, and applied twice: the lists and the bars follow each time.
    OptionsForm->ComboBoxToolbarIconSizing->SetItemIndex(1);  // "16x16 (original)"
    for (int pass = 0; pass < 2; ++pass) {
        MainForm->ApplyOptionsToUI();
        for (TImageList* list : {MainForm->TBImageList_ToolbarResized, MainForm->ImageList_MenusResized})
            EXPECT_EQ(list->Width(), 16) << pass;
        EXPECT_EQ(InkOf(MainForm->TBImageList_ToolbarResized, save), ink16) << pass;
        EXPECT_EQ(MainForm->TBXToolbar_Object->Images(), MainForm->TBImageList_ToolbarResized);
    }
}

}  // namespace
