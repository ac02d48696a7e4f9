// The SendTo menu on the program's forms: its entries from the e-mail targets and the desktop
// entries of the SendTo folder, and what each entry does. Programs are recorded, never
// started, except a fake mailer that logs its arguments; the mail client is the stand-in of
// ProgramFormsSupport.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormEmail.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/Process.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class SendTo : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        open = shots.File("open shot.png");
        WritePng(open);
        MainForm->CurrentFile = open.c_str();
        folder = MainForm->SendToFolder().str();
    }
    void TearDown() override {
        if (OptionsForm && OptionsForm->Visible()) OptionsForm->Hide();
        ProgramFormsTest::TearDown();
    }
    void Entry(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = folder + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFileText(path.string(), text);
    }
    TMenuItem* Menu() { return MainForm->TBSubmenuItemSendTo; }
    std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (int i = 0; i < Menu()->Count(); ++i) out.push_back(Menu()->Items(i)->Caption().str());
        return out;
    }
    TMenuItem* Item(const std::string& caption) {
        for (int i = 0; i < Menu()->Count(); ++i)
            if (Menu()->Items(i)->Caption().str() == caption) return Menu()->Items(i);
        ADD_FAILURE() << "no entry " << caption;
        return nullptr;
    }
    void Method(int m) { OptionsForm->RadioGroupEmailMethod->SetItemIndex(m); }
    // A command-line mailer that logs its arguments, and the arguments of its first run.
    std::string Mailer() {
        WriteFakeTool(shots.File("mailer"), shots.File("mailer.log"));
        return shots.File("mailer");
    }
    Strings MailerArgs() {
        Strings args;
        const std::string text = ReadFileText(shots.File("mailer.log"));
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos && text.compare(at, 2, "--") != 0; at = end + 1)
            if (text.compare(at, 4, "arg=") == 0) args.push_back(text.substr(at + 4, end - at - 4));
        return args;
    }
    bool MailerRan() { return ReadFileText(shots.File("mailer.log")).find("--\n") != std::string::npos; }

    ScratchDir shots;
    std::string open;
    std::string folder;
};

TEST_F(SendTo, TheMenuHoldsTheTargetsTheFixedEntriesAndTheDesktopEntries) {
    EXPECT_EQ(folder, GetDataHome().str() + "/Pictavo/SendTo");
    OptionsForm->MemoSendTo->Lines()->SetText(
        "toname=Ann | toemail=a@x | subject=Hi\n"
        "subject=nobody\n"
        "toemail=b@y\n"
        "toname=Tom & Jerry | toemail=t@j\n");
    // Entries show by their Name, in a sub-folder after its path; one without a Name, or one
    // that is no file to read (a pipe, which must not block the menu), by the file's name.
    Entry("viewer.desktop", "[Desktop Entry]\nExec=viewer %f\nName=Image\\sViewer\nName[xx]=Other\n");
    Entry("Graphics/org.example.Edit.desktop", "[Desktop Entry]\nName=Edit & Paint\nExec=edit\n");
    Entry("zplain.desktop", "[Desktop Entry]\nExec=plain\n");
    ASSERT_EQ(::mkfifo((folder + "/zpipe.desktop").c_str(), 0600), 0);
    Entry("notes.txt", "not an entry");
    MainForm->BuildSendToMenu();
    EXPECT_EQ(Captions(), (Strings{"Ann <a@x> (\"Hi\")", "b@y", "Tom && Jerry <t@j>", "-", "Send via email to..",
                                   "&Configure SendTo list..", "-", "&Upload image file with Uploader tool", "-",
                                   "Image Viewer", "zpipe", "zplain", "Graphics/Edit && Paint"}))
        << "the collector's order: a folder's files before its sub-folders";
    struct Expect {
        int index;
        int tag;
        const char* picture;
        std::string hint;
    } expects[] = {
        {0, 1, "TBItem_ASendToItemClick", "toname=Ann | toemail=a@x | subject=Hi"},
        {1, 1, "TBItem_ASendToItemClick", "toemail=b@y"},
        {4, -1, "TBItem_SendToCustomClick", ""},
        {5, -1, "TBItem_SendToConfigClick", ""},
        {7, -1, "PostCapZuploadClick", ""},
        {9, -1, "TBItemSendToItemShortcutLaunch", folder + "/viewer.desktop"},
        {12, -1, "TBItemSendToItemShortcutLaunch", folder + "/Graphics/org.example.Edit.desktop"},
    };
    for (const Expect& e : expects) {
        TMenuItem* item = Menu()->Items(e.index);
        SCOPED_TRACE(item->Caption().str());
        EXPECT_EQ(item->Tag(), e.tag);
        EXPECT_EQ(item->Hint().str(), e.hint);
        EXPECT_EQ(item->ImageIndex(), MainForm->CommandImageIndex(e.picture));
        EXPECT_GE(item->ImageIndex(), 0);
        EXPECT_TRUE(Assigned(item->OnClick));
    }

    // Built again: the same entries, not twice; with no targets and no folder the fixed
    // entries stay and the menu ends with its separator.
    MainForm->BuildSendToMenu();
    EXPECT_EQ(Menu()->Count(), 13);
    OptionsForm->MemoSendTo->Lines()->Clear();
    std::filesystem::remove_all(folder);
    MainForm->BuildSendToMenu();
    EXPECT_EQ(Captions(), (Strings{"-", "Send via email to..", "&Configure SendTo list..", "-",
                                   "&Upload image file with Uploader tool", "-"}));
}

