#include "app/tests/ProgramFormsSupport.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ProgramEntry.h"
#include "capturectl/MiniCapOptionsForm.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/VidCapForm.h"
#include "editor/AddCaptionForm.h"
#include "editor/CombineImagesForm.h"
#include "editor/FormEmail.h"
#include "editor/FormFineRotate.h"
#include "editor/ImagePropertiesForm.h"
#include "editor/ResizeForm.h"
#include "editor/SaveOverwriteForm.h"
#include "editor/ShotForm.h"
#include "editor/SpliceForm.h"
#include "editor/ThumbnailerForm.h"
#include "output/UploaderForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Screen.h"
#include "scrolling/ManualScrollForm.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Run straight from the build folder (not through scripts/test-env), the forms would read and
// write the developer's own settings: give the process a home of its own first.
void EnsureOwnHome() {
    static bool done = false;
    if (done || std::getenv("PICTAVO_TEST_SANDBOX")) return;
    done = true;
    static std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-test.XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? std::filesystem::path(made) : std::filesystem::path();
    }();
    if (home.empty()) return;
    setenv("PICTAVO_TEST_SANDBOX", home.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(var);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
}

// The tests of one suite share a process and so a home: each starts from an empty one, as a
// process of its own would, so that the settings, backups and folders an earlier test left in
// the configuration folder are gone. Only a home inside the test sandbox is emptied.
void EmptyHome() {
    const char* sandbox = std::getenv("PICTAVO_TEST_SANDBOX");
    const char* home = std::getenv("HOME");
    if (!sandbox || !*sandbox || !home || std::string(home).rfind(sandbox, 0) != 0) return;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(home, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        if (const char* dir = std::getenv(var)) std::filesystem::create_directories(dir, ignored);
}

// The mail-client hand-over (TAFQuickMail, output/AFQuickMail.h) starts xdg-email, which
// opens the desktop's real mail client: a stand-in goes first on PATH once per process, in a
// folder of its own outside the emptied home. It appends its arguments, one line per start,
// to FakeMailClientLog() and exits 0. A test that wants other answers puts its own first.
const std::string& FakeMailClientFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-fake-bin.XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? std::string(made) : std::string();
    }();
    return folder;
}

void EnsureNoRealMailClient() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string folder = FakeMailClientFolder();
    if (folder.empty()) std::abort();  // no test may reach the real mail client
    const std::string script = folder + "/xdg-email";
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << folder << "/xdg-email.log'\nexit 0\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (folder + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FakeMailClientFolder(), ignored);
    });
}

template <class T>
void FreeForm(T*& form) {
    if (form) form->Free();
    form = nullptr;
}

}  // namespace

void FreeProgramForms() {
    FreeForm(WindowsObjectPickerForm);
    FreeForm(ShotForm);
    FreeForm(CombineImagesForm);
    FreeForm(ManualScrollForm);
    FreeForm(UploaderForm);
    FreeForm(VidCapForm);
    FreeForm(QuickCaptureForm);
    FreeForm(SpliceForm);
    FreeForm(FormFineRotate);
    FreeForm(FormEmail);
    FreeForm(PostCapture2Form);
    FreeForm(ThumbnailerForm);
    FreeForm(MiniCapOptionsForm);
    FreeForm(AddCaptionForm);
    FreeForm(ImagePropertiesForm);
    FreeForm(OptionsForm);
    FreeForm(ResizeForm);
    FreeForm(SaveOverwriteForm);
    DeleteMainForm();
    MainForm = nullptr;
}

std::string FakeMailClientLog() { return FakeMailClientFolder() + "/xdg-email.log"; }

void ProgramFormsTest::SetUp() {
    EnsureOwnHome();
    EmptyHome();
    EnsureNoRealMailClient();
    auto fake = std::make_unique<desktop::FakeDesktop>();
    fake_ = fake.get();
    previous_ = desktop::Desktop::Replace(std::move(fake));
    // The screen keeps the monitors it last read: an earlier test's monitors stay otherwise.
    if (Screen) Screen->RefreshMonitors();
    auto tray = std::make_unique<ui::FakeTrayHost>();
    tray_ = tray.get();
    previousTray_ = ui::TrayHost::Replace(std::move(tray));
    previousUpdateUi_ = SetUpdateCheckUi(&updateUi_);
    // Prints go to a PDF file of the test's own, never to a real printer.
    printedPdf_ = (std::filesystem::temp_directory_path() / "pictavo-printed.pdf").string();
    std::filesystem::remove(printedPdf_);
    SetPrinterOutputFile(printedPdf_.c_str(), "Test PDF");
    SaveGate() = SaveGateRequests();
}

void ProgramFormsTest::TearDown() {
    FreeProgramForms();
    if (Application->IsMinimized()) Application->Restore();
    Application->OnMinimize = TNotifyEvent();
    SaveGate() = SaveGateRequests();
    SetUpdateCheckUi(previousUpdateUi_);
    SetPrinterOutputFile("");
    Printer()->SetOrientation(poPortrait);
    Printer()->SetPrinterIndex(-1);
    Printer()->SetOutputFileName("");
    ui::TrayHost::Replace(std::move(previousTray_));
    desktop::Desktop::Replace(std::move(previous_));
    if (Screen) Screen->RefreshMonitors();
}

void OptionsFormTest::SetUp() {
    ProgramFormsTest::SetUp();
    StartShown();
    o = OptionsForm;
    SaveGate().Clear();
}

void OptionsFormTest::TearDown() {
    if (o && o->Visible()) o->Hide();
    ProgramFormsTest::TearDown();
}

SaveGateRequests& SaveGate() {
    static SaveGateRequests requests;
    return requests;
}

// The callers of the save gate are tested against its requests: the stand-in records each
// one and answers what the test set.
static bool RecordedSaveGate(bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                      const AnsiString& source, bool keepOldFile, bool adoptSavedFile, const AnsiString& targetName) {
    std::string text;
    for (bool flag : {countPendingSave, explicitSave, plainImage, forceNewName})
        text += std::string(flag ? "true" : "false") + ", ";
    text += "\"" + source.str() + "\", " + (keepOldFile ? "true" : "false") + ", " + (adoptSavedFile ? "true" : "false") +
            ", \"" + targetName.str() + "\"";
    SaveGate().Requests.push_back(text);
    return SaveGate().Answer;
}

void ProgramFormsTest::CreateForms() {
    CreateProgramForms();
    MainForm->SaveGateStandIn = &RecordedSaveGate;
}

void ProgramFormsTest::StartShown() {
    CreateForms();
    WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n");
    MainForm->DoInitialize();
    MainForm->DoPreRun();
}

void ProgramFormsTest::WriteSettings(const std::string& text) {
    ASSERT_TRUE(MainForm);
    WriteFileText((MainForm->ConfigFolder + "Pictavo.ini").str(), text);
}

void ProgramFormsTest::StartProgram(const std::string& settings) {
    CreateForms();
    WriteSettings(settings);
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    SaveGate().Clear();
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void WritePng(const std::string& path) {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05,
        0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
        0x60, 0x82};
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

void WriteFakeTool(const std::string& path, const std::string& log) {
    WriteFileText(path, "#!/bin/sh\n{ echo \"cwd=$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; echo \"--\"; } >> '" +
                            log + "'\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
}
