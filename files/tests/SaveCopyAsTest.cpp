// Save Copy As: the output name from the purpose tag (folders, extension, suffix, unique
// names), the save dialog's answer remembered per purpose, the copy itself and what follows
// it (the copy selected, or its folder opened), cancel and a failed write.
#include "app/OptionsForm.h"
#include "files/tests/ShotsFolderFixture.h"
#include "files/OpenDocument.h"
#include "files/SaveAsRules.h"
#include "files/tests/FullDisk.h"
#include "platform/core/FileMask.h"
#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/IOParamsForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SaveCopyAs : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        OptionsForm->CheckBoxUniquifySaveAs->SetChecked(true);
        ShowImage(12, 8, 0x0000FF);
    }
    std::string Folder(const std::string& name) {
        const std::string path = dir_.Path() + "/" + name + "/";
        fs::create_directories(path);
        return path;
    }
    // The dialog's answer: the chosen file, and what the dialog was given.
    uitest::DialogAnswer Choose(const std::string& file) {
        return [this, file](TCommonDialog* d) {
            auto* dialog = static_cast<TSaveImageEnDialog*>(d);
            given_ = {dialog->InitialDir().str(), dialog->FileName().str(), dialog->DefaultExt().str()};
            dialog->SetFileName(file.c_str());
            return true;
        };
    }

    std::vector<std::string> given_;
};

TEST_F(SaveCopyAs, TheNameWithoutTheDialog) {
    const std::string pdf = Folder("pdf"), generic = Folder("generic");
    ScratchDir::Write(generic + "taken.png", "x");
    struct Case {
        const char* purpose;
        bool pdfFolder, genericFolder;
        const char* lastExt;
        const char* suffix;
        const char* suggested;
        const char* ext;
        bool uniquify;
        std::string expected;
    } cases[] = {
        {"pdfout", true, true, "png", "", "/any/shot.png", "gif", true, pdf + "shot.pdf"},
        {"pdfout", false, true, "png", "_5pages", "/any/shot.png", "pdf", true, generic + "shot_5pages.pdf"},
        {"pdfout", false, false, "png", "", "/any/shot.png", "", true, shots_ + "shot.pdf"},
        {"defaultout", true, true, "jpg", "", "/any/shot.png", "", true, generic + "shot.jpg"},
        {"defaultout", false, false, "", "", "/any/shot.png", "", true, shots_ + "shot.png"},
        {"defaultout", false, true, "png", "", "/any/taken.gif", "", true, generic + "taken 002.png"},
        {"defaultout", false, true, "png", "", "/any/taken.gif", "", false, generic + "taken.png"},
        {"defaultout", false, true, "png", "", "", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.purpose) + " " + c.suggested + " -> " + c.expected);
        OptionsForm->JamPathEditDefaultDirectorySaveAsPdf->SetText(c.pdfFolder ? pdf.c_str() : "");
        OptionsForm->JamPathEditDefaultDirectorySaveAsGeneric->SetText(c.genericFolder ? generic.c_str() : "");
        OptionsForm->EditLastSaveAsFileExt->SetText(c.lastExt);
        OptionsForm->CheckBoxUniquifySaveAs->SetChecked(c.uniquify);
        AnsiString path = "stale";
        EXPECT_EQ(MainForm->PromptSaveAsFilename(path, nullptr, c.purpose, c.suffix, c.suggested, "", c.ext, true),
                  !c.expected.empty());
        EXPECT_EQ(path.str(), c.expected);
    }
    EXPECT_TRUE(uitest::ExecutedDialogs().empty());
}

