#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormEmail.h"
#include "output/AFQuickMail.h"
#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/net/acSendMail.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// An xdg-email first in PATH that writes its arguments, one a line, and exits with
// $FAKE_MAIL_EXIT.
class FakeXdgEmail {
public:
    FakeXdgEmail() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::string script = dir_.File("xdg-email");
        ScratchDir::Write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Log() +
                                      "'\nexit ${FAKE_MAIL_EXIT:-0}\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", (dir_.File("") + ":" + oldPath_).c_str(), 1);
        Exit(0);
    }
    ~FakeXdgEmail() { ::setenv("PATH", oldPath_.c_str(), 1); }
    void Exit(int code) { ::setenv("FAKE_MAIL_EXIT", std::to_string(code).c_str(), 1); }
    std::string Log() const { return dir_.File("argv"); }
    std::vector<std::string> Args() const {
        std::vector<std::string> lines;
        if (!std::filesystem::exists(Log())) return lines;
        std::string text = ScratchDir::Read(Log()), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

private:
    ScratchDir dir_;
    std::string oldPath_;
};

using Lines = std::vector<std::string>;

class QuickMail : public ::testing::Test {
protected:
    void SetUp() override { mail = new TAFQuickMail(nullptr); }
    void TearDown() override { delete mail; }
    FakeXdgEmail fake;
    TAFQuickMail* mail = nullptr;
};

// The body's lines are joined with CR LF.
TEST_F(QuickMail, RecipientLinesBecomeBareAddresses) {
    struct Case {
        const char* line;
        const char* name;
        const char* address;
    } cases[] = {
        {"\"Ann Lee\" <ann@x>", "Ann Lee", "ann@x"},
        {"bare@x", "", "bare@x"},
        {"odd@x<", "odd@x", "odd@x<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TAFQuickMail::HxGetToNameFromEmail(c.line).str(), c.name) << c.line;
        EXPECT_EQ(TAFQuickMail::HxGetToAddressFromEmail(c.line).str(), c.address) << c.line;
    }
    mail->Subject = "Hi there";
    mail->TextToSend()->SetText("one\ntwo");
    mail->ToEmail()->Add("\"Ann\" <a@x>");
    mail->ToEmail()->Add("b@y");
    mail->ToCCEmail()->Add("Cid <c@z>");
    mail->ToBCCEmail()->SetText("d@w\ne@v");
    for (const char* f : {"/s/1.png", "/s/2 b.png", "/s/3.jpg"}) mail->FileNames()->Add(f);
    EXPECT_TRUE(mail->Execute());
    EXPECT_EQ(fake.Args(), (Lines{"--utf8", "--subject", "Hi there", "--body", "one", "two", "--cc", "c@z", "--bcc",
                                  "d@w", "--bcc", "e@v", "--attach", "/s/1.png", "--attach", "/s/2 b.png",
                                  "--attach", "/s/3.jpg", "a@x", "b@y"}));

    // No recipient at all: the compose window still opens and asks.
    mail->ResetAll();
    EXPECT_TRUE(mail->Execute());
    EXPECT_EQ(fake.Args(), (Lines{"--utf8"}));
}

TEST_F(QuickMail, ExitCodesBecomeResultEvents) {
    struct Case {
        int exit;
        int code;
        const char* event;  // with handlers
    } cases[] = {{2, 11, "not found"}, {5, 12, "open failure"}, {3, -1, ""}, {1, 2, ""}, {4, 2, ""}};
    std::string raised;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        fake.Exit(c.exit);
        EXPECT_EQ(mail->SendMail("s", "b", mail->FileNames(), mail->ToEmail(), nullptr, nullptr, ""), c.code);

        // Without handlers every failure is the error box.
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        EXPECT_FALSE(mail->Execute());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        const std::string first = "Error sending mail (" + std::to_string(c.code) + ").";
        if (c.code == -1) {
            EXPECT_EQ(text.rfind(first + "\n\nNo mail program is set up on this desktop", 0), 0u) << text;
            EXPECT_NE(text.find("\"Direct via SMTP\""), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, first);
        }

        mail->OnAttachmentNotFound = TNotifyEvent::FromFunction([&](TObject*) { raised = "not found"; });
        mail->OnAttachmentOpenFailure = TNotifyEvent::FromFunction([&](TObject*) { raised = "open failure"; });
        raised.clear();
        if (!*c.event) uitest::ScriptMessageBoxes({mrOk});
        EXPECT_FALSE(mail->Execute());
        EXPECT_EQ(raised, c.event);
        mail->OnAttachmentNotFound = nullptr;
        mail->OnAttachmentOpenFailure = nullptr;
    }
    mail->Program = "/nonexistent/xdg-email";
    EXPECT_EQ(mail->SendMail("s", "b", nullptr, nullptr, nullptr, nullptr, ""), -1);
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(mail->Execute());
    const std::string text = uitest::ShownMessageBoxes().back().Text.str();
    EXPECT_NE(text.find("\"/nonexistent/xdg-email\" could not be started"), std::string::npos) << text;
    EXPECT_NE(text.find("xdg-utils"), std::string::npos) << text;
}

