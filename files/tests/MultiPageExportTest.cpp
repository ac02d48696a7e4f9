// The multi-page export on real files: the name of the document, PDF pages sized in points
// from pixels and DPI, animated GIF frames with the configured delay, unreadable sources left
// out, an existing document replaced only by a complete new one, and the scanner's road.
#include "app/OptionsForm.h"
#include "files/MultiPictureBuilder.h"
#include "files/tests/ShotsFolderFixture.h"
#include "files/tests/FullDisk.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/system/SpecialFolders.h"
#include "platform/system/Trash.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

class MultiPageExport : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();  // what the browser lists
        OptionsForm->CheckBoxUniquifySaveAs->SetChecked(false);
        // A build's window shows where a test drives it, however slow the machine.
        SetMultiPictureQuietTime(10 * 60 * 1000);
    }
    void TearDown() override {
        SetMultiPictureQuietTime(-1);
        ShotsFolderTest::TearDown();
    }
    // A PNG of width x height pixels; dpi 0 stores none.
    std::string Png(const std::string& name, int width, int height, int dpi = 0) {
        TIEBitmap bitmap(width, height);
        bitmap.Fill(0x3060C0);
        TImageEnIO io(&bitmap);
        io.Params.DPIX = io.Params.DPIY = dpi;
        const std::string path = shots_ + name;
        io.SaveToFile(path.c_str());
        return path;
    }
    void Select(const std::vector<std::string>& files) {
        MainForm->JamShellList->SetPath(shots_.c_str());
        TStrings* selected = MainForm->JamShellList->SelectedFiles();
        selected->Clear();
        for (const std::string& f : files) selected->Add(f.c_str());
    }
    // What the export asks: the dialog answers with the name it was offered, in its folder.
    uitest::DialogAnswer Accept() {
        return [this](TCommonDialog* d) {
            auto* dialog = static_cast<TOpenDialog*>(d);
            offered_ = dialog->FileName().str();
            dialog->SetFileName(dialog->InitialDir() + "/" + dialog->FileName());
            return true;
        };
    }
    void Export(const char* ext, bool openAfterwards = false) {
        uitest::ScriptDialogs({Accept()});
        MainForm->ExportFilesToMultiImage(false, ext == std::string("pdf") ? "pdfout" : "defaultout", ext, false,
                                          openAfterwards);
    }
    std::string Status() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }
    static std::string Run(const std::string& command) {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buf[512];
            while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    // The page sizes pdfinfo reports, "W x H" in points.
    static std::vector<std::string> PageSizes(const std::string& pdf) {
        const std::string info = Run("pdfinfo -f 1 -l 99 '" + pdf + "' 2>&1");
        std::vector<std::string> sizes;
        const std::regex size(R"(Page +\d+ size: +([\d.]+ x [\d.]+) pts)");
        for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
            sizes.push_back((*it)[1]);
        return sizes;
    }
    // The delay of every frame and whether the loop extension is there.
    static std::pair<std::vector<int>, bool> GifFrames(const std::string& gif) {
        const std::string bytes = ScratchDir::Read(gif);
        std::vector<int> delays;
        for (size_t i = 0; i + 7 < bytes.size(); ++i)
            if (uint8_t(bytes[i]) == 0x21 && uint8_t(bytes[i + 1]) == 0xF9 && bytes[i + 2] == 4)
                delays.push_back(uint8_t(bytes[i + 4]) | uint8_t(bytes[i + 5]) << 8);
        return {delays, bytes.find("NETSCAPE2.0") != std::string::npos};
    }
    static bool InTrash(const std::string& name) { return fs::exists(GetTrashFolder().str() + "/files/" + name); }
    // A document under its hidden name in one of the temporary folders.
    static bool TemporaryLeft() {
        for (const std::string& folder : {MainForm->TempFolder.str(), GetTempFolder().str()}) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.path().filename().string().rfind(".export.", 0) == 0) return true;
        }
        return false;
    }
    bool OnlyTheseFiles(size_t count) {
        return size_t(std::distance(fs::directory_iterator(shots_), fs::directory_iterator())) == count;
    }

    std::string offered_;
    RecordingLauncher launcher_;
};