TEST_F(SaveCopyAs, TheDialogsAnswerIsRememberedPerPurpose) {
    const std::string out = Folder("out"), pdf = Folder("pdf");
    OptionsForm->EditLastSaveAsFileExt->SetText("png");
    AnsiString path;
    uitest::ScriptDialogs({Choose(out + "chosen.jpg")});
    ASSERT_TRUE(MainForm->PromptSaveAsFilename(path, Editor(), "defaultout", "", "/any/shot.png", "", "", false));
    EXPECT_EQ(path.str(), out + "chosen.jpg");
    EXPECT_EQ(given_, (std::vector<std::string>{shots_.substr(0, shots_.size() - 1), "shot.png", "png"}));
    EXPECT_EQ(MainForm->SaveImageEnDialog->Filter(), saveas::ImageFilter());
    EXPECT_EQ(MainForm->SaveImageEnDialog->AttachedImageEnView(), Editor());
    EXPECT_FALSE(Editor()->IO()->SimplifiedParamsDialogs) << "the full pages";
    EXPECT_TRUE(Editor()->IO()->PreviewsParams.Contains(ioppDefaultLockPreview));
    EXPECT_EQ(OptionsForm->JamPathEditDefaultDirectorySaveAsGeneric->Text().str(), out);
    EXPECT_EQ(OptionsForm->EditLastSaveAsFileExt->Text(), "jpg");

    // A caller's own extension is not remembered; the PDF purpose keeps its own folder.
    uitest::ScriptDialogs({Choose(out + "other.gif")});
    ASSERT_TRUE(MainForm->PromptSaveAsFilename(path, nullptr, "defaultout", "", "/any/shot.png", "", "png", false));
    EXPECT_EQ(OptionsForm->EditLastSaveAsFileExt->Text(), "jpg");
    uitest::ScriptDialogs({Choose(pdf + "doc.pdf")});
    ASSERT_TRUE(MainForm->PromptSaveAsFilename(path, nullptr, "pdfout", "", "/any/shot.png",
                                               saveas::ExportFilter("pdf"), "pdf", false));
    EXPECT_EQ(OptionsForm->JamPathEditDefaultDirectorySaveAsPdf->Text().str(), pdf);
    EXPECT_EQ(OptionsForm->JamPathEditDefaultDirectorySaveAsGeneric->Text().str(), out);
    EXPECT_EQ(MainForm->SaveImageEnDialog->Filter(), "Adobe PDF File (PDF)|*.pdf");

    uitest::ScriptDialogs({nullptr});
    EXPECT_FALSE(MainForm->PromptSaveAsFilename(path, nullptr, "defaultout", "", "/any/shot.png", "", "", false));
    EXPECT_EQ(OptionsForm->JamPathEditDefaultDirectorySaveAsGeneric->Text().str(), out) << "nothing remembered";
}

TEST_F(SaveCopyAs, TheDefaultTypeFollowsTheExtension) {
    struct Case {
        const char* ext;
        TIOFileType type;
    } cases[] = {{"jpg", ioJPEG}, {"gif", ioGIF}, {"png", ioPNG}, {"bmp", ioPNG}, {"JPG", ioJPEG}, {"tif", ioPNG}};
    for (const Case& c : cases) {
        MainForm->SetSaveDialogDefaultType(c.ext);
        EXPECT_EQ(MainForm->SaveImageEnDialog->DefaultFileType(), c.type) << c.ext;
        EXPECT_EQ(MainForm->SaveImageEnDialog->DefaultExt(), c.ext);
    }
}

TEST(SaveAsRules, FiltersAndPageSizes) {
    EXPECT_EQ(saveas::ImageFilter(),
              "JPEG Bitmap (JPG)|*.jpg|CompuServe Bitmap (GIF)|*.gif|TIFF Bitmap (TIF)|*.tif|PaintBrush (PCX)|*.pcx|"
              "Portable Network Graphics (PNG)|*.png|Windows Bitmap (BMP)|*.bmp|OS/2 Bitmap (BMP)|*.bmp|"
              "Targa Bitmap (TGA)|*.tga|Portable PixMap (PXM)|*.pxm|Portable PixMap (PPM)|*.ppm|"
              "Portable GreyMap (PGM)|*.pgm|Portable Bitmap (PBM)|*.pbm|JPEG2000 (JP2)|*.jp2|"
              "JPEG2000 Code Stream (J2K)|*.j2k|Multipage PCX (DCX)|*.dcx|Adobe PDF (pdf)|*.pdf");
    EXPECT_EQ(saveas::ExportFilter("pdf"), "Adobe PDF File (PDF)|*.pdf");
    EXPECT_EQ(saveas::ExportFilter("gif"), "Animated GIF File (GIF)|*.gif");
    EXPECT_EQ(saveas::ExportFilter("tif"), "Output File|*.*");
    EXPECT_EQ(saveas::ExportFilter(""), "");
    const std::vector<TFileFilter> open = ParseFileFilter(saveas::OpenImageFilter());
    ASSERT_GE(open.size(), 3u);
    EXPECT_EQ(open.front().Description, "All supported files");
    EXPECT_EQ(open.back().Description, "Video files");
    for (const char* mask : {"*.png", "*.jpeg", "*.j2c", "*.mkv"})
        EXPECT_NE(std::find(open.front().Masks.begin(), open.front().Masks.end(), AnsiString(mask)),
                  open.front().Masks.end())
            << mask;
    EXPECT_EQ(saveas::PixelsToPoints(160, 80), 144);
    EXPECT_EQ(saveas::PixelsToPoints(101, 96), 75) << "truncated";
    EXPECT_EQ(saveas::PixelsToPoints(100, 0), 100) << "no DPI: a point a pixel";
    EXPECT_EQ(saveas::PagesSuffix(5), "_5pages");
    EXPECT_EQ(saveas::PagesSuffix(1), "");
}

