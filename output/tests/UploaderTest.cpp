// The built-in uploader on a fake transport: the queue, the log, the services' requests and
// the upload command. The end-to-end run at the end uses the real client and a local server.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/VidCapForm.h"
#include "output/UploaderForm.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/net/acHTTP.h"
#include "platform/net/tests/LocalHttpServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/ValueListEditor.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsIniData.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Transfer = std::shared_ptr<THttpTransfer>;

class Uploader : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        u = UploaderForm;
        u->acHTTP->SetTransport([this](Transfer t) { transfers.push_back(std::move(t)); });
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            const std::string path = dir.File(name);
            WriteFileText(path, std::string("bytes of ") + name);
            files.push_back(path);
        }
    }
    void TearDown() override {
        u->Hide();
        ProgramFormsTest::TearDown();
    }

    // Ends a transfer as the client would.
    static void End(const Transfer& t, THttpTransfer::TOutcome outcome, const std::string& body = "", long status = 200) {
        t->Outcome = outcome;
        t->Body = body;
        t->Status = status;
        t->Finish();
        CheckSynchronize();
    }
    static std::string Link(const std::string& url) { return "<links><image_link>" + url + "</image_link></links>"; }
    // The program started afresh with its real client, its upload address at url.
    void StartWithUploadAddress(const std::string& url) {
        FreeProgramForms();
        StartProgram(kShownSettings);
        u = UploaderForm;
        TIniFile(MainForm->rsIniData1->GetFileName()).WriteString("Links", "ImageShackUploadUrl", url);
    }

    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const TUploadingFile& f : u->Queue())
            out.push_back(std::to_string(f.State) + " " + f.Status.str());
        return out;
    }
    std::string LogText() const { return u->MemoHistory->Lines()->Text().str(); }
    // Pairs of field name and value of the last request.
    std::vector<std::string> Fields() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : u->RequestFields()) out.push_back(name.str() + "=" + value.str());
        return out;
    }

    TUploaderForm* u = nullptr;
    ScratchDir dir;
    std::vector<std::string> files;
    std::vector<Transfer> transfers;
};

