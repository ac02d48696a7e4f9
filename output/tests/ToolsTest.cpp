// Outside tools on the program's forms: the launcher with post-capture command lines and
// tools (a fake tool script logs what it got), the tools menu with its tools file and tool
// files, and the tools editor's dialogs driven in code.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/INIMenuStorage.h"
#include "output/MenuStorage.h"
#include "output/SystemImageList.h"
#include "output/ToolsManager.h"
#include "output/ToolsManagerEditor.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Gate answers for the launcher's save.
bool RefusingSaveGate(bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) { return false; }

}  // namespace

// A storage that joins the manager's owner serves a manager without one; a storage that goes
// unlinks itself, and a manager that has one keeps it.
TEST(ToolsManagerLinks, AStorageAddedToTheOwnerIsLinkedWhileNoneIs) {
    TComponent owner(nullptr);
    auto* manager = CreateComponent<TToolsManager>(&owner);
    EXPECT_EQ(manager->MenuStorage(), nullptr);
    auto* first = CreateComponent<TINIMenuStorage>(&owner);
    EXPECT_EQ(manager->MenuStorage(), first);
    auto* second = CreateComponent<TREGMenuStorage>(&owner);
    EXPECT_EQ(manager->MenuStorage(), first) << "a linked storage stays";
    first->Free();
    EXPECT_EQ(manager->MenuStorage(), nullptr);
    auto* loose = new TMenuStorage(nullptr);
    owner.InsertComponent(loose);
    EXPECT_EQ(manager->MenuStorage(), loose) << "inserted after it was made";
    TComponent stranger(nullptr);
    manager->SetMenuStorage(nullptr);
    CreateComponent<TMenuStorage>(&stranger);
    EXPECT_EQ(manager->MenuStorage(), nullptr) << "another owner's storage is not the manager's";
    second->Free();
}

class Tools : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        tool = dir.File("faketool");
        log = dir.File("tool.log");
        WriteFakeTool(tool, log);
        fs::create_directories(dir.File("bin"));
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir.File("bin") + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        ProgramFormsTest::TearDown();
    }
    // The image the launcher saves: width x height black pixels.
    static void SetImage(int width, int height) {
        TIEBitmap* b = MainForm->ImageEnWin->IEBitmap();
        b->Allocate(width, height);
        b->Fill(0);
        MainForm->ImageEnWin->ImageChange();
    }
    // The runs the log holds, each its lines without the closing "--".
    std::vector<std::vector<std::string>> Runs() const {
        std::vector<std::vector<std::string>> runs(1);
        std::string text = ScratchDir::Read(log), line;
        for (char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == "--") runs.emplace_back();
            else runs.back().push_back(line);
            line.clear();
        }
        runs.pop_back();
        return runs;
    }
    bool RunLines(const std::string& lines) {
        OptionsForm->MemoPostCapCommandLines->Lines()->SetText(lines.c_str());
        return MainForm->RunPostCaptureCommandLines();
    }
    static std::string LastUndoCaption() {
        return MainForm->ImageEnWin->Proc()->UndoCaptions(0).str();  // the latest first
    }
    TPanel* ViewPanel() const { return dynamic_cast<TPanel*>(MainForm->ImageEnWin->Parent()); }

    ScratchDir dir;
    std::string tool, log, oldPath;
};

