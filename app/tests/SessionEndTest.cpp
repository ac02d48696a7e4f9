// The end of the session on the program's forms: termination signals raised in this process
// take the program's own road (the signal pipe, the GUI thread, WM_QUERYENDSESSION and
// WM_ENDSESSION); what nobody is left to answer for is kept, and the next start tells it.
#include "app/EndNote.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormEmail.h"
#include "editor/SaveOverwriteForm.h"
#include "files/SaveCallers.h"
#include "output/ToolsManagerEditor.h"
#include "output/UploaderForm.h"
#include "platform/net/acSendMail.h"
#include "platform/net/tests/ScriptedSmtpServer.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Session.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session_end {

namespace fs = std::filesystem;

const char* const kShown =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

class SessionEnd : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        pipe_ = InstallTerminationSignals();
        ASSERT_GE(pipe_, 0);
        EndSessionOnSignals();
    }
    void TearDown() override {
        RemoveTerminationSignals();
        SetSessionInteractionAllowed(true);
        ProgramFormsTest::TearDown();
        ui_detail::ResetTerminated();
    }
    // Raises the signal and waits until the GUI thread has taken it from the pipe (handling it
    // may open questions, which run inside this wait).
    void Terminate(int signal = SIGTERM) const {
        ASSERT_EQ(raise(signal), 0);
        ASSERT_TRUE(uitest::WaitUntil([this] {
            pollfd p{pipe_, POLLIN, 0};
            return poll(&p, 1, 0) == 0;
        }));
    }
    std::string Config() const { return MainForm->ConfigFolder.str(); }
    std::string TempFolder() const { return MainForm->TempFolder.str(); }
    std::string Note() const { return ReadFileText(TempFolder() + "/LastEnd.txt"); }
    // A picture of its own in the editor, written to path and open there, unchanged. The
    // start's own selection (the folder's last file, a second later) is done first: the
    // program's open of a file would replace it, and this one goes round that.
    static void OpenPicture(const std::string& path) {
        ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->IsFileWaitingForSelection(); }));
        MainForm->SaveGateStandIn = nullptr;
        TIEBitmap* image = MainForm->ImageEnWin->IEBitmap();
        image->Allocate(40, 30);
        image->Fill(0x0000FF);
        ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
        MainForm->CurrentFile = path.c_str();
        MainForm->CurrentFolder = (fs::path(path).parent_path().string() + "/").c_str();
        MainForm->CurrentExt = "png";
        MainForm->SetNameEditText(fs::path(path).stem().string().c_str());
        MainForm->SetDirty(false);
    }
    // An edit of the open picture.
    static void Edit() {
        MainForm->ImageEnWin->IEBitmap()->Fill(0x00FF00);
        MainForm->SetDirty(true);
    }
    // The file the note names for what it kept of kind ("mail", "draft", "typed"); ASSERTs
    // stop the test when the note names none.
    static void KeptFile(const std::string& note, const std::string& kind, std::string& kept) {
        const size_t at = note.find(kind + "\t");
        ASSERT_NE(at, std::string::npos) << note;
        const size_t from = at + kind.size() + 1;
        kept = note.substr(from, note.find('\t', from) - from);
    }
    // The next start after the end: forms made again, the boxes of the start answered with
    // answers; before runs just before the start. The texts of the boxes it showed.
    std::vector<std::string> StartAgain(std::vector<int> answers, const std::function<void()>& before = {}) {
        CreateForms();
        uitest::ScriptMessageBoxes(std::move(answers));
        if (before) before();
        const size_t shown = uitest::ShownMessageBoxes().size();
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        std::vector<std::string> texts;
        for (size_t i = shown; i < uitest::ShownMessageBoxes().size(); ++i)
            texts.push_back(uitest::ShownMessageBoxes()[i].Text.str());
        return texts;
    }
    // A shown program whose e-mail goes by SMTP to port, with a picture of its own open, whose
    // path it returns.
    std::string StartWithMailTo(int port) {
        StartProgram(kShown);
        const std::string picture = Config() + "Screenshots/picture.png";
        OpenPicture(picture);
        MainForm->SaveGateStandIn = [](bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) {
            return true;
        };
        OptionsForm->RadioGroupEmailMethod->SetItemIndex(0);  // SMTP
        OptionsForm->acEditSmtpHost->SetText("127.0.0.1");
        OptionsForm->acNumberEditSmtpPort->SetValue(port);
        OptionsForm->acEditSmtpFromEmail->SetText("me@example.org");
        return picture;
    }
    static std::vector<std::string> Pictures(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png") out.push_back(e.path().string());
        return out;
    }

    // The compression level a PNG file's zlib stream says it was written at (0: the fastest).
    static int ZlibLevelOf(const std::string& path) {
        const std::string bytes = ReadFileText(path);
        const size_t at = bytes.find("IDAT");
        return at == std::string::npos || at + 6 > bytes.size() ? -1 : uint8_t(bytes[at + 5]) >> 6;
    }

    int pipe_ = -1;
};

