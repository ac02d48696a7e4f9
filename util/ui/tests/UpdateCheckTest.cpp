// The update check as the program starts it: the updater's lookup and command line, the
// redirect file, the built-in check's decisions against a local web server, and the result
// dialog.
#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/net/HttpClient.h"
#include "platform/net/tests/LocalHttpServer.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"
#include "util/tests/EnvGuard.h"
#include "util/ui/Hxutils_vtucheck.h"
#include "util/ui/UpdateResultForm.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <mutex>

using nettest::HttpRequest;
using nettest::HttpResponse;
using nettest::LocalHttpServer;

namespace {

struct Started {
    AnsiString program;
    std::vector<AnsiString> args;
    AnsiString folder;
};

class RecordingLauncher : public IShellLauncher {
public:
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString& folder) override {
        started.push_back({program, args, folder});
        return 0;
    }
    bool OpenDocument(const AnsiString& target) override {
        opened.push_back(target);
        return true;
    }
    std::vector<Started> started;
    std::vector<AnsiString> opened;
};

struct Shown {
    std::string kind;  // "none", "uptodate", "result"
    std::string webPage{}, updaterPage{}, title{}, text{}, whatsNew{};
};

class RecordingUi : public IUpdateCheckUi {
public:
    void ShowUpToDate(HWND, const std::string& text, const std::string& caption) override {
        shown.push_back({"uptodate", "", "", caption, text, ""});
    }
    void ShowResult(const std::string& webPage, const std::string& updaterPage, const std::string& title,
                    const std::string& status, const std::string& whatsNew) override {
        shown.push_back({"result", webPage, updaterPage, title, status, whatsNew});
    }
    Shown Last() const { return shown.empty() ? Shown{"none"} : shown.back(); }
    std::vector<Shown> shown;
};

struct UpdateCheck : ::testing::Test {
    void SetUp() override {
        previousLauncher = SetShellLauncher(&launcher);
        previousUi = SetUpdateCheckUi(&ui);
        ASSERT_TRUE(NetGlobalInit());
    }
    void TearDown() override {
        SetShellLauncher(previousLauncher);
        SetUpdateCheckUi(previousUi);
    }
    std::string MakeFolder(const std::string& name) {
        const std::string path = dir.File(name);
        HX_ForceDirectories(path);
        return path;
    }
    static void MakeExecutable(const std::string& path) {
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
    }
    void Put(const std::string& path, const std::string& body) {
        std::lock_guard lock(mutex);
        files[path] = body;
    }
    HttpResponse Serve(const HttpRequest& req) {
        std::lock_guard lock(mutex);
        const auto it = files.find(req.Path);
        return it == files.end() ? HttpResponse::Error(404, "Not Found") : HttpResponse::Text(it->second);
    }

    ScratchDir dir;
    RecordingLauncher launcher;
    RecordingUi ui;
    IShellLauncher* previousLauncher = nullptr;
    IUpdateCheckUi* previousUi = nullptr;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    LocalHttpServer server{[this](const HttpRequest& r) { return Serve(r); }};
};