TEST_F(Tools, PostCaptureLinesRunInOrderWithTheirSwitches) {
    SetImage(4, 3);
    MainForm->ProgramFolder = (dir.Path() + "/").c_str();
    WriteFakeTool(dir.File("bin/pathtool"), log);
    fs::create_directories(dir.File("work"));
    const std::string work = dir.File("work");
    // "%folder%" is the open image's folder; no image file is open, so the screenshot folder.
    const std::string lines = "  // " + tool + " skipped\n"
                              "\n" +
                              tool + " first /wait /winmin\n"
                              "faketool beside %windowtitle% /wait\n"
                              "pathtool /wait in the middle /WAIT\n"
                              "// the end\n";
    MainForm->ActiveWindowTitle = "say \"hi\" --evil x";
    RecordingLauncher launcher;
    EXPECT_TRUE(RunLines(lines));
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 3u) << ScratchDir::Read(log);
    const std::string cwd = "cwd=" + MainForm->GetScreenshotPath().str();
    EXPECT_EQ(runs[0], (std::vector<std::string>{cwd.substr(0, cwd.size() - 1), "arg=first"}));
    EXPECT_EQ(runs[1], (std::vector<std::string>{cwd.substr(0, cwd.size() - 1), "arg=beside",
                                                 "arg=say \"hi\" --evil x"}))
        << "found beside the program; the title stays one argument";
    EXPECT_EQ(runs[2], (std::vector<std::string>{cwd.substr(0, cwd.size() - 1), "arg=/wait", "arg=in", "arg=the",
                                                 "arg=middle"}))
        << "found through PATH; \"/wait\" inside the line is an argument";
    EXPECT_TRUE(launcher.started.empty()) << "every line was waited for";
    EXPECT_TRUE(MainForm->ImageEnWin->Visible()) << "the view is back";
    ASSERT_NE(ViewPanel(), nullptr);
    EXPECT_EQ(ViewPanel()->Caption(), "");
    EXPECT_EQ(LastUndoCaption(), "Launching external tool pathtool") << "an empty title is the program's name";

    // Lines that are all comments start nothing.
    fs::remove(log);
    EXPECT_FALSE(RunLines("// a\n   //b\n"));
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(Tools, ThePleaseWaitTextStandsWhileAWaitedToolRuns) {
    SetImage(4, 3);
    // The tool copies what the panel showed when it ran: the test reads the caption in its
    // place, from the save gate that runs right before each start.
    static std::vector<std::string>* seen;
    std::vector<std::string> captions;
    seen = &captions;
    MainForm->SaveGateStandIn = [](bool, bool, bool, bool, const AnsiString&, bool, bool, const AnsiString&) {
        auto* panel = dynamic_cast<TPanel*>(MainForm->ImageEnWin->Parent());
        seen->push_back(panel->Caption().str() + (MainForm->ImageEnWin->Visible() ? " (view)" : ""));
        return true;
    };
    EXPECT_TRUE(RunLines(tool + " a /wait\n" + tool + " b /wait\n"));
    EXPECT_EQ(captions, (std::vector<std::string>{"Invoking commandline tool please wait..",
                                                  "Invoking commandline tool please wait.."}));
    EXPECT_EQ(Runs().size(), 2u);
    EXPECT_EQ(ViewPanel()->Caption(), "");
    EXPECT_TRUE(MainForm->ImageEnWin->Visible());

    // Without waiting the view stays and the start is handed to the desktop.
    captions.clear();
    RecordingLauncher launcher;
    EXPECT_TRUE(RunLines(tool + " \"%file%\" c\n"));
    EXPECT_EQ(captions, (std::vector<std::string>{" (view)"}));
    ASSERT_EQ(launcher.started, (std::vector<std::string>{tool}));
    EXPECT_EQ(launcher.starts[0].args, (std::vector<std::string>{MainForm->CurrentFile.str(), "c"}))
        << "\"%file%\" is one argument, quoted or not";
}