TEST_F(Uploader, QueueSendsOneAfterAnotherAndPausesOnATransportFailure) {
    u->SetRunning(false);
    for (const std::string& f : files) EXPECT_TRUE(u->QueueFile(f));
    EXPECT_TRUE(u->Visible()) << "queueing shows the window";
    EXPECT_EQ(u->PageControl->ActivePage(), u->TabSheetQueue);
    EXPECT_EQ(States(), (std::vector<std::string>{"0 pending", "0 pending", "0 pending"}));
    EXPECT_TRUE(transfers.empty());
    EXPECT_TRUE(u->ButtonResume->Visible());
    EXPECT_FALSE(u->ButtonAbort->Visible());

    u->ButtonResume->Click();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(u->ButtonAbort->Caption(), "Abort");
    EXPECT_EQ(States()[0], "1 Initiating upload..");
    EXPECT_EQ(transfers[0]->Fields.back().FileName, "a.png");
    EXPECT_EQ(transfers[0]->Fields.back().Value, "bytes of a.png");

    End(transfers[0], THttpTransfer::Done, Link("http://img/a.png"));
    EXPECT_EQ(States()[0], "3 Success --> http://img/a.png");
    EXPECT_EQ(transfers.size(), 1u) << "the next waits for the timer";
    EXPECT_TRUE(u->TimerCheckQueue->Enabled());
    u->TimerCheckQueueTimer(nullptr);
    EXPECT_FALSE(u->TimerCheckQueue->Enabled()) << "one-shot";
    ASSERT_EQ(transfers.size(), 2u);

    u->Hide();
    transfers[1]->Outcome = THttpTransfer::HostUnreachable;
    End(transfers[1], THttpTransfer::HostUnreachable);
    EXPECT_EQ(States(), (std::vector<std::string>{"3 Success --> http://img/a.png", "2 Transfer Error", "0 pending"}));
    EXPECT_FALSE(u->Running());
    EXPECT_TRUE(u->Visible()) << "a failure brings the window up";
    u->TimerCheckQueueTimer(nullptr);
    EXPECT_EQ(transfers.size(), 2u) << "paused: the third waits";
    EXPECT_NE(LogText().find("  b.png: HTTP Error - Host unreachable\r\n"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("  b.png: Transfer Error\r\n"), std::string::npos) << LogText();

    // A service's rejection fails the entry but the queue goes on.
    u->ButtonResume->Click();
    ASSERT_EQ(transfers.size(), 3u);
    End(transfers[2], THttpTransfer::Done, "<links><error id=\"x\">Bad type</error></links>");
    EXPECT_EQ(States()[2], "2 Error, web service rejected upload: Bad type");
    EXPECT_TRUE(u->Running());
    EXPECT_EQ(u->ButtonAbort->Caption(), "Pause");
    u->ButtonAbort->Click();
    EXPECT_FALSE(u->Running()) << "Pause only pauses";
    EXPECT_EQ(States()[2], "2 Error, web service rejected upload: Bad type");
}

TEST_F(Uploader, EveryTerminalEventEndsTheEntryWithItsReason) {
    const struct Case {
        THttpTransfer::TOutcome outcome;
        long status;
        const char* state;
        const char* log;
    } cases[] = {
        {THttpTransfer::Interrupted, 200, "2 Transfer interrupted", "Transfer interrupted"},
        {THttpTransfer::HttpError, 401, "2 Transfer Error", "HTTP Security - Password requested"},
        {THttpTransfer::HttpError, 407, "2 Transfer Error", "HTTP Security - Authentification requested"},
        {THttpTransfer::HttpError, 504, "2 Transfer Error", "HTTP Error - CGI Timeout Expired"},
        {THttpTransfer::HttpError, 500, "2 Transfer Error", "HTTP Error - 500"},
        {THttpTransfer::TimedOut, 0, "2 Transfer Error", "HTTP Error - Wait Timeout Expired"},
        {THttpTransfer::ConnLost, 0, "2 Transfer Error", "HTTP Error - Connection Lost"},
        {THttpTransfer::CertificateError, 0, "2 Transfer Error", "HTTP Security - Server certificate not trusted"},
        {THttpTransfer::ReplyTooLarge, 200, "2 Transfer Error", "HTTP Error - Reply larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        u->ItemClearAllFilesClick(nullptr);
        u->SetRunning(true);
        transfers.clear();
        u->QueueFile(files[0]);
        ASSERT_EQ(transfers.size(), 1u);
        End(transfers[0], c.outcome, "body", c.status);
        EXPECT_EQ(States()[0], c.state);
        EXPECT_FALSE(u->Running());
        EXPECT_NE(LogText().find(c.log), std::string::npos) << LogText();
    }
}

// The client's own end of an aborted transfer comes later; by then the next entry may run.
TEST_F(Uploader, AbortPausesAndALateEventLeavesTheNextEntryAlone) {
    u->QueueFile(files[0]);
    u->QueueFile(files[1]);
    ASSERT_EQ(transfers.size(), 1u);
    u->ButtonAbort->Click();
    EXPECT_TRUE(transfers[0]->AbortRequested);
    EXPECT_EQ(States()[0], "4 Aborted.");
    EXPECT_FALSE(u->Running());

    u->ButtonResume->Click();
    ASSERT_EQ(transfers.size(), 2u);
    End(transfers[0], THttpTransfer::Aborted);
    EXPECT_EQ(States(), (std::vector<std::string>{"4 Aborted.", "1 Initiating upload.."}));
    EXPECT_TRUE(u->Running());
    EXPECT_NE(LogText().find("Transfer aborted"), std::string::npos);

    u->ItemClearAllFilesClick(nullptr);
    EXPECT_TRUE(transfers[1]->AbortRequested);
    EXPECT_TRUE(u->Queue().empty());
    EXPECT_EQ(u->ListViewFiles->Items()->Count(), 0);
    End(transfers[1], THttpTransfer::Aborted);
    EXPECT_TRUE(u->Queue().empty());
}

TEST_F(Uploader, RequestFieldsSecretsAndTheRedactedLog) {
    TValueListEditor* params = u->ValueListEditor;
    params->SetValues("ImageShack_Password", "pw-secret");
    params->SetValues("ImageShack_Cookie", "cookie-secret");
    u->DefaultApiKey = "DEFAULTKEY0123456789";
    u->QueueFile(files[0]);
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"a_password=pw-secret", "cookie=cookie-secret",
                                                  "key=DEFAULTKEY0123456789", "public=no", "fileupload=%file%"}));
    const Transfer& t = transfers[0];
    EXPECT_EQ(t->Agent, "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)");
    EXPECT_EQ(t->Url, "https://www.imageshack.us/upload_api.php");
    EXPECT_EQ(t->Method, rmPOST);
    EXPECT_FALSE(t->Cookies);
    ASSERT_EQ(t->Fields.size(), 5u);
    EXPECT_EQ(t->Fields[4].Name, "fileupload");
    EXPECT_EQ(t->Fields[4].FileName, "a.png");

    // The fields are logged once they go out, not when the client takes them.
    EXPECT_EQ(LogText().find("Posting field"), std::string::npos) << LogText();
    t->Report(true, 900, 900, 10);
    CheckSynchronize();
    const std::string log = LogText();
    for (const char* secret : {"pw-secret", "cookie-secret", "DEFAULTKEY"}) EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_NE(log.find("  a.png: Posting field #1 a_password = - '***REDACTED_BY_PV_UPLOADER***'\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("  a.png: Posting field #4 public = - 'no'\r\n"), std::string::npos) << log;
    // Every line: the time, two blanks, the text.
    const std::string first = u->MemoHistory->Lines()->Strings(0).str();
    EXPECT_EQ(first.find("  a.png: "), first.find("  ")) << first;
    EXPECT_GT(first.find("  "), 0u);
}

TEST_F(Uploader, RequestTablesPerService) {
    TIniFile ini(MainForm->rsIniData1->GetFileName());
    struct Case {
        const char* name;
        const char* apiKey;
        const char* defaultKey;
        const char* isPublic;
        std::vector<std::string> fields;
    } cases[] = {
        {"user key wins", "USERKEY", "DEF", "", {"key=USERKEY", "fileupload=%file%"}},
        {"both keys empty", "", "", "yes", {"key=", "public=yes", "fileupload=%file%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u->ValueListEditor->SetValues("ImageShack_ApiKey", c.apiKey);
        u->ValueListEditor->SetValues("ImageShack_IsPublic", c.isPublic);
        u->DefaultApiKey = c.defaultKey;
        ASSERT_TRUE(u->PrepareRequest());
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_EQ(u->Secrets(), (c.apiKey[0] ? std::vector<AnsiString>{c.apiKey} : std::vector<AnsiString>{}));
    }
    // A removed row comes back empty; the default key goes meanwhile.
    int row = 0;
    ASSERT_TRUE(u->ValueListEditor->FindRow("ImageShack_ApiKey", row));
    u->ValueListEditor->DeleteRow(row);
    u->DefaultApiKey = "DEF";
    ASSERT_TRUE(u->PrepareRequest());
    EXPECT_EQ(Fields(), (std::vector<std::string>{"key=DEF", "public=yes", "fileupload=%file%"}));
    u->RefreshServiceOptions();
    EXPECT_TRUE(u->ValueListEditor->FindRow("ImageShack_ApiKey", row));
    EXPECT_EQ(u->ValueListEditor->Values("ImageShack_ApiKey"), "");

    // The endpoint from the settings file's "Links" section.
    ini.WriteString("Links", "ImageShackUploadUrl", "http://127.0.0.1:9/upload_api.php");
    ASSERT_TRUE(u->PrepareRequest());
    EXPECT_EQ(u->acHTTP->URL, "http://127.0.0.1:9/upload_api.php");

    // The public host: one file field, its own endpoint.
    u->ComboBoxUploaderService->Items()->Add("publichost - anonymous");
    u->ComboBoxUploaderService->SetItemIndex(1);
    u->ComboBoxUploaderServiceChange(nullptr);
    EXPECT_EQ(u->ServiceKey(), "publichost");
    ASSERT_TRUE(u->PrepareRequest());
    EXPECT_EQ(Fields(), std::vector<std::string>{"image=%file%"});
    EXPECT_EQ(u->acHTTP->URL, "https://publichost.example/store/");

    // No service: the entry fails without a request.
    u->ComboBoxUploaderService->Items()->Add("nothing");
    u->ComboBoxUploaderService->SetItemIndex(2);
    u->ComboBoxUploaderServiceChange(nullptr);
    EXPECT_EQ(u->MemoServiceTips->Lines()->Text().Trim(), "unknown service");
    u->QueueFile(files[0]);
    EXPECT_TRUE(transfers.empty());
    EXPECT_EQ(u->Queue().back().State, usFailed);
    EXPECT_FALSE(u->Running());
}

TEST_F(Uploader, UrlCopyBeepAndBalloon) {
    u->QueueFile(files[0]);
    ASSERT_EQ(transfers.size(), 1u);
    Clipboard()->SetAsText("before");
    End(transfers[0], THttpTransfer::Done, Link("http://img/a.png"));
    EXPECT_EQ(Clipboard()->AsText(), "http://img/a.png");
    const ui::FakeTrayEntry* entry = tray_->Entry(MainForm->CoolTrayIcon);
    if (entry && !entry->Balloons.empty()) {
        EXPECT_EQ(entry->Balloons.back().Title, "Pictavo Uploader");
        EXPECT_EQ(entry->Balloons.back().Text, "UPLOADED: a.png\r\nCOPIED TO CLIPBOARD:  http://img/a.png");
        EXPECT_EQ(entry->Balloons.back().TimeoutMs, 5000);
    }
    u->TimerCheckQueueTimer(nullptr);
    u->QueueFile(files[1]);
    ASSERT_EQ(transfers.size(), 2u);
    End(transfers[1], THttpTransfer::Done, "<error>no</error>");
    const int beeps = BeepCount();
    u->CopyUrlOfEntry(1);
    EXPECT_EQ(BeepCount(), beeps + 1);
    Clipboard()->SetAsText("kept");
    u->CopyUrlOfEntry(0);
    EXPECT_EQ(Clipboard()->AsText(), "http://img/a.png");
}

TEST_F(Uploader, SettingsKeepTheParametersSealedAndTheLogOnlyWhenAsked) {
    u->ValueListEditor->SetValues("ImageShack_Password", "pw-secret");
    u->DefaultApiKey = "DEFAULTKEY0123456789";
    u->AddLogLine("a line of the log");
    const std::string settings = MainForm->rsIniData1->GetFileName().str();
    u->rsPropSaver->SaveValues();
    MainForm->rsStorage1->Save();
    std::string text = ReadFileText(settings);
    EXPECT_NE(text.find("[SpliceForm.rsPropSaver]"), std::string::npos);
    EXPECT_EQ(text.find("pw-secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("DEFAULTKEY"), std::string::npos) << text;
    EXPECT_EQ(text.find("MemoHistory.Lines"), std::string::npos) << "not preserved\n" << text;

    u->CheckBoxPreserveUploadLog->SetChecked(true);
    u->rsPropSaver->SaveValues();
    MainForm->rsStorage1->Save();
    text = ReadFileText(settings);
    EXPECT_NE(text.find("a line of the log"), std::string::npos);

    // Sealed values load back.
    u->ValueListEditor->SetValues("ImageShack_Password", "");
    u->DefaultApiKey = "";
    MainForm->rsStorage1->Load();
    u->rsPropSaver->LoadValues();
    EXPECT_EQ(u->ValueListEditor->Values("ImageShack_Password"), "pw-secret");
    EXPECT_EQ(u->DefaultApiKey, "DEFAULTKEY0123456789");
}

// The uploader and the webcam window each come back where they were after a restart: the
// webcam window keeps the shared section's placement key, the uploader has one of its own.
TEST_F(Uploader, ItsPlacementSurvivesARestartApartFromTheWebcamWindows) {
    u->SetBounds(140, 90, 430, 310);
    VidCapForm->SetBounds(520, 70, 380, 250);
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string text = ReadFileText(MainForm->ConfigFolder.str() + "Pictavo.ini");
    const size_t own = text.find("[UploaderForm.rsPropSaverPlacement]"), shared = text.find("[SpliceForm.rsPropSaver]");
    ASSERT_NE(own, std::string::npos) << text;
    ASSERT_NE(shared, std::string::npos);
    EXPECT_NE(text.find("FormPlacement=", own), std::string::npos);

    FreeProgramForms();
    StartProgram(text);
    EXPECT_EQ(UploaderForm->BoundsRect(), TRect(140, 90, 570, 400));
    EXPECT_EQ(VidCapForm->BoundsRect(), TRect(520, 70, 900, 320));
    u = UploaderForm;
}

TEST_F(Uploader, AClearListOfAnOlderFileIsRead) {
    FreeProgramForms();
    StartProgram(std::string(kShownSettings) +
                 "[SpliceForm.rsPropSaver]\nValueListEditor.Strings=text:\"ImageShack_Username=me$0D$0A"
                 "ImageShack_Password=old-secret$0D$0A\"\n");
    u = UploaderForm;
    EXPECT_EQ(u->ValueListEditor->Values("ImageShack_Username"), "me");
    EXPECT_EQ(u->ValueListEditor->Values("ImageShack_Password"), "old-secret");
    EXPECT_EQ(u->ValueListEditor->Values("ImageShack_IsPublic"), "no") << "missing parameters added";
    // Sealed at the next save.
    u->rsPropSaver->SaveValues();
    MainForm->rsStorage1->Save();
    const std::string text = ReadFileText(MainForm->rsIniData1->GetFileName().str());
    EXPECT_NE(text.find("ValueListEditor.Strings="), std::string::npos);
    EXPECT_EQ(text.find("old-secret"), std::string::npos) << text;
}

class UploadCommand : public Uploader {
protected:
    void SetUp() override {
        Uploader::SetUp();
        MainForm->CurrentFile = files[0];
    }
};

TEST_F(UploadCommand, BuiltInUploaderAsksOnceThenQueues) {
    OptionsForm->RadioGroupImageUploader->SetItemIndex(0);
    OptionsForm->CheckBoxDontWarnOnUpload->SetChecked(false);
    u->SetRunning(false);
    // Declined: handed on all the same, nothing queued and no message.
    uitest::WhenModal([](TCustomForm* form) { static_cast<TButton*>(form->FindComponent("btn1"))->Click(); });
    EXPECT_TRUE(MainForm->UploadFile(files[0], "Upload screenshot"));
    EXPECT_TRUE(u->Queue().empty());
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());

    OptionsForm->CheckBoxDontWarnOnUpload->SetChecked(true);
    EXPECT_TRUE(MainForm->UploadFile(files[0], "Upload screenshot"));
    ASSERT_EQ(u->Queue().size(), 1u);
    EXPECT_EQ(u->Queue()[0].Path, files[0]);
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"\", false, true, \"\"");
}

TEST_F(UploadCommand, OutsideUploadersAreStartedOrRefusedWithTheirReason) {
    OptionsForm->CheckBoxDontWarnOnUpload->SetChecked(true);
    const std::string tool = dir.File("SHAREXMOD.EXE");
    WriteFileText(tool, "#!/bin/sh\n");
    const std::string missing = dir.File("gone/up.sh");
    const struct Case {
        int choice;
        std::string custom;
        bool ok;
        std::string message;
    } cases[] = {
        {2, tool, true, ""},
        {2, missing, false,
         "Upload screenshot ERROR: The specified uploader tool at '" + missing +
             "' could not be found.  Please modify your uploader options."},
        {2, "", false,
         "Upload screenshot ERROR: You have selected to use a custom uploader tool, but it could not be found.  "
         "Please adjust your uploader options."},
        {1, "", false,
         "Upload screenshot ERROR: The ShareX Uploader tool could not be found.  Please install the ShareX tool or "
         "change to use a different upload method."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingLauncher launcher;
        OptionsForm->RadioGroupImageUploader->SetItemIndex(c.choice);
        OptionsForm->EditCustomUploader->SetText(c.custom);
        OptionsForm->Hide();
        const int beeps = BeepCount();
        if (!c.ok) uitest::ScriptMessageBoxes({mrOk});
        EXPECT_EQ(MainForm->UploadFile(files[0], "Upload screenshot"), c.ok);
        if (c.ok) {
            EXPECT_EQ(launcher.started, std::vector<std::string>{tool});
            continue;
        }
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_EQ(BeepCount(), beeps + 1);
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, c.message);
        EXPECT_TRUE(OptionsForm->Visible()) << "the uploading page opens";
    }
    OptionsForm->Hide();
    AnsiString args;
    OptionsForm->EditCustomUploader->SetText(tool);
    EXPECT_EQ(MainForm->GetUploaderTool(args), tool);
    EXPECT_EQ(args, "-nohotkeys");
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(MainForm->UploadFile("", "Upload screenshot"));
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "No file selected for upload -- aborting.");
}

// The service options show the password, the cookie and the API key masked, as the e-mail
// options show the SMTP password; the other parameters as they are.
TEST_F(Uploader, TheServiceCredentialsShowMasked) {
    u->RefreshServiceOptions();
    TValueListEditor* v = u->ValueListEditor;
    const struct {
        const char* key;
        bool masked;
    } rows[] = {{"ImageShack_Username", false}, {"ImageShack_Password", true}, {"ImageShack_Cookie", true},
                {"ImageShack_ApiKey", true},    {"ImageShack_IsPublic", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        v->SetValues(r.key, "value-of-" + AnsiString(r.key));
        int row = 0;
        ASSERT_TRUE(v->FindRow(r.key, row));
        EXPECT_EQ(v->ValueMasked(row), r.masked);
        EXPECT_EQ(v->DisplayValue(row).Pos("value-of-") > 0, !r.masked) << v->DisplayValue(row);
    }
    EXPECT_EQ(OptionsForm->acEditSmtpPassword->PasswordChar(), '*');
}

// The real client against a local server that answers as the image service does.
TEST_F(Uploader, TwoFilesGoToALocalServerAndTheLastUrlIsOnTheClipboard) {
    int served = 0;
    nettest::LocalHttpServer server([&](const nettest::HttpRequest& req) {
        ++served;
        const bool b = req.Body.find("filename=\"b.png\"") != std::string::npos;
        return nettest::HttpResponse::Text(Link(b ? "http://img/b.png" : "http://img/a.png"));
    });
    StartWithUploadAddress(server.Url("/upload_api.php"));
    u->QueueFile(files[0]);
    u->QueueFile(files[1]);
    ASSERT_TRUE(uitest::WaitUntil([&] { return u->Queue()[1].State >= usFailed; }, 30000))
        << "the second upload did not end; " << LogText();
    EXPECT_EQ(States(), (std::vector<std::string>{"3 Success --> http://img/a.png", "3 Success --> http://img/b.png"}))
        << LogText();
    EXPECT_EQ(served, 2);
    EXPECT_EQ(Clipboard()->AsText(), "http://img/b.png");
}

// The service's address answers with a redirect: the upload fails, the form goes nowhere
// else, and the link in the redirect's own page is no upload's.
TEST_F(Uploader, ARedirectedUploadFailsAndNothingReachesTheClipboard) {
    int elsewhere = 0;
    nettest::LocalHttpServer other([&](const nettest::HttpRequest&) {
        ++elsewhere;
        return nettest::HttpResponse::Text(Link("http://img/elsewhere.png"));
    });
    nettest::LocalHttpServer server([&](const nettest::HttpRequest&) {
        nettest::HttpResponse r = nettest::HttpResponse::Redirect(other.Url("/upload_api.php"), 302);
        r.Body = Link("http://img/redirect.png");
        return r;
    });
    StartWithUploadAddress(server.Url("/upload_api.php"));
    Clipboard()->SetAsText("before");
    u->QueueFile(files[0]);
    ASSERT_TRUE(uitest::WaitUntil([&] { return u->Queue()[0].State >= usFailed; }, 30000)) << LogText();
    EXPECT_EQ(States(), std::vector<std::string>{"2 Transfer Error"}) << LogText();
    EXPECT_NE(LogText().find("a.png: HTTP Error - 302"), std::string::npos) << LogText();
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(Clipboard()->AsText(), "before");
}

// A reply that trickles in a byte at a time ends the upload after the wait time-out.
TEST_F(Uploader, AnUploadWhoseReplyStallsEndsWithATransferError) {
    nettest::LocalHttpServer server([&](const nettest::HttpRequest&) {
        nettest::HttpResponse r = nettest::HttpResponse::Text(std::string(100000, ' '));
        r.TrickleMs = 100;
        return r;
    });
    StartWithUploadAddress(server.Url("/upload_api.php"));
    u->acHTTP->WaitTimeout = 1000;
    u->QueueFile(files[0]);
    ASSERT_TRUE(uitest::WaitUntil([&] { return u->Queue()[0].State >= usFailed; }, 60000)) << LogText();
    EXPECT_EQ(States(), std::vector<std::string>{"2 Transfer Error"}) << LogText();
    EXPECT_NE(LogText().find("a.png: HTTP Error - Wait Timeout Expired"), std::string::npos) << LogText();
}

// A server whose certificate is not trusted gets nothing: the log names the reason and posts no
// field. Trusted, the same server gets the fields and the log shows them.
TEST_F(Uploader, AnUntrustedServerCertificateIsNamedAndNoFieldIsLoggedAsPosted) {
    ScratchDir certs;
    nettest::TlsTestServer tls(certs.File(""), PICTAVO_NET_TEST_DIR);
    if (tls.Port.empty()) GTEST_SKIP() << "openssl or python3 is missing";
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        StartWithUploadAddress(tls.Url("/store/"));
        if (trusted) u->acHTTP->CAFile = tls.Cert.c_str();
        u->QueueFile(files[0]);
        ASSERT_TRUE(uitest::WaitUntil([&] { return u->Queue()[0].State >= usFailed; }, 30000)) << LogText();
        const std::string log = LogText();
        if (trusted) {
            EXPECT_NE(log.find("a.png: Posting field #1 "), std::string::npos) << log;
            EXPECT_NE(log.find("a.png: Transfer done. Reply from post: - posted "), std::string::npos) << log;
            EXPECT_LT(log.find("Posting field"), log.find("Transfer done")) << log;
            continue;
        }
        EXPECT_EQ(States(), std::vector<std::string>{"2 Transfer Error"}) << log;
        EXPECT_NE(log.find("a.png: HTTP Security - Server certificate not trusted\r\n"), std::string::npos) << log;
        EXPECT_LT(log.find("Server certificate not trusted"), log.find("a.png: Transfer Error")) << log;
        EXPECT_EQ(log.find("Posting field"), std::string::npos) << log;
    }
}

// An image host answers with a small page: a reply of many megabytes is not read whole.
TEST_F(Uploader, AHugeReplyEndsTheUploadWithoutBeingRead) {
    nettest::LocalHttpServer server([&](const nettest::HttpRequest&) {
        nettest::HttpResponse r = nettest::HttpResponse::Text(Link("http://img/a.png") + std::string(50 << 20, ' '));
        r.NoLength = true;
        return r;
    });
    StartWithUploadAddress(server.Url("/upload_api.php"));
    Clipboard()->SetAsText("before");
    u->QueueFile(files[0]);
    ASSERT_TRUE(uitest::WaitUntil([&] { return u->Queue()[0].State >= usFailed; }, 30000));
    EXPECT_EQ(States(), std::vector<std::string>{"2 Transfer Error"});
    EXPECT_NE(LogText().find("a.png: HTTP Error - Reply larger than 4 MB\r\n"), std::string::npos);
    EXPECT_LT(LogText().size(), 100000u);
    EXPECT_EQ(Clipboard()->AsText(), "before");
}

}  // namespace