// A signal cannot wait for an answer: at each one the edit is kept as a copy in Temp, named
// by the note, without a question; the picture itself stays as it was (the answer that would
// be taken without asking, "Overwrite", is not), and no new version is written beside it.
TEST_F(SessionEnd, EverySignalKeepsTheEditAsACopyWithoutAQuestion) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        StartProgram(kShown);
        const std::string shots = Config() + "Screenshots/", picture = shots + "picture.png";
        OpenPicture(picture);
        const std::string before = ReadFileText(picture);
        Edit();
        SaveOverwriteForm->AnswerWithoutShowing = 3;
        const int asked = SaveOverwriteForm->Executions;
        const size_t boxes = uitest::ShownMessageBoxes().size();
        Terminate(signal);
        EXPECT_TRUE(MainForm->didshutdown);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(SaveOverwriteForm->Executions, asked) << "nobody was asked";
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes);
        EXPECT_EQ(ReadFileText(picture), before);
        EXPECT_EQ(Pictures(shots).size(), 1u) << "no new version beside the picture";
        const auto inTemp = Pictures(TempFolder());
        ASSERT_EQ(inTemp.size(), 1u);
        EXPECT_NE(Note().find("kept\t" + inTemp[0] + "\tThe unsaved changes to \"" + picture + "\""),
                  std::string::npos)
            << Note();
        // The session manager's kill follows: the copy is written at the fastest compression,
        // and it is the user's alone.
        EXPECT_EQ(ZlibLevelOf(inTemp[0]), 0) << "the fastest compression";
        struct stat st {};
        ASSERT_EQ(stat(inTemp[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string config = Config();
        SaveOverwriteForm->AnswerWithoutShowing = -1;
        FreeProgramForms();
        ui_detail::ResetTerminated();
        fs::remove_all(config);  // the next case starts afresh
    }
}

// What waits on a timer when a signal ends the program (a file to select and open, the start's,
// a capture's or a dropped file's; the next timed capture; a second start's command line) is
// lost with the end: a tick in the same pass as the signal opens nothing, so the edit the end
// kept is not also saved as a new version of the picture, and nothing is captured after it.
TEST_F(SessionEnd, WhatWaitsOnATimerAtTheEndIsNotDoneAfterIt) {
    StartProgram(kShown);
    const std::string shots = Config() + "Screenshots/", picture = shots + "picture.png";
    OpenPicture(picture);
    Edit();
    MainForm->RequestFileHighlight_Select(picture.c_str(), true);
    ASSERT_TRUE(MainForm->IsFileWaitingForSelection()) << "the list does not show the picture yet";
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->ItemAutoTimerClick(nullptr);
    MainForm->TimerDeferredCommandlineProcess->SetEnabled(true);
    Terminate();
    ASSERT_TRUE(MainForm->didshutdown);
    MainForm->JamShellList->FullRefresh();
    MainForm->TimerPendingFileSelectTimer(nullptr);
    EXPECT_EQ(Pictures(shots).size(), 1u) << "no new version beside the picture";
    EXPECT_EQ(Pictures(TempFolder()).size(), 1u) << "the edit is kept";
    EXPECT_FALSE(MainForm->TimerAutoCapture->Enabled()) << "no capture after the end";
    EXPECT_FALSE(MainForm->TimerDeferredCommandlineProcess->Enabled());
}

// File > Exit asks; a signal while the question is open ends the program without its answer
// (the one selected, "Overwrite", is not taken) and keeps the edit, whatever more signals come.
TEST_F(SessionEnd, ASignalWhileTheExitQuestionIsOpenKeepsTheEditWithoutTheAnswer) {
    StartProgram(kShown);
    const std::string shots = Config() + "Screenshots/", picture = shots + "picture.png";
    OpenPicture(picture);
    const std::string before = ReadFileText(picture);
    Edit();
    SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(3);
    bool asked = false;
    uitest::WhenModal([&](TCustomForm* question) {
        asked = question == SaveOverwriteForm;
        for (int i = 0; i < 3; ++i) Terminate();
    });
    MainForm->ExitItemClick(nullptr);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(ReadFileText(picture), before);
    EXPECT_EQ(Pictures(shots).size(), 1u);
    const auto inTemp = Pictures(TempFolder());
    ASSERT_EQ(inTemp.size(), 1u);
    EXPECT_NE(Note().find("kept\t" + inTemp[0] + "\t"), std::string::npos) << Note();
}

// The ends a person asks for ask, and "Cancel Operation / Don't Save Yet" cancels them: the
// program goes on with the edit, and nothing is written.
TEST_F(SessionEnd, TheEndsAPersonAsksForAskAndTheirCancelCancelsThem) {
    StartProgram(kShown);
    const std::string shots = Config() + "Screenshots/", picture = shots + "picture.png";
    OpenPicture(picture);
    const std::string before = ReadFileText(picture);
    Edit();
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"File > Exit", [] { MainForm->ExitItemClick(nullptr); }},
        {"the close button", [] { MainForm->Close(); }},
        {"WM_USER 98/99", [] { MainForm->Perform(WM_USER, 98, 99); }},
    };
    OptionsForm->MinimizeTrayCheckBox->SetChecked(false);
    SaveOverwriteForm->AnswerWithoutShowing = 1;
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        const int asked = SaveOverwriteForm->Executions;
        e.end();
        EXPECT_EQ(SaveOverwriteForm->Executions, asked + 1);
        EXPECT_FALSE(MainForm->IsQuitRequested());
        EXPECT_FALSE(MainForm->didshutdown);
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(ReadFileText(picture), before);
        EXPECT_EQ(Pictures(shots).size(), 1u);
        EXPECT_TRUE(Pictures(TempFolder()).empty());
    }
    SaveOverwriteForm->AnswerWithoutShowing = -1;
}

// The session manager's end asks when it allows questions and never stops: a declined question
// (or a save that failed before the user) is not asked or tried again by the close that
// follows, which keeps the edit as a copy named by the note instead of a new version beside
// the picture.
TEST_F(SessionEnd, TheSessionManagersEndKeepsADeclinedEditAsACopy) {
    StartProgram(kShown);
    const std::string shots = Config() + "Screenshots/", picture = shots + "picture.png";
    OpenPicture(picture);
    const std::string before = ReadFileText(picture);
    Edit();
    SaveOverwriteForm->AnswerWithoutShowing = 1;
    const int asked = SaveOverwriteForm->Executions;
    EXPECT_EQ(MainForm->Perform(WM_QUERYENDSESSION, 0, 0), 1);
    MainForm->Perform(WM_ENDSESSION, 1, 0);
    SaveOverwriteForm->AnswerWithoutShowing = -1;
    EXPECT_EQ(SaveOverwriteForm->Executions, asked + 1) << "asked once";
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_EQ(ReadFileText(picture), before);
    EXPECT_EQ(Pictures(shots).size(), 1u) << "no new version beside the picture";
    const auto inTemp = Pictures(TempFolder());
    ASSERT_EQ(inTemp.size(), 1u);
    EXPECT_NE(Note().find("kept\t" + inTemp[0] + "\t"), std::string::npos) << Note();
}

