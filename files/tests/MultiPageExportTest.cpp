// The multi-page export on real files: the name of the document, PDF pages sized in points
// from pixels and DPI, animated GIF frames with the configured delay, unreadable sources left
// out, an existing document replaced only by a complete new one, and the scanner's road.
#include "app/OptionsForm.h"
#include "files/AnimatedGifBuilder.h"
#include "files/tests/ShotsFolderFixture.h"
#include "files/tests/FullDisk.h"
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

// Holds the GIF builder's worker before the frame of the given number (1 for the first) until
// Release; the hook goes with it.
class HeldFrame {
public:
    explicit HeldFrame(int frame) {
        TAnimatedGifBuilder::SetFrameHook([this, frame] {
            std::unique_lock lock(m_);
            if (++seen_ != frame) return;
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
    }
    ~HeldFrame() {
        Release();
        TAnimatedGifBuilder::SetFrameHook(nullptr);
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

// The name comes first, before any frame is built; a build that takes long shows its progress
// above the window, and its Cancel (or the program's end) stops it with nothing written.
TEST_F(MultiPageExport, AnAnimatedGifAsksForItsNameFirstAndShowsAProgressThatCancels) {
    Select({Png("a.png", 9, 7), Png("b.png", 9, 7), Png("c.png", 9, 7)});
    const struct {
        bool byQuit;
        const char* what;
    } cases[] = {{false, "Cancel"}, {true, "the program's end"}};
    for (const auto& c : cases) {
        HeldFrame held(2);
        bool shown = false;
        const size_t asked = uitest::ExecutedDialogs().size();
        uitest::WhenModal([&](TCustomForm* form) {
            shown = true;
            EXPECT_EQ(uitest::ExecutedDialogs().size(), asked + 1) << "the name was asked for before the build";
            EXPECT_EQ(form->Caption(), "Saving animated GIF");
            ASSERT_TRUE(uitest::WaitUntil([&] { return held.Held(); }));
            auto* label = dynamic_cast<TLabel*>(form->FindComponent("LabelProgress"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(uitest::WaitUntil([&] { return label->Caption() == "Frame 2 of 3: b.png"; }))
                << label->Caption().str();
            if (c.byQuit) {
                MainForm->ForcedQuit = true;
            } else {
                auto* cancel = dynamic_cast<TButton*>(form->FindComponent("ButtonCancel"));
                ASSERT_NE(cancel, nullptr);
                uitest::Click(cancel);
            }
            EXPECT_TRUE(uitest::WaitUntil([&] { return label->Caption() == "Cancelling.."; })) << c.what;
            held.Release();
        });
        Export("gif");
        MainForm->ForcedQuit = false;
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(offered_, "a_3pages.gif") << c.what;
        EXPECT_EQ(Status(), "Cancelled: '" + shots_ + "a_3pages.gif' was not saved.") << c.what;
        EXPECT_TRUE(OnlyTheseFiles(3)) << c.what << ": no animation and no hidden file left";
    }
}

// The builder itself: every readable file a frame, the others counted; a build cancelled
// before its first frame writes nothing.
TEST_F(MultiPageExport, TheGifBuilderLeavesUnreadableFilesOutAndWritesNothingWhenCancelled) {
    const std::string broken = shots_ + "broken.png", target = shots_ + "out.gif";
    ScratchDir::Write(broken, "not a picture");
    {
        TAnimatedGifBuilder builder({Png("a.png", 9, 7).c_str(), broken.c_str(), Png("b.png", 33, 1).c_str()},
                                    target.c_str(), 4);
        builder.Start();
        ASSERT_TRUE(builder.WaitFor(60000));
        EXPECT_EQ(builder.Outcome().Written, 2);
        EXPECT_EQ(builder.Outcome().Skipped, 1);
        EXPECT_FALSE(builder.Outcome().Cancelled);
        EXPECT_EQ(builder.Outcome().Error, "");
        EXPECT_EQ(builder.Done(), 3);
    }
    const auto [delays, loops] = GifFrames(target);
    EXPECT_EQ(delays, (std::vector<int>{4, 4}));
    EXPECT_TRUE(loops);
    fs::remove(target);

    TAnimatedGifBuilder cancelled({(shots_ + "a.png").c_str()}, target.c_str(), 4);
    cancelled.Cancel();
    cancelled.Start();
    ASSERT_TRUE(cancelled.WaitFor(60000));
    EXPECT_TRUE(cancelled.Outcome().Cancelled);
    EXPECT_EQ(cancelled.Outcome().Written, 0);
    EXPECT_FALSE(fs::exists(target));
}

// The document is named after what went into it: the first file that could be read and the
// number of pages, whatever unreadable files were chosen before and between them.
TEST_F(MultiPageExport, UnreadableFilesAreLeftOutOfThePagesAndTheName) {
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
    Export("pdf");
    EXPECT_EQ(offered_, "m_2pages.pdf");
    const std::string pdf = shots_ + "m_2pages.pdf";
    EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>{"72 x 36", "36 x 72"})) << "no repeated page";
    const std::string status = Status();
    EXPECT_EQ(status.rfind("Saved '" + pdf + "' (", 0), 0u) << status;
    EXPECT_NE(status.find("); skipped 2 unreadable file(s)."), std::string::npos) << status;

    // Nothing readable: no name asked for, nothing written.
    fs::remove(pdf);
    Select({broken, half});
    MainForm->ExportFilesToMultiImage(false, "defaultout", "gif", false, false);
    EXPECT_TRUE(uitest::ExecutedDialogs().size() == 1u) << "only the first export asked";
    EXPECT_EQ(Status(), "ERROR: None of the 2 selected files could be read; nothing was saved.");
    Select({broken});
    MainForm->ExportFilesToMultiImage(false, "defaultout", "gif", false, false);
    EXPECT_EQ(Status(), "ERROR: The selected file could not be read; nothing was saved.");
    EXPECT_TRUE(OnlyTheseFiles(4)) << "no document and no temporary left behind";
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
    EXPECT_EQ(Status(), "ERROR: Failed to save '" + pdf + "'.");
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
