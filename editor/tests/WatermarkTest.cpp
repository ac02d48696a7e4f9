// The watermark menu from a fixture folder (entries before the kept tail, rebuilt without
// doubling, clicks that still name their file after the shared collector moved on) and the
// merge itself: placed and undoable, or nothing at all for a file that does not load or a
// watermark scaled to nothing.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBSeparatorItem.h"
#include "util/HxConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Watermark : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        TOptionsForm* o = OptionsForm;
        o->UserClipartDirEdit->SetText("");
        o->acNumberEdit_WatermarkPercentSize->SetValue(25);
        o->acNumberEdit_Watermark_MaxSize->SetValue(100);
        o->ComboBox_WatermarkPosition->SetItemIndex(8);
        o->ComboBox_WatermarkBlendmode->SetItemIndex(0);
        o->acNumberEdit_WatermarkTransparency->SetValue(255);
    }
    static TMenuItem* Menu() { return dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBSubmenuItemWatermarks")); }
    static AnsiString Status() { return MainForm->StatusBar->Panels()->Items(0)->Text(); }
    // A picture of one colour (0x00BBGGRR).
    static void WritePicture(const std::string& path, int width, int height, int32_t colour) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        TImageEnIO io;
        io.IEBitmap()->Allocate(width, height);
        io.IEBitmap()->Fill(colour);
        io.SaveToFile(path.c_str());
    }
    std::string Mine(const std::string& name) { return (MainForm->ConfigFolder + "MyClipart/").str() + name; }
};

TEST_F(Watermark, TheMenuListsTheWatermarkPicturesBeforeItsTail) {
    WritePicture(Mine("Watermarks/b.png"), 4, 2, 0x0000FF);
    WritePicture(Mine("Watermarks/a.png"), 4, 2, 0xFF0000);
    WriteFileText(Mine("Watermarks/notes.txt"), "not a picture");
    WritePicture(Mine("other.png"), 4, 2, 0);  // its path names no watermark
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        MainForm->FillWatermarkMenu();
        TMenuItem* menu = Menu();
        ASSERT_EQ(menu->Count(), 4) << "rebuilt, not added to";
        EXPECT_EQ(menu->Items(0)->Caption(), "Watermarks/a");
        EXPECT_EQ(menu->Items(1)->Caption(), "Watermarks/b");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(menu->Items(i)->Tag(), i);
            EXPECT_EQ(menu->Items(i)->ImageIndex(), MainForm->CommandImageIndex("TBItem_WatermarkItemClick"));
        }
        EXPECT_NE(dynamic_cast<TTBSeparatorItem*>(menu->Items(2)), nullptr);
        EXPECT_EQ(menu->Items(3)->Caption(), "&Explore watermark directories");
        EXPECT_EQ(menu->Items(3)->ImageIndex(), MainForm->CommandImageIndex("TBItemBrowseWatermarkFolderClick"));
        EXPECT_GE(menu->Items(3)->ImageIndex(), 0);
    }

    // The collector serves other menus too: the entry still names its own file.
    MainForm->FileListCollector->ClearEntries();
    ShowImage(100, 80, 0xFFFFFF);
    Menu()->Items(1)->Click();
    EXPECT_EQ(Status(), AnsiString("Applying watermark to image: " + Mine("Watermarks/b.png") + "."));
    EXPECT_EQ(Image()->GetPixels(50, 40), (TRGB{0, 0, 255})) << "b is red";
}

// A picture copied into the folder while the program runs is offered the next time the menu
// opens, not only after "Explore watermark directories".
TEST_F(Watermark, OpeningTheMenuListsPicturesCopiedInSinceItWasBuilt) {
    WritePicture(Mine("Watermarks/a.png"), 4, 2, 0xFF0000);
    MainForm->FillWatermarkMenu();
    WritePicture(Mine("Watermarks/new.png"), 4, 2, 0x00FF00);
    auto* menu = dynamic_cast<TTBCustomItem*>(Menu());
    ASSERT_TRUE(menu && Assigned(menu->OnPopup)) << "the menu's opening handler is bound";
    menu->OnPopup(menu, false);
    ASSERT_EQ(menu->Count(), 4);
    EXPECT_EQ(menu->Items(0)->Caption(), "Watermarks/a");
    EXPECT_EQ(menu->Items(1)->Caption(), "Watermarks/new");
    EXPECT_EQ(menu->Items(3)->Caption(), "&Explore watermark directories");
}