// A link that leads back above the SendTo folder walks what is not the user's SendTo: nothing
// behind it is offered, and the menu says that the folder was not read in full.
TEST_F(SendTo, ALinkOutOfTheFolderOffersNothingAndTheMenuSaysSo) {
    Entry("viewer.desktop", "[Desktop Entry]\nExec=viewer %f\nName=Viewer\n");
    WriteFileText(folder + "/../stray.desktop", "[Desktop Entry]\nExec=stray\nName=Stray\n");
    std::filesystem::create_directory_symlink("..", folder + "/up");
    MainForm->BuildSendToMenu();
    const Strings captions = Captions();
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(Strings(captions.end() - 2, captions.end()),
              (Strings{"Viewer", "Not every shortcut is listed: the link \"up\" leads out of the folder"}));
    TMenuItem* note = Menu()->Items(Menu()->Count() - 1);
    EXPECT_FALSE(note->Enabled());
    EXPECT_EQ(note->Hint().str(), "The link \"" + folder + "/up\" leads out of the folder, to \"" +
                                      std::filesystem::canonical(folder + "/..").string() +
                                      "\" (a folder that holds the folder itself); it was not followed.");
    std::filesystem::remove(folder + "/up");
    std::filesystem::remove(folder + "/../stray.desktop");
}

TEST_F(SendTo, ATargetEntrySendsItsLine) {
    Method(2);
    OptionsForm->ComboBoxCommandlineEmail->SetText((Mailer() + " -t %toemail% -u %subject%").c_str());
    OptionsForm->MemoSendTo->Lines()->SetText("toemail=a@x | subject=Hi");
    MainForm->BuildSendToMenu();
    Menu()->Items(0)->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return MailerRan(); }, 20000));
    EXPECT_EQ(MailerArgs(), (Strings{"-t", "a@x", "-u", "Hi"}));
}

TEST_F(SendTo, ADesktopEntryStartsItsCommandWithTheImageInTheImagesFolder) {
    RecordingLauncher launcher;
    Entry("Viewer.desktop", "[Desktop Entry]\nName=V\nExec=\"/opt/my viewer/view\" --open=%f -x\n");
    Entry("sub/Plain.desktop", "[Desktop Entry]\nExec=plain -n\n");
    Entry("NoExec.desktop", "[Desktop Entry]\nName=nothing to start\n");
    Entry("Shell.desktop", "[Desktop Entry]\nExec=sh -c \"view %f\"\n");
    MainForm->BuildSendToMenu();
    const std::string shotFolder = std::filesystem::path(open).parent_path().string();

    Item("V")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return launcher.starts.size() == 1; }));
    EXPECT_EQ(launcher.starts[0].program, "/opt/my viewer/view");
    EXPECT_EQ(launcher.starts[0].args, (Strings{"--open=" + open, "-x"}));
    EXPECT_EQ(launcher.starts[0].folder, shotFolder);
    EXPECT_FALSE(SaveGate().Any()) << "not saved first";

    // Without a file code the image comes last.
    Item("sub/Plain")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return launcher.starts.size() == 2; }));
    EXPECT_EQ(launcher.starts[1].program, "plain");
    EXPECT_EQ(launcher.starts[1].args, (Strings{"-n", open}));

    // No command, or one against the rules (a field code inside quotes): a beep, nothing else.
    for (const char* caption : {"nothing to start", "Shell"}) {
        const int beeps = BeepCount();
        Item(caption)->Click();
        ASSERT_TRUE(uitest::WaitUntil([&] { return BeepCount() > beeps; })) << caption;
        EXPECT_EQ(launcher.starts.size(), 2u) << caption;
    }
    // No open image file: nothing to hand over.
    MainForm->CurrentFile = "";
    const int beeps = BeepCount();
    Item("V")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return BeepCount() > beeps; }));
    EXPECT_EQ(launcher.starts.size(), 2u);
}