TEST_F(UpdateCheck, FindsTheUpdaterAndStartsItWithTheCheckSwitches) {
    const std::string tool = MakeFolder("Tool");
    MakeExecutable(tool + "/VtUppdater");
    EXPECT_TRUE(HX_LaunchUpdaterCheck("Pictavo", 0, tool + "/", "", "-show -dontoffervtupdaterpage", "a", false));
    ASSERT_EQ(launcher.started.size(), 1u);
    const Started& s = launcher.started[0];
    EXPECT_EQ(s.program, (tool + "//VtUppdater").c_str()) << "the folder as received, joined with one more separator";
    EXPECT_EQ(s.args, (std::vector<AnsiString>{"-show", "-dontoffervtupdaterpage", "-check", "-closexits",
                                               ("-scandir=" + tool).c_str()}));
    EXPECT_EQ(s.folder, tool.c_str());
    EXPECT_TRUE(ui.shown.empty());

    // The lower-case name; a hint naming the file or its folder (the upper-case name wins
    // everywhere before the lower-case one); "." and ".." scan the program's folder and its
    // parent.
    const std::string other = MakeFolder("Other");
    MakeExecutable(other + "/vtupdater");
    const struct {
        std::string scan, hint, program, folder;
    } cases[] = {
        {other, "", other + "/vtupdater", other},
        {tool, other + "/vtupdater", other + "/vtupdater", tool},
        {tool, other, tool + "/VtUppdater", tool},
        {".", other + "/vtupdater", other + "/vtupdater", HX_GetExeDir()},
        {"", other + "/vtupdater", other + "/vtupdater", HX_GetExeDir()},
        {"..", other + "/vtupdater", other + "/vtupdater", HX_ExtractParentPath(HX_GetExeDir())},
    };
    for (const auto& c : cases) {
        launcher.started.clear();
        EXPECT_TRUE(HX_LaunchUpdaterCheck("Pictavo", 0, c.scan, c.hint, "", "a", false)) << c.scan << " " << c.hint;
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].program, c.program.c_str());
        EXPECT_EQ(launcher.started[0].folder, c.folder.c_str());
        EXPECT_EQ(launcher.started[0].args.front(), "-check") << "empty arguments: the switches alone";
    }
}

TEST_F(UpdateCheck, WithoutAnUpdaterTheBuiltInCheckRuns) {
    const std::string empty = MakeFolder("Empty");
    for (bool forced : {false, true}) {
        ui.shown.clear();
        const std::string scan = forced ? dir.File("Tool2") : empty;
        if (forced) MakeExecutable(MakeFolder("Tool2") + "/VtUppdater");
        EXPECT_FALSE(HX_LaunchUpdaterCheck("Pictavo", 0, scan, "", "-show", "a", forced));
        EXPECT_TRUE(launcher.started.empty());
        ASSERT_EQ(ui.shown.size(), 1u);
        // No update-info file: no web check, and no page to offer.
        EXPECT_EQ(ui.Last().title, "Update Check for: Pictavo");
        EXPECT_EQ(ui.Last().text, "Could not determine web page to check.");
        EXPECT_EQ(ui.Last().webPage, "");
    }
    ui.shown.clear();
    HX_LaunchUpdaterCheck("", 0, empty, "", "", "Update Check", true);
    EXPECT_EQ(ui.Last().title, "Update Check") << "only the exact title a is replaced";
    HX_LaunchUpdaterCheck("", 0, empty, "", "", "a", true);
    EXPECT_EQ(ui.Last().title, "Update Check");
}

TEST_F(UpdateCheck, RedirectFileHoldsTheFolderAlone) {
    EnvGuard env;
    env.Set("XDG_CONFIG_DIRS", (dir.File("common") + ":/etc/xdg").c_str());
    EXPECT_TRUE(HX_WriteUpdaterRedirectFile("Pictavo", "/opt/Portable/Pictavo/"));
    const std::string file = dir.File("common/Vantrell/VtUpdater/RedirectFiles/Pictavo.vtupdateredirect");
    EXPECT_EQ(ScratchDir::Read(file), "/opt/Portable/Pictavo");
    EXPECT_TRUE(HX_WriteUpdaterRedirectFile("Pictavo", "/srv/p"));
    EXPECT_EQ(ScratchDir::Read(file), "/srv/p") << "rewritten whole";

    std::ofstream(dir.File("blocker")) << "x";  // a file where the folder should go
    env.Set("XDG_CONFIG_DIRS", dir.File("blocker").c_str());
    EXPECT_FALSE(HX_WriteUpdaterRedirectFile("Pictavo", "/srv/p"));
}