TEST_F(MultiPageExport, FiveFilesMakeFivePagesSizedFromTheirDpi) {
    Select({Png("p1.png", 160, 80, 160), Png("p2.png", 33, 17), Png("p3.png", 96, 48, 96), Png("p4.png", 7, 9, 72),
            Png("p5.png", 80, 40)});
    Export("pdf");
    EXPECT_EQ(offered_, "p1_5pages.pdf");
    const std::string pdf = shots_ + "p1_5pages.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // DPI 80 where the file says none: 33 x 17 pixels are 29.7 x 15.3 points, truncated.
    EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>{"72 x 36", "29 x 15", "72 x 36", "7 x 9", "72 x 36"}));
    EXPECT_EQ(Status().rfind("Saved '" + pdf + "' (", 0), 0u) << Status();
    EXPECT_TRUE(launcher_.started.empty()) << "opened only with the option";
    EXPECT_EQ(SaveGate().Last(),
              "false, false, false, false, \"\", true, true, \"\"")
        << "the open image is finished first";

    Select({shots_ + "p3.png"});
    Export("pdf", true);
    EXPECT_EQ(offered_, "p3.pdf") << "one file: no suffix";
    EXPECT_EQ(PageSizes(shots_ + "p3.pdf"), std::vector<std::string>{"72 x 36"});
    EXPECT_EQ(launcher_.started, std::vector<std::string>{shots_ + "p3.pdf"});
}

TEST_F(MultiPageExport, AnAnimatedGifLoopsWithTheDelayOnEveryFrame) {
    OptionsForm->acNumberEditAnimatedGifInterval->SetValue(5);
    Select({Png("a.png", 9, 7), Png("b.png", 9, 7), Png("c.png", 9, 7)});
    Export("gif");
    const std::string gif = shots_ + "a_3pages.gif";
    ASSERT_TRUE(fs::exists(gif)) << Status();
    const auto [delays, loops] = GifFrames(gif);
    EXPECT_EQ(delays, (std::vector<int>{1, 1, 1})) << "5 ms is one hundredth, not none";
    EXPECT_TRUE(loops);
}