// Options the user has not accepted are not the settings: the values of the dialog's opening
// are saved.
TEST_F(SessionEnd, OptionsNotAcceptedAreNotSaved) {
    StartProgram(kShown);
    OptionsForm->DoShowTheForm();
    OptionsForm->StartMinimizedCheckBox->SetChecked(true);
    OptionsForm->MinimizeTrayCheckBox->SetChecked(true);
    Terminate();
    ASSERT_TRUE(MainForm->didshutdown);
    const std::string saved = ReadFileText(Config() + "Pictavo.ini");
    for (const char* key : {"StartMinimizedCheckBox.Checked", "MinimizeTrayCheckBox.Checked"}) {
        const size_t at = saved.find(key);
        ASSERT_NE(at, std::string::npos) << key << " keeps its value of the opening";
        EXPECT_NE(saved.substr(at, saved.find('\n', at) - at).find("False"), std::string::npos) << key;
    }
}

// A save that raises at a signal's end (a picture too large for the memory left) is a failed
// save: no box, what it would say goes to the log, the capture is kept in Temp and named by the
// note, and the settings are saved all the same.
TEST_F(SessionEnd, ASaveThatRaisesAtASignalShowsNoBoxAndTheCaptureIsKept) {
    StartProgram(kShown);
    const std::string settings = Config() + "Pictavo.ini";
    fs::remove(settings);
    // A capture held unsaved: its automatic save is the gate's.
    OpenPicture(Config() + "Screenshots/scratch.png");
    fs::remove(Config() + "Screenshots/scratch.png");
    MainForm->ClearCurrentFileInfo();
    MainForm->SetNameEditText("capture");
    MainForm->SaveGateStandIn = [](bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) -> bool {
        throw std::bad_alloc();
    };
    const size_t boxes = uitest::ShownMessageBoxes().size();
    testing::internal::CaptureStderr();
    Terminate();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes) << "no box";
    EXPECT_NE(log.find("bad_alloc"), std::string::npos) << log;
    EXPECT_FALSE(ReadFileText(settings).empty());
    const auto inTemp = Pictures(TempFolder());
    ASSERT_EQ(inTemp.size(), 1u);
    EXPECT_NE(Note().find("kept\t" + inTemp[0] + "\t"), std::string::npos) << Note();
}

// A copy killed while it was written leaves its hidden temporary in Temp; the next start
// clears it, and only what is the program's own: the user's, of the program's naming.
TEST_F(SessionEnd, TheNextStartClearsACopyThatWasKilledWhileWritten) {
    StartProgram(kShown);
    const std::string temp = TempFolder();
    fs::create_directories(temp);
    const std::string killed = temp + "/.picture (unsaved changes) 20240101-120000.png.Ab12Cd.tmp",
                      theirs = temp + "/.x.png.Zz9Yy8.tmp", other = temp + "/.notes.tmp";
    for (const std::string& f : {killed, theirs, other}) WriteFileText(f, "");
    const bool root = geteuid() == 0;
    if (root) ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    // Written a while before the start.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const std::string& f : {killed, theirs, other}) fs::last_write_time(f, earlier);
    FreeProgramForms();
    ui_detail::ResetTerminated();
    StartAgain({}, [this] { WriteSettings(kShown); });
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(fs::exists(theirs), root) << "another user's is left alone";
    EXPECT_TRUE(fs::exists(other));
}

// Where even the copy cannot be written, the note says what was lost and why, and the next
// start tells it once.
TEST_F(SessionEnd, WhatCouldNotBeKeptIsNamedByTheNoteAndTheNextStart) {
    StartProgram(kShown);
    const std::string picture = Config() + "Screenshots/picture.png";
    OpenPicture(picture);
    Edit();
    // A folder stands at every name the copy may take in the next minute.
    const TDateTime now = Now();
    for (int s = -2; s < 60; ++s)
        fs::create_directories(TempFolder() + "/picture (unsaved changes) " +
                               FormatDateTime("yyyymmdd-hhnnss", now + s / 86400.0).str() + ".png");
    testing::internal::CaptureStderr();
    Terminate();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(MainForm->didshutdown);
    const std::string note = Note();
    EXPECT_NE(note.find("lost\t" + TempFolder() + "/picture (unsaved changes) "), std::string::npos) << note;
    EXPECT_NE(note.find("The unsaved changes to \"" + picture + "\" could not be kept ("), std::string::npos) << note;
    FreeProgramForms();
    ui_detail::ResetTerminated();

    const std::vector<std::string> boxes = StartAgain({mrOk}, [this] { WriteSettings(kShown); });
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& told = boxes[0];
    EXPECT_NE(told.find("could not keep"), std::string::npos) << told;
    EXPECT_NE(told.find("The unsaved changes to \"" + picture + "\""), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(TempFolder() + "/LastEnd.txt")) << "told once";
}