// A file the program wrote but the browser does not list escapes every browser command
// ("Delete all image files" left DCX files and their object files behind). PDF files are
// listed when the option asks for them.
TEST(SaveAsRules, EveryFormatSaveCopyAsWritesIsListedAndOpened) {
    const TFileMaskList listed(document::BrowserFileMask(false, false));
    const TFileMaskList listedWithPdf(document::BrowserFileMask(true, false));
    const std::vector<AnsiString> supported = ParseFileFilter(saveas::OpenImageFilter()).front().Masks;
    const auto opened = [&](const AnsiString& name) {
        return std::any_of(supported.begin(), supported.end(), [&](const AnsiString& m) { return MatchesFileMask(name, m); });
    };
    for (const TFileFilter& f : ParseFileFilter(saveas::ImageFilter()))
        for (const AnsiString& mask : f.Masks) {
            const AnsiString name = "shot" + mask.SubString(2, mask.Length());
            SCOPED_TRACE(name.str());
            EXPECT_TRUE(listedWithPdf.Matches(name));
            if (name == "shot.pdf") continue;
            EXPECT_TRUE(listed.Matches(name));
            EXPECT_TRUE(opened(name)) << "the open dialog's \"All supported files\"";
        }
}

// The dialog's filter, default extension and folder are kept in the main form's settings.
using SaveDialogSettings = ProgramFormsTest;

TEST_F(SaveDialogSettings, TheDialogsEntriesRoundTrip) {
    StartProgram(std::string(kShownSettings) +
                 "[MainForm.rsPropSaver1]\nSaveImageEnDialog.FilterIndex=7\nSaveImageEnDialog.DefaultExt=\"gif\"\n"
                 "[MainForm.rsPropSaverAfterDisplay]\nSaveImageEnDialog.InitialDir=\"/pics/\"\n");
    TSaveImageEnDialog* d = MainForm->SaveImageEnDialog;
    EXPECT_EQ(d->FilterIndex(), 7);
    EXPECT_EQ(d->DefaultExt(), "gif");
    EXPECT_EQ(d->InitialDir(), "/pics/");
    d->SetFilterIndex(5);
    d->SetDefaultExt(".jpg");
    d->SetInitialDir("/other/");
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string text = ReadFileText((MainForm->ConfigFolder + "Pictavo.ini").str());
    for (const char* line : {"SaveImageEnDialog.FilterIndex=5", "SaveImageEnDialog.DefaultExt=\"jpg\"",
                             "SaveImageEnDialog.InitialDir=\"/other/\""})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// ---- the copy ------------------------------------------------------------------------------

class SaveCopy : public SaveCopyAs {
protected:
    void SetUp() override {
        SaveCopyAs::SetUp();
        original_ = shots_ + "orig.png";
        ASSERT_TRUE(MainForm->SaveImageToFile(original_.c_str(), false, false, false, false, false));
        MainForm->CurrentFile = original_.c_str();
        originalBytes_ = ScratchDir::Read(original_);
        AddBox(1, 1, 5, 5, clLime);
        MainForm->SetDirty(true);
    }
    std::string original_, originalBytes_;
    RecordingLauncher launcher_;
};

TEST_F(SaveCopy, IntoTheScreenshotFolderTheCopyIsSelectedAndOpened) {
    const std::string copy = shots_ + "copy.png";
    uitest::ScriptDialogs({Choose(copy)});
    MainForm->SaveCopyAsItemClick(nullptr);
    EXPECT_EQ(given_[1], "orig 002.png") << "the open file's name, made unique";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(copy + ".objects"));
    EXPECT_EQ(ScratchDir::Read(original_), originalBytes_) << "the original stays as it was";
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), copy);
    EXPECT_TRUE(MainForm->PendingFileForceLoad);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_TRUE(launcher_.started.empty());
}