TEST_F(Tools, TemporaryCopiesAndAFailedSave) {
    SetImage(6, 5);
    const std::string config = MainForm->ConfigFolder.str();
    for (const char* name : {"temp_img.png", "temp_img.jpg", "temp_imgp.bmp"}) fs::remove(config + name);
    // The bare placeholder names a PNG; one followed by an extension, as its description shows
    // it, a copy of that type, also beside a bare one.
    EXPECT_TRUE(MainForm->LaunchExternalTool("Copies", tool.c_str(), "%tmpfile% -p %tmpfileplain%.bmp %tmpfile%.jpg", "",
                                             true, 1));
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0][1], "arg=" + config + "temp_img.png");
    EXPECT_EQ(runs[0][3], "arg=" + config + "temp_imgp.bmp");
    EXPECT_EQ(runs[0][4], "arg=" + config + "temp_img.jpg");
    EXPECT_EQ(ScratchDir::Read(config + "temp_img.png").substr(1, 3), "PNG");
    EXPECT_EQ(ScratchDir::Read(config + "temp_imgp.bmp").substr(0, 2), "BM");
    EXPECT_EQ(ScratchDir::Read(config + "temp_img.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_FALSE(fs::exists(config + "temp_img.png.objects")) << "no object file beside a copy";
    EXPECT_EQ(LastUndoCaption(), "Launching external tool Copies");

    fs::remove(log);
    MainForm->SaveGateStandIn = &RefusingSaveGate;
    const int undo = MainForm->ImageEnWin->Proc()->UndoCount();
    EXPECT_FALSE(MainForm->LaunchExternalTool("", tool.c_str(), "x", "", true, 1));
    EXPECT_FALSE(fs::exists(log)) << "a refused save starts nothing";
    EXPECT_EQ(MainForm->ImageEnWin->Proc()->UndoCount(), undo);
}

// The temporary copies sit beside the settings and are kept as they are: a link the user made
// at a copy's name is replaced, its target keeps its bytes, and the copy, whatever rights the
// file before it had, is readable by the user only.
TEST_F(Tools, TemporaryCopiesNeverGoThroughALinkAndAreTheUsersOnly) {
    SetImage(6, 5);
    const std::string config = MainForm->ConfigFolder.str();
    const std::string target = dir.File("kept.txt");
    ScratchDir::Write(target, "the user's own bytes");
    fs::remove(config + "temp_img.png");
    fs::create_symlink(target, config + "temp_img.png");
    ScratchDir::Write(config + "temp_imgp.bmp", "older copy");
    fs::permissions(config + "temp_imgp.bmp", fs::perms(0644));
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(MainForm->LaunchExternalTool("", tool.c_str(), "%tmpfile% %tmpfileplain%.bmp", "", true, 1));
    ::umask(mask);
    EXPECT_EQ(ScratchDir::Read(target), "the user's own bytes");
    for (const char* name : {"temp_img.png", "temp_imgp.bmp"}) {
        SCOPED_TRACE(name);
        const fs::file_status st = fs::symlink_status(config + name);
        EXPECT_EQ(st.type(), fs::file_type::regular);
        EXPECT_EQ(st.permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(ScratchDir::Read(config + "temp_img.png").substr(1, 3), "PNG");
    EXPECT_EQ(ScratchDir::Read(config + "temp_imgp.bmp").substr(0, 2), "BM");
    for (const auto& entry : fs::directory_iterator(config))
        EXPECT_EQ(entry.path().filename().string().rfind(".temp_img", 0), std::string::npos)
            << "no scratch left: " << entry.path();
}

TEST_F(Tools, TheMenuShowsTheToolsOnceBeforeItsFixedItems) {
    TToolsManager* m = MainForm->ToolsManager;
    TTBXSubmenuItem* menu = MainForm->ToolsMenuItem;
    const int fixed = menu->Count();
    ASSERT_GE(fixed, 2);
    m->Clear();
    m->AddManualTool("Shell", "/bin/sh", "", "", "", "");
    m->AddManualTool("-", "", "", "", "", "");
    m->AddManualTool("Web", "https://example.org", "", "", "", "");
    MainForm->RefreshToolsMenu();
    MainForm->RefreshToolsMenu();
    ASSERT_EQ(menu->Count(), fixed + 3);
    EXPECT_EQ(menu->Items(0)->Caption(), "Shell");
    EXPECT_TRUE(menu->Items(1)->IsLine());
    EXPECT_EQ(menu->Items(2)->Caption(), "Web");
    EXPECT_EQ(StripHotkey(menu->Items(fixed + 2)->Caption()), "Configure External tools..");
    EXPECT_GE(menu->Items(0)->ImageIndex(), 0) << "a program shows its icon";
    EXPECT_EQ(menu->Items(2)->ImageIndex(), -1) << "a web address gets none";
    EXPECT_EQ(menu->SubMenuImages(), m->getIconList());
    // The toolbar's and the popup menu's submenus show these very items.
    int linked = 0;
    for (int i = 0; i < MainForm->ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TTBCustomItem*>(MainForm->Components(i)); item && item->LinkSubitems() == menu)
            ++linked;
    EXPECT_EQ(linked, 2);

    // A click starts the tool, not waiting: the desktop gets it with its parameters.
    RecordingLauncher launcher;
    m->Clear();
    m->AddManualTool("", tool.c_str(), "", "", "-a \"two words\"", dir.Path().c_str());
    MainForm->RefreshToolsMenu();
    EXPECT_EQ(menu->Items(0)->Caption(), "faketool");
    menu->Items(0)->Click();
    ASSERT_EQ(launcher.started, (std::vector<std::string>{tool}));
    EXPECT_EQ(launcher.starts[0].args, (std::vector<std::string>{"-a", "two words"}));
    EXPECT_EQ(launcher.starts[0].folder, dir.Path());
    // Without a working folder of its own a tool starts in the screenshot's folder.
    m->Put3(0, "");
    menu->Items(0)->Click();
    ASSERT_EQ(launcher.starts.size(), 2u);
    EXPECT_TRUE(fs::equivalent(launcher.starts[1].folder, MainForm->GetScreenshotPath().str()))
        << launcher.starts[1].folder;

    // The option's icon size reaches the icons.
    OptionsForm->ComboBoxToolbarIconSizing->SetItemIndex(2);  // "24x24"
    MainForm->RefreshToolsMenu();
    EXPECT_EQ(m->getIconList()->Width(), 24);
}

TEST_F(Tools, ToolFilesAddReadOnlyToolsBehindASeparator) {
    const std::string tools = MainForm->ConfigFolder.str() + "Tools";
    fs::create_directories(tools + "/sub");
    WriteFakeTool(tools + "/sub/subtool", log);
    WriteFileText(tools + "/sub/a.pvtool",
                  "title=Sub tool\napp=%THISDIR%/subtool\nparams=\"%file%\"\n@\n"
                  "title=Missing\napp=%THISDIR%/nothing-here\n@\n"
                  "title=Site\napp=https://example.org/upload\n");
    WriteFileText(tools + "/b.pvtool", "title=-\n@\n");
    WriteFileText(MainForm->ToolsINIMenuStorage->FileName().str(),
                  "[MainTools]\nTool_Count=1\nTitle0=Manual\nProgramFile0=/bin/sh\n");
    MainForm->LoadToolsFile();
    MainForm->LoadToolFiles();
    TToolsManager* m = MainForm->ToolsManager;
    std::vector<std::string> titles;
    for (int i = 0; i < m->GetCount(); ++i) titles.push_back(m->Get(i).str());
    // The folder's files come before those of its sub-folders.
    EXPECT_EQ(titles, (std::vector<std::string>{"Manual", "-", "-", "Sub tool", "Site"}));
    EXPECT_EQ(m->Get2(3), (tools + "/sub/subtool").c_str()) << "%THISDIR% is the file's own folder";
    EXPECT_EQ(m->Get4(3), "\"%file%\"") << "parameters are expanded when the tool starts";
    EXPECT_EQ(m->Get_sourcefiles(3), (tools + "/sub/a.pvtool").c_str());
    EXPECT_EQ(m->Get_sourcefiles(0), "");

    // A bad line is reported and skipped; saving keeps only the manual tool.
    WriteFileText(tools + "/c.pvtool", "# note\ntitle=Late\napp=/bin/sh\n");
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->LoadToolsFile();
    MainForm->LoadToolFiles();
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_NE(uitest::ShownMessageBoxes().back().Text.Pos("SYNTAX ERROR: On line 1 in .pvtool autotool file "), 0);
    MainForm->SaveToolsFile();
    TToolList saved;
    saved.Load(MainForm->ToolsINIMenuStorage);
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.titles[0], "Manual");
}

TEST_F(Tools, ConfigureRunsTheEditorThenSavesAndReloads) {
    WriteFileText(MainForm->ToolsINIMenuStorage->FileName().str(),
                  "[MainTools]\nTool_Count=1\nTitle0=Old\nProgramFile0=/bin/sh\n");
    MainForm->LoadToolsFile();
    uitest::WhenModal([&](TCustomForm* f) {
        auto* form = dynamic_cast<TToolsManagerEditor_Form*>(f);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), "Tool Options");
        ASSERT_EQ(form->ListViewTools->Items()->Count(), 1);
        form->AddRow("New", tool.c_str(), "", "%file%", "", "");
        f->SetModalResult(mrOk);
    });
    MainForm->ConfigureToolsItemClick(nullptr);
    TToolList saved;
    saved.Load(MainForm->ToolsINIMenuStorage);
    EXPECT_EQ(saved.titles, (std::vector<AnsiString>{"Old", "New"}));
    EXPECT_EQ(MainForm->ToolsMenuItem->Items(1)->Caption(), "New");

    // Cancel leaves the list; the file is written again all the same.
    uitest::WhenModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });
    OptionsForm->EditToolsMenuButton->Click();
    EXPECT_EQ(MainForm->ToolsManager->GetCount(), 2);
}