// What the X server's end leaves the program to do without a display, case by case: the
// capture goes where captures go (else into the program's Temp folder), changes to a file
// go there as a copy, the user's file untouched; the settings are written.
TEST_F(SessionEnd, WithoutADisplayWhatIsNotOnDiskIsKept) {
    enum TCase { kHeldCapture, kFailedAutosave, kEditedFile };
    for (const TCase c : {kHeldCapture, kFailedAutosave, kEditedFile}) {
        SCOPED_TRACE(c);
        StartProgram(kShown);
        const std::string shots = Config() + "Screenshots/";
        fs::remove(Config() + "Pictavo.ini");
        std::string picture, before;
        if (c == kEditedFile) {
            picture = shots + "picture.png";
            OpenPicture(picture);
            before = ReadFileText(picture);
            Edit();
        } else {
            OpenPicture(shots + "scratch.png");
            fs::remove(shots + "scratch.png");
            MainForm->ClearCurrentFileInfo();
            MainForm->SetDirty(c == kFailedAutosave);
            if (c == kFailedAutosave) {
                // A folder below a file: nobody can write there.
                WriteFileText(Config() + "file", "");
                MainForm->CurrentFolder = (Config() + "file/shots/").c_str();
                MainForm->SetNameEditText("capture");
                // The failed write is reported in the log: an end that cannot wait shows no box.
            }
        }
        SetSessionInteractionAllowed(false);
        MainForm->EndWithoutDisplay();
        EXPECT_TRUE(MainForm->didshutdown);
        EXPECT_FALSE(ReadFileText(Config() + "Pictavo.ini").empty()) << "the settings are written";
        const auto inShots = Pictures(shots), inTemp = Pictures(TempFolder());
        if (c == kHeldCapture) {
            ASSERT_EQ(inShots.size(), 1u);
            EXPECT_TRUE(inTemp.empty());
            EXPECT_NE(Note().find("kept\t" + inShots[0] + "\tThe new capture, not saved yet"), std::string::npos);
        } else {
            ASSERT_EQ(inTemp.size(), 1u);
            EXPECT_NE(Note().find("kept\t" + inTemp[0] + "\t"), std::string::npos);
            if (c == kEditedFile) {
                EXPECT_EQ(ReadFileText(picture), before) << "the user's file stays as it was";
                EXPECT_NE(inTemp[0].find("picture (unsaved changes) "), std::string::npos) << inTemp[0];
            }
        }
        const std::string config = Config();
        FreeProgramForms();
        SetSessionInteractionAllowed(true);
        fs::remove_all(config);  // the next case starts afresh
    }
}

