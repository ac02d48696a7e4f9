// The end of the session on the program's forms: termination signals raised in this process
// take the program's own road (the signal pipe, the GUI thread, WM_QUERYENDSESSION and
// WM_ENDSESSION); what nobody is left to answer for is kept, and the next start tells it.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormEmail.h"
#include "editor/SaveOverwriteForm.h"
#include "files/SaveCallers.h"
#include "output/ToolsManagerEditor.h"
#include "output/UploaderForm.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Session.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <poll.h>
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
    // Raises SIGTERM and waits until the GUI thread has taken it from the pipe (handling it
    // may open questions, which run inside this wait).
    void Terminate() const {
        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_TRUE(uitest::WaitUntil([this] {
            pollfd p{pipe_, POLLIN, 0};
            return poll(&p, 1, 0) == 0;
        }));
    }
    std::string Config() const { return MainForm->ConfigFolder.str(); }
    std::string TempFolder() const { return MainForm->TempFolder.str(); }
    std::string Note() const { return ReadFileText(TempFolder() + "/LastEnd.txt"); }
    // A picture of its own in the editor, written to path and open there, unchanged.
    static void OpenPicture(const std::string& path) {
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
    static std::vector<std::string> Pictures(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png") out.push_back(e.path().string());
        return out;
    }

    int pipe_ = -1;
};

// A session manager repeats its request, a user presses Ctrl+C twice: the second signal does
// not answer the question of the first, and the edits stay until the user answers.
TEST_F(SessionEnd, ASecondSignalDuringTheQuestionLeavesTheQuestionAndTheEdits) {
    StartProgram(kShown);
    const std::string picture = Config() + "Screenshots/picture.png";
    OpenPicture(picture);
    const std::string saved = ReadFileText(picture);
    Edit();
    bool asking = false, ended = true, edited = false;
    uitest::WhenModal([&](TCustomForm* question) {
        EXPECT_EQ(question, SaveOverwriteForm);
        Terminate();
        asking = question->Modal();
        ended = Application->Terminated() || MainForm->didshutdown;
        edited = MainForm->Modified;
        SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(3);  // save and overwrite
        uitest::Click(SaveOverwriteForm->OkButton);
    });
    Terminate();
    EXPECT_TRUE(asking) << "the question is still open after the second signal";
    EXPECT_FALSE(ended);
    EXPECT_TRUE(edited);
    EXPECT_TRUE(Application->Terminated()) << "the answer lets the end go on";
    EXPECT_NE(ReadFileText(picture), saved) << "with the edits saved as answered";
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

// An image save that raises at the end is a failed save: it is reported, and the settings
// are saved all the same.
TEST_F(SessionEnd, AnImageSaveThatRaisesDoesNotSkipTheSettings) {
    StartProgram(kShown);
    const std::string settings = Config() + "Pictavo.ini";
    fs::remove(settings);
    MainForm->SaveGateStandIn = [](bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) -> bool {
        throw Exception("the disk went away");
    };
    uitest::ScriptMessageBoxes({mrOk, mrOk});  // the question of the end, then the close
    Terminate();
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_FALSE(ReadFileText(settings).empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "the disk went away.");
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

    CreateForms();
    WriteSettings(kShown);
    UploaderForm->SetRunning(false);
    uitest::ScriptMessageBoxes({mrYes, mrYes});
    const size_t shown = uitest::ShownMessageBoxes().size();
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 2);
    const AnsiString keptText = uitest::ShownMessageBoxes()[shown].Text;
    const AnsiString uploads = uitest::ShownMessageBoxes()[shown + 1].Text;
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

// A tool listed in "Configure External tools.." but not yet confirmed is the user's work, as
// an edited picture is: the end of the session waits for the dialog's answer.
TEST_F(SessionEnd, ADialogWithTypedInputHoldsTheEndUntilItIsAnswered) {
    StartProgram(kShown);
    bool waited = false;
    uitest::WhenModal([&](TCustomForm* form) {
        auto* tools = dynamic_cast<TToolsManagerEditor_Form*>(form);
        ASSERT_TRUE(tools);
        tools->AddRow("Viewer", "/usr/bin/true", "", "%file%", "", "");
        Terminate();
        waited = !MainForm->IsQuitRequested() && EndSessionWaiting();
        uitest::Click(tools->OKBtn);
    });
    MainForm->ConfigureToolsItemClick(nullptr);
    EXPECT_TRUE(waited);
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->didshutdown; })) << "the end follows the answer";
    const std::string tools = ReadFileText(Config() + "PictavoTools.ini");
    EXPECT_NE(tools.find("Tool_Count=1"), std::string::npos) << tools;
    EXPECT_NE(tools.find("Title0=Viewer"), std::string::npos) << tools;
}

TEST_F(SessionEnd, AMailWithTypedTextHoldsTheEnd) {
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

}  // namespace session_end