TEST_F(SaveCopy, IntoAnotherFolderThatFolderOpens) {
    const std::string other = Folder("other");
    uitest::ScriptDialogs({Choose(other + "copy.jpg")});
    MainForm->SaveCopyAsItemClick(nullptr);
    ASSERT_TRUE(fs::exists(other + "copy.jpg"));
    EXPECT_EQ(launcher_.started, std::vector<std::string>{other});
    EXPECT_TRUE(MainForm->Modified) << "the open document is not touched";
    EXPECT_TRUE(MainForm->PendingFileAsGiven.IsEmpty());
}

TEST_F(SaveCopy, TheQualityChosenOnTheJpegPageIsWhatTheCopyGets) {
    const std::string copy = Folder("other") + "copy.jpg";
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* dialog = static_cast<TSaveImageEnDialog*>(d);
        dialog->DialogNameTyped("copy.jpg");
        uitest::WhenModal([](TCustomForm* f) {
            auto* page = dynamic_cast<TIOParamsForm*>(f);
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->Setting("Horizontal DPI")) << "the full page";
            static_cast<TTrackBar*>(page->Setting("Quality"))->SetPosition(37);
            page->OkButton->Click();
        });
        dialog->AdvancedButton()->Click();
        dialog->SetFileName(copy.c_str());
        return true;
    }});
    MainForm->SaveCopyAsItemClick(nullptr);
    TIEBitmap loaded;
    TImageEnIO in(&loaded);
    ASSERT_TRUE(in.LoadFromFile(copy.c_str()));
    EXPECT_EQ(in.Params.JPEG_Quality, 37);
}

// A copy in a format without transparency shows the save background where the image is
// transparent, in every such format (PCX and DCX once came out black, JPEG white); PNG keeps
// the transparency.
TEST_F(SaveCopyAs, FormatsWithoutAlphaShowTheSaveBackgroundWhereTheImageIsTransparent) {
    OptionsForm->ColorBackgroundSave->SetActiveColor(TColor(0x00FFFF));  // yellow
    OptionsForm->CheckBoxFlattenBackgroundSaveAs->SetChecked(false);
    OptionsForm->CheckBoxFlattenBackgroundAlways->SetChecked(false);
    OptionsForm->CheckBoxObjectsNotWhenSaveAs->SetChecked(true);
    const std::string out = Folder("out");
    struct Case {
        const char* ext;
        int tolerance;  // lossy formats
    } cases[] = {{"jpg", 24}, {"bmp", 0}, {"pcx", 0}, {"dcx", 0}, {"ppm", 0}, {"tga", 0}, {"png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        ShowImage(16, 8, 0x0000FF);  // red; its left half transparent black
        TIEBitmap* alpha = Image()->AlphaChannel();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                Image()->SetPixels(x, y, TRGB{0, 0, 0});
                alpha->Scanline(y)[x] = 0;
            }
        alpha->Full = false;
        const std::string file = out + "copy." + c.ext;
        uitest::ScriptDialogs({Choose(file)});
        MainForm->SaveCopyAsItemClick(nullptr);
        TIEBitmap loaded;
        TImageEnIO in(&loaded);
        ASSERT_TRUE(in.LoadFromFile(file.c_str()));
        const TRGB clear = loaded.GetPixels(2, 4), red = loaded.GetPixels(12, 4);
        const auto near = [&](TRGB p, TRGB q) {
            return std::abs(p.r - q.r) <= c.tolerance && std::abs(p.g - q.g) <= c.tolerance &&
                   std::abs(p.b - q.b) <= c.tolerance;
        };
        EXPECT_TRUE(near(red, TRGB{0, 0, 255})) << int(red.r) << "," << int(red.g) << "," << int(red.b);
        if (const TIEBitmap* kept = loaded.AlphaChannelOrNull(); kept && kept->Scanline(4)[2] == 0) continue;  // PNG, TGA
        EXPECT_TRUE(near(clear, TRGB{0, 255, 255})) << int(clear.r) << "," << int(clear.g) << "," << int(clear.b);
    }
}