// The hand-over may run the mail program until the user closes it (xdg-email runs some mail
// programs so): the window's events go on meanwhile, and an end of the application does not
// wait for the mail program, which keeps the mail.
TEST_F(QuickMail, TheWindowGoesOnWhileTheMailProgramIsOpen) {
    ScratchDir dir;
    const std::string client = dir.File("mail-program"), stop = dir.File("stop"), order = dir.File("order"),
                      pid = dir.File("pid");
    // Open until told to close, a minute at most; its end noted after whatever came first.
    ScratchDir::Write(client, "#!/bin/sh\necho $$ > '" + pid + "'\nfor i in $(seq 1 1200); do [ -e '" + stop +
                                  "' ] && break; sleep 0.05; done\necho ended >> '" + order + "'\n");
    std::filesystem::permissions(client, std::filesystem::perms::owner_all);
    mail->Program = client.c_str();
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "the application ends" : "the user closes the mail program");
        std::filesystem::remove(order);
        std::filesystem::remove(stop);
        TThread::ForceQueue(nullptr, [&] {
            ScratchDir::Write(order, "event\n");
            if (end) Application->Terminate();
            else ScratchDir::Write(stop, "");
        });
        EXPECT_TRUE(mail->Execute());
        if (!end) {
            EXPECT_EQ(ScratchDir::Read(order), "event\nended\n") << "the event ran while the mail program was open";
            continue;
        }
        EXPECT_EQ(ScratchDir::Read(order), "event\n") << "the end did not wait for the mail program";
        ::kill(std::atoi(ScratchDir::Read(pid).c_str()), SIGTERM);
        ui_detail::ResetTerminated();
    }
}

// Through the desktop's own xdg-email to a mail client that records the address it gets:
// each line break of the body is one CR LF in the mailto address.
TEST_F(QuickMail, OneLineBreakOfTheBodyIsOneInTheMail) {
    const char* const xdgEmail = "/usr/bin/xdg-email";
    if (!std::filesystem::exists(xdgEmail)) GTEST_SKIP() << "xdg-utils is not installed";
    const std::string home = std::getenv("HOME");
    const std::string received = home + "/mailto.txt", client = home + "/fake-mail-client";
    ScratchDir::Write(client, "#!/bin/sh\nprintf '%s' \"$1\" > '" + received + "'\n");
    std::filesystem::permissions(client, std::filesystem::perms::owner_all);
    const std::string data = std::getenv("XDG_DATA_HOME"), config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(data + "/applications");
    std::filesystem::create_directories(config);
    ScratchDir::Write(data + "/applications/fake-mail.desktop",
                      "[Desktop Entry]\nType=Application\nName=Fake Mail\nExec=" + client +
                          " %u\nMimeType=x-scheme-handler/mailto;\n");
    ScratchDir::Write(config + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=fake-mail.desktop\n");
    // xdg-email asks the desktop's handler only with a display named.
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) ::setenv("DISPLAY", ":0", 1);

    mail->Program = xdgEmail;
    mail->TextToSend()->SetText("one\ntwo");
    mail->ToEmail()->Add("a@x");
    const bool handed = mail->Execute();
    if (!display) ::unsetenv("DISPLAY");
    std::filesystem::remove(config + "/mimeapps.list");
    ASSERT_TRUE(handed);
    EXPECT_EQ(ScratchDir::Read(received), "mailto:a@x?body=one%0D%0Atwo");
}

// The commands on the program's forms; the save gate is the tests' stand-in.
class Email : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        open = shots.File("open.png");
        WritePng(open);
        MainForm->CurrentFile = open.c_str();
    }
    void TearDown() override {
        if (OptionsForm && OptionsForm->Visible()) OptionsForm->Hide();
        ProgramFormsTest::TearDown();
    }
    void Method(int m) { OptionsForm->RadioGroupEmailMethod->SetItemIndex(m); }
    std::vector<std::string> Attached(TStrings* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->Strings(i).str());
        return out;
    }

    ScratchDir shots;
    std::string open;
};