TEST_F(Tools, ToolOptionsDialogMovesAndProtectsItsRows) {
    TToolsManagerEditor_Form form(nullptr);
    form.AddRow("A", "/bin/a", "", "", "", "");
    form.AddRow("B", "/bin/b", "", "", "", "/t/Tools/x.pvtool");
    form.AddRow("C", "/bin/c", "", "", "", "");
    TListView* list = form.ListViewTools;
    const auto titles = [&] {
        std::string s;
        for (int i = 0; i < list->Items()->Count(); ++i) s += list->Items()->Item(i)->Caption().str();
        return s;
    };
    EXPECT_FALSE(form.EditBtn->Enabled()) << "nothing selected";
    EXPECT_FALSE(form.HelpBtn->Enabled()) << "no help is set";
    list->SetSelected(list->Items()->Item(0));
    EXPECT_TRUE(form.DeleteBtn->Enabled());
    form.UpBtnClick(nullptr);
    EXPECT_EQ(titles(), "ABC") << "the first row stays";
    form.DownBtnClick(nullptr);
    EXPECT_EQ(titles(), "BAC");
    EXPECT_EQ(list->Selected()->Caption(), "A") << "the moved row stays selected";
    EXPECT_EQ(TToolsManagerEditor_Form::RowValue(list->Selected(), TToolsManagerEditor_Form::colProgram), "/bin/a");
    form.DownBtnClick(nullptr);
    form.DownBtnClick(nullptr);
    EXPECT_EQ(titles(), "BCA") << "the last row stays";

    // A tool file's row cannot be deleted or edited.
    list->SetSelected(list->Items()->Item(0));
    uitest::ScriptMessageBoxes({mrOk});
    form.DeleteBtnClick(nullptr);
    EXPECT_EQ(titles(), "BCA");
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
              "This item is from /t/Tools/x.pvtool and cannot be edited manually.");
    uitest::WhenModal([](TCustomForm* f) {
        auto* d = dynamic_cast<TToolManagerEditor_SingleItem*>(f);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->EditProgram->Text(), "/bin/b");
        d->EditTitle->SetText("Changed");
        f->SetModalResult(mrOk);
    });
    uitest::ScriptMessageBoxes({mrOk});
    form.EditBtnClick(nullptr);
    EXPECT_EQ(titles(), "BCA") << "the row is kept";

    // Deleting selects the row above.
    list->SetSelected(list->Items()->Item(2));
    form.DeleteBtnClick(nullptr);
    EXPECT_EQ(titles(), "BC");
    EXPECT_EQ(list->Selected()->Caption(), "C");
}