// A program that cannot be started is said, with its entry and the reason, not passed over.
TEST_F(SendTo, ADesktopEntryWhoseProgramCannotStartSaysWhy) {
    Entry("Gone.desktop", "[Desktop Entry]\nName=Gone\nExec=/nonexistent/pictavo-viewer %f\n");
    MainForm->BuildSendToMenu();
    uitest::ScriptMessageBoxes({mrOk});
    const size_t boxes = uitest::ShownMessageBoxes().size();
    Item("Gone")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::ShownMessageBoxes().size() == boxes + 1; }));
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
              "The SendTo entry \"Gone\" could not start \"/nonexistent/pictavo-viewer\": " +
                  SystemErrorText(ENOENT).str() + ".");
}

TEST_F(SendTo, SendViaEmailToChecksTheServerFirst) {
    MainForm->BuildSendToMenu();
    Method(0);
    struct Case {
        const char* host;
        const char* from;
        const char* message;
    } cases[] = {
        {"", "me@x", "ERROR: You need to set the smtp server for email on the SendTo tab of options."},
        {"mail.x", "", "ERROR: Can't send mail since from email field is blank"},
    };
    for (const Case& c : cases) {
        OptionsForm->acEditSmtpHost->SetText(c.host);
        OptionsForm->acEditSmtpFromEmail->SetText(c.from);
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        Item("Send via email to..")->Click();
        ASSERT_TRUE(uitest::WaitUntil([] { return OptionsForm->Visible(); }));
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(), c.message);
        EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage()->Name(), "TabSheetSendTo");
        OptionsForm->Hide();
    }
}

TEST_F(SendTo, SendViaEmailToWithTheMailClientAndNoDialogOpensItDirectly) {
    MainForm->BuildSendToMenu();
    Method(1);
    OptionsForm->CheckBoxDontShowMapiDialog->SetChecked(true);
    std::filesystem::remove(FakeMailClientLog());
    Item("Send via email to..")->Click();
    ASSERT_TRUE(uitest::WaitUntil([] { return std::filesystem::exists(FakeMailClientLog()); }));
    // No recipient, an empty body, the subject's default and the image.
    EXPECT_EQ(ReadFileText(FakeMailClientLog()), "--utf8 --subject Screenshots --attach " + open + "\n");
}

TEST_F(SendTo, SendViaEmailToSendsTheTargetThePromptAnswers) {
    MainForm->BuildSendToMenu();
    Method(2);
    OptionsForm->ComboBoxCommandlineEmail->SetText((Mailer() + " -t %toemail%").c_str());
    // Cancelled: nothing is sent.
    bool asked = false;
    uitest::WhenModal([&asked](TCustomForm* form) {
        asked = form == FormEmail;
        FormEmail->ButtonCancel->Click();
    });
    Item("Send via email to..")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return asked; }));
    uitest::ProcessEvents();
    EXPECT_FALSE(MailerRan());
    uitest::WhenModal([](TCustomForm*) {
        FormEmail->acEditSendToName->SetText("Cy");
        FormEmail->acEditSendToEmail->SetText("c@d");
        FormEmail->ButtonOk->Click();
    });
    // The answer joins the list: the entry's own menu is rebuilt while its click runs.
    Item("Send via email to..")->Click();
    ASSERT_TRUE(uitest::WaitUntil([&] { return MailerRan(); }, 20000));
    EXPECT_EQ(MailerArgs(), (Strings{"-t", "c@d"}));
    EXPECT_EQ(Captions(), (Strings{"Cy <c@d>", "-", "Send via email to..", "&Configure SendTo list..", "-",
                                   "&Upload image file with Uploader tool", "-"}));
}

TEST_F(SendTo, ConfigureOpensTheOptionsOnTheEmailPage) {
    MainForm->BuildSendToMenu();
    Item("&Configure SendTo list..")->Click();
    ASSERT_TRUE(uitest::WaitUntil([] { return OptionsForm->Visible(); }));
    EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage()->Name(), "TabSheetSendTo");
}

}  // namespace
