// New e-mail targets through the addressing dialog, and the e-mail components' results as
// the user sees them: the status bar and, for the ones that must not be missed, a box.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormEmail.h"
#include "output/AFQuickMail.h"
#include "platform/net/acSendMail.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class OptionsEmail : public OptionsFormTest {
protected:
    // The addressing dialog comes up with the prompt's start values, gets the fields and is
    // closed with OK or Cancel.
    struct Fields {
        const char* name = "";
        const char* address = "";
        const char* subject = "";
        const char* message = "";
        const char* bcc = "";
    };
    void Answer(Fields f, bool ok) {
        uitest::WhenModal([f, ok](TCustomForm* form) {
            EXPECT_EQ(form, FormEmail);
            for (TacEdit* field : {FormEmail->acEditSendToName, FormEmail->acEditSendToEmail,
                                   FormEmail->acEditSendToSubject, FormEmail->acEditSendToBCC})
                EXPECT_EQ(field->Text(), "") << "the fields start empty";
            EXPECT_EQ(FormEmail->MemoSendToMessage->Text(), "%comments%");
            FormEmail->acEditSendToName->SetText(f.name);
            FormEmail->acEditSendToEmail->SetText(f.address);
            FormEmail->acEditSendToSubject->SetText(f.subject);
            FormEmail->MemoSendToMessage->SetText(f.message);
            FormEmail->acEditSendToBCC->SetText(f.bcc);
            (ok ? FormEmail->ButtonOk : FormEmail->ButtonCancel)->Click();
        });
    }
    std::vector<std::string> Targets() const {
        std::vector<std::string> lines;
        for (int i = 0; i < o->MemoSendTo->Lines()->Count(); ++i) lines.push_back(o->MemoSendTo->Lines()->Strings(i).str());
        return lines;
    }
    // Whether the SendTo menu holds an entry for the target line.
    static bool InMenu(const std::string& line) {
        TMenuItem* menu = MainForm->TBSubmenuItemSendTo;
        for (int i = 0; i < menu->Count(); ++i)
            if (menu->Items(i)->Hint() == line) return true;
        return false;
    }
};

TEST_F(OptionsEmail, PromptAddsTargetsThatNameSomeone) {
    o->MemoSendTo->Lines()->Clear();
    MainForm->BuildSendToMenu();
    o->MemoSendTo->Lines()->Add("toname=Zed");  // typed, the menu not rebuilt yet

    Answer({.subject = "Weekly"}, true);
    EXPECT_EQ(o->PromptForEmailSendTo(), "subject=Weekly") << "returned, though not added";
    EXPECT_EQ(Targets(), std::vector<std::string>{"toname=Zed"});
    EXPECT_FALSE(InMenu("toname=Zed")) << "nothing added, the menu not rebuilt";

    const Fields ann{.name = "Ann", .address = "ann@example.org", .message = "one\r\ntwo", .bcc = "boss@example.org"};
    const std::string line =
        "toname=Ann | toemail=ann@example.org | message=one\\r\\ntwo | tobcc=boss@example.org";
    Answer(ann, true);
    EXPECT_EQ(o->PromptForEmailSendTo(), line) << "the message's line breaks stay on one line, escaped";
    EXPECT_EQ(Targets(), (std::vector<std::string>{"toname=Zed", line}));
    EXPECT_TRUE(InMenu(line)) << "the menu rebuilt";
    EXPECT_TRUE(InMenu("toname=Zed"));

    Answer(ann, true);
    EXPECT_EQ(o->PromptForEmailSendTo(), line);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"toname=Zed", line})) << "an equal line is not added twice";

    Answer({.address = "bob@example.org"}, false);
    EXPECT_EQ(o->PromptForEmailSendTo(), "") << "cancelled";
    EXPECT_EQ(Targets(), (std::vector<std::string>{"toname=Zed", line}));

    Answer({.name = "Carl"}, true);
    o->ButtonAddNewSendTo->Click();
    EXPECT_EQ(Targets(), (std::vector<std::string>{"toname=Zed", line, "toname=Carl"})) << "the page's button prompts";
    EXPECT_TRUE(InMenu("toname=Carl"));
}

TEST_F(OptionsEmail, ComponentResultsReachTheStatusBarAndBoxes) {
    struct Case {
        std::function<void()> raise;
        const char* text;
        bool box;
    };
    TacSendMail* smtp = o->acSendMail;
    TAFQuickMail* client = o->AFQuickMail;
    const Case cases[] = {
        {[&] { smtp->OnSuccess(smtp); }, "Email Successfully Sent!", true},
        {[&] { smtp->OnAnyError(smtp); }, "Error Sending Email.", true},
        {[&] {
             smtp->ErrorReason = "The server offers no encryption (STARTTLS), so the password was not sent to it.";
             smtp->OnAnyError(smtp);
             smtp->ErrorReason = "";
         },
         "Error Sending Email. The server offers no encryption (STARTTLS), so the password was not sent to it.", true},
        {[&] { smtp->OnHostUnreachable(smtp); }, "Error Sending Email: Host Unreachable", true},
        {[&] { smtp->OnSMTPError(smtp, "Mailbox full", 552); }, "SMTP Error Sending Email: Mailbox full (Code 552).",
         true},
        {[&] { smtp->OnWaitTimeoutExpired(smtp); }, "Error Sending Email: Timeout Expired.", true},
        {[&] { smtp->OnAborted(smtp); }, "Error Sending Email: Aborted.", true},
        {[&] { smtp->OnConnLost(smtp); }, "Error Sending Email: Connection Lost.", true},
        {[&] { smtp->OnProgress(smtp, 42, 5000000000LL); }, "Sending Email: 42% complete (5000000000 bytes sent).",
         false},
        {[&] { client->OnAttachmentNotFound(client); }, "MAPI Email Error: Attachment Not Found.", true},
        {[&] { client->OnAttachmentOpenFailure(client); }, "MAPI Email Error: Failed to Open Attachment.", true},
        {[&] { client->OnTextTooLarge(client); }, "MAPI Email Error: Text to Large.", true},
        {[&] { client->OnTooManyFiles(client); }, "MAPI Email Error: Too Many Files to Send.", true},
        {[&] { client->OnTooManyRecips(client); }, "MAPI Email Error: Too Many Recipients.", true},
        {[&] { client->OnUserAbort(client); }, "MAPI Email Error: User Abort.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t before = uitest::ShownMessageBoxes().size();
        if (c.box) uitest::ScriptMessageBoxes({mrOk});
        c.raise();
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), c.text);
        const auto& shown = uitest::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), before + (c.box ? 1u : 0u));
        if (c.box) {
            EXPECT_EQ(shown.back().Text, c.text);
        }
    }
}

// The mail client reports through the bound events, not through its own error box.
TEST_F(OptionsEmail, MailClientFailureUsesTheBoundReport) {
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_TRUE(o->AFQuickMail->CheckIfOnEvent(11));
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), "MAPI Email Error: Attachment Not Found.");
}

}  // namespace