// The note for the next start is made anew for its owner only: a link planted at its name
// gives way to it, and the file the link names keeps its bytes.
TEST_F(SessionEnd, TheNoteIsNeverWrittenThroughALink) {
    StartProgram(kShown);
    const std::string victim = Config() + "victim.txt", note = TempFolder() + "/LastEnd.txt";
    WriteFileText(victim, "a file of the user's\n");
    fs::create_directories(TempFolder());
    ASSERT_EQ(symlink(victim.c_str(), note.c_str()), 0);
    OpenPicture(Config() + "Screenshots/picture.png");
    Edit();
    SetSessionInteractionAllowed(false);
    MainForm->EndWithoutDisplay();
    EXPECT_EQ(ReadFileText(victim), "a file of the user's\n");
    struct stat st{};
    ASSERT_EQ(lstat(note.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_NE(Note().find("kept\t"), std::string::npos) << Note();
}

// A note another user put in the Temp folder: the end's note takes its place, without its
// entries.
TEST_F(SessionEnd, ANoteOfAnotherUsersIsNotCarriedIntoTheNext) {
    StartProgram(kShown);
    const std::string note = TempFolder() + "/LastEnd.txt", planted = TempFolder() + "/planted.png";
    WritePng(planted);
    WriteFileText(note, "kept\t" + planted + "\tThe new capture, not saved yet\n");
    ASSERT_EQ(chown(note.c_str(), 65534, gid_t(-1)), 0) << "root, as the tests run, gives it to nobody";
    OpenPicture(Config() + "Screenshots/picture.png");
    Edit();
    SetSessionInteractionAllowed(false);
    MainForm->EndWithoutDisplay();
    EXPECT_NE(Note().find("kept\t"), std::string::npos) << Note();
    EXPECT_EQ(Note().find(planted), std::string::npos) << Note();
    struct stat st{};
    ASSERT_EQ(lstat(note.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
}

// Uploads still queued when the program ends are named at the next start, which queues them
// again when asked; what was kept is named there too, and a copy kept in the program's Temp
// folder moves to the screenshot folder when the user opens it.
TEST_F(SessionEnd, TheNextStartTellsWhatWasKeptAndQueuesUnfinishedUploadsAgain) {
    StartProgram(kShown);
    const std::string a = Config() + "a.png", b = Config() + "b.png";
    const std::string kept = TempFolder() + "/picture (unsaved changes) 20240101-120000.png";
    for (const std::string& file : {a, b, kept}) WritePng(file);
    UploaderForm->SetRunning(false);  // nothing reaches a server
    UploaderForm->QueueFile(a.c_str());
    UploaderForm->QueueFile(b.c_str());
    WriteFileText(TempFolder() + "/LastEnd.txt", "kept\t" + kept + "\tThe unsaved changes to \"picture.png\"\n");
    MainForm->ExitItemClick(nullptr);  // File > Exit
    ASSERT_TRUE(MainForm->didshutdown);
    EXPECT_NE(Note().find("upload\t" + a + "\twaiting to be sent"), std::string::npos);
    EXPECT_NE(Note().find("upload\t" + b + "\t"), std::string::npos);
    EXPECT_NE(Note().find("kept\t" + kept + "\t"), std::string::npos) << "an unreported note stays";
    FreeProgramForms();
    ui_detail::ResetTerminated();

    const std::vector<std::string> boxes = StartAgain({mrYes, mrYes}, [this] {
        WriteSettings(kShown);
        UploaderForm->SetRunning(false);
    });
    ASSERT_EQ(boxes.size(), 2u);
    const AnsiString keptText = boxes[0].c_str();
    const AnsiString uploads = boxes[1].c_str();
    EXPECT_GT(keptText.Pos(("The unsaved changes to \"picture.png\":\n    " + kept).c_str()), 0) << keptText;
    EXPECT_GT(uploads.Pos(a.c_str()), 0) << uploads;
    EXPECT_GT(uploads.Pos(b.c_str()), 0) << uploads;
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(fs::path(MainForm->GetScreenshotPath().str()) / fs::path(kept).filename()))
        << "the copy went to the screenshot folder";
    ASSERT_EQ(UploaderForm->Queue().size(), 2u);
    EXPECT_EQ(UploaderForm->Queue()[0].Path.str(), a);
    EXPECT_FALSE(fs::exists(TempFolder() + "/LastEnd.txt")) << "told once";
}

// A server that takes connections and never answers them, on 127.0.0.1.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An e-mail still being sent when the user ends the program (a server that never answers) is
// kept as uploads are: the note names it, and the next start offers to send it again, with
// the recipient, subject, text and the pictures it had.
TEST_F(SessionEnd, AnEmailBeingSentAtTheEndIsKeptAndOfferedAgain) {
    SilentServer server;
    ASSERT_NE(server.Port(), 0);
    const std::string picture = StartWithMailTo(server.Port());
    uitest::WhenModal([](TCustomForm*) { uitest::Click(FormEmail->ButtonOk); });
    MainForm->SendEmail("toname=Ann | toemail=ann@example.org | subject=The shot | message=line one\\r\\nline two");
    ASSERT_EQ(OptionsForm->acSendMail->PendingSends(), 1) << "being sent";
    MainForm->ExitItemClick(nullptr);
    ASSERT_TRUE(MainForm->didshutdown);
    const std::string note = Note();
    std::string kept;
    ASSERT_NO_FATAL_FAILURE(KeptFile(note, "mail", kept));
    EXPECT_NE(note.find("to \"Ann\" <ann@example.org>: \"The shot\"", note.find("mail\t")), std::string::npos) << note;
    struct stat st{};
    ASSERT_EQ(stat(kept.c_str(), &st), 0) << kept;
    EXPECT_EQ(st.st_mode & 077, 0u) << "the user's alone";
    FreeProgramForms();
    ui_detail::ResetTerminated();

    // With the settings the end saved: the server's address among them.
    const std::vector<std::string> boxes = StartAgain({mrYes});
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& asked = boxes[0];
    EXPECT_NE(asked.find("to \"Ann\" <ann@example.org>: \"The shot\"\n        with " + picture), std::string::npos)
        << asked;
    TacSendMail* mail = OptionsForm->acSendMail;
    EXPECT_EQ(mail->PendingSends(), 1) << "sent again";
    EXPECT_EQ(mail->ToAddr.str(), "\"Ann\" <ann@example.org>");
    EXPECT_EQ(mail->MsgSubject.str(), "The shot");
    EXPECT_EQ(mail->MsgBody.str(), "line one\r\nline two");
    ASSERT_EQ(mail->Attach()->Count(), 1);
    EXPECT_EQ(mail->Attach()->Strings(0).str(), picture);
    EXPECT_FALSE(fs::exists(kept)) << "the kept copy goes once sent again";
    EXPECT_FALSE(fs::exists(TempFolder() + "/LastEnd.txt")) << "told once";
}

// A tool listed in "Configure External tools.." and another typed in "Tool Properties" over it,
// neither confirmed, are the user's work: a signal does not wait for the dialogs' answer. They
// close unanswered, what they held is kept in a file of the user's alone, named by the note,
// and not applied; the next start names it and where it is.
TEST_F(SessionEnd, ADialogWithTypedInputIsKeptAtASignalWithoutItsAnswer) {
    StartProgram(kShown);
    bool endedWhileOpen = false;
    uitest::WhenModal([&](TCustomForm* form) {
        auto* tools = dynamic_cast<TToolsManagerEditor_Form*>(form);
        ASSERT_TRUE(tools);
        tools->AddRow("Viewer", "/usr/bin/true", "", "%file%", "", "");
        uitest::WhenModal([&](TCustomForm* typed) {
            auto* item = dynamic_cast<TToolManagerEditor_SingleItem*>(typed);
            ASSERT_TRUE(item);
            item->EditTitle->SetText("Editor");
            item->EditProgram->SetText("/usr/bin/false");
            Terminate();
            endedWhileOpen = MainForm->didshutdown && typed->Modal();
        });
        uitest::Click(tools->AddBtn);
    });
    MainForm->ConfigureToolsItemClick(nullptr);
    EXPECT_TRUE(endedWhileOpen) << "the end did not wait for an answer";
    EXPECT_EQ(ReadFileText(Config() + "PictavoTools.ini").find("Viewer"), std::string::npos) << "not applied";
    std::string kept;
    ASSERT_NO_FATAL_FAILURE(KeptFile(Note(), "typed", kept));
    EXPECT_EQ(fs::path(kept).parent_path(), fs::path(TempFolder()));
    struct stat st{};
    ASSERT_EQ(lstat(kept.c_str(), &st), 0) << kept;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "the user's alone";
    const std::string text = ReadFileText(kept);
    for (const char* held : {"Title: Viewer\nProgram: /usr/bin/true\n", "Parameters: %file%\n",
                             "Title: Editor\nProgram: /usr/bin/false\n"})
        EXPECT_NE(text.find(held), std::string::npos) << held << "\n" << text;
    FreeProgramForms();
    ui_detail::ResetTerminated();

    const std::vector<std::string> boxes = StartAgain({mrOk});
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& told = boxes[0];
    EXPECT_NE(told.find("Viewer"), std::string::npos) << told;
    EXPECT_NE(told.find(kept), std::string::npos) << told;
    EXPECT_TRUE(fs::exists(kept)) << "left where it is";
    EXPECT_FALSE(fs::exists(TempFolder() + "/LastEnd.txt")) << "told once";
}

// The e-mail form with typed text at an end that cannot wait (a signal, the X server's end):
// the mail is not sent, the form closes unanswered, and what it held is kept in a file of the
// user's alone, with the picture the mail was for, named by the note. The next start names
// the recipients, subject, text and picture, and opens the form again with them when asked;
// only its OK sends the mail.
TEST_F(SessionEnd, AMailBeingTypedIsKeptAtAnEndThatCannotWaitAndOfferedAgain) {
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the X server's end");
        SilentServer server;
        ASSERT_NE(server.Port(), 0);
        const std::string picture = StartWithMailTo(server.Port());
        bool endedWhileOpen = false;
        uitest::WhenModal([&](TCustomForm*) {
            FormEmail->acEditSendToSubject->SetText("The shot, typed");
            FormEmail->MemoSendToMessage->SetText("Hello Ann,\r\nsee below.");
            if (bySignal) {
                Terminate();
            } else {
                SetSessionInteractionAllowed(false);
                MainForm->EndWithoutDisplay();
            }
            endedWhileOpen = MainForm->didshutdown && FormEmail->Modal();
            // Without a display the process ends here; the test ends the form in its place.
            if (!bySignal) uitest::Click(FormEmail->ButtonCancel);
        });
        MainForm->SendEmail("toname=Ann | toemail=ann@example.org | subject=The shot");
        EXPECT_TRUE(endedWhileOpen);
        EXPECT_EQ(OptionsForm->acSendMail->PendingSends(), 0) << "not sent unasked";
        const std::string note = Note();
        EXPECT_EQ(note.find("mail\t"), std::string::npos) << note;
        std::string kept;
        ASSERT_NO_FATAL_FAILURE(KeptFile(note, "draft", kept));
        EXPECT_NE(note.find("to \"Ann\" <ann@example.org>: \"The shot, typed\"", note.find("draft\t")),
                  std::string::npos)
            << note;
        struct stat st{};
        ASSERT_EQ(lstat(kept.c_str(), &st), 0) << kept;
        EXPECT_EQ(st.st_mode & 077, 0u) << "the user's alone";
        endnote::TMailDraft draft;
        ASSERT_TRUE(endnote::ParseDraft(ReadFileText(kept), draft)) << ReadFileText(kept);
        EXPECT_EQ(draft, (endnote::TMailDraft{"Ann", "ann@example.org", "", "The shot, typed",
                                              "Hello Ann,\r\nsee below.", {picture}, false}));
        FreeProgramForms();
        ui_detail::ResetTerminated();
        SetSessionInteractionAllowed(true);

        // With the settings the end saved: the server's address among them.
        bool reopened = false;
        const std::vector<std::string> boxes = StartAgain({mrYes}, [&] {
            uitest::WhenModal([&](TCustomForm* form) {
                reopened = form == FormEmail && FormEmail->acEditSendToEmail->Text() == "ann@example.org" &&
                           FormEmail->acEditSendToSubject->Text() == "The shot, typed";
                EXPECT_EQ(OptionsForm->acSendMail->PendingSends(), 0) << "nothing sent before OK";
                uitest::Click(FormEmail->ButtonOk);
            });
        });
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& asked = boxes[0];
        for (const std::string& named : {std::string("to \"Ann\" <ann@example.org>: \"The shot, typed\""),
                                         std::string("text: Hello Ann,  see below."), "with " + picture, kept})
            EXPECT_NE(asked.find(named), std::string::npos) << named << "\n" << asked;
        EXPECT_TRUE(reopened);
        TacSendMail* mail = OptionsForm->acSendMail;
        EXPECT_EQ(mail->PendingSends(), 1) << "sent by the form's OK";
        EXPECT_EQ(mail->ToAddr.str(), "\"Ann\" <ann@example.org>");
        EXPECT_EQ(mail->MsgSubject.str(), "The shot, typed");
        EXPECT_EQ(mail->MsgBody.str(), "Hello Ann,\r\nsee below.");
        ASSERT_EQ(mail->Attach()->Count(), 1);
        EXPECT_EQ(mail->Attach()->Strings(0).str(), picture);
        EXPECT_FALSE(fs::exists(kept)) << "the kept copy goes once answered in the form";
        EXPECT_FALSE(fs::exists(TempFolder() + "/LastEnd.txt")) << "told once";
        const std::string config = Config();
        FreeProgramForms();
        ui_detail::ResetTerminated();
        fs::remove_all(config);  // the next case starts afresh
    }
}

// The options dialog's "Add new SendTo" uses the e-mail form for an entry of the SendTo list:
// kept at a signal as such, without pictures, and added to the list by the reopened form's OK.
TEST_F(SessionEnd, ASendToEntryBeingTypedIsKeptAndAddedByTheReopenedForm) {
    StartProgram(kShown);
    uitest::ShowModalAndDo(OptionsForm, [&](TCustomForm*) {
        uitest::WhenModal([&](TCustomForm*) {
            FormEmail->acEditSendToName->SetText("Bob");
            FormEmail->acEditSendToEmail->SetText("bob@example.org");
            Terminate();
        });
        uitest::Click(OptionsForm->ButtonAddNewSendTo);
    });
    std::string kept;
    ASSERT_NO_FATAL_FAILURE(KeptFile(Note(), "draft", kept));
    endnote::TMailDraft draft;
    ASSERT_TRUE(endnote::ParseDraft(ReadFileText(kept), draft));
    EXPECT_TRUE(draft.ForSendToList);
    EXPECT_TRUE(draft.Attachments.empty());
    EXPECT_EQ(OptionsForm->MemoSendTo->Lines()->Text().Pos("bob@example.org"), 0) << "not added unasked";
    FreeProgramForms();
    ui_detail::ResetTerminated();

    StartAgain({mrYes}, [] { uitest::WhenModal([](TCustomForm*) { uitest::Click(FormEmail->ButtonOk); }); });
    EXPECT_GE(OptionsForm->MemoSendTo->Lines()->IndexOf("toname=Bob | toemail=bob@example.org | message=%comments%"), 0)
        << OptionsForm->MemoSendTo->Lines()->Text().str();
    EXPECT_FALSE(fs::exists(kept));
}

// What the e-mail form holds for the end is what was typed into it: the fields as the caller
// filled them are not the user's work yet.
TEST_F(SessionEnd, TheMailFormHoldsTypedInputOnlyOnceSomethingIsTyped) {
    StartProgram(kShown);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "as shown");
        uitest::WhenModal([&](TCustomForm*) {
            EXPECT_FALSE(FormEmail->HoldsTypedInput());
            if (typed) FormEmail->acEditSendToSubject->SetText("The screenshot");
            EXPECT_EQ(FormEmail->HoldsTypedInput(), typed);
            uitest::Click(FormEmail->ButtonCancel);
        });
        FormEmail->Execute();
    }
}