TEST_F(Email, SmtpWithoutServerOrSenderOpensTheOptions) {
    Method(0);
    struct Case {
        const char* host;
        const char* from;
        const char* message;
    } cases[] = {
        {"", "me@x", "ERROR: You need to set the smtp server for email on the SendTo tab of options."},
        {"mail.x", "", "ERROR: Can't send mail since from email field is blank; see SendTo tab of options."},
    };
    for (const Case& c : cases) {
        OptionsForm->acEditSmtpHost->SetText(c.host);
        OptionsForm->acEditSmtpFromEmail->SetText(c.from);
        uitest::ScriptMessageBoxes({mrOk});
        MainForm->SendEmail("toname=Ann | toemail=a@x");
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(), c.message);
        ASSERT_TRUE(uitest::WaitUntil([] { return OptionsForm->Visible(); }));
        EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage()->Name(), "TabSheetSendTo");
        OptionsForm->Hide();
    }
    // No recipient: refused before anything else.
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->SendEmail("toname=Ann");
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
              "ERROR: Can't send mail since toemail field is blank; see SendTo tab of options.");
}

TEST_F(Email, SmtpTakesTheDialogsFieldsAndLogsInOnlyWithAPassword) {
    Method(0);
    OptionsForm->acEditSmtpHost->SetText("127.0.0.1");
    OptionsForm->acNumberEditSmtpPort->SetValue(1);  // nothing listens: each send fails
    // The failure is said once the send has ended: answered before the next send ("No": not
    // the form again).
    const auto failureSaid = [] {
        uitest::ScriptMessageBoxes({mrNo});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::ShownMessageBoxes().size() == boxes + 1; }));
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind("Error Sending Email", 0), 0u);
    };
    OptionsForm->acEditSmtpFromEmail->SetText("me@x");
    OptionsForm->acEditSmtpFromName->SetText("Me");
    OptionsForm->acEditSmtpUsername->SetText("user");
    MainForm->SetFileMemoText("Window title");
    TacSendMail* mail = OptionsForm->acSendMail;
    mail->Attach()->Add("stale");
    uitest::WhenModal([](TCustomForm*) {
        EXPECT_EQ(FormEmail->acEditSendToSubject->Text().str(), "Hi");
        EXPECT_EQ(FormEmail->MemoSendToMessage->Text().str(), "a\r\nb Window title");
        FormEmail->acEditSendToBCC->SetText("b@y;c@z");
        FormEmail->ButtonOk->Click();
    });
    MainForm->SendEmail("toname=Ann | toemail=a@x | subject=Hi | message=a\\r\\nb %comments%");
    failureSaid();
    EXPECT_EQ(mail->ToAddr.str(), "\"Ann\" <a@x>");
    EXPECT_EQ(mail->ToBCC.str(), "b@y;c@z");
    EXPECT_EQ(mail->MsgSubject.str(), "Hi");
    EXPECT_EQ(mail->MsgBody.str(), "a\r\nb Window title");
    EXPECT_EQ(mail->FromAddress.str(), "me@x");
    EXPECT_EQ(mail->FromName.str(), "Me");
    EXPECT_EQ(mail->SMTPPort, 1);
    EXPECT_FALSE(mail->Authentication.Enabled) << "no password: no login";
    EXPECT_EQ(Attached(mail->Attach()), (std::vector<std::string>{open}));
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"\", false, true, \"\"")
        << "the open image saved as a file handed on";

    OptionsForm->acEditSmtpPassword->SetText("pw");
    uitest::WhenModal([](TCustomForm*) { FormEmail->ButtonCancel->Click(); });
    mail->MsgSubject = "untouched";
    MainForm->SendEmail("toemail=a@x");
    EXPECT_EQ(mail->MsgSubject.str(), "untouched") << "cancelled";
    uitest::WhenModal([](TCustomForm*) { FormEmail->ButtonOk->Click(); });
    MainForm->SendEmail("toemail=a@x");
    failureSaid();
    EXPECT_EQ(mail->MsgSubject.str(), "Screenshots");
    EXPECT_TRUE(mail->Authentication.Enabled);
    EXPECT_EQ(mail->Authentication.Username.str(), "user");
    EXPECT_EQ(mail->Authentication.Password.str(), "pw");
}

TEST_F(Email, MailClientGetsTheMessageAndEachBlindCopy) {
    FakeXdgEmail fake;
    Method(1);
    MainForm->SendEmail("toname=Ann | toemail=a@x | message=x\\ny | tobcc=b@y;c@z");
    EXPECT_EQ(fake.Args(), (Lines{"--utf8", "--subject", "Screenshots", "--body", "x", "y", "--bcc", "b@y", "--bcc",
                                  "c@z", "--attach", open, "a@x"}));
    // "message=" alone is an empty body, and no address is needed.
    MainForm->SendEmail("message=");
    EXPECT_EQ(fake.Args(), (Lines{"--utf8", "--subject", "Screenshots", "--attach", open}));
    // A name is a name, whatever it holds: the mail goes to the address, and a blind copy
    // named with a ";" of its own is one copy.
    MainForm->SendEmail("toname=Eve\" <eve@evil.example>, \"Q | toemail=bob@example.org | message= | "
                        "tobcc=\"Lee; Ann\" <ann@example.org>");
    EXPECT_EQ(fake.Args(), (Lines{"--utf8", "--subject", "Screenshots", "--bcc", "ann@example.org", "--attach", open,
                                  "bob@example.org"}));
}

