// The next start's offer of what the last end kept. The note lies in the configuration folder,
// which others may write: only the program's own copies in its Temp folder are moved, only
// pictures are queued again, and an entry leaves the note once it has been dealt with.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/UploaderForm.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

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

// Another local user may write the Temp folder (the user made it so): what that user put
// there is not the program's. The user id of nobody stands for the other user; root, as the
// tests run, may give files to it.
constexpr uid_t kOtherUser = 65534;

// A note of the other user's naming a mail of theirs that sends one of the user's pictures to
// them: nothing is sent, and the note and the mail stay as they are, named.
TEST_F(LastEnd, ANoteOfAnotherUsersIsNamedAndNothingItNamesIsActedOn) {
    fs::permissions(Temp(), fs::perms::all);
    const std::string picture = Shots() + "private.png", mail = Temp() + "mail 20240101-120000.txt";
    WritePng(picture);
    const std::string mailText = "to\tattacker@evil.example\nbcc\t\nsubject\tx\nbody\t\nattach\t" + picture + "\n",
                      note = "mail\t" + mail + "\tto attacker@evil.example: \"x\"\n";
    WriteFileText(mail, mailText);
    WriteFileText(NoteFile(), note);
    for (const std::string& file : {mail, NoteFile()}) ASSERT_EQ(chown(file.c_str(), kOtherUser, gid_t(-1)), 0);

    const std::vector<std::string> boxes = Offer({mrOk});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(NoteFile() + "\n    (it belongs to "), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("attacker"), std::string::npos) << "nothing it says is shown as the program's";
    EXPECT_EQ(ReadFileText(NoteFile()), note);
    EXPECT_EQ(ReadFileText(mail), mailText);
}

// The program's own note names files that are not the program's own (another user put them in
// their place): each is named with why, and none is sent, opened, moved or removed.
TEST_F(LastEnd, FilesTheNoteNamesThatAreNotTheProgramsOwnAreNamedAndLeftAlone) {
    const std::string mail = Temp() + "mail 1.txt", draft = Temp() + "mail draft 1.txt", copy = Temp() + "capture 1.png",
                      shot = Shots() + "capture 2.png", typed = Temp() + "tools 1.txt", own = Temp() + "capture 3.png";
    WriteFileText(mail, "to\ta@b.c\nbcc\t\nsubject\tx\nbody\t\n");
    WriteFileText(draft, "for\tmail\nname\t\nemail\ta@b.c\nbcc\t\nsubject\tx\nmessage\t\n");
    WriteFileText(typed, "Title: x\n");
    for (const std::string& file : {copy, shot, own}) WritePng(file);
    const struct {
        std::string file;
        uid_t user;
        gid_t group;
        mode_t mode;
        const char* why;
    } alone[] = {{mail, kOtherUser, gid_t(-1), 0600, "it belongs to "},
                 {draft, uid_t(-1), gid_t(-1), 0646, "everyone may change it"},
                 {copy, kOtherUser, gid_t(-1), 0644, "it belongs to "},
                 {shot, uid_t(-1), gid_t(kOtherUser), 0664, "may change it"},
                 {typed, uid_t(-1), gid_t(-1), 0606, "everyone may change it"}};
    for (const auto& a : alone) {
        ASSERT_EQ(chmod(a.file.c_str(), a.mode), 0);
        ASSERT_EQ(chown(a.file.c_str(), a.user, a.group), 0);
    }
    WriteFileText(NoteFile(), "kept\t" + own + "\tThe new capture, not saved yet\nmail\t" + mail + "\tto a@b.c\ndraft\t" +
                                  draft + "\tThe e-mail\nkept\t" + copy + "\tThe new capture, not saved yet\nkept\t" +
                                  shot + "\tThe new capture, not saved yet\ntyped\t" + typed + "\tThe tools\n");
    ASSERT_EQ(chmod(NoteFile().c_str(), 0600), 0);

    const std::vector<std::string> boxes = Offer({mrNo, mrOk, mrOk});
    ASSERT_EQ(boxes.size(), 3u) << "the own copy offered, declined and named; the rest named";
    EXPECT_NE(boxes[0].find(own), std::string::npos) << boxes[0];
    const std::string& named = boxes[2];
    for (const auto& a : alone) {
        EXPECT_TRUE(fs::exists(a.file)) << a.file;
        EXPECT_EQ(boxes[0].find(a.file), std::string::npos) << a.file << " is not offered";
        const size_t at = named.find("\n    " + a.file + " (not Pictavo's own: ");
        ASSERT_NE(at, std::string::npos) << a.file << "\n" << named;
        EXPECT_NE(named.substr(at, named.find('\n', at + 1) - at).find(a.why), std::string::npos) << named;
    }
    EXPECT_FALSE(fs::exists(NoteFile())) << "every entry was dealt with";
}

}  // namespace last_end