using Script = nettest::ScriptedSmtpServer::Script;

// A mail being sent when the program ends is given up at once, wherever the server keeps it
// waiting (before its greeting, not reading the message), and kept for the next start; a mail
// the server has taken is sent, and not kept, whatever the server does after that.
TEST_F(SessionEnd, TheEndGivesUpAMailBeingSentAndKeepsItUnlessTheServerTookIt) {
    const struct {
        Script script;
        bool kept;
    } cases[] = {{Script::Silent, true}, {Script::StallData, true}, {Script::AcceptThenSilent, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.script));
        nettest::ScriptedSmtpServer server(c.script);
        const std::string picture = StartWithMailTo(server.Port());
        // Large enough that a server that does not read keeps the send from finishing.
        if (c.script == Script::StallData) WriteFileText(picture, std::string(8 << 20, 'p'));
        TacSendMail* client = OptionsForm->acSendMail;
        client->ConnectTimeoutMs = client->WaitTimeoutMs = 600000;  // no time-out ends the send by itself
        uitest::WhenModal([](TCustomForm*) { uitest::Click(FormEmail->ButtonOk); });
        MainForm->SendEmail("toname=Ann | toemail=ann@example.org | subject=The shot");
        ASSERT_EQ(client->PendingSends(), 1);
        ASSERT_TRUE(server.WaitForConnection(std::chrono::seconds(30)));
        if (c.script == Script::StallData) {
            ASSERT_TRUE(server.WaitForData(std::chrono::seconds(30)));
        }
        if (c.script == Script::AcceptThenSilent) {
            // Told before the server says goodbye, which it never does.
            uitest::ScriptMessageBoxes({mrOk});
            ASSERT_TRUE(uitest::WaitUntil([&] { return client->LastEnded == 1; })) << "its success is told";
        }
        Terminate();
        ASSERT_TRUE(MainForm->didshutdown);
        EXPECT_EQ(client->PendingSends(), 0) << "given up by the end";
        const std::string note = Note();
        EXPECT_EQ(note.find("mail\t") != std::string::npos, c.kept) << note;
        EXPECT_EQ(server.MessagesTaken(), c.kept ? 0 : 1);
        const std::string config = Config();
        FreeProgramForms();
        ui_detail::ResetTerminated();
        fs::remove_all(config);
    }
}