// Holds the builder's worker before the picture of the given number (1 for the first) until
// Release; the hook goes with it.
class HeldFrame {
public:
    explicit HeldFrame(int frame) {
        TMultiPictureBuilder::SetFrameHook([this, frame] {
            std::unique_lock lock(m_);
            if (++seen_ != frame) return;
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
    }
    ~HeldFrame() {
        Release();
        TMultiPictureBuilder::SetFrameHook(nullptr);
    }
    bool Held() {
        std::lock_guard lock(m_);
        return held_;
    }
    void Release() {
        std::lock_guard lock(m_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable changed_;
    int seen_ = 0;
    bool held_ = false, released_ = false;
};

// A build that takes long shows its progress above the window, and its Cancel (or the
// program's end) stops it with nothing written; an animated GIF's name comes first, before
// any frame is built. A build given up at the end says so on stderr and in the note for the
// next start, which names the file the user chose.
TEST_F(MultiPageExport, ABuildShowsAProgressThatCancelsAndTheEndSaysWhatItGaveUp) {
    Select({Png("a.png", 9, 7), Png("b.png", 9, 7), Png("c.png", 9, 7)});
    const std::string note = MainForm->TempFolder.str() + "/LastEnd.txt";
    const struct {
        const char* ext;
        bool byQuit;
        const char* caption;
        const char* progress;
        std::string output;
    } cases[] = {
        {"gif", false, "Saving animated GIF", "Frame 2 of 3: b.png", shots_ + "a_3pages.gif"},
        {"gif", true, "Saving animated GIF", "Frame 2 of 3: b.png", shots_ + "a_3pages.gif"},
        {"pdf", false, "Saving PDF", "Page 2 of 3: b.png", shots_ + "a_3pages.pdf"},
        {"pdf", true, "Saving PDF", "Page 2 of 3: b.png", shots_ + "a_3pages.pdf"},
    };
    OptionsForm->JamPathEditDefaultDirectorySaveAsPdf->SetText(shots_.c_str());
    SetMultiPictureQuietTime(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + (c.byQuit ? ", the program's end" : ", Cancel"));
        fs::remove(note);
        HeldFrame held(2);
        bool shown = false;
        const size_t asked = uitest::ExecutedDialogs().size();
        uitest::WhenModal([&](TCustomForm* form) {
            shown = true;
            EXPECT_EQ(uitest::ExecutedDialogs().size(), asked + (c.ext == std::string("gif") ? 1 : 0))
                << "a GIF's name is asked for before the build, a PDF's after it";
            EXPECT_EQ(form->Caption(), c.caption);
            ASSERT_TRUE(uitest::WaitUntil([&] { return held.Held(); }));
            auto* label = dynamic_cast<TLabel*>(form->FindComponent("LabelProgress"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(uitest::WaitUntil([&] { return label->Caption() == c.progress; })) << label->Caption().str();
            if (c.byQuit) {
                MainForm->ForcedQuit = true;
            } else {
                auto* cancel = dynamic_cast<TButton*>(form->FindComponent("ButtonCancel"));
                ASSERT_NE(cancel, nullptr);
                uitest::Click(cancel);
            }
            EXPECT_TRUE(uitest::WaitUntil([&] { return label->Caption() == "Cancelling.."; }));
            held.Release();
        });
        if (c.ext == std::string("gif")) uitest::ScriptDialogs({Accept()});
        testing::internal::CaptureStderr();
        MainForm->ExportFilesToMultiImage(false, c.ext == std::string("gif") ? "defaultout" : "pdfout", c.ext, false,
                                          false);
        const std::string said = testing::internal::GetCapturedStderr();
        MainForm->ForcedQuit = false;
        EXPECT_TRUE(shown);
        EXPECT_TRUE(OnlyTheseFiles(3)) << "no document and no hidden file left";
        EXPECT_FALSE(TemporaryLeft());
        if (!c.byQuit) {
            EXPECT_EQ(Status(), "Cancelled: '" + c.output + "' was not saved.");
            EXPECT_FALSE(fs::exists(note));
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(Status(), "Not saved: Pictavo is ending.");
        EXPECT_NE(said.find("was not written: Pictavo ended while it was being made (" + c.output + ")"),
                  std::string::npos)
            << said;
        const std::string entry = "unwritten\t" + c.output + "\tThe ";
        EXPECT_NE(ScratchDir::Read(note).find(entry), std::string::npos) << ScratchDir::Read(note);
    }
}

// The builder itself: every readable file a frame or a page, the others left out with why;
// a build cancelled before its first picture writes nothing.
TEST_F(MultiPageExport, TheBuilderLeavesOutWhatItCannotAddAndSaysWhy) {
    const std::string broken = shots_ + "broken.png", large = Png("large.png", 400, 300), gif = shots_ + "out.gif";
    ScratchDir::Write(broken, "not a picture");
    for (const auto kind : {TMultiPictureBuilder::TKind::AnimatedGif, TMultiPictureBuilder::TKind::Pdf}) {
        SCOPED_TRACE(kind == TMultiPictureBuilder::TKind::Pdf ? "PDF" : "GIF");
        const std::string target = shots_ + "out.doc";
        {
            // Memory for the large picture cannot be had; the small ones fit.
            TPictureMemoryBudget budget(64 * 1024);
            TMultiPictureBuilder builder(
                kind, {Png("a.png", 9, 7).c_str(), broken.c_str(), large.c_str(), Png("b.png", 33, 17).c_str()},
                target.c_str(), 4);
            builder.Start();
            ASSERT_TRUE(builder.WaitFor(60000));
            const TMultiPictureBuilder::TOutcome& o = builder.Outcome();
            EXPECT_EQ(o.Written, 2);
            EXPECT_EQ(o.FirstWritten, (shots_ + "a.png").c_str());
            ASSERT_EQ(o.LeftOut.size(), 2u);
            EXPECT_EQ(o.LeftOut[0].File, broken.c_str());
            EXPECT_EQ(o.LeftOut[0].Why, "it is damaged, or no picture");
            EXPECT_EQ(o.LeftOut[1].File, large.c_str());
            EXPECT_NE(o.LeftOut[1].Why.Pos("400 x 300"), 0) << o.LeftOut[1].Why.str() << ": its size, not \"unreadable\"";
            EXPECT_FALSE(o.Cancelled);
            EXPECT_EQ(o.Error, "");
            EXPECT_EQ(builder.Done(), 4);
        }
        if (kind == TMultiPictureBuilder::TKind::Pdf) {
            EXPECT_EQ(PageSizes(target), (std::vector<std::string>{"8 x 6", "29 x 15"}));
        } else {
            const auto [delays, loops] = GifFrames(target);
            EXPECT_EQ(delays, (std::vector<int>{4, 4}));
            EXPECT_TRUE(loops);
        }
        fs::remove(target);
    }

    TMultiPictureBuilder cancelled(TMultiPictureBuilder::TKind::AnimatedGif, {(shots_ + "a.png").c_str()}, gif.c_str(),
                                   4);
    cancelled.Cancel();
    cancelled.Start();
    ASSERT_TRUE(cancelled.WaitFor(60000));
    EXPECT_TRUE(cancelled.Outcome().Cancelled);
    EXPECT_EQ(cancelled.Outcome().Written, 0);
    EXPECT_FALSE(fs::exists(gif));
}

// The document is named after what went into it: the first file that could be read and the
// number of pages, whatever unreadable files were chosen before and between them. What it
// lacks, and why, is asked before it is written; no is nothing written.
TEST_F(MultiPageExport, WhatCannotBeAddedIsNamedAndTheUserDecidesBeforeTheDocumentIsWritten) {
    const std::string half = shots_ + "halfpng.png", broken = shots_ + "n-broken.png";
    {
        const std::string whole = ScratchDir::Read(Png("whole.png", 96, 48, 96));
        ScratchDir::Write(half, whole.substr(0, whole.size() / 2));
        std::filesystem::remove(shots_ + "whole.png");
    }
    ScratchDir::Write(broken, "not a picture");
    const std::vector<std::string> chosen{half, Png("m.png", 96, 48, 96), broken, Png("p.png", 48, 96, 96)};
    // In this order in the list, by date and by name alike.
    const auto now = fs::file_time_type::clock::now();
    for (size_t i = 0; i < chosen.size(); ++i)
        fs::last_write_time(chosen[i], now - std::chrono::seconds(60 - 10 * int(i)));
    Select(chosen);
    const std::string pdf = shots_ + "m_2pages.pdf";

    uitest::ScriptMessageBoxes({mrNo});
    MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", false, false);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const std::string question = uitest::ShownMessageBoxes()[0].Text.str();
    EXPECT_EQ(question.rfind("2 of the 4 pictures could not be put into the PDF:", 0), 0u) << question;
    for (const char* named : {"halfpng.png: it is damaged, or no picture.", "n-broken.png: it is damaged, or no picture.",
                              "Save the PDF with the other 2 without them?"})
        EXPECT_NE(question.find(named), std::string::npos) << named << " in " << question;
    EXPECT_TRUE(offered_.empty()) << "declined before a name was asked for";
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(Status(), "Not saved: the PDF would have lacked 2 of the 4 pictures.");
    EXPECT_FALSE(TemporaryLeft());

    uitest::ScriptMessageBoxes({mrYes});
    Export("pdf");
    EXPECT_EQ(offered_, "m_2pages.pdf");
    EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>{"72 x 36", "36 x 72"})) << "no repeated page";
    EXPECT_EQ(Status().rfind("Saved '" + pdf + "' (", 0), 0u) << Status();
    EXPECT_NE(Status().find(") without 2 of the 4 pictures: halfpng.png, n-broken.png."), std::string::npos)
        << Status();

    // Nothing readable: nothing written, and no name asked for where no file even looks like
    // a picture.
    fs::remove(pdf);
    const size_t dialogs = uitest::ExecutedDialogs().size();
    Select({broken});
    MainForm->ExportFilesToMultiImage(false, "defaultout", "gif", false, false);
    EXPECT_EQ(Status(), "ERROR: The selected file could not be read; nothing was saved.");
    EXPECT_EQ(uitest::ExecutedDialogs().size(), dialogs);
    Select({broken, half});
    uitest::ScriptDialogs({Accept()});
    MainForm->ExportFilesToMultiImage(false, "defaultout", "gif", false, false);
    EXPECT_EQ(Status(), "ERROR: None of the 2 selected files could be read; nothing was saved.");
    MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", false, false);
    EXPECT_EQ(Status(), "ERROR: None of the 2 selected files could be read; nothing was saved.");
    EXPECT_TRUE(OnlyTheseFiles(4)) << "no document and no temporary left behind";
    EXPECT_FALSE(TemporaryLeft());

    // Pictures left out for want of memory are not called unreadable, even when none went in.
    const std::string large = Png("large.png", 400, 300);
    Select({large, broken});
    const size_t boxes = uitest::ShownMessageBoxes().size();
    uitest::ScriptMessageBoxes({mrOk});
    {
        TPictureMemoryBudget budget(64 * 1024);
        MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", false, false);
    }
    EXPECT_EQ(Status().rfind("ERROR: Nothing was saved: none of the 2 pictures could be added (", 0), 0u) << Status();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
    const std::string said = uitest::ShownMessageBoxes().back().Text.str();
    EXPECT_NE(said.find("large.png: "), std::string::npos) << said;
    EXPECT_NE(said.find("400 x 300"), std::string::npos) << said << ": its size, not \"unreadable\"";
    EXPECT_NE(said.find("n-broken.png: it is damaged, or no picture."), std::string::npos) << said;
    EXPECT_TRUE(OnlyTheseFiles(5));
    EXPECT_FALSE(TemporaryLeft());
}

// An animation shown as it is has nothing to save: the export reads the files themselves.
TEST_F(MultiPageExport, AnUnchangedAnimationOnShowIsNotMarkedChanged) {
    MainForm->CurrentFile = Png("shown.gif", 9, 7).c_str();
    MainForm->DocumentKind = 2;
    MainForm->SetDirty(false);
    Select({Png("a.png", 9, 7), Png("b.png", 9, 7)});
    Export("pdf");
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_FALSE(MainForm->PendingSave);
    EXPECT_TRUE(fs::exists(shots_ + "a_2pages.pdf")) << Status();
}

TEST_F(MultiPageExport, AnExistingDocumentGoesOnlyWhenTheNewOneIsComplete) {
    const std::string pdf = shots_ + "a.pdf";
    ScratchDir::Write(pdf, "the earlier document");
    Select({Png("a.png", 96, 48, 96)});
    {
        FullDisk full;
        MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", false, false);
    }
    EXPECT_TRUE(uitest::ExecutedDialogs().empty()) << "no name asked for a document that could not be written";
    EXPECT_EQ(ScratchDir::Read(pdf), "the earlier document");
    EXPECT_EQ(Status().rfind("ERROR: Failed to save '" + pdf + "': Cannot write file \"" + pdf + "\". ", 0), 0u)
        << "why, naming the file the user knows: " << Status();
    EXPECT_TRUE(OnlyTheseFiles(2));
    EXPECT_FALSE(TemporaryLeft());

    Export("pdf");
    EXPECT_EQ(PageSizes(pdf), std::vector<std::string>{"72 x 36"});
    EXPECT_TRUE(InTrash("a.pdf"));
}

TEST_F(MultiPageExport, TheScannersRoadWritesTheOpenFileWithoutAsking) {
    const std::string pdfFolder = dir_.Path() + "/pdf/";
    fs::create_directories(pdfFolder);
    OptionsForm->JamPathEditDefaultDirectorySaveAsPdf->SetText(pdfFolder.c_str());
    MainForm->CurrentFile = Png("scan.png", 96, 96, 96).c_str();
    Select({shots_ + "other.png"});
    MainForm->ExportFilesToMultiImage(true, "pdfout", "pdf", true, false);
    EXPECT_EQ(PageSizes(pdfFolder + "scan.pdf"), std::vector<std::string>{"72 x 72"});
    EXPECT_TRUE(uitest::ExecutedDialogs().empty());

    MainForm->CurrentFile = "";
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->ExportFilesToMultiImage(true, "pdfout", "pdf", true, false);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "Select file(s) first.");
}

}  // namespace
