#include "editor/ClipartBrowser.h"

#include "app/MainForm.h"
#include "platform/core/Clock.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Threads.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>

namespace {

constexpr char kClipartExtensions[] =
    ".jpg|.gif|.png|.bmp|.pcx|.tiff|.tiff|.ico|.cur|.wmf|.afx|.jp1|.jp2|.jp3|.jp4|.jp5|.jp6";

// The folder's own name: the label of a root.
std::string FolderName(std::string path) {
    HX_DropTrailingSlash(path);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsClipartImageFile(const AnsiString& path) {
    return std::string(kClipartExtensions).find(ExtractFileExt(path).LowerCase().str()) != std::string::npos;
}

TClipartPageWalk::TClipartPageWalk(int pageMs) : pageMs_(pageMs), start_(GetTickCount64()) {}

int TClipartPageWalk::FilesMs() const {
    const auto spent = int64_t(GetTickCount64() - start_);
    return int(std::max<int64_t>(pageMs_ - spent, pageMs_ / 4));
}

AnsiString ClipartLoadDirectories(HxConfigManager<ConfigEntry>& collector, TComboBox* combo,
                                  std::initializer_list<AnsiString> roots, int timeLimitMs) {
    collector.SetFileFilter("*.*", true, true);
    collector.timeLimit = timeLimitMs;
    // Sub-folders are labelled below their root's name, so equal names under two roots differ.
    collector.SetLabelMode(2);
    collector.SetSearchFolders("");
    for (const AnsiString& root : roots)
        if (!root.IsEmpty()) collector.AddSearchFolders(root.str());
    collector.ClearEntries();
    for (const AnsiString& root : roots) {
        if (root.IsEmpty()) continue;
        if (ConfigEntry* entry = collector.AddEntry("", root.str(), nullptr)) entry->label = FolderName(root.str());
    }
    collector.Scan(false);
    collector.SortEntries();
    // One change for the whole list: the box compares and takes the lines on every change.
    TStrings* items = combo->Items();
    items->BeginUpdate();
    items->Clear();
    for (int i = 0; i < collector.GetEntryCount(); ++i) items->Add(collector.GetEntry(i)->GetLabel());
    items->EndUpdate();
    combo->SetItemIndex(0);
    return AnsiString(collector.ShortfallText("folders"));
}

AnsiString ClipartLoadFiles(HxConfigManager<ConfigEntry>& collector, TImageEnMView* grid, const AnsiString& folder,
                            int timeLimitMs) {
    collector.SetFileFilter("*.*", false, false);
    collector.timeLimit = timeLimitMs;
    collector.SetSearchFolders(folder.str());
    collector.ClearEntries();
    collector.Scan(true);
    grid->Clear();
    for (int i = 0; i < collector.GetEntryCount(); ++i) {
        const AnsiString file = collector.GetEntry(i)->GetFullPath();
        if (IsClipartImageFile(file)) grid->AppendImageFile(file);
    }
    grid->Deselect();
    return AnsiString(collector.ShortfallText("pictures"));
}

void ClipartTellTooLarge(TMainForm* form, const AnsiString& text) {
    if (text.IsEmpty()) return;
    form->SetStatusText(text, 0);
    // Said again once the command that walked has ended: the tool switch that shows a page
    // clears the status line at its end.
    TThread::ForceQueue(nullptr, [form, text] { form->SetStatusText(text, 0); }, form);
}