// A mail the server refuses, cuts off or never answers is not lost: the box says what failed,
// what the mail held is already kept in a file of the user's alone, and the form comes back
// filled with it when asked (its Cancel lets it go); otherwise the next start offers it.
TEST_F(SessionEnd, AMailThatDidNotGoIsKeptAndOfferedInTheFormAgain) {
    const struct {
        Script script;
        const char* said;
    } cases[] = {
        {Script::RejectRecipient, "SMTP Error Sending Email: 5.1.1 no such user here (Code 550)."},
        {Script::CloseAfterData, "Error Sending Email: Connection Lost."},
        {Script::Silent, "Error Sending Email: Timeout Expired."},
    };
    for (const auto& c : cases) {
        for (const bool formAgainNow : {true, false}) {
            SCOPED_TRACE(std::string(c.said) + (formAgainNow ? ", the form again at once" : ", at the next start"));
            nettest::ScriptedSmtpServer server(c.script);
            const std::string picture = StartWithMailTo(server.Port());
            OptionsForm->acSendMail->WaitTimeoutMs = 1000;  // the silent server's time-out
            uitest::WhenModal([](TCustomForm*) {
                FormEmail->acEditSendToSubject->SetText("Typed words");
                uitest::Click(FormEmail->ButtonOk);
            });
            MainForm->SendEmail("toname=Ann | toemail=ann@example.org | subject=The shot");
            const size_t shown = uitest::ShownMessageBoxes().size();
            bool filled = false;
            uitest::ScriptMessageBoxes({formAgainNow ? mrYes : mrNo});
            if (formAgainNow)
                uitest::WhenModal([&](TCustomForm* form) {
                    filled = form == FormEmail && FormEmail->acEditSendToSubject->Text() == "Typed words" &&
                             FormEmail->acEditSendToEmail->Text() == "ann@example.org";
                    EXPECT_EQ(MainForm->FailedMailDrafts.size(), 1u) << "kept while the form is open";
                    uitest::Click(FormEmail->ButtonCancel);
                });
            ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::ShownMessageBoxes().size() > shown; }));
            const std::string box = uitest::ShownMessageBoxes()[shown].Text.str();
            EXPECT_EQ(box.rfind(c.said, 0), 0u) << box;
            if (formAgainNow) {
                ASSERT_TRUE(uitest::WaitUntil([&] { return filled; }));
                EXPECT_TRUE(MainForm->FailedMailDrafts.empty()) << "let go by the form's Cancel";
                const std::string config = Config();
                FreeProgramForms();
                fs::remove_all(config);
                continue;
            }
            ASSERT_EQ(MainForm->FailedMailDrafts.size(), 1u);
            const std::string kept = MainForm->FailedMailDrafts[0].first.str();
            EXPECT_NE(box.find(kept), std::string::npos) << box;
            struct stat st{};
            ASSERT_EQ(lstat(kept.c_str(), &st), 0) << kept;
            EXPECT_EQ(st.st_mode & 077, 0u) << "the user's alone";
            endnote::TMailDraft draft;
            ASSERT_TRUE(endnote::ParseDraft(ReadFileText(kept), draft)) << ReadFileText(kept);
            EXPECT_EQ(draft.Name, "Ann");
            EXPECT_EQ(draft.Email, "ann@example.org");
            EXPECT_EQ(draft.Subject, "Typed words");
            EXPECT_EQ(draft.Attachments, std::vector<std::string>{picture});
            MainForm->ExitItemClick(nullptr);
            ASSERT_TRUE(MainForm->didshutdown);
            std::string noted;
            ASSERT_NO_FATAL_FAILURE(KeptFile(Note(), "draft", noted));
            EXPECT_EQ(noted, kept);
            FreeProgramForms();
            ui_detail::ResetTerminated();

            bool reopened = false;
            const std::vector<std::string> boxes = StartAgain({mrYes}, [&] {
                uitest::WhenModal([&](TCustomForm* form) {
                    reopened = form == FormEmail && FormEmail->acEditSendToSubject->Text() == "Typed words";
                    uitest::Click(FormEmail->ButtonCancel);
                });
            });
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.said), std::string::npos) << "says why it did not go\n" << boxes[0];
            EXPECT_TRUE(reopened);
            EXPECT_FALSE(fs::exists(kept)) << "answered in the form";
            const std::string config = Config();
            FreeProgramForms();
            ui_detail::ResetTerminated();
            fs::remove_all(config);
        }
    }
}

