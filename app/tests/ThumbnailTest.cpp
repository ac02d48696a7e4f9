// Thumbnail creation on real files: the decorated size within the box, the shadow's offsets,
// the numbered name beside the source, which image the editor ends with (also for a source
// outside the screenshot folder and an image never saved), the clipboard, the dialog, a
// refused save, a box smaller than border and shadow, and a write that fails.
#include "app/OptionsForm.h"
#include "editor/ThumbnailerForm.h"
#include "files/tests/FullDisk.h"
#include "files/tests/ShotsFolderFixture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

enum { kBorderNone = 0, kBorderSimpleOutside = 2 };
enum { kShadowNone = 0, kShadowOutside = 2 };
enum { kCopyNothing = 0, kCopyPath = 1, kCopyImage = 2 };

struct ThumbSize {
    int width = 0, height = 0;
    bool operator==(const ThumbSize&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ThumbSize& s) { return os << s.width << " x " << s.height; }

class Thumbnails : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        StartForCommands();
        t_ = ThumbnailerForm;
        // The dialog's settings at first start.
        t_->acNumberEditMaxWidth->SetValue(160);
        t_->acNumberEditMaxHeight->SetValue(120);
        t_->acCheckBoxPreserveAspect->SetChecked(true);
        t_->acCheckBoxEnlargeSmaller->SetChecked(false);
        t_->acNumberEditStretchUpTo->SetValue(10);
        t_->acCheckBoxKeepBounds->SetChecked(true);
        t_->ComboBoxBorder->SetItemIndex(kBorderSimpleOutside);
        t_->acNumberEditBorderWidth->SetValue(2);
        t_->acNumberEditShadowSize->SetValue(3);
        t_->ComboBoxShadowPos->SetItemIndex(kShadowOutside);
        t_->acEditFileSuffix->SetText("_thumb");
        t_->acCheckBoxViewThumb->SetChecked(true);
        t_->ComboBoxPostThumbCopy->SetItemIndex(kCopyPath);
        OptionsForm->BorderWidthEdit->SetValue(7);
        Clipboard()->Clear();
    }
    void TearDown() override {
        Clipboard()->Clear();
        ShotsFolderTest::TearDown();
    }

    // folder/name as a width x height picture, opened in the editor unchanged.
    std::string OpenSource(const std::string& folder, const std::string& name, int width, int height) {
        fs::create_directories(folder);
        const std::string path = folder + name;
        TIEBitmap bitmap;
        bitmap.Allocate(width, height);
        bitmap.Fill(0x3366CC);
        bitmap.FillRect(width / 4, height / 4, width / 2, height / 2, 0x00FF00);
        TImageEnIO io(&bitmap);
        io.SaveToFile(path.c_str());
        EXPECT_TRUE(MainForm->LoadAnImageFile(path.c_str(), true));
        EXPECT_EQ(MainForm->CurrentFile.str(), path);
        return path;
    }
    static ThumbSize SizeOf(const std::string& path) {
        TIEBitmap bitmap;
        TImageEnIO io(&bitmap);
        if (!io.LoadFromFile(path.c_str())) return {};
        return {bitmap.Width(), bitmap.Height()};
    }
    ThumbSize EditorSize() { return {Editor()->ImageWidth(), Editor()->ImageHeight()}; }
    static void Make() { RunCommand("TBItem_SaveThumbnailClick"); }
    // The editor holds the file as saved: that file, unchanged, the option and the view back.
    void ExpectEditorShows(const std::string& path, ThumbSize size) {
        EXPECT_EQ(MainForm->CurrentFile.str(), path);
        EXPECT_EQ(EditorSize(), size);
        EXPECT_FALSE(MainForm->Modified);
        EXPECT_FALSE(MainForm->PendingSave);
        EXPECT_EQ(OptionsForm->BorderWidthEdit->Value(), 7);
        EXPECT_TRUE(Editor()->Visible());
    }

    TThumbnailerForm* t_ = nullptr;
};

