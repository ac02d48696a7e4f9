// The tools menu: its manager and editor, the tools file and the tool files, the icon size.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "output/INIMenuStorage.h"
#include "output/SystemImageList.h"
#include "output/ToolRules.h"
#include "output/ToolsManager.h"
#include "output/ToolsManagerEditor.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "util/HxConfigManager.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_shell.h"
#include "util/ui/Hxutils_mini_ui.h"

namespace {

// Name, then description, blanks as they stand.
const char* const kToolMacros[] = {
    "%file%| Image file name (surround in \" if required).",
    "%folder%| Folder containing the image file.",
    "%tmpfile%| Temporary flat image file name w/o ext. (e.g. %tmpfile%.jpg)",
    "%appdir% | Directory where Pictavo is running from",
    "%appdrive% | Drive where Pictavo is running from",
    "%thisdir% | Directory where this exe tool is running from",
    "%tmpfileplain% | Temporary image (with NO objects drawn) file name w/o ext. (e.g. %tmpfileplain%.jpg)",
    "%fileplain% | Saves image with NO objects drawn, and then reloads and re-adds objects",
};

bool NamesFileOrFolder(const AnsiString& path) { return HX_FileExists(path) || HX_FolderExists(path.str()); }

AnsiString WithoutTrailingSlash(AnsiString folder) {
    while (folder.Length() > 1 && folder[folder.Length()] == '/') folder.SetLength(folder.Length() - 1);
    return folder;
}

}  // namespace

void TMainForm::BuildToolsComponents() {
    ToolsManager = CreateComponent<TToolsManager>(this);
    ToolsManager->SetName("ToolsManager");
    ToolsManager->SetAutoLoad(false);
    ToolsManager->SetMenuStorage(ToolsINIMenuStorage);
    ToolsManager->SetToolMenuItem(ToolsMenuItem);
    ToolsManager->SetShowIcons(true);
    ToolsManager->OnToolItemClick = TToolItemClickEvent(this, &TMainForm::ToolsManagerToolItemClick);
    ToolsManagerEditor = CreateComponent<TToolsManagerEditor>(this);
    ToolsManagerEditor->SetName("ToolsManagerEditor");
    ToolsManagerEditor->SetToolsManager(ToolsManager);
    for (const char* macro : kToolMacros) ToolsManagerEditor->Macros()->Add(macro);
}

void TMainForm::LoadToolsFile() { ToolsManager->Load(); }

void TMainForm::SaveToolsFile() { ToolsManager->Save(); }

bool TMainForm::EditToolsList() { return ToolsManagerEditor->Edit(); }

void TMainForm::ToolsManagerToolItemClick(TObject*, int Index, bool& Handled) {
    Handled = true;
    LaunchExternalTool(ToolsManager->Get(Index), ToolsManager->Get2(Index), ToolsManager->Get4(Index),
                       ToolsManager->Get3(Index), false, 1);
}

void TMainForm::ConfigureToolsItemClick(TObject*) {
    EditToolsList();
    SaveToolsFile();
    LoadToolsFile();
    LoadToolFiles();
}

int TMainForm::GetToolbarIconSize() {
    return tools::ToolbarIconSizeFor(OptionsForm->ComboBoxToolbarIconSizing->Text(), Screen->PixelsPerInch());
}

void TMainForm::RefreshToolsMenu() {
    const int size = GetToolbarIconSize();
    ToolsManager->ResetImageList();
    ToolsManager->Refresh();
    TSystemImageList* icons = ToolsManager->getIconList();
    if (icons && size != icons->Width()) {
        Hxb_RescaleImageList(icons, nullptr, size);
        // The items take the rescaled pictures.
        if (ToolsMenuItem->SubMenuImages() == icons) ToolsMenuItem->SetSubMenuImages(icons);
    }
}

void TMainForm::LoadToolFiles() {
    const AnsiString programTools = ProgramFolder + "Tools";
    AnsiString folders = programTools;
    if (!Hxb_SameFolder(ConfigFolder, ProgramFolder)) folders += "|" + ConfigFolder + "Tools";
    HxConfigManager<ConfigEntry> collector;
    collector.SetFileFilter("*.pvtool", false, true);
    collector.SetSearchFolders(folders.str());
    collector.Scan(true);
    const std::string shortfall = collector.ShortfallText("tool files");
    if (!shortfall.empty()) SetStatusText(shortfall.c_str(), 0);
    if (collector.GetEntryCount() > 0) ToolsManager->AddManualTool("-", "", programTools, "", "", "");
    for (int i = 0; i < collector.GetEntryCount(); ++i) LoadToolFile(collector.GetEntry(i)->GetFullPath().c_str());
    RefreshToolsMenu();
}

void TMainForm::LoadToolFile(const AnsiString& path) {
    const AnsiString folder = WithoutTrailingSlash(ExtractFilePath(path));
    const AnsiString text = Hxb_ReadTextFile(path);
    tools::ParseToolFileText(
        text, path,
        [&](const tools::TToolFileTool& read) {
            tools::TToolFileTool t = read;
            DoToolReplaceDirs(t.App, folder, true);
            DoToolReplaceDirs(t.IconFile, folder, false);
            DoToolReplaceDirs(t.Title, folder, false);
            DoToolReplaceDirs(t.WorkingDir, folder, false);
            if (t.App.Pos("://") || t.Title == "-" || NamesFileOrFolder(t.App))
                ToolsManager->AddManualTool(t.Title, t.App, path, t.IconFile, t.Params, t.WorkingDir);
        },
        [this](const AnsiString& message) { ShowMessageGuarded(message); });
}

void TMainForm::DoToolReplaceDirs(AnsiString& text, const AnsiString& folder, bool programField) {
    if (text.IsEmpty()) return;
    const AnsiString original = text;
    AnsiString arguments;
    AnsiString result = text;
    ReplaceTemplateField(result, "%THISDIR%", folder, false);
    if (result.Pos("%ZUPLOADER%")) ReplaceTemplateField(result, "%ZUPLOADER%", FindShareXUploader(arguments), false);
    if (result.Pos("%UPLOADER%")) ReplaceTemplateField(result, "%UPLOADER%", GetUploaderTool(arguments), false);
    result = ExpandFilenameTemplate(result, false);
    if (programField && !result.IsEmpty() && !result.Pos("://") && result != "-" && !NamesFileOrFolder(result) &&
        original.Pos("%ProgramFiles%")) {
        AnsiString retry = original;
        Hxb_ReplaceAll(retry, "%ProgramFiles%", "%ProgramFilesX86%");
        retry = ExpandFilenameTemplate(retry, false);
        if (NamesFileOrFolder(retry)) {
            result = retry;
        } else {
            AnsiString fixed;
            if (HxbFixupProgramX86LnkPath(retry, fixed)) result = fixed;
        }
    }
    text = result;
}
