// The command surfaces built from the command map: one item per row under its surface or
// submenu, bound to the registered handlers, linked submenus resolved once every item
// exists, and the entries other code uses published in their members.
#include "app/CommandMap.h"
#include "app/CommandPictures.h"
#include "app/MainForm.h"

#include "platform/core/SysUtils.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/TrayIcon.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <set>

namespace {

TTBCustomItem* MakeItem(TComponent* owner, TCommandKind kind) {
    switch (kind) {
        case ckSubmenu: return CreateComponent<TTBXSubmenuItem>(owner);
        case ckSeparator: return CreateComponent<TTBSeparatorItem>(owner);
        case ckSpinEdit: return CreateComponent<TTBXSpinEditItem>(owner);
        case ckItem: break;
    }
    return CreateComponent<TTBXItem>(owner);
}

template <class T>
void Publish(TComponent* form, T*& member, const char* name) {
    member = dynamic_cast<T*>(form->FindComponent(name));
    if (!member) throw Exception(AnsiString("command map: no entry ") + name);
}

TTBPopupEvent PopupClosure(TMainForm* form, const TCommandPopupHandler& handler) {
    return TTBPopupEvent::FromFunction(
        [form, handler](TTBCustomItem* sender, bool fromLink) { handler(form, sender, fromLink); });
}

}  // namespace

