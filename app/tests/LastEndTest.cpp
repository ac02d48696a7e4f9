// The next start's offer of what the last end kept. The note lies in the configuration folder,
// which others may write: only the program's own copies in its Temp folder are moved, only
// pictures are queued again, and an entry leaves the note once it has been dealt with.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/UploaderForm.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace last_end {

namespace fs = std::filesystem;

class LastEnd : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        UploaderForm->SetRunning(false);  // nothing reaches a server
    }
    std::string Config() const { return MainForm->ConfigFolder.str(); }
    std::string Temp() const { return MainForm->TempFolder.str() + "/"; }
    std::string NoteFile() const { return Temp() + "LastEnd.txt"; }
    std::string Shots() const { return MainForm->GetScreenshotPath().str(); }
    // The boxes the offer showed, answered as given.
    std::vector<std::string> Offer(std::vector<int> answers) const {
        const size_t before = uitest::ShownMessageBoxes().size();
        uitest::ScriptMessageBoxes(std::move(answers));
        MainForm->ReportLastEnd();
        std::vector<std::string> texts;
        for (size_t i = before; i < uitest::ShownMessageBoxes().size(); ++i)
            texts.push_back(uitest::ShownMessageBoxes()[i].Text.str());
        return texts;
    }
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A file the end gave up making is said once, with the name it was to have.
TEST_F(LastEnd, AFileTheEndGaveUpIsSaidOnce) {
    const std::string gif = Shots() + "a_3pages.gif";
    WriteFileText(NoteFile(), "unwritten\t" + gif + "\tThe animated GIF of 3 pictures was not written: Pictavo ended "
                                                   "while it was being made\n");
    const std::vector<std::string> said = Offer({mrOk});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The animated GIF of 3 pictures was not written"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("(it was to be " + gif + ")"), std::string::npos) << said[0];
    EXPECT_FALSE(fs::exists(NoteFile())) << "said, it leaves the note";
    EXPECT_TRUE(Offer({}).empty());
}

// A note written by someone else names files of the user's: answered Yes, every one stays
// where it was, and none but a picture is queued.
TEST_F(LastEnd, OnlyCopiesInTheTempFolderMoveAndOnlyPicturesAreQueued) {
    const std::string elsewhere = Config() + "elsewhere/";
    fs::create_directories(elsewhere);
    const std::string copy = Temp() + "capture 20240101-120000.png", picture = elsewhere + "holiday.png",
                      text = elsewhere + "notes.txt", link = Temp() + "link.png", climbing = Temp() + "../climb.png",
                      damaged = Temp() + "damaged.png", sent = elsewhere + "sent.png",
                      letter = elsewhere + "letter.txt";
    for (const std::string& file : {copy, picture, Config() + "climb.png", sent}) WritePng(file);
    WriteFileText(text, "not a picture\n");
    WriteFileText(letter, "not a picture either\n");
    WriteFileText(damaged, "cut short");
    fs::create_symlink(picture, link);
    const char* const capture = "\tThe new capture, not saved yet\n";
    WriteFileText(NoteFile(), "kept\t" + copy + capture + "kept\t" + picture + capture + "kept\t" + text + capture +
                                  "kept\t" + link + capture + "kept\t" + climbing + capture + "kept\t" + damaged +
                                  capture + "upload\t" + letter + "\twaiting to be sent\nupload\t" + sent +
                                  "\twaiting to be sent\n");

    const std::vector<std::string> boxes = Offer({mrYes, mrYes, mrOk});
    ASSERT_EQ(boxes.size(), 3u);
    for (const std::string& file : {picture, text, link, climbing, damaged, letter}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file << " stays where it was";
        EXPECT_EQ(Count(boxes[0], file), 0u) << file << " is not offered";
        EXPECT_EQ(Count(boxes[2], file), 1u) << file << " is named as left alone";
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(Shots() + fs::path(copy).filename().string())) << "the copy went to the screenshot folder";
    EXPECT_NE(boxes[0].find("Open it now? A copy in Pictavo's own Temp folder moves to the screenshot folder:\n    " +
                            Shots()),
              std::string::npos)
        << "the question names where it goes: " << boxes[0];
    ASSERT_EQ(UploaderForm->Queue().size(), 1u);
    EXPECT_EQ(UploaderForm->Queue()[0].Path.str(), sent);
    EXPECT_EQ(Count(boxes[1], letter), 0u) << boxes[1];
    EXPECT_FALSE(fs::exists(NoteFile())) << "every entry was dealt with";
}

// A copy that cannot be moved, and a copy the user does not want now, stay in the Temp folder;
// the user is told where. Only the one that could not be moved is offered again.
TEST_F(LastEnd, ACopyLeftInTheTempFolderIsNamedAndOfferedAgainOnlyWhenItCouldNotBeMoved) {
    const std::string copy = Temp() + "capture 20240101-120000.png";
    WritePng(copy);
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "Yes, to a folder nobody can write" : "No");
        WriteFileText(NoteFile(), "kept\t" + copy + "\tThe new capture, not saved yet\n");
        if (accepted) {
            // A folder below a file: nobody can write there.
            WriteFileText(Config() + "file", "");
            MainForm->ScreenshotPath = (Config() + "file/shots/").c_str();
        }
        const std::vector<std::string> boxes = Offer({accepted ? mrYes : mrNo, mrOk});
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_NE(boxes[1].find("\n    " + copy), std::string::npos) << "where the copy is: " << boxes[1];
        EXPECT_EQ(ReadFileText(NoteFile()).find(copy) != std::string::npos, accepted);
    }
}

// A note of 10,000 entries naming 20 copies: each is offered once, and the question names the
// first few and counts the rest, so that it fits the screen.
TEST_F(LastEnd, TheQuestionNamesEachCopyOnceAndCountsWhatDoesNotFit) {
    std::vector<std::string> copies;
    for (int i = 0; i < 20; ++i) {
        copies.push_back(Temp() + "capture " + std::to_string(100 + i) + ".png");
        WritePng(copies.back());
    }
    std::string note;
    for (int i = 0; i < 10000; ++i) note += "kept\t" + copies[size_t(i % 20)] + "\tThe new capture, not saved yet\n";
    WriteFileText(NoteFile(), note);
    const std::vector<std::string> boxes = Offer({mrNo, mrOk});
    ASSERT_FALSE(boxes.empty());
    const std::string& question = boxes[0];
    for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(Count(question, copies[i]), i < 8 ? 1u : 0u) << copies[i];
    EXPECT_NE(question.find("... and 12 more"), std::string::npos) << question;
    EXPECT_LT(Count(question, "\n"), 40u);
    EXPECT_NE(question.find("move to the screenshot folder:\n    " + Shots()), std::string::npos) << question;
}

}  // namespace last_end