TEST_F(Thumbnails, TheDecoratedThumbnailFitsTheBoxAndIsShownUnderANumberedName) {
    const std::string source = OpenSource(shots_, "Shot one.png", 800, 600);
    Make();
    const std::string first = shots_ + "Shot one_thumb001.png";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(SizeOf(first), (ThumbSize{160, 120}));
    ExpectEditorShows(first, {160, 120});
    EXPECT_EQ(Clipboard()->AsText().str(), first);
    EXPECT_EQ(SizeOf(source), (ThumbSize{800, 600})) << "the source is never written";

    // From the source again: the next number; from the thumbnail: still the source's name.
    ASSERT_TRUE(MainForm->LoadAnImageFile(source.c_str(), true));
    Make();
    EXPECT_TRUE(fs::exists(shots_ + "Shot one_thumb002.png"));
    Make();
    EXPECT_TRUE(fs::exists(shots_ + "Shot one_thumb003.png"));
    EXPECT_EQ(SizeOf(shots_ + "Shot one_thumb003.png"), (ThumbSize{160, 120}));
}

TEST_F(Thumbnails, WithoutKeepingTheBoundsBorderAndShadowGrowTheFittedImage) {
    struct Case {
        const char* name;
        int w, h, border, shadow;
        bool keep;
        ThumbSize written;
    };
    const Case cases[] = {
        {"fitted 160 x 120, border 2 and shadow 3 around it", 800, 600, kBorderSimpleOutside, kShadowOutside, false,
         {174, 134}},
        {"kept within the box", 800, 600, kBorderSimpleOutside, kShadowOutside, true, {160, 120}},
        {"no decoration: only the fit", 1000, 500, kBorderNone, kShadowNone, false, {160, 80}},
        {"smaller than the box: only the decoration", 100, 50, kBorderSimpleOutside, kShadowNone, false, {104, 54}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(++n);
        OpenSource(shots_, name + ".png", c.w, c.h);
        t_->ComboBoxBorder->SetItemIndex(c.border);
        t_->ComboBoxShadowPos->SetItemIndex(c.shadow);
        t_->acCheckBoxKeepBounds->SetChecked(c.keep);
        Make();
        EXPECT_EQ(SizeOf(shots_ + name + "_thumb001.png"), c.written);
    }
}

TEST_F(Thumbnails, TheShadowIsOffsetByOneLessThanItsSizeButAtLeastOne) {
    struct Case {
        int size;
        ThumbSize decorated;  // the canvas grows by size + offset on each side
    };
    const Case cases[] = {{1, {44, 34}}, {3, {50, 40}}, {0, {40, 30}}};
    t_->ComboBoxBorder->SetItemIndex(kBorderNone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ShowImage(40, 30, 0xFFFFFF);
        t_->acNumberEditShadowSize->SetValue(c.size);
        MainForm->DecorateThumbnail();
        EXPECT_EQ(EditorSize(), c.decorated);
        if (c.size == 0) continue;
        // The image sits at size + offset from the corner; the shadow falls below and right.
        const int g = (c.decorated.width - 40) / 2;
        EXPECT_GT(Image()->GetAlpha(g + 40, g + 29), Image()->GetAlpha(g - 1, g));
        EXPECT_GT(Image()->GetAlpha(g + 39, g + 30), Image()->GetAlpha(g, g - 1));
    }
}

TEST_F(Thumbnails, NotShownTheSourceComesBackUnchangedAndTheImageCanGoToTheClipboard) {
    const std::string source = OpenSource(shots_, "source.png", 300, 600);
    Editor()->Select(10, 10, 110, 210);  // only the selected region becomes the thumbnail
    t_->acCheckBoxViewThumb->SetChecked(false);
    t_->ComboBoxPostThumbCopy->SetItemIndex(kCopyImage);
    Make();
    // 100 x 200 into 146 x 106 (the box less border and shadow), then decorated.
    EXPECT_EQ(SizeOf(shots_ + "source_thumb001.png"), (ThumbSize{67, 120}));
    ExpectEditorShows(source, {300, 600});
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    TBitmap copied;
    copied.Assign(Clipboard());
    EXPECT_EQ(copied.Width(), 67);
    EXPECT_EQ(copied.Height(), 120);
}

TEST_F(Thumbnails, AShownThumbnailOfAFileElsewhereIsTheCurrentFileAtOnce) {
    const std::string elsewhere = dir_.Path() + "/elsewhere/";
    OpenSource(elsewhere, "pic.png", 400, 300);
    t_->ComboBoxPostThumbCopy->SetItemIndex(kCopyNothing);
    Make();
    ExpectEditorShows(elsewhere + "pic_thumb001.png", {160, 120});
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_TRUE(fs::is_empty(shots_));
}

TEST_F(Thumbnails, AnImageNeverSavedIsShownAsItsThumbnailInTheScreenshotFolder) {
    ShowImage(800, 600, 0x3366CC);
    MainForm->CurrentFile = "";
    MainForm->SetNameEditText("Capture");
    t_->acCheckBoxViewThumb->SetChecked(false);  // no file to go back to
    SaveGate().Clear();
    Make();
    ASSERT_TRUE(SaveGate().Any());
    EXPECT_EQ(SaveGate().Requests[0], "true, false, false, false, \"\", false, true, \"\"");
    ExpectEditorShows(shots_ + "Capture_thumb001.png", {160, 120});
}

TEST_F(Thumbnails, ARefusedSaveOrACancelledDialogChangesNothing) {
    ShowImage(800, 600, 0x3366CC);
    MainForm->SetDirty(true);
    SaveGate().Answer = false;
    Make();
    EXPECT_EQ(EditorSize(), (ThumbSize{800, 600}));
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_TRUE(fs::is_empty(shots_));

    SaveGate().Answer = true;
    const std::string source = OpenSource(shots_, "source.png", 800, 600);
    SaveGate().Clear();
    uitest::WhenModal([this](TCustomForm* form) {
        EXPECT_EQ(form, t_);
        t_->ButtonCancel->Click();
    });
    RunCommand("ItemSaveThumbClick");
    EXPECT_FALSE(SaveGate().Any()) << "a cancelled dialog asks for no save";
    EXPECT_EQ(fs::directory_iterator(shots_)->path().string(), source);
    EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), 1);
}

