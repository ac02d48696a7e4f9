#pragma once
// Tests on the program's forms as start-up builds them, in the test's own HOME and XDG
// folders (scripts/test-env) and with a fake desktop and tray, the update check's results
// recorded instead of shown and the save gate's requests recorded and answered (SaveGate):
// every form the test made is freed again.

#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/ui/FakeTrayHost.h"
#include "util/Hxutils_shell.h"
#include "util/ui/Hxutils_vtucheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The update check's dialogs as the titles or texts they would show.
class RecordingUpdateUi : public IUpdateCheckUi {
public:
    void ShowUpToDate(HWND, const std::string& text, const std::string&) override { shown.push_back(text); }
    void ShowResult(const std::string&, const std::string&, const std::string& title, const std::string&,
                    const std::string&) override {
        shown.push_back(title);
    }
    std::vector<std::string> shown;
};

// Programs and documents the shell would start, recorded while it lives.
class RecordingLauncher : public IShellLauncher {
public:
    RecordingLauncher() { previous_ = SetShellLauncher(this); }
    ~RecordingLauncher() override { SetShellLauncher(previous_); }
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args,
                     const AnsiString& folder) override {
        started.push_back(program.str());
        Start start{program.str(), {}, folder.str()};
        for (const AnsiString& a : args) start.args.push_back(a.str());
        starts.push_back(start);
        return 0;
    }
    bool OpenDocument(const AnsiString& target) override {
        started.push_back(target.str());
        return true;
    }
    std::vector<std::string> started;
    // Each program start with its arguments and working folder.
    struct Start {
        std::string program;
        std::vector<std::string> args;
        std::string folder;
    };
    std::vector<Start> starts;

private:
    IShellLauncher* previous_ = nullptr;
};

// The requests that reached the save gate's stand-in of ProgramFormsTest, each as its
// arguments' text ("true, false, ..., \"name\""), and what it answers (true: go on).
struct SaveGateRequests {
    std::vector<std::string> Requests;
    bool Answer = true;

    bool Any() const { return !Requests.empty(); }
    std::string Last() const { return Requests.empty() ? std::string() : Requests.back(); }
    void Clear() { Requests.clear(); }
};
// Emptied, and its answer back to true, when a ProgramFormsTest starts and ends.
SaveGateRequests& SaveGate();

class ProgramFormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The eighteen forms, as the entry sequence creates them. The save gate only records its
    // requests in SaveGate() (tests of the sequence itself clear MainForm->SaveGateStandIn).
    void CreateForms();
    // The forms, then start-up as the program runs it with the main window shown.
    void StartShown();
    // Writes text as the settings file of the main form's configuration folder.
    void WriteSettings(const std::string& text);
    // The forms with the settings text, through start-up to its end; SaveGate() then empty.
    void StartProgram(const std::string& settings = "");
    // Settings that keep the main window on screen and out of the tray.
    static constexpr const char* kShownSettings =
        "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

    desktop::FakeDesktop* fake_ = nullptr;
    ui::FakeTrayHost* tray_ = nullptr;
    RecordingUpdateUi updateUi_;
    std::string printedPdf_;  // where the printer's documents go

private:
    std::unique_ptr<desktop::IDesktop> previous_;
    std::unique_ptr<ui::ITrayHost> previousTray_;
    IUpdateCheckUi* previousUpdateUi_ = nullptr;
};

class TOptionsForm;

// The program started and shown, the options dialog at hand as o (hidden again at the end);
// no save gate request recorded yet.
class OptionsFormTest : public ProgramFormsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TOptionsForm* o = nullptr;
};

// Every test on the program's forms finds a stand-in xdg-email first on PATH, so none can
// open the desktop's real mail client: it appends its arguments (one start a line) to this
// file and exits 0.
std::string FakeMailClientLog();

// Frees the program's forms that exist, the main form last-but-not-saving as the entry does.
void FreeProgramForms();
// The whole content of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
// A valid 1 x 1 PNG, so that the real loader opens a fixture's file.
void WritePng(const std::string& path);
// An executable script at path standing for an outside tool: each run appends to log a line
// "cwd=" + its working folder, a line "arg=" + each argument, and a line "--".
void WriteFakeTool(const std::string& path, const std::string& log);