// The own clip-art folder is the user's to name, "/" or a folder with links into /proc
// included: the menu is built from what a bounded walk found, never from the kernel's files,
// and the status line says when the folder was too large to be searched in full.
TEST_F(Watermark, AnOwnFolderTooLargeToSearchFillsTheMenuWithWhatWasFoundAndSaysSo) {
    const std::string own = MainForm->ConfigFolder.str() + "Own";
    WritePicture(own + "/Watermarks/a.png", 4, 2, 0xFF0000);
    std::filesystem::create_directory_symlink("/proc", own + "/Watermarks/proc");
    OptionsForm->UserClipartDirEdit->SetText(own.c_str());
    MainForm->SetStatusText("", 0);
    MainForm->FillWatermarkMenu();
    ASSERT_EQ(Menu()->Count(), 3) << "a.png, the separator and the explore entry";
    EXPECT_EQ(Menu()->Items(0)->Caption(), "Watermarks/a");
    EXPECT_EQ(Status(), "") << "a folder searched in full says nothing";

    for (int i = 0; i < 12; ++i) std::filesystem::create_directories(own + "/more/" + std::to_string(i));
    MainForm->FileListCollector->folderLimit = 6;
    MainForm->FillWatermarkMenu();
    MainForm->FileListCollector->folderLimit = 5000;
    EXPECT_EQ(Menu()->Items(0)->Caption(), "Watermarks/a") << "found before the bound";
    EXPECT_EQ(Status(), AnsiString("The folder \"" + own + "\" is too large to be searched in full for watermarks "
                                   "(the search stopped after 6 folders); only those found by then are listed."));
}

// Centred at a quarter of the image less its margins, kept at its own size at most.
TEST_F(Watermark, AppliedWatermarkIsOneStepAndAsksForTheAlphaMerge) {
    const std::string file = Mine("Watermarks/dot.png");
    WritePicture(file, 20, 10, 0x0000FF);
    ShowImage(100, 80, 0xFFFFFF);
    MainForm->ShadowAdded = false;
    MainForm->ApplyWatermark(file.c_str());
    // 20 x 10 at most 100 %: at ((100 - 20) / 2, (80 - 10) / 2).
    EXPECT_EQ(Image()->GetPixels(40, 35), (TRGB{0, 0, 255}));
    EXPECT_EQ(Image()->GetPixels(59, 44), (TRGB{0, 0, 255}));
    EXPECT_EQ(Image()->GetPixels(39, 35), (TRGB{255, 255, 255}));
    EXPECT_EQ(Image()->GetPixels(60, 45), (TRGB{255, 255, 255}));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Applying Watermark");
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_TRUE(MainForm->ShadowAdded);
}

// A missing file or one scaled to 0 pixels (tiled, which would never end) changes nothing; the
// status line names the file all the same.
TEST_F(Watermark, NothingToPlaceChangesNothing) {
    const std::string file = Mine("Watermarks/dot.png");
    WritePicture(file, 20, 10, 0x0000FF);
    struct Case {
        std::string file;
        int maxScale;
    };
    for (const Case& c : {Case{Mine("Watermarks/gone.png"), 100}, Case{file, 0}}) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.maxScale));
        OptionsForm->acNumberEdit_Watermark_MaxSize->SetValue(c.maxScale);
        OptionsForm->ComboBox_WatermarkPosition->SetItemIndex(9);
        ShowImage(100, 80, 0xFFFFFF);
        MainForm->Modified = false;
        MainForm->ShadowAdded = false;
        MainForm->ApplyWatermark(c.file.c_str());
        EXPECT_EQ(Status(), AnsiString("Applying watermark to image: " + c.file + "."));
        EXPECT_EQ(Image()->GetPixels(15, 15), (TRGB{255, 255, 255}));
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 0);
        EXPECT_FALSE(MainForm->Modified);
        EXPECT_FALSE(MainForm->ShadowAdded);
    }
    MainForm->ApplyWatermarkMenuItem(99);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 0) << "an index without an entry";
}

}  // namespace