namespace {
// The save question of the open picture, standing in for the save gate: the request numbered
// endAt runs atTheQuestion (the end comes while the question is open) and answers that nothing
// was saved; the others go on.
std::function<void()> atTheQuestion;
int gateRequests = 0, endAt = 0;
bool GateThatEndsAtARequest(bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) {
    if (++gateRequests != endAt) return true;
    if (atTheQuestion) atTheQuestion();
    return false;
}
}  // namespace

// A mail on an edited picture at a signal: waiting on the picture's save question (before the
// e-mail form, the mail typed into "Send via email to..", or after its OK), or still being
// typed in the form, it is kept as a draft that attaches the edit as it was kept, not the
// picture on disk. Reopened at the next start, after the kept edit moved to the screenshot
// folder, it attaches the edit there.
TEST_F(SessionEnd, AMailOnAnEditIsKeptWithTheEditAtASignal) {
    enum class At { QuestionBeforeTheForm, QuestionAfterItsOk, TheForm };
    for (const At at : {At::QuestionBeforeTheForm, At::QuestionAfterItsOk, At::TheForm}) {
        SCOPED_TRACE(at == At::QuestionBeforeTheForm ? "the save question before the form"
                     : at == At::QuestionAfterItsOk     ? "the save question after the form's OK"
                                                        : "typing in the form");
        nettest::ScriptedSmtpServer server(Script::Accept);
        const std::string picture = StartWithMailTo(server.Port());
        Edit();
        gateRequests = 0;
        endAt = at == At::QuestionBeforeTheForm ? 1 : at == At::QuestionAfterItsOk ? 2 : 0;
        atTheQuestion = [this] { Terminate(); };
        MainForm->SaveGateStandIn = &GateThatEndsAtARequest;
        uitest::WhenModal([&](TCustomForm*) {
            FormEmail->acEditSendToSubject->SetText("About the edit");
            if (at == At::TheForm) {
                Terminate();
                return;
            }
            FormEmail->acEditSendToEmail->SetText("ann@example.org");
            uitest::Click(FormEmail->ButtonOk);
        });
        if (at == At::QuestionBeforeTheForm) MainForm->TBItem_SendToCustomClick(nullptr);
        else MainForm->SendEmail("toname=Ann | toemail=ann@example.org | subject=The shot");
        atTheQuestion = nullptr;
        ASSERT_TRUE(MainForm->didshutdown);
        EXPECT_EQ(OptionsForm->acSendMail->PendingSends(), 0) << "not sent unasked";
        const std::string note = Note();
        std::string copy, kept;
        ASSERT_NO_FATAL_FAILURE(KeptFile(note, "kept", copy));
        ASSERT_NO_FATAL_FAILURE(KeptFile(note, "draft", kept));
        endnote::TMailDraft draft;
        ASSERT_TRUE(endnote::ParseDraft(ReadFileText(kept), draft)) << ReadFileText(kept);
        EXPECT_EQ(draft.Email, "ann@example.org");
        EXPECT_EQ(draft.Subject, "About the edit");
        EXPECT_EQ(draft.Attachments, std::vector<std::string>{copy}) << "the edit, not " << picture;
        FreeProgramForms();
        ui_detail::ResetTerminated();

        StartAgain({mrYes, mrYes}, [&] {
            uitest::WhenModal([&](TCustomForm*) {
                EXPECT_EQ(FormEmail->acEditSendToSubject->Text(), "About the edit");
                uitest::Click(FormEmail->ButtonOk);
            });
        });
        const std::string moved = (fs::path(MainForm->GetScreenshotPath().str()) / fs::path(copy).filename()).string();
        EXPECT_TRUE(fs::exists(moved));
        EXPECT_EQ(OptionsForm->acSendMail->Attach()->Count(), 1);
        EXPECT_EQ(OptionsForm->acSendMail->Attach()->Strings(0).str(), moved) << "the edit where it went";
        EXPECT_TRUE(server.WaitForMessage(std::chrono::seconds(30))) << "sent by the form's OK";
        const std::string config = Config();
        FreeProgramForms();
        ui_detail::ResetTerminated();
        fs::remove_all(config);
    }
}

}  // namespace session_end