TEST_F(UpdateCheck, BuiltInCheckDecidesWhatTheUserSees) {
    const std::string scan = MakeFolder("App");
    std::ofstream(scan + "/pictavo.vtupdate") << "<WebPage>https://example.org/pictavo</WebPage>\r\n"
                                              << "<Version>4.2</Version>\r\n<VersionFileRemote>"
                                              << server.Url("/v.txt") << "</VersionFileRemote>\r\n";
    Put("/whatsnew.txt", "@4.3\nnew things\n@4.2\nold things\n");
    const std::string startup = "-shownew -nothingexit -dontoffervtupdaterpage -silenterror";
    const std::string menu = "-show -dontoffervtupdaterpage";
    const std::string newer = "A new version of Pictavo is available (v4.3).\r\n\r\n";
    const std::string missing = "ATTENTION:\r\n\r\nCould not download internet version file for Pictavo at " +
                                server.Url("/v.txt") + "\r\n\r\n";
    const struct Case {
        const char* what;
        std::string args;
        const char* versionFile;  // null: 404
        Shown expected;
    } cases[] = {
        {"start-up, same", startup, "<Program_Version>4.2.0</Program_Version>", {"none"}},
        {"start-up, local newer", startup, "<Program_Version>4.1</Program_Version>", {"none"}},
        {"start-up, download error", startup, nullptr, {"none"}},
        {"start-up, newer on the web", startup, "<Program_Version>4.3</Program_Version>",
         {"result", "https://example.org/pictavo", "", "Update Check for: Pictavo",
          newer + "You can now visit the web page and download the latest update.", "@4.3\r\nnew things\r\n"}},
        {"menu, same", menu, "<Program_Version>4.2</Program_Version>",
         {"uptodate", "", "", "Update Check for: Pictavo",
          "Pictavo is up to date (v4.2).\r\n\r\n Update check complete.", ""}},
        {"menu, download error", menu, nullptr,
         {"result", "https://example.org/pictavo", "", "Update Check for: Pictavo",
          missing + "You can visit the web page and check for updates manually.",
          "Please visit the Pictavo program web page for more information and to learn about the latest features."}},
        {"menu, no version in the file", menu, "<WhatsNewFile>none</WhatsNewFile>",
         {"result", "https://example.org/pictavo", "", "Update Check for: Pictavo",
          "ATTENTION:\r\n\r\nRemote version information for Pictavo not found in " + server.Url("/v.txt") +
              "\r\n\r\nYou can visit the web page and check for updates manually.",
          "Please visit the Pictavo program web page for more information and to learn about the latest features."}},
        {"updater page offered", "-show", "<Program_Version>4.3</Program_Version>",
         {"result", "https://example.org/pictavo", kUpdaterWebPage, "Update Check for: Pictavo",
          newer + "You may want to install the full VtUpdater application to support more powerful update checking "
                  "(see link below).",
          "@4.3\r\nnew things\r\n"}},
        {"no web check", "-nohelperweb -dontoffervtupdaterpage", "<Program_Version>4.3</Program_Version>",
         {"result", "https://example.org/pictavo", "", "Update Check for: Pictavo",
          "You can visit the web page and check for updates manually.",
          "Please visit the Pictavo program web page for more information and to learn about the latest features."}},
    };
    for (const Case& c : cases) {
        files.erase("/v.txt");
        if (c.versionFile) Put("/v.txt", c.versionFile);
        ui.shown.clear();
        HX_LaunchUpdaterCheck("Pictavo", 0, scan, "", c.args, "a", true);
        ASSERT_LE(ui.shown.size(), 1u) << c.what;
        const Shown got = ui.Last();
        EXPECT_EQ(got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(got.title, c.expected.title) << c.what;
        EXPECT_EQ(got.text, c.expected.text) << c.what;
        EXPECT_EQ(got.webPage, c.expected.webPage) << c.what;
        EXPECT_EQ(got.updaterPage, c.expected.updaterPage) << c.what;
        EXPECT_EQ(got.whatsNew, c.expected.whatsNew) << c.what;
    }
}

TEST(LfToCrLf, KeepsCarriageReturnsItFinds) {
    EXPECT_EQ(HX_LfToCrLf("a\nb\r\nc\n"), "a\r\nb\r\r\nc\r\n");
    EXPECT_EQ(HX_LfToCrLf(""), "");
}

struct ResultDialog : UpdateCheck {
    void SetUp() override {
        UpdateCheck::SetUp();
        form = CreateComponent<TUpdateResultForm>(Application);
    }
    void TearDown() override {
        form->Free();
        UpdateCheck::TearDown();
    }
    TUpdateResultForm* form = nullptr;
};

TEST_F(ResultDialog, SizesInDialogUnitsAndShowsButtonsForPagesOnly) {
    EXPECT_EQ(form->ClientWidth(), form->DialogUnitsX(390));
    EXPECT_EQ(form->ClientHeight(), form->DialogUnitsY(229));
    EXPECT_EQ(form->DoneButton->BoundsRect(),
              Bounds(form->DialogUnitsX(333), form->DialogUnitsY(198), form->DialogUnitsX(50), form->DialogUnitsY(24)));
    EXPECT_FALSE(form->BorderIcons().Contains(biSystemMenu));

    form->Present("https://example.org/p", "", "Title", "Status", "a\r\r\nb");
    EXPECT_EQ(form->Caption(), "Title");
    EXPECT_EQ(form->WhatsNewLabel->Text(), "WHAT'S NEW:");
    EXPECT_EQ(form->WhatsNewMemo->Lines()->Count(), 2);
    EXPECT_TRUE(form->ProgramPageButton->Visible());
    EXPECT_FALSE(form->UpdaterPageButton->Visible());
    form->Present("", kUpdaterWebPage, "T", "S", "");
    EXPECT_FALSE(form->ProgramPageButton->Visible());
    EXPECT_TRUE(form->UpdaterPageButton->Visible());
}

// Each page button shows the address it opens as its hint, exactly; an address that could not
// be shown so (a blank, a control, non-ASCII or markup character in it) is not opened.
TEST_F(ResultDialog, OpensOnlyWebAddressesAndShowsWhichAsItIs) {
    for (const char* page : {"https://example.org/p", "HTTP://example.org/q?a=1&b=%20", "file:///etc/passwd",
                             "/usr/bin/xterm", "javascript:alert(1)", "", "https://example.org/<b>x</b>",
                             "https://example.org/a b", "https://example.org/a|b", "https://ex\xe2\x80\xae" "ample.org/",
                             "https://example.org/\n"}) {
        SCOPED_TRACE(page);
        form->Present(page, "http://example.org/u", "T", "S", "");
        const size_t before = launcher.opened.size();
        form->ProgramPageButton->Click();
        const bool opened = launcher.opened.size() > before;
        EXPECT_EQ(form->ProgramPageButton->Hint(), opened ? AnsiString(page) : AnsiString());
        EXPECT_TRUE(form->ProgramPageButton->ShowHint());
    }
    form->UpdaterPageButton->Click();
    EXPECT_EQ(form->UpdaterPageButton->Hint(), "http://example.org/u");
    EXPECT_EQ(launcher.opened, (std::vector<AnsiString>{"https://example.org/p", "HTTP://example.org/q?a=1&b=%20",
                                                        "http://example.org/u"}));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(ResultDialog, OnlyDoneEndsItAndTheOtherWindowsStayUsable) {
    TForm* other = CreateComponent<TForm>(Application);
    other->Show();
    bool otherEnabledMeanwhile = false;
    int modalLevel = -1;
    TThread::ForceQueue(nullptr, [&] {
        TUpdateResultForm* f = TUpdateResultForm::Current;
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Visible());
        uitest::KeyStroke(f, desktop::VK_ESCAPE);
        f->Close();  // what the window manager's close does
        EXPECT_FALSE(f->Done());
        otherEnabledMeanwhile = other->Enabled() && other->Visible();
        modalLevel = Application->ModalLevel();
        uitest::KeyStroke(f, desktop::VK_RETURN);  // the default command: Done
    });
    HX_ShowUpdateResultDialog("https://example.org/p", "", "Update Check", "Status", "Notes");
    EXPECT_EQ(TUpdateResultForm::Current, nullptr);
    EXPECT_TRUE(otherEnabledMeanwhile);
    EXPECT_EQ(modalLevel, 0);
    other->Free();
}

}  // namespace