TEST_F(Thumbnails, TheDialogsSettingsMakeTheThumbnail) {
    OpenSource(shots_, "source.png", 800, 600);
    uitest::WhenModal([this](TCustomForm*) {
        t_->acNumberEditMaxWidth->SetValue(80);
        t_->acNumberEditMaxHeight->SetValue(60);
        t_->ComboBoxBorder->SetItemIndex(kBorderNone);
        t_->ComboBoxShadowPos->SetItemIndex(kShadowNone);
        t_->ButtonOk->Click();
    });
    RunCommand("ItemSaveThumbClick");
    ExpectEditorShows(shots_ + "source_thumb001.png", {80, 60});
}

TEST_F(Thumbnails, ABoxSmallerThanBorderAndShadowStillMakesATinyThumbnail) {
    OpenSource(shots_, "source.png", 800, 600);
    t_->acNumberEditMaxWidth->SetValue(12);
    t_->acNumberEditMaxHeight->SetValue(12);
    Make();
    // One pixel left for the image, with border and shadow around it.
    EXPECT_EQ(SizeOf(shots_ + "source_thumb001.png"), (ThumbSize{15, 15}));
}

TEST_F(Thumbnails, AFailedWriteLeavesTheUnchangedSourceAndNothingOnTheClipboard) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "to be shown" : "not to be shown");
        const std::string source = OpenSource(shots_, "source.png", 800, 600);
        t_->acCheckBoxViewThumb->SetChecked(show);
        const size_t shown = uitest::ShownMessageBoxes().size();
        uitest::ScriptMessageBoxes({mrOk});
        {
            FullDisk full;
            Make();
        }
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind("ERROR Saving file: ", 0), 0u);
        EXPECT_FALSE(fs::exists(shots_ + "source_thumb001.png"));
        ExpectEditorShows(source, {800, 600});
        EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
        EXPECT_TRUE(MainForm->PendingFile.IsEmpty()) << "the browser waits for no missing file";
    }
}

}  // namespace