TEST_F(Tools, ToolPropertiesDialogInsertsMacrosAndNeedsTitleAndProgram) {
    TToolManagerEditor_SingleItem d(nullptr);
    TStringList macros;
    macros.Add("%file%| Image file name");
    macros.Add("%appdir% | Directory where Pictavo is running from");
    d.SetMacros(&macros);
    EXPECT_FALSE(d.MacrosShown());
    const int small = d.ClientHeight();
    d.ButtonMacrosClick(nullptr);
    EXPECT_TRUE(d.MacrosShown());
    EXPECT_EQ(d.ClientHeight(), small + d.PanelMacros->Height());
    EXPECT_EQ(d.ListViewMacros->Items()->Item(1)->SubItems()->Strings(0), " Directory where Pictavo is running from");

    EXPECT_FALSE(d.OKBtn->Enabled());
    d.EditTitle->SetText("T");
    EXPECT_FALSE(d.OKBtn->Enabled());
    d.EditProgram->SetText("/bin/sh");
    EXPECT_TRUE(d.OKBtn->Enabled());

    EXPECT_EQ(d.ListViewMacros->Selected(), d.ListViewMacros->Items()->Item(0)) << "the first is preselected";
    d.InsertMacro();
    EXPECT_EQ(d.EditParameters->Text(), "\"%file%\"");
    d.ListViewMacros->SetSelected(d.ListViewMacros->Items()->Item(1));
    d.InsertMacro();
    EXPECT_EQ(d.EditParameters->Text(), "\"%file%\" \"%appdir%\"");

    TToolManagerEditor_SingleItem bare(nullptr);
    EXPECT_FALSE(bare.ButtonMacros->Visible()) << "no macros, no button";
}