void TMainForm::BuildCommandSurfaces() {
    TBImageList_Toolbar = CreateComponent<TImageList>(this);
    TBImageList_Toolbar->SetName("TBImageList_Toolbar");
    TBImageList_ToolbarResized = CreateComponent<TImageList>(this);
    TBImageList_ToolbarResized->SetName("TBImageList_ToolbarResized");
    ImageList_Menus = CreateComponent<TImageList>(this);
    ImageList_Menus->SetName("ImageList_Menus");
    ImageList_MenusResized = CreateComponent<TImageList>(this);
    ImageList_MenusResized->SetName("ImageList_MenusResized");
    FillCommandPictures(16);
    // At their own size until the options give the icon size.
    Hxb_RescaleImageList(TBImageList_Toolbar, TBImageList_ToolbarResized, 16);
    Hxb_RescaleImageList(ImageList_Menus, ImageList_MenusResized, 16);
    CommandPicturesResizedTo = 16;

    TTBXPopupMenu** popups[] = {&MainPopupMenu,          &PopupMenuMainTrayCancel, &PopupMenuFileInfoPanel,
                                &PopupMenuClipartContext, &PopupMenuFrameContext,   &PopupMenuShellContextBackground};
    std::map<std::string, TMenuItem*> roots = {{"TBXToolbar_MainMenu", TBXToolbar_MainMenu->Items()},
                                               {"TBXToolbar_Object", TBXToolbar_Object->Items()},
                                               {"TBXToolbarScanner", TBXToolbarScanner->Items()}};
    for (size_t i = 0; i < std::size(popups); ++i) {
        const char* name = CommandSurfaces()[3 + i];
        *popups[i] = CreateComponent<TTBXPopupMenu>(this);
        (*popups[i])->SetName(name);
        roots[name] = (*popups[i])->Items();
    }

    // The pictures before the entries: each entry comes with its picture, and no bar lays
    // its buttons out again for pictures arriving later.
    TBXToolbar_MainMenu->SetImages(ImageList_MenusResized);
    TBXToolbar_Object->SetImages(TBImageList_ToolbarResized);
    TBXToolbarScanner->SetImages(TBImageList_ToolbarResized);
    for (TTBXPopupMenu** popup : popups) (*popup)->SetImages(ImageList_MenusResized);

    const TCommandRegistry& registry = CommandRegistry();
    TCommandCounts built;
    std::set<std::string> handlers;
    std::vector<std::pair<TTBCustomItem*, const char*>> links;
    std::vector<TMenuItem*> path;  // the latest item of each level of the current surface
    const char* surface = "";
    int index = 0;
    for (const TCommandRow& row : CommandRows()) {
        ++index;
        if (std::string(row.Surface) != surface) {
            surface = row.Surface;
            path.assign(1, roots.at(surface));
        }
        path.resize(row.Level + 1);
        TTBCustomItem* item = MakeItem(this, row.Kind);
        item->SetName(*row.Name ? AnsiString(row.Name) : AnsiString("TBItemCommand") + IntToStr(index));
        if (row.Kind != ckSeparator) item->SetCaption(row.Caption);
        if (*row.Keys) item->SetShortCut(TextToShortCut(row.Keys));
        item->SetTag(row.Tag);
        item->SetVisible(!(row.Flags & cfHidden));
        item->SetAutoCheck(row.Flags & cfCheck);
        if (row.Flags & cfRadio) {
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
        }
        item->SetChecked(row.Flags & cfMarked);
        item->SetEnabled(!(row.Flags & cfDisabled));
        item->SetImageIndex(CommandImageIndex(CommandPictureKey(row)));
        if (*row.OnClick) {
            item->OnClick = CommandClickHandler(this, row.OnClick);
            if (!Assigned(item->OnClick)) item->SetEnabled(false);  // a registry without it (a test's)
        }
        if (*row.OnPopup)
            if (const TCommandPopupHandler* handler = registry.FindPopup(row.OnPopup))
                item->OnPopup = PopupClosure(this, *handler);
        if (*row.Link) links.emplace_back(item, row.Link);
        path[row.Level]->Add(item);
        path.push_back(item);

        // The menu bar's own top menus are not entries of the table's counts.
        if (row.Level == 0 && std::string(row.Surface) == "TBXToolbar_MainMenu") continue;
        ++built.Rows;
        if (row.Kind == ckSeparator) {
            ++built.Separators;
            continue;
        }
        ++built.Entries;
        if (*row.OnClick) {
            ++built.Bound;
            handlers.insert(row.OnClick);
        }
        built.Hidden += !item->Visible();
        built.ShortCuts += item->ShortCut() != 0;
    }
    built.Handlers = int(handlers.size());

    for (const auto& [item, target] : links) {
        auto* linked = dynamic_cast<TTBCustomItem*>(FindComponent(target));
        if (!linked) throw Exception(AnsiString("command map: no submenu ") + target);
        item->SetLinkSubitems(linked);
    }
    for (const TCommandOpening& opening : CommandOpenings()) {
        const TCommandPopupHandler* handler = registry.FindPopup(opening.Handler);
        if (!handler) continue;
        if (auto* item = dynamic_cast<TTBCustomItem*>(FindComponent(opening.Target))) {
            item->OnPopup = PopupClosure(this, *handler);
        } else if (auto* menu = dynamic_cast<TPopupMenu*>(FindComponent(opening.Target))) {
            menu->OnPopup =
                TNotifyEvent::FromFunction([this, h = *handler](TObject* sender) { h(this, sender, false); });
        }
    }

    if (!(built == ExpectedCommandCounts())) throw Exception("command map: the built entries differ from the table");
#ifndef NDEBUG
    // A fault of a registration shows at the first start of a debug build.
    for (const std::string& problem : registry.Problems()) throw Exception(AnsiString("command map: ") + problem.c_str());
#endif

    Publish(this, ItemAutoTimer, "ItemAutoTimer");
    Publish(this, ShowMainwindowItem, "ShowMainwindowItem");
    Publish(this, Item_HideMainWindow, "Item_HideMainWindow");
    Publish(this, TBItem_Minimize, "TBItem_Minimize");
    Publish(this, ItemUpdate, "ItemUpdate");
    Publish(this, CheckforUpdatesItemPop, "CheckforUpdatesItemPop");
    Publish(this, TBItemShowQuickCapture, "TBItemShowQuickCapture");
    Publish(this, MenuItemTrayShowQuickCaptureBar, "MenuItemTrayShowQuickCaptureBar");
    Publish(this, PopMenuPrintItem, "PopMenuPrintItem");
    Publish(this, PrintScreenshotQuickItem, "PrintScreenshotQuickItem");
    Publish(this, TBItemToggleShotForm, "TBItemToggleShotForm");
    Publish(this, UseTimerItem, "UseTimerItem");
    Publish(this, ItemOpenLastInEditor, "ItemOpenLastInEditor");
    Publish(this, ScanImageMenuItem, "ScanImageMenuItem");
    Publish(this, ScanImageToggleDialogMenuItem, "ScanImageToggleDialogMenuItem");
    Publish(this, TBItemDoScan, "TBItemDoScan");
    Publish(this, TBItemScanDialogToggled, "TBItemScanDialogToggled");
    Publish(this, TBItemMoveAllToDatedFolder, "TBItemMoveAllToDatedFolder");
    Publish(this, TBItem_CursorObject, "TBItem_CursorObject");
    Publish(this, TBItemSortByDate, "TBItemSortByDate");
    Publish(this, TBItemSortByDateC, "TBItemSortByDateC");
    Publish(this, TBItemSortByCreationDate, "TBItemSortByCreationDate");
    Publish(this, TBItemSortByCreationDateC, "TBItemSortByCreationDateC");
    Publish(this, TBItemSortByName, "TBItemSortByName");
    Publish(this, TBItemSortByNameC, "TBItemSortByNameC");
    Publish(this, TBItemSortByReverseMod, "TBItemSortByReverseMod");
    Publish(this, TBItemSortByReverseDate, "TBItemSortByReverseDate");
    Publish(this, SetSelectionSize, "SetSelectionSize");
    Publish(this, ResizetoPresetSelectionSize, "ResizetoPresetSelectionSize");
    Publish(this, TBSeparatorItemEndResizeMenu, "TBSeparatorItemEndResizeMenu");
    Publish(this, ToolsMenuItem, "ToolsMenuItem");
    Publish(this, TBXSubmenuItemBorders, "TBXSubmenuItemBorders");
    Publish(this, TBXSubmenuItemSelectionMode, "TBXSubmenuItemSelectionMode");
    Publish(this, TBSubmenuItemSendTo, "TBSubmenuItemSendTo");
    Publish(this, TBXSubmenuItemScan, "TBXSubmenuItemScan");
    Publish(this, TBXSpinEditItemQuickBackgroundRemove, "TBXSpinEditItemQuickBackgroundRemove");

    TBXToolbarScanner->SetCaption("Scanner Toolbar");
    CoolTrayIcon->SetPopupMenu(MainPopupMenu);
    RichEdit->SetPopupMenu(PopupMenuFileInfoPanel);
    JamShellList->SetPopupMenu(PopupMenuShellContextBackground);
    SetupQuickBackgroundRemoveItem();
}
