// The Move-to and Go-to menus: one entry per usable favourite folder in the place of each
// menu's template row, what their clicks do with the keys held, "Move to.." with its folder
// dialog, the entries that configure the list and "Create new folder here".
#include "app/MainForm.h"

#include "app/CommandMap.h"
#include "app/MenuSections.h"
#include "app/OptionsForm.h"
#include "files/HeldKeys.h"
#include "files/MoveRules.h"
#include "platform/core/Paths.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Memo.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/BrwsFldr.h"

#include <vector>

namespace {

constexpr int kFavoriteTag = 1;
constexpr int kNewFolderLimit = 50;

// "&" in a folder's name is shown as it is, not as an underline.
AnsiString MenuCaptionOf(const AnsiString& folder) { return StringReplace(folder, "&", "&&", {rfReplaceAll}); }

// The favourite entries follow the template row up to the next line or the menu's end.
void FillFavoriteSection(TMainForm* f, const char* templateName, const std::vector<AnsiString>& folders,
                         const char* handler) {
    auto* templateRow = dynamic_cast<TMenuItem*>(f->FindComponent(templateName));
    if (!templateRow || !templateRow->Parent()) return;
    TMenuItem* menu = templateRow->Parent();
    templateRow->SetVisible(false);
    TMenuItem* end = nullptr;
    for (int i = menu->IndexOf(templateRow) + 1; i < menu->Count() && !end; ++i)
        if (menu->Items(i)->IsLine()) end = menu->Items(i);
    int at;
    if (end) {
        at = ClearMenuSection(menu, templateRow, end);
    } else {
        at = menu->IndexOf(templateRow) + 1;
        while (menu->Count() > at) menu->Delete(menu->Count() - 1);
    }
    const TNotifyEvent click = CommandClickHandler(f, handler);
    const int image = f->CommandImageIndex(handler);
    // Held and freed by the menu alone: owned components each hear of every other's removal,
    // which for 10,000 folders took seconds.
    for (const AnsiString& folder : folders) {
        TMenuItem* item = CreateComponent<TTBXItem>(nullptr);
        item->SetCaption(MenuCaptionOf(folder));
        item->SetTag(kFavoriteTag);
        item->SetImageIndex(image);
        item->OnClick = click;
        item->SetEnabled(Assigned(click));
        menu->Insert(at++, item);
    }
}

void RunMoveToAction(TMainForm* f, const AnsiString& folder, const moving::TMoveToAction& action) {
    if (action.Transfer) {
        if (!f->SaveChangesIfModified()) return;
        f->MoveScreenshotsToFolder(folder, action.AllWhenNoneSelected, false, true, 0, "", action.Copy, false, false,
                                   true);
    }
    if (action.SwitchAfter) f->SwitchToScreenshotFolderIfExists(folder);
}

AnsiString FolderOfEntry(TMainForm* f, TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    return item ? f->ResolveFavoriteFolder(StripHotkey(item->Caption())) : AnsiString();
}

}  // namespace

void TMainForm::FillMoveToMenu() {
    if (!OptionsForm) return;
    std::vector<AnsiString> folders;
    TStrings* lines = OptionsForm->MemoFavoriteFolders->Lines();
    for (int i = 0; i < lines->Count(); ++i) {
        AnsiString line = lines->Strings(i).Trim();
        if (line.IsEmpty()) continue;
        line = ExpandFolderTemplate(Hxb_TrimSlashes(line), false);
        if (HX_IsRelativePath(line.c_str())) {
            // Below the screenshot folder, and only once it is there.
            if (ScreenshotPath.IsEmpty()) continue;
            line = JoinPath(ScreenshotPath, line);
            if (!FolderExistsOrUnc(line, true)) continue;
        }
        folders.push_back(line);
    }
    FillFavoriteSection(this, "TBItem_AGotoToItem", folders, "TBItem_AGotoToItemClick");
    FillFavoriteSection(this, "TBItem_AMoveToItem", folders, "TBItem_AMoveToItemClick");
}

AnsiString TMainForm::ResolveFavoriteFolder(const AnsiString& caption) {
    if (caption.IsEmpty() || ScreenshotPath.IsEmpty()) return caption.IsEmpty() ? ScreenshotPath : caption;
    const AnsiString below = JoinPath(ScreenshotPath, caption);
    if (!caption.Pos("/") && !caption.Pos("\\")) {
        if (!FolderExistsOrUnc(below, false)) HX_ForceDirectories(below.str());
        return below;
    }
    if (HX_IsRelativePath(caption.c_str()) && FolderExistsOrUnc(below, false)) return below;
    return caption;
}

void TMainForm::TBItem_AMoveToItemClick(TObject* Sender) {
    const bool ctrl = KeyHeld(desktop::VK_CONTROL), shift = KeyHeld(desktop::VK_SHIFT);
    const AnsiString folder = FolderOfEntry(this, Sender);
    if (!folder.IsEmpty()) RunMoveToAction(this, folder, moving::FavoriteItemAction(ctrl, shift));
}

void TMainForm::TBItem_AGotoToItemClick(TObject* Sender) {
    const AnsiString folder = FolderOfEntry(this, Sender);
    if (!folder.IsEmpty()) SwitchToScreenshotFolderIfExists(folder);
}

void TMainForm::TBItem_MoveToCustomClick(TObject*) {
    const bool ctrl = KeyHeld(desktop::VK_CONTROL), shift = KeyHeld(desktop::VK_SHIFT);
    TMyBrowseForFolder* dialog = OptionsForm->BrowseForFolder;
    dialog->SetTitle(ctrl && !shift ? "Select folder to *copy* images to:" : "Select folder to *move* images to:");
    if (!ScreenshotPath.IsEmpty()) dialog->SetPath(ScreenshotPath);
    if (!dialog->Execute()) return;
    const AnsiString folder = dialog->Path();
    AddFavoriteFolder(folder, -1);
    RunMoveToAction(this, folder, moving::MoveToCustomAction(ctrl, shift));
}

void TMainForm::TBItem_MoveToFolderConfigClick(TObject*) {
    ShowOptionsPage(static_cast<TTabSheet*>(OptionsForm->FindComponent("TabSheetFavorites")));
}

void TMainForm::TBItem_FolderNewClick(TObject*) {
    if (!ScreenshotPath.IsEmpty()) {
        const AnsiString base = JoinPath(ScreenshotPath, "NewFolder");
        for (int n = 1; n <= kNewFolderLimit; ++n) {
            const AnsiString folder = n == 1 ? base : base + IntToStr(n);
            if (HX_FileExists(folder) || FolderExistsOrUnc(folder, false)) continue;
            HX_ForceDirectories(folder.str());
            if (FolderExistsOrUnc(folder, false)) break;
        }
    }
    RequestRefresh(true);
}