// The dialog shows at once whatever the picture's size: a large picture is not rendered before
// it (its preview and format pages work on a reduced copy of its pixels); the copy written
// after it is the whole picture with its objects, in the quality the dialog chose.
TEST_F(SaveCopyAs, ALargePictureIsRenderedOnlyOnceTheCopyIsNamed) {
    const int width = 2600, height = 1600;
    ASSERT_GT(int64_t(width) * height, kIEPreviewPixels);
    ShowImage(width, height, 0x0000FF);
    const int box = AddBox(2000, 1000, 2400, 1400, clLime);
    Editor()->SetObjBrushStyle(box, bsSolid);
    Editor()->SetObjBrushColor(box, clLime);
    const std::string copy = Folder("out") + "copy.jpg";
    int64_t estimate = 0;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* dialog = static_cast<TSaveImageEnDialog*>(d);
        TImageEnView* preview = dialog->AttachedImageEnView();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            const TIEBitmap* shown = preview->IEBitmap();
            EXPECT_LE(int64_t(shown->Width()) * shown->Height(), kIEPreviewPixels) << "a reduced copy";
            EXPECT_NEAR(double(shown->Width()) / shown->Height(), double(width) / height, 0.01);
            preview->IO()->Params.JPEG_Quality = 61;
        }
        dialog->DialogNameTyped("copy.jpg");
        EXPECT_TRUE(uitest::WaitUntil([&] { return !dialog->PreviewBusy(); }));
        // The size shown is the copy's, estimated, not the reduced copy's own.
        EXPECT_TRUE(dialog->PreviewResult().Reduced) << dialog->PreviewSizeLabel()->Caption().str();
        estimate = dialog->PreviewResult().Bytes;
        dialog->SetFileName(copy.c_str());
        return true;
    }});
    MainForm->SaveCopyAsItemClick(nullptr);
    const double written = double(fs::file_size(copy));
    EXPECT_TRUE(estimate > written / 2 && estimate < written * 2) << estimate << " for " << written << " bytes";
    TIEBitmap loaded;
    TImageEnIO in(&loaded);
    ASSERT_TRUE(in.LoadFromFile(copy.c_str()));
    EXPECT_EQ(loaded.Width(), width);
    EXPECT_EQ(loaded.Height(), height);
    EXPECT_EQ(in.Params.JPEG_Quality, 61) << "the dialog's choice";
    const TRGB drawn = loaded.GetPixels(2200, 1200);
    EXPECT_TRUE(drawn.g > 200 && drawn.r < 60 && drawn.b < 60) << "the object drawn in";
    EXPECT_EQ(Image()->Width(), width) << "the picture itself as it was";
}

TEST_F(SaveCopy, CancelWritesNothingAndSaysNothing) {
    const auto before = std::distance(fs::directory_iterator(shots_), fs::directory_iterator());
    uitest::ScriptDialogs({nullptr});
    MainForm->SaveCopyAsItemClick(nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), before);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    EXPECT_TRUE(MainForm->SaveImageEnDialog->FileName().IsEmpty());
    EXPECT_TRUE(launcher_.started.empty());
    EXPECT_TRUE(MainForm->PendingFileAsGiven.IsEmpty());
}

TEST_F(SaveCopy, AFailedWriteIsReportedTwice) {
    const std::string other = Folder("other");
    uitest::ScriptDialogs({Choose(other + "copy.png")});
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    {
        FullDisk full;
        MainForm->SaveCopyAsItemClick(nullptr);
    }
    EXPECT_FALSE(fs::exists(other + "copy.png"));
    const auto& boxes = uitest::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text.str().rfind("ERROR Saving file: ", 0), 0u) << boxes[0].Text.str();
    EXPECT_EQ(boxes[1].Caption, "Information");
    EXPECT_EQ(boxes[1].Text.str(), "Error saving file '" + other + "copy.png'.");
    EXPECT_EQ(boxes[1].DlgType, mtError);
    EXPECT_TRUE(launcher_.started.empty());
}

}  // namespace