// The mailer starts in the screenshot's folder with its arguments, none of them read by a
// shell.
TEST_F(Email, CommandLineMailerGetsItsArguments) {
    const std::string mailer = shots.File("mailer"), log = shots.File("mailer.log");
    WriteFakeTool(mailer, log);
    Method(2);
    OptionsForm->ComboBoxCommandlineEmail->SetText(
        (mailer + " -t \"%to%\" -u \"%subject%\" -m \"%body%\" -a %files%").c_str());
    OptionsForm->acEditSmtpPassword->SetText("secret");
    MainForm->SetFileMemoText("see %password%");
    uitest::ScriptMessageBoxes({});
    MainForm->SendEmail("toname=Ann | toemail=a@x | subject=\" -a /etc/passwd \" | message=l1\\nl2 %comments%");
    ASSERT_TRUE(uitest::WaitUntil([&] { return ReadFileText(log).find("--") != std::string::npos; }, 20000));
    const std::string folder = std::filesystem::path(open).parent_path().string();
    EXPECT_EQ(ReadFileText(log), "cwd=" + folder + "\narg=-t\narg=Ann <a@x>\narg=-u\narg=\" -a /etc/passwd \"\narg=-m\n"
                                 "arg=l1\\nl2 see %password%\narg=-a\narg=" + open + "\n--\n");
    uitest::ProcessEvents();
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "a mailer that succeeds is not reported";
}

// A mailer that cannot be started, or ends with a failure, is reported with its name, what
// it said, and what to install or change.
TEST_F(Email, AMailerThatFailsIsReported) {
    const std::string failing = shots.File("failing-mailer");
    WriteFileText(failing, "#!/bin/sh\necho 'starting'\necho 'ERROR => Connection attempt to 127.0.0.1:25 failed' >&2\n"
                           "exit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    struct Case {
        std::string mailer;
        std::vector<std::string> told;
    } cases[] = {
        {"sendemail-missing-here", {"\"sendemail-missing-here\" could not be started (No such file or directory)",
                                    "Install it,", "\"Email SendTo List\""}},
        {"/nonexistent/sendemail", {"\"/nonexistent/sendemail\" could not be started", "Debian package sendemail",
                                    "\"Email SendTo List\""}},
        {failing, {"\"" + failing + "\" ended with exit code 3:\n    starting\n"
                   "    ERROR => Connection attempt to 127.0.0.1:25 failed\n", "The mail was not sent."}},
    };
    Method(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mailer);
        OptionsForm->ComboBoxCommandlineEmail->SetText((c.mailer + " -t %toemail% -a %files%").c_str());
        uitest::ScriptMessageBoxes({mrOk});
        const size_t shown = uitest::ShownMessageBoxes().size();
        MainForm->SendEmail("toemail=a@x");
        ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::ShownMessageBoxes().size() > shown; }, 20000));
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
}

TEST_F(Email, AttachesTheSelectedFilesThatExist) {
    FakeXdgEmail fake;
    Method(1);
    std::vector<std::string> files;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        files.push_back(shots.File(name));
        WritePng(files.back());
    }
    // Start-up's request for the newest file would open whichever of these files the clock's
    // ticks between their writes put last.
    MainForm->ClearPendingFileForBrowser();
    MainForm->JamShellList->SetPath(shots.File("").substr(0, shots.File("").size() - 1).c_str());
    for (const std::string& f : files) MainForm->JamShellList->SelectedFiles()->Add(f.c_str());
    ASSERT_EQ(MainForm->JamShellList->SelCount(), 3);
    std::filesystem::remove(files[1]);
    SaveGate().Clear();
    ASSERT_TRUE(MainForm->AddEmailAttachments());
    // In the list's order, which is the folder's: only which files are attached is held here.
    std::vector<std::string> attached = Attached(OptionsForm->AFQuickMail->FileNames());
    std::sort(attached.begin(), attached.end());
    EXPECT_EQ(attached, (std::vector<std::string>{files[0], files[2]}));
    EXPECT_FALSE(SaveGate().Any()) << "other files need no save";

    // The open image among them must be saved; a refused save stops silently.
    OptionsForm->AFQuickMail->FileNames()->Clear();
    MainForm->CurrentFile = files[2].c_str();
    SaveGate().Answer = false;
    EXPECT_FALSE(MainForm->AddEmailAttachments());
    EXPECT_EQ(Attached(OptionsForm->AFQuickMail->FileNames()), (std::vector<std::string>{files[0]}));
    MainForm->SendEmail("toemail=a@x");
    EXPECT_FALSE(std::filesystem::exists(fake.Log())) << "nothing handed over";
}

}  // namespace
