// Text objects through the outside Glyphsmith tool, played by a stub script that records its
// arguments and the document it was given and writes a picture with the comment "GLY:hello".
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "output/TQorAppRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class Glyphsmith : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(120, 90, 0xFFFFFF);
        Editor()->SetZoom(100);
        Editor()->SetViewXY(0, 0);
        picture_ = WriteImage("made.png", 30, 20, "GLY:hello");
        input_ = MainForm->ConfigFolder.str() + "glytempin.rvf";
        output_ = MainForm->ConfigFolder.str() + "glytempout.png";
        fs::remove(input_);
        fs::remove(output_);
    }
    void TearDown() override {
        MainForm->QorAppRunner->OnProcessBegins = nullptr;
        OptionsForm->GlyphsmithEdit->SetText("");
        EditorTest::TearDown();
    }

    // The stub, configured as the tool; with writes it copies the picture to its second
    // argument.
    void InstallTool(bool writes = true) {
        const std::string tool = dir_.File("glyphsmith");
        std::string body = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir_.File("args") + "'\n" +
                           "if [ -f \"$1\" ]; then cp \"$1\" '" + dir_.File("document") + "'; fi\n";
        if (writes) body += "cp '" + picture_ + "' \"$2\"\n";
        ScratchDir::Write(tool, body);
        fs::permissions(tool, fs::perms(0755));
        OptionsForm->GlyphsmithEdit->SetText(tool.c_str());
    }
    bool Started() { return fs::exists(dir_.File("args")); }
    std::string Document() { return fs::exists(dir_.File("document")) ? ScratchDir::Read(dir_.File("document")) : "-"; }
    // Waits for the tool's end to be handled.
    void WaitForTheEnd() {
        EXPECT_TRUE(uitest::WaitUntil([] { return !MainForm->GlyphsmithRunOwed; }));
    }
    void Run(int hobj = -1) {
        MainForm->RunGlyphsmith(hobj);
        WaitForTheEnd();
    }
    // A clip-art object from a picture of that width, selected.
    int AddClipart(int width, const char* text = "") {
        MainForm->InsertClipartObject(WriteImage("clip" + std::to_string(width) + ".png", width, 10, "").c_str(), 10,
                                      10, false);
        const int hobj = Editor()->GetSelObjects(0);
        Editor()->SetObjText(hobj, text);
        return hobj;
    }
    int BitmapWidth(int hobj) { return Editor()->GetObjBitmap(hobj)->Width(); }
    std::string StatusText() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }

    std::string picture_, input_, output_;
};

