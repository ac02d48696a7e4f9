#include "output/ToolsManager.h"

#include "output/MenuStorage.h"
#include "output/SystemImageList.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBSubmenuItem.h"
#include "platform/ui/TBXItem.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"

PICTAVO_BEGIN_PROPS(TToolsManager, TComponent)
    PICTAVO_PROP_DEFAULT(AutoLoad, true)
    PICTAVO_PROP(MenuStorage)
    PICTAVO_PROP(ToolMenuItem)
    PICTAVO_PROP_DEFAULT(ShowIcons, true)
    PICTAVO_EVENT(OnToolItemClick)
    PICTAVO_EVENT(OnRefreshed)
PICTAVO_END_PROPS

namespace {

// Only what is on disk has an icon (HX_FileExists takes any relative name, a web address too).
bool NamesIconSource(const AnsiString& path) {
    TFileIconKind kind;
    return FileIconKindOf(path, kind);
}

}  // namespace

TToolsManager::TToolsManager(TComponent* AOwner) : TComponent(AOwner) {
    icons_ = CreateComponent<TSystemImageList>(this);
    ListenForInserts();
}

TToolsManager::~TToolsManager() {
    RemoveInsertedItems();
    if (storage_) storage_->RemoveFreeNotification(this);
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
}

void TToolsManager::SetMenuStorage(TMenuStorage* v) {
    if (storage_) storage_->RemoveFreeNotification(this);
    storage_ = v;
    if (v) v->FreeNotification(this);
}

void TToolsManager::SetToolMenuItem(TTBSubmenuItem* v) {
    if (v == menuItem_) return;
    RemoveInsertedItems();
    if (menuItem_) menuItem_->RemoveFreeNotification(this);
    menuItem_ = v;
    if (v) v->FreeNotification(this);
}

void TToolsManager::SetShowIcons(bool v) {
    if (v == showIcons_) return;
    showIcons_ = v;
    Refresh();
}

void TToolsManager::Loaded() {
    TComponent::Loaded();
    if (autoLoad_) Load();
}

void TToolsManager::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opInsert) {
        // A storage that joins the owner serves the manager that has none.
        if (auto* storage = dynamic_cast<TMenuStorage*>(AComponent); storage && !storage_ && !IsDestroying())
            SetMenuStorage(storage);
        return;
    }
    if (AComponent == storage_) storage_ = nullptr;
    if (AComponent == menuItem_) menuItem_ = nullptr;
    if (AComponent == icons_) icons_ = nullptr;
    // Compared as components: a part-destroyed item no longer casts to its class.
    std::erase_if(inserted_, [AComponent](TTBCustomItem* i) { return static_cast<TComponent*>(i) == AComponent; });
}

void TToolsManager::Load() {
    if (!storage_) return;
    list_.Load(storage_);
    Refresh();
}

void TToolsManager::Save() {
    if (storage_) list_.Save(storage_);
}

void TToolsManager::Clear() { list_.Clear(); }

void TToolsManager::Delete(int index) { list_.Delete(index); }

void TToolsManager::Add(const AnsiString& title, const AnsiString& programFile, const AnsiString& sourceFile,
                        const AnsiString& iconFile, const AnsiString& parameters, const AnsiString& workingDir) {
    TToolEntry e{title, programFile, workingDir, parameters, iconFile, sourceFile};
    if (!TToolList::Normalise(e)) return;
    list_.Append(e);
    Refresh();
}

void TToolsManager::AddManualTool(const AnsiString& title, const AnsiString& programFile,
                                  const AnsiString& sourceFile, const AnsiString& iconFile,
                                  const AnsiString& parameters, const AnsiString& workingDir) {
    TToolEntry e{title, programFile, workingDir, parameters, iconFile, sourceFile};
    TToolList::Normalise(e);
    list_.Append(e);
}

void TToolsManager::ResetImageList() {
    if (icons_) icons_->Free();
    icons_ = CreateComponent<TSystemImageList>(this);
    if (menuItem_ && menuItem_->SubMenuImages() && showIcons_) menuItem_->SetSubMenuImages(icons_);
}

void TToolsManager::RemoveInsertedItems() {
    // Freeing an item takes it out of its menu and, through the notification, out of the list.
    while (!inserted_.empty()) inserted_.back()->Free();
}

void TToolsManager::Refresh() {
    if (ComponentState().Contains(csDesigning)) return;
    RemoveInsertedItems();
    if (menuItem_ && list_.Count() > 0) {
        menuItem_->SetSubMenuImages(showIcons_ ? icons_ : nullptr);
        for (int i = 0; i < list_.Count(); ++i) {
            const size_t k = size_t(i);
            TTBCustomItem* item;
            // Owned by nobody, heard of through FreeNotification: owned components each hear
            // of every other's removal, which for 10,000 tools took seconds.
            if (list_.titles[k] == "-") {
                item = CreateComponent<TTBSeparatorItem>(nullptr);
            } else {
                item = CreateComponent<TTBXItem>(nullptr);
                item->SetCaption(list_.titles[k]);
                item->SetTag(i + 1);
                int image = -1;
                if (showIcons_ && icons_) {
                    if (NamesIconSource(list_.iconFiles[k])) image = icons_->GetImageIndex(list_.iconFiles[k]);
                    else if (NamesIconSource(list_.programFiles[k])) image = icons_->GetImageIndex(list_.programFiles[k]);
                }
                item->SetImageIndex(image);
                item->OnClick = TNotifyEvent(this, &TToolsManager::OnItemClick);
            }
            item->FreeNotification(this);
            inserted_.push_back(item);
            menuItem_->Insert(i, item);
        }
    }
    FireEvent(this, OnRefreshed, static_cast<TObject*>(this));
}

void TToolsManager::OnItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TComponent*>(Sender);
    const int index = item ? item->Tag() - 1 : -1;
    if (index < 0 || index >= list_.Count()) return;
    bool handled = true;
    if (Assigned(OnToolItemClick)) {
        FireEvent(this, OnToolItemClick, Sender, index, handled);
        if (handled) return;
    }
    const TToolEntry e = list_.Entry(index);
    Hxb_ShellExecEx("open", e.ProgramFile, e.WorkingDir, e.Parameters, 1, 0, "", false);
}