TEST_F(Glyphsmith, WithoutASelectionThePictureBecomesANewObjectAtTheTopLeft) {
    InstallTool();
    ShowImage(600, 400, 0xFFFFFF);
    MainForm->DisableAutoFit();
    Editor()->SetZoom(400);
    Editor()->SetViewXY(400, 200);  // image pixels 100, 50 at the top left
    auto* item = dynamic_cast<TMenuItem*>(MainForm->FindComponent("UnicodeTextImageItem"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->Enabled());
    item->Click();
    uitest::ProcessEvents();
    WaitForTheEnd();
    EXPECT_EQ(ScratchDir::Read(dir_.File("args")), input_ + "\n" + output_ + "\n");
    EXPECT_EQ(Document(), "-") << "no document without a tool object";
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int made = Editor()->GetSelObjects(0);
    EXPECT_EQ(Editor()->GetObjKind(made), iekBITMAP);
    EXPECT_EQ(Editor()->GetObjText(made), "GLY:hello");
    EXPECT_EQ(BitmapWidth(made), 30);
    EXPECT_EQ(Editor()->GetObjLeft(made), 100);
    EXPECT_EQ(Editor()->GetObjTop(made), 50);
}

TEST_F(Glyphsmith, ADoubleClickOnAToolObjectHandsItsDocumentAndReplacesItsPicture) {
    InstallTool();
    const int plain = AddClipart(12);
    Editor()->SetObjLeft(plain, 70);
    Editor()->SetObjTop(plain, 60);
    // A double-click on plain clip-art starts nothing.
    uitest::DblClick(Editor(), Editor()->XBmp2Scr(75), Editor()->YBmp2Scr(65));
    uitest::ProcessEvents();
    EXPECT_FALSE(Started());

    const int tool = AddClipart(10, "GLY:hello\nworld");
    Editor()->SetObjID(tool, 7);
    uitest::DblClick(Editor(), Editor()->XBmp2Scr(15), Editor()->YBmp2Scr(15));
    WaitForTheEnd();
    ASSERT_TRUE(Started());
    EXPECT_EQ(Document(), "hello\r\nworld");
    EXPECT_EQ(Editor()->ObjectsCount(), 2);
    EXPECT_EQ(BitmapWidth(tool), 30);
    EXPECT_EQ(Editor()->GetObjText(tool), "GLY:hello");
    EXPECT_EQ(Editor()->GetObjID(tool), 7) << "the object keeps its own ID";
    EXPECT_EQ(BitmapWidth(plain), 12);
}

TEST_F(Glyphsmith, SelectedPlainClipartIsReplacedWithoutADocument) {
    InstallTool();
    const int plain = AddClipart(12);
    MainForm->SpeedButtonUnicode->Click();
    WaitForTheEnd();
    EXPECT_EQ(Document(), "-");
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(BitmapWidth(plain), 30);
    EXPECT_EQ(Editor()->GetObjText(plain), "GLY:hello");
    EXPECT_EQ(MainForm->SpeedButtonUnicode->Hint(), "Edit Unicode");
    EXPECT_EQ(MainForm->SpeedButtonUnicode->Parent(), MainForm->TabSheetClipart);
}

TEST_F(Glyphsmith, FilesOfAnEarlierRunAreDeletedSoAToolThatWritesNothingInsertsNothing) {
    InstallTool(false);
    fs::copy_file(picture_, output_);
    ScratchDir::Write(input_, "old");
    Run();
    EXPECT_TRUE(Started());
    EXPECT_EQ(Document(), "-");
    EXPECT_FALSE(fs::exists(output_));
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
}

TEST_F(Glyphsmith, AToolThatIsMissingOrCannotStartIsReported) {
    if (fs::exists("/opt/Glyphsmith/Glyphsmith")) GTEST_SKIP() << "a Glyphsmith is installed here";
    for (const std::string& configured : {std::string(), dir_.File("nowhere")}) {
        OptionsForm->GlyphsmithEdit->SetText(configured.c_str());
        uitest::ScriptMessageBoxes({mrOk});
        MainForm->RunGlyphsmith(-1);
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
                  "You have to install and configure (in options) the location of the standalone Glyphsmith tool "
                  "first.");
        EXPECT_FALSE(MainForm->GlyphsmithRunOwed);
    }
    // A file that cannot be started: the runner's reason in the status bar, nothing placed.
    const std::string text = dir_.File("readme");
    ScratchDir::Write(text, "not a program");
    OptionsForm->GlyphsmithEdit->SetText(text.c_str());
    AddClipart(12, "GLY:hi");
    MainForm->RunGlyphsmith(-1);
    EXPECT_EQ(StatusText().rfind("Unable to create process:", 0), 0u) << StatusText();
    EXPECT_FALSE(MainForm->GlyphsmithRunOwed);
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->GetObjID(Editor()->GetSelObjects(0)), 0) << "the target's ID is its own again";
    InstallTool();
    Run();
    EXPECT_EQ(Document(), "hi") << "the next run goes";
    EXPECT_EQ(StatusText(), "Launching glyphsmith: " + dir_.File("glyphsmith") + " with " + input_ + " " + output_);
}

// One run at a time, and the picture goes to the object the run began with, or to a new one
// when that object is gone, whatever happens while the tool runs.
TEST_F(Glyphsmith, TheRunKeepsItsFilesAndItsTarget) {
    const struct {
        const char* what;
        std::function<void(int target, int other)> meanwhile;
        bool targetReplaced;
    } cases[] = {
        {"another object selected",
         [this](int, int other) {
             Editor()->UnSelAllObjects();
             Editor()->AddSelObject(other);
         },
         true},
        {"the target deleted", [this](int target, int) { Editor()->RemoveObject(target); }, false},
        {"another image with its objects",
         [this](int, int) {
             ShowImage(120, 90, 0xFFFFFF);
             AddClipart(14);
             AddClipart(16);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowImage(120, 90, 0xFFFFFF);
        fs::remove(dir_.File("args"));
        InstallTool();
        const int other = AddClipart(12);
        const int target = AddClipart(10, "GLY:hello");
        int beeps = -1;
        bool documentKept = false;
        MainForm->QorAppRunner->OnProcessBegins = TNotifyEvent::FromFunction([&](TObject*) {
            beeps = BeepCount();
            MainForm->RunGlyphsmith(-1);  // refused
            beeps = BeepCount() - beeps;
            documentKept = fs::exists(input_);
            c.meanwhile(target, other);
        });
        Run();
        MainForm->QorAppRunner->OnProcessBegins = nullptr;
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(documentKept);
        // The target lies at 10, 10; a new object comes at the top left.
        const int made = Editor()->GetSelObjects(0);
        EXPECT_EQ(BitmapWidth(made), 30);
        EXPECT_EQ(Editor()->GetObjLeft(made), c.targetReplaced ? 10 : 0);
        if (c.targetReplaced) {
            EXPECT_EQ(made, target);
        }
        for (int i = 0; i < Editor()->ObjectsCount(); ++i) {
            const int h = Editor()->GetObjFromIndex(i);
            if (h == made) continue;
            EXPECT_NE(BitmapWidth(h), 30) << "object " << h << " kept its picture";
        }
    }
}

}  // namespace
