// The shell list: reading the folder, filtering and sorting, refreshes, the selection, the
// thumbnails, the verbs and the file operations. The Qt views are in JamShellListView.cpp.
#include "platform/ui/JamShellList.h"

#include "platform/core/FileMask.h"
#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/system/FileOps.h"
#include "platform/system/FileUri.h"
#include "platform/system/OxygenDirectorySpy.h"
#include "platform/system/Process.h"
#include "platform/system/Trash.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/FileBatch.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Session.h"
#include "platform/ui/Thumbnails.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/ShellListPrivate.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TJamShellList, TWinControl)
    PICTAVO_PROP_DEFAULT(AutoArrange, true)
    PICTAVO_PROP_DEFAULT(AutoSizeColumn, -1)
    PICTAVO_PROP_DEFAULT(AutomaticRefresh, false)
    PICTAVO_PROP_DEFAULT(Details, true)
    PICTAVO_PROP(Filter)
    PICTAVO_PROP_DEFAULT(HideSelection, true)
    PICTAVO_PROP_DEFAULT(HorzScrollBarPolicy, sbpAsNeeded)
    PICTAVO_PROP_DEFAULT(NoFillOnStartup, false)
    PICTAVO_PROP(Path)
    PICTAVO_PROP_DEFAULT(ReverseSortOrder, false)
    PICTAVO_PROP_DEFAULT(RowSelect, false)
    PICTAVO_PROP_DEFAULT(ShowNethood, true)
    PICTAVO_PROP_DEFAULT(ShowParentFolder, false)
    PICTAVO_PROP_DEFAULT(ShowRecycleBin, true)
    PICTAVO_PROP_DEFAULT(SortColumn, 0)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP_DEFAULT(ThumbnailHeight, 96)
    PICTAVO_PROP_DEFAULT(ThumbnailWidth, 96)
    PICTAVO_PROP_DEFAULT(Thumbnails, false)
    PICTAVO_PROP_DEFAULT(VertScrollBarPolicy, sbpAsNeeded)
    PICTAVO_PROP_DEFAULT(ViewStyle, vsIcon)
    PICTAVO_PROP_DEFAULT(WrapText, true)
    PICTAVO_EVENT(OnAddItem)
    PICTAVO_EVENT(OnBeforeFullRefresh)
    PICTAVO_EVENT(OnChange)
    PICTAVO_EVENT(OnColumnClick)
    PICTAVO_EVENT(OnCompare)
    PICTAVO_EVENT(OnContextMenuSelect)
    PICTAVO_EVENT(OnCreateColumns)
    PICTAVO_EVENT(OnEdited)
    PICTAVO_EVENT(OnOperation)
    PICTAVO_EVENT(OnPathChanged)
    PICTAVO_EVENT(OnPopulated)
    PICTAVO_EVENT(OnLayoutChange)
    PICTAVO_EVENT(OnSelectItem)
    PICTAVO_EVENT(OnSort)
PICTAVO_END_PROPS

namespace {

// A refresh follows a burst of changes this long after the last one.
constexpr unsigned kAutomaticRefreshMs = 300;
// Runs of gone rows a refresh removes one by one; more go in one reset.
constexpr int kMaxRemovedRuns = 16;

struct TVerb {
    const char* verb;
    const char* caption;
    TThemePicture picture;
};
const TVerb kVerbs[] = {
    {"open", "&Open", {"document-open", nullptr, spOpen}},
    {"", "-", {}},
    {"cut", "Cu&t", {"edit-cut", nullptr, spNone}},
    {"copy", "&Copy", {"edit-copy", nullptr, spNone}},
    {"paste", "&Paste", {"edit-paste", nullptr, spNone}},
    {"", "-", {}},
    {"delete", "&Delete", {"edit-delete", "user-trash", spTrash}},
    {"rename", "Rena&me", {"edit-rename", "document-edit", spNone}},
};

bool EntryExists(const AnsiString& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "/a/b" and "/a/b/" and "a\b" become "/a/b" (relative paths against the current folder).
AnsiString NormalFolder(const AnsiString& path) {
    if (path.IsEmpty()) return path;
    return ExcludeTrailingSlash(AbsolutePath(NormalizeDelimiters(path)));
}

AnsiString NameList(const std::vector<AnsiString>& paths) {
    AnsiString s;
    for (const AnsiString& p : paths) s += "\n  " + ExtractFileName(p);
    return s;
}

}  // namespace

// SelectedFiles: a live view of the selection in list order. Adding many paths between
// BeginUpdate and EndUpdate selects them in one step.
class TJamShellList::TSelectedFiles : public TStrings {
public:
    explicit TSelectedFiles(TJamShellList* list) : list_(list) {}

    void Insert(int, const AnsiString& s) override {
        const AnsiString path = ExcludeTrailingSlash(s);
        TImpl& impl = *list_->impl_;
        if (impl.addingInUpdate) {
            if (impl.rowOfPath.empty())
                for (size_t row = 0; row < list_->items_.size(); ++row)
                    if (!list_->items_[row]->parent_) impl.rowOfPath.emplace(list_->items_[row]->path_.str(), int(row));
            const auto it = impl.rowOfPath.find(path.str());
            if (it != impl.rowOfPath.end()) impl.pendingRows.push_back(it->second);
            return;
        }
        for (const auto& item : list_->items_)
            if (item->path_ == path && !item->parent_) {
                list_->Select(item.get());
                return;
            }
    }
    void Delete(int index) override {
        list_->impl_->ApplyPendingRows();
        const std::vector<const TJamShellListItem*> sel = list_->impl_->CachedSelection();
        if (index < 0 || index >= int(sel.size())) IndexError(index);
        list_->impl_->selection->select(list_->impl_->IndexOf(sel[size_t(index)]),
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    void Clear() override {
        list_->impl_->pendingRows.clear();
        list_->impl_->selection->clearSelection();
    }

protected:
    AnsiString Get(int index) const override {
        list_->impl_->ApplyPendingRows();
        const std::vector<const TJamShellListItem*>& sel = list_->impl_->CachedSelection();
        if (index < 0 || index >= int(sel.size())) IndexError(index);
        return sel[size_t(index)]->Path();
    }
    // While adding in an update, a path added twice or already selected counts twice.
    int GetCount() const override {
        const TImpl& impl = *list_->impl_;
        return list_->SelCount() + int(impl.pendingRows.size());
    }
    void SetUpdateState(bool updating) override {
        TImpl& impl = *list_->impl_;
        impl.addingInUpdate = updating;
        if (!updating) {
            impl.ApplyPendingRows();
            impl.rowOfPath.clear();
        }
    }

private:
    TJamShellList* list_;
};

const std::vector<const TJamShellListItem*>& TJamShellList::TImpl::CachedSelection() {
    if (!selectionCached) {
        selectionCache = list->Selection();
        selectionCached = true;
    }
    return selectionCache;
}

void TJamShellList::TImpl::ApplyPendingRows() {
    if (pendingRows.empty()) return;
    std::vector<int> rows = std::move(pendingRows);
    pendingRows.clear();
    const int current = rows.back();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Runs of neighbouring rows as one range each: a whole folder is one.
    QItemSelection chosen;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        chosen.select(model->index(rows[i], 0), model->index(rows[j], 0));
        i = j + 1;
    }
    // The handlers this calls may read the folder anew: the rows looked up are gone then.
    rowOfPath.clear();
    selection->select(chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QModelIndex at = model->index(current, 0);
    if (!at.isValid()) return;
    selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    View()->scrollTo(at);
}

void TJamShellList::TImpl::ItemsChanging() {
    selectionCached = false;
    selectionCache.clear();
    pendingRows.clear();
    rowOfPath.clear();
    rowOfItem.clear();
}

int TJamShellList::TImpl::RowOf(const TJamShellListItem* item) {
    if (rowOfItem.empty() && !list->items_.empty()) {
        rowOfItem.reserve(list->items_.size());
        for (size_t row = 0; row < list->items_.size(); ++row) rowOfItem.emplace(list->items_[row].get(), int(row));
    }
    const auto it = rowOfItem.find(item);
    return it == rowOfItem.end() ? -1 : it->second;
}

TJamShellList::TJamShellList(TComponent* AOwner) : TJamShellList(AOwner, std::make_unique<TImpl>(this)) {}

// The widgets exist before the control that owns them; the list's members are not touched
// until it is constructed.
TJamShellList::TJamShellList(TComponent* AOwner, std::unique_ptr<TImpl> impl)
    : TWinControl(AOwner, impl->box), impl_(std::move(impl)) {
    impl_->Connect();
    impl_->selectedFiles = std::make_unique<TSelectedFiles>(this);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
    itemMenu_ = new TPopupMenu(this);
    for (const TVerb& v : kVerbs) {
        auto* item = new TMenuItem(itemMenu_);
        item->SetCaption(v.caption);
        const AnsiString verb = v.verb;
        if (!verb.IsEmpty())
            item->OnClick = TNotifyEvent::FromFunction([this, verb](TObject*) { InvokeCommand(verb); });
        itemMenu_->Items()->Add(item);
    }
    ownDragSource_ = new TDropFileSource(this);
    ApplyLayout();
    SetHideSelection(hideSelection_);
}

TJamShellList::~TJamShellList() {
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    if (dragSource_) dragSource_->RemoveFreeNotification(this);
}

void TJamShellList::BeforeDestruction() {
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    if (impl_->spy) impl_->spy->SetEnabled(false);
    TWinControl::BeforeDestruction();
}

void TJamShellList::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == dragSource_) dragSource_ = nullptr;
    if (AComponent == itemMenu_) itemMenu_ = nullptr;
    if (AComponent == ownDragSource_) ownDragSource_ = nullptr;
    if (AComponent == impl_->spy) impl_->spy = nullptr;
    if (AComponent == impl_->refreshTimer) impl_->refreshTimer = nullptr;
}

// ---- reading the folder -----------------------------------------------------------------

TJamShellList::TItems TJamShellList::ReadFolder() {
    TItems out;
    if (path_.IsEmpty()) return out;
    const TFileMaskList masks(filter_);
    auto accept = [&](std::unique_ptr<TJamShellListItem> item) {
        bool canAdd = true;
        FireEvent(this, OnAddItem, this, item.get(), canAdd);
        if (canAdd) out.push_back(std::move(item));
    };
    if (DIR* dir = ::opendir(path_.c_str())) {
        size_t seen = 0;
        while (const dirent* e = ::readdir(dir)) {
            // A folder of tens of thousands of files takes a second to read: an end by a signal
            // does not wait for it (the caller drops what was read).
            if ((++seen & 1023) == 0 && ProgramEnding()) break;
            const AnsiString name = e->d_name;
            if (name[1] == '.') continue;  // ".", ".." and hidden entries
            // A plain file the mask refuses needs no closer look.
            if (e->d_type == DT_REG && !masks.Empty() && !masks.Matches(name)) continue;
            auto item = std::make_unique<TJamShellListItem>();
            item->path_ = JoinPath(path_, name);
            item->caption_ = name;
            TFileStatus status;
            ReadFileStatus(item->path_, status);  // a dangling link stays, without details
            item->folder_ = status.IsFolder;
            item->size_ = status.Size;
            item->times_ = status.Times;
            if (!item->folder_ && e->d_type != DT_REG && !masks.Empty() && !masks.Matches(name)) continue;
            accept(std::move(item));
        }
        ::closedir(dir);
    }
    if (showParentFolder_ && path_ != "/") {
        auto parent = std::make_unique<TJamShellListItem>();
        parent->path_ = ExtractFileDir(path_);
        parent->caption_ = "..";
        parent->folder_ = parent->parent_ = true;
        TFileStatus status;
        if (ReadFileStatus(parent->path_, status)) parent->times_ = status.Times;
        accept(std::move(parent));
    }
    return out;
}

// Another folder: its items replace the others, none selected.
void TJamShellList::Fill() {
    FireEvent(this, OnBeforeFullRefresh, this);
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    TItems fresh = ReadFolder();
    if (ProgramEnding()) return;
    SortItems(fresh);
    impl_->menuItem = nullptr;
    ++impl_->syncing;
    impl_->model->beginResetModel();
    impl_->thumbnails.clear();
    items_ = std::move(fresh);
    impl_->model->endResetModel();
    --impl_->syncing;
    FireEvent(this, OnSort, this);
    FireEvent(this, OnPopulated, this);
    LayoutChanged();
}

void TJamShellList::SetPath(const AnsiString& v) {
    const AnsiString path = NormalFolder(v);
    if (path == path_) {
        FullRefresh();
        return;
    }
    path_ = path;
    if (impl_->spy) {
        impl_->spy->Directories()->Clear();
        impl_->spy->Directories()->Add(path_);
    }
    Fill();
    FireEvent(this, OnPathChanged, this);
}

// The folder read again applies only its differences: a change of a few files among
// thousands leaves the others as they are, with their thumbnails.
void TJamShellList::FullRefresh() {
    FireEvent(this, OnBeforeFullRefresh, this);
    if (IsDestroying()) return;
    RefreshUnlessEnding();
}

void TJamShellList::SmartRefresh() {
    if (path_.IsEmpty()) return;
    RefreshUnlessEnding();
}

// A read cut short by the end would take every file it did not reach for gone.
void TJamShellList::RefreshUnlessEnding() {
    TItems fresh = ReadFolder();
    if (!ProgramEnding()) ApplyReading(std::move(fresh));
}

void TJamShellList::ApplyReading(TItems fresh) {
    // Keyed by views of the fresh items' captions, which stay where they are while the
    // items change hands.
    std::unordered_map<std::string_view, TJamShellListItem*> byName;
    byName.reserve(fresh.size());
    for (auto& f : fresh) byName.emplace(f->caption_.str(), f.get());
    QAbstractItemView* view = impl_->View();
    const int h = view->horizontalScrollBar()->value(), v = view->verticalScrollBar()->value();
    TImpl::Model* model = impl_->model;
    ++impl_->syncing;

    // Gone: removed in runs of rows, or all at once when they are many.
    std::vector<char> gone(items_.size());
    int runs = 0;
    for (size_t row = 0; row < items_.size(); ++row) {
        gone[row] = !byName.count(items_[row]->caption_.str());
        if (gone[row] && (row == 0 || !gone[row - 1])) ++runs;
    }
    if (runs > kMaxRemovedRuns) RemoveAtOnce(gone);
    else RemoveRuns(gone);
    // Kept: brought up to date; changed files lose their thumbnail and may move.
    bool moved = false;
    for (size_t row = 0; row < items_.size(); ++row) {
        TJamShellListItem* item = items_[row].get();
        auto it = byName.find(item->caption_.str());
        TJamShellListItem* f = it->second;
        it->second = nullptr;
        if (f->size_ == item->size_ && f->folder_ == item->folder_ &&
            FileTimeToUInt64(f->times_.LastWrite) == FileTimeToUInt64(item->times_.LastWrite) &&
            FileTimeToUInt64(f->times_.Creation) == FileTimeToUInt64(item->times_.Creation))
            continue;
        item->size_ = f->size_;
        item->folder_ = f->folder_;
        item->times_ = f->times_;
        item->thumbState_ = jtsNone;
        impl_->thumbnails.erase(item);
        moved = true;
        emit model->dataChanged(model->index(int(row), 0), model->index(int(row), kColumnCount - 1));
    }
    // New: added at the end, then sorted in.
    const size_t kept = items_.size();
    TItems added;
    for (auto& f : fresh)
        if (byName[f->caption_.str()]) added.push_back(std::move(f));
    if (!added.empty()) {
        model->beginInsertRows(QModelIndex(), int(kept), int(kept + added.size()) - 1);
        for (auto& a : added) items_.push_back(std::move(a));
        model->endInsertRows();
    }
    // Only removals keep the order as it was.
    if (moved || !added.empty()) Reorder(moved ? 0 : kept);
    --impl_->syncing;
    view->doItemsLayout();
    view->horizontalScrollBar()->setValue(h);
    view->verticalScrollBar()->setValue(v);
    FireEvent(this, OnPopulated, this);
    LayoutChanged();
}

void TJamShellList::RemoveRuns(const std::vector<char>& gone) {
    TImpl::Model* model = impl_->model;
    for (int row = int(items_.size()) - 1; row >= 0;) {
        if (!gone[size_t(row)]) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && gone[size_t(first - 1)]) --first;
        model->beginRemoveRows(QModelIndex(), first, row);
        for (int i = first; i <= row; ++i) {
            impl_->thumbnails.erase(items_[size_t(i)].get());
            if (impl_->menuItem == items_[size_t(i)].get()) impl_->menuItem = nullptr;
        }
        items_.erase(items_.begin() + first, items_.begin() + row + 1);
        model->endRemoveRows();
        row = first - 1;
    }
}

// Each removal of rows is told to every index the views and the selection hold on to: many
// runs of rows (files deleted all over a large folder, with a selection of thousands) go in
// one reset that keeps the selection, the current item and the scroll position itself.
void TJamShellList::RemoveAtOnce(const std::vector<char>& gone) {
    std::unordered_set<const TJamShellListItem*> selected;
    for (const TJamShellListItem* item : Selection()) selected.insert(item);
    const TJamShellListItem* current = impl_->ItemAt(impl_->selection->currentIndex());
    TImpl::Model* model = impl_->model;
    model->beginResetModel();
    TItems kept;
    kept.reserve(items_.size());
    for (size_t row = 0; row < items_.size(); ++row) {
        TJamShellListItem* item = items_[row].get();
        if (!gone[row]) {
            kept.push_back(std::move(items_[row]));
            continue;
        }
        impl_->thumbnails.erase(item);
        if (impl_->menuItem == item) impl_->menuItem = nullptr;
        if (current == item) current = nullptr;
        selected.erase(item);
    }
    items_ = std::move(kept);
    model->endResetModel();
    QItemSelection again;
    for (size_t row = 0; row < items_.size();) {
        if (!selected.count(items_[row].get())) {
            ++row;
            continue;
        }
        size_t last = row;
        while (last + 1 < items_.size() && selected.count(items_[last + 1].get())) ++last;
        again.select(model->index(int(row), 0), model->index(int(last), 0));
        row = last + 1;
    }
    impl_->selection->select(again, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current) impl_->selection->setCurrentIndex(impl_->IndexOf(current), QItemSelectionModel::NoUpdate);
}

void TJamShellList::SetAutomaticRefresh(bool v) {
    automaticRefresh_ = v;
    if (v && !impl_->spy) {
        impl_->spy = new TOxygenDirectorySpy(this);
        impl_->spy->OnChangeDirectory = TDirectoryChangeEvent::FromFunction(
            [this](TObject* sender, const TDirectoryChangeRecord&) { ChangeDetected(sender); });
        impl_->refreshTimer = new TTimer(this);
        impl_->refreshTimer->SetEnabled(false);
        impl_->refreshTimer->SetInterval(kAutomaticRefreshMs);
        impl_->refreshTimer->OnTimer = TNotifyEvent::FromFunction([this](TObject*) {
            impl_->refreshTimer->SetEnabled(false);
            SmartRefresh();
        });
    }
    if (!impl_->spy) return;
    impl_->spy->Directories()->Clear();
    if (!path_.IsEmpty()) impl_->spy->Directories()->Add(path_);
    impl_->spy->SetEnabled(v);
}

void TJamShellList::ChangeDetected(TObject*) {
    if (!impl_->refreshTimer) return;
    impl_->refreshTimer->SetEnabled(false);
    impl_->refreshTimer->SetEnabled(true);
}

// ---- order ------------------------------------------------------------------------------

int TJamShellList::Compare(const TJamShellListItem* a, const TJamShellListItem* b) const {
    if (OnCompare) {
        int result = 0;
        FireEvent(this, OnCompare, const_cast<TJamShellList*>(this), a, b, sortData_, result);
        return result;
    }
    if (a->folder_ != b->folder_) return a->folder_ ? -1 : 1;
    int c = 0;
    switch (sortColumn_) {
        case kSizeColumn: c = a->size_ < b->size_ ? -1 : a->size_ > b->size_ ? 1 : 0; break;
        case kTypeColumn: c = impl_->TypeName(a).compare(impl_->TypeName(b), Qt::CaseInsensitive); break;
        case kDateColumn: {
            const uint64_t ta = FileTimeToUInt64(a->times_.LastWrite), tb = FileTimeToUInt64(b->times_.LastWrite);
            c = ta < tb ? -1 : ta > tb ? 1 : 0;
            break;
        }
        default: break;
    }
    if (c == 0) c = AnsiCompareText(a->caption_, b->caption_);
    return reverseSortOrder_ ? -c : c;
}

void TJamShellList::SortItems(TItems& items, size_t sorted) const {
    const auto less = [this](const auto& a, const auto& b) { return Compare(a.get(), b.get()) < 0; };
    // The parent item leads whatever the order.
    const auto isParent = [](const auto& i) { return i->parent_; };
    const auto first = items.begin();
    if (sorted > 0 && std::none_of(first + std::ptrdiff_t(sorted), items.end(), isParent)) {
        // Items in order with a few behind them: those sorted and merged in, in time in
        // proportion to the items. Equal ones stay behind the ones that were there.
        const auto end = first + std::ptrdiff_t(sorted), rest = std::find_if_not(first, end, isParent);
        if (std::is_sorted(rest, end, less)) {
            std::stable_sort(end, items.end(), less);
            std::inplace_merge(rest, end, items.end(), less);
            return;
        }
    }
    auto rest = std::stable_partition(first, items.end(), isParent);
    std::stable_sort(rest, items.end(), less);
}

void TJamShellList::Resort(int Data) {
    sortData_ = Data;
    Reorder(0);
}

void TJamShellList::Reorder(size_t sorted) {
    TImpl::Model* model = impl_->model;
    emit model->layoutAboutToBeChanged();
    const QModelIndexList from = model->persistentIndexList();
    // Only the rows the views hold on to are looked up again.
    std::unordered_map<const TJamShellListItem*, int> rowOf;
    std::vector<const TJamShellListItem*> fromItems;
    for (const QModelIndex& i : from) {
        fromItems.push_back(impl_->ItemAt(i));
        if (fromItems.back()) rowOf.emplace(fromItems.back(), -1);
    }
    SortItems(items_, sorted);
    for (size_t r = 0; r < items_.size() && !rowOf.empty(); ++r)
        if (auto it = rowOf.find(items_[r].get()); it != rowOf.end()) it->second = int(r);
    QModelIndexList to;
    for (int k = 0; k < from.size(); ++k)
        to.append(fromItems[size_t(k)] ? model->index(rowOf[fromItems[size_t(k)]], from[k].column()) : QModelIndex());
    model->changePersistentIndexList(from, to);
    emit model->layoutChanged();
    FireEvent(this, OnSort, this);
}

void TJamShellList::ColumnClicked(int column) {
    if (column < 0 || column >= ColumnCount()) return;
    if (column == sortColumn_) reverseSortOrder_ = !reverseSortOrder_;
    else {
        sortColumn_ = column;
        reverseSortOrder_ = false;
    }
    Resort(sortData_);
    FireEvent(this, OnColumnClick, this, column);
}

// ---- items and selection ----------------------------------------------------------------

const TJamShellListItem* TJamShellList::Items(int Index) const {
    if (Index < 0 || Index >= ItemCount()) throw EListError("List index out of bounds (" + AnsiString(Index) + ")");
    return items_[size_t(Index)].get();
}

int TJamShellList::IndexOf(const TJamShellListItem* Item) const { return impl_->RowOf(Item); }

TStrings* TJamShellList::SelectedFiles() const { return impl_->selectedFiles.get(); }

int TJamShellList::SelCount() const { return int(impl_->CachedSelection().size()); }

// From the selection's ranges: asking row by row whether it is selected looks at every range
// for each row, which thousands of files picked one by one make slow.
std::vector<const TJamShellListItem*> TJamShellList::Selection() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : impl_->selection->selection())
        if (range.isValid() && !range.parent().isValid())
            for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<const TJamShellListItem*> out;
    out.reserve(rows.size());
    for (int row : rows)
        if (row >= 0 && row < int(items_.size())) out.push_back(items_[size_t(row)].get());
    return out;
}

void TJamShellList::Select(const TJamShellListItem* item) {
    const QModelIndex i = impl_->IndexOf(item);
    if (!i.isValid()) return;
    impl_->selection->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    impl_->selection->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    impl_->View()->scrollTo(i);
}

// ---- look -------------------------------------------------------------------------------

void TJamShellList::SetViewStyle(TViewStyle v) {
    if (v == viewStyle_) return;
    viewStyle_ = v;
    ApplyLayout();
    if (v == vsReport && !creatingColumns_) {
        creatingColumns_ = true;
        FireEvent(this, OnCreateColumns, this);
        creatingColumns_ = false;
    }
}

void TJamShellList::SetDetails(bool v) {
    if (v == details_) return;
    details_ = v;
    ApplyLayout();
    if (!creatingColumns_) {
        creatingColumns_ = true;
        FireEvent(this, OnCreateColumns, this);
        creatingColumns_ = false;
    }
}

void TJamShellList::SetAutoSizeColumn(int v) {
    autoSizeColumn_ = v;
    ApplyLayout();
}

void TJamShellList::AutoAdjustColumnWidths() {
    for (int c = 0; c < ColumnCount(); ++c)
        if (c != autoSizeColumn_) impl_->reportView->resizeColumnToContents(c);
}

void TJamShellList::SetThumbnails(bool v) {
    if (v == thumbnails_) return;
    thumbnails_ = v;
    ApplyLayout();
}

void TJamShellList::SetThumbnailWidth(int v) {
    if (v == thumbWidth_ || v <= 0) return;
    thumbWidth_ = v;
    ResetThumbnails();
    ApplyLayout();
}

void TJamShellList::SetThumbnailHeight(int v) {
    if (v == thumbHeight_ || v <= 0) return;
    thumbHeight_ = v;
    ResetThumbnails();
    ApplyLayout();
}

void TJamShellList::SetWrapText(bool v) {
    wrapText_ = v;
    ApplyLayout();
}

void TJamShellList::SetHorzScrollBarPolicy(TScrollBarPolicy v) {
    horzPolicy_ = v;
    ApplyLayout();
}

void TJamShellList::SetVertScrollBarPolicy(TScrollBarPolicy v) {
    vertPolicy_ = v;
    ApplyLayout();
}

void TJamShellList::SetHideSelection(bool v) {
    hideSelection_ = v;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(impl_->iconView),
                                    static_cast<QAbstractItemView*>(impl_->reportView)}) {
        QPalette p = view->palette();
        const QPalette standard = QGuiApplication::palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   v ? p.color(QPalette::Inactive, QPalette::Base) : standard.color(QPalette::Inactive, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   v ? p.color(QPalette::Inactive, QPalette::Text)
                     : standard.color(QPalette::Inactive, QPalette::HighlightedText));
        view->setPalette(p);
    }
}

void TJamShellList::ColorChanged() {
    TWinControl::ColorChanged();
    if (!impl_) return;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(impl_->iconView),
                                    static_cast<QAbstractItemView*>(impl_->reportView)}) {
        QPalette p = view->palette();
        p.setColor(QPalette::Base, ToQColor(Color()));
        view->setPalette(p);
    }
    SetHideSelection(hideSelection_);
}

void TJamShellList::ApplyLayout() {
    QListView* icons = impl_->iconView;
    const int lineHeight = icons->fontMetrics().height();
    switch (viewStyle_) {
        case vsIcon: {
            icons->setViewMode(QListView::IconMode);
            icons->setMovement(QListView::Static);
            // Set by the list style before, flow and wrapping would stay: thumbnails would then
            // run down in columns past the list's right edge.
            icons->setFlow(QListView::LeftToRight);
            icons->setWrapping(true);
            const QSize icon = thumbnails_ ? QSize(thumbWidth_, thumbHeight_) : QSize(32, 32);
            icons->setIconSize(icon);
            icons->setWordWrap(wrapText_);
            icons->setGridSize(QSize(std::max(icon.width() + 16, 80), icon.height() + lineHeight * (wrapText_ ? 2 : 1) + 12));
            break;
        }
        case vsSmallIcon:
        case vsList:
            icons->setViewMode(QListView::ListMode);
            icons->setMovement(QListView::Static);
            icons->setFlow(viewStyle_ == vsList ? QListView::TopToBottom : QListView::LeftToRight);
            icons->setWrapping(true);
            icons->setWordWrap(false);
            icons->setIconSize(QSize(16, 16));
            icons->setGridSize(QSize());
            break;
        case vsReport: break;
    }
    // Static movement and the list mode turn the view's drags and drops off: items would
    // start a rubber band instead of a drag, and files from outside would not land.
    icons->setDragEnabled(true);
    icons->setAcceptDrops(true);
    icons->viewport()->setAcceptDrops(true);
    QAbstractItemView* shown = impl_->View();
    impl_->stack->setCurrentWidget(shown);
    impl_->box->setFocusProxy(shown);
    QTreeView* report = impl_->reportView;
    report->setIconSize(QSize(16, 16));
    for (int c = kSizeColumn; c < kColumnCount; ++c) report->setColumnHidden(c, !details_);
    for (int c = 0; c < kColumnCount; ++c)
        report->header()->setSectionResizeMode(c, c == autoSizeColumn_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    const auto policy = [](TScrollBarPolicy p) {
        return p == sbpAlwaysOff ? Qt::ScrollBarAlwaysOff : p == sbpAlwaysOn ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    };
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons), static_cast<QAbstractItemView*>(report)}) {
        view->setHorizontalScrollBarPolicy(policy(horzPolicy_));
        view->setVerticalScrollBarPolicy(policy(vertPolicy_));
    }
    LayoutChanged();
}

void TJamShellList::LayoutChanged() {
    if (layoutChanging_) return;
    layoutChanging_ = true;
    FireEvent(this, OnLayoutChange, this);
    layoutChanging_ = false;
}

// ---- thumbnails -------------------------------------------------------------------------

void TJamShellList::RequestThumbnail(TJamShellListItem* item) {
    TThumbnailLoader* loader = ThumbnailLoader();
    if (!loader) return;
    TThumbnailRequest r;
    r.Path = item->path_;
    r.FileSize = item->size_;
    r.WriteTime = FileTimeToUInt64(item->times_.LastWrite);
    r.Width = thumbWidth_;
    r.Height = thumbHeight_;
    auto apply = [this](TJamShellListItem* target, const TThumbnail& picture) {
        if (picture) {
            impl_->thumbnails[target] = QIcon(QPixmap::fromImage(BitmapToQImage(*picture)));
            target->thumbState_ = jtsReady;
        } else {
            target->thumbState_ = jtsFailed;  // keeps its icon
        }
    };
    TThumbnail cached;
    if (loader->Find(r, cached)) {
        apply(item, cached);
        return;
    }
    item->thumbState_ = jtsLoading;
    // The item is looked up by its address first: one that a refresh took away is not touched.
    loader->Request(r, this, [this, item, r, apply](const TThumbnail& picture) {
        const int row = impl_->RowOf(item);
        if (row < 0 || item->path_ != r.Path || item->thumbState_ != jtsLoading || item->size_ != r.FileSize ||
            FileTimeToUInt64(item->times_.LastWrite) != r.WriteTime)
            return;
        apply(item, picture);
        const QModelIndex i = impl_->model->index(row, 0);
        emit impl_->model->dataChanged(i, i, {Qt::DecorationRole});
    });
}

void TJamShellList::ResetThumbnails() {
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    impl_->thumbnails.clear();
    for (auto& item : items_) item->thumbState_ = jtsNone;
    impl_->View()->viewport()->update();
}

// ---- verbs and operations ---------------------------------------------------------------

void TJamShellList::SetVerbEnabled(const AnsiString& Verb, bool Enabled) {
    std::erase(disabledVerbs_, Verb);
    if (!Enabled) disabledVerbs_.push_back(Verb);
}

bool TJamShellList::VerbEnabled(const AnsiString& Verb) const {
    return std::find(disabledVerbs_.begin(), disabledVerbs_.end(), Verb) == disabledVerbs_.end();
}

bool TJamShellList::InvokeCommand(const AnsiString& Verb) {
    if (!VerbEnabled(Verb)) return false;
    bool execute = true;
    FireEvent(this, OnContextMenuSelect, this, Verb, execute);
    if (!execute || IsDestroying()) return false;
    Perform(Verb, QGuiApplication::queryKeyboardModifiers() == Qt::ShiftModifier);
    return true;
}

void TJamShellList::Perform(const AnsiString& verb, bool permanentDelete) {
    std::vector<AnsiString> files;
    const TJamShellListItem* single = nullptr;
    for (const TJamShellListItem* item : Selection())
        if (!item->parent_) {
            files.push_back(item->path_);
            single = item;
        }
    if (files.size() != 1) single = nullptr;
    if (verb == "open") {
        const TJamShellListItem* item = impl_->menuItem;
        if (!item) {
            const std::vector<const TJamShellListItem*> sel = Selection();
            item = sel.empty() ? nullptr : sel.front();
        }
        if (item && item->folder_) Open(item);
        else
            for (const AnsiString& f : files) OpenWithDesktop(f);
    } else if (verb == "cut" || verb == "copy") {
        if (files.empty()) return;
        const bool cut = verb == "cut";
        Clipboard()->SetFiles(files, cut);
        Report(TJamShellOperations{cut ? sopCut : sopCopy}, files, path_);
    } else if (verb == "paste") {
        const std::vector<AnsiString> clip = Clipboard()->Files();
        if (clip.empty()) return;
        const bool cut = Clipboard()->FilesCut();
        const AnsiString folder = impl_->menuItem && impl_->menuItem->folder_ ? impl_->menuItem->path_ : path_;
        Transfer(clip, folder, cut, TJamShellOperations{sopPaste});
    } else if (verb == "delete") {
        if (files.empty()) return;
        if (permanentDelete) {
            const AnsiString what = files.size() == 1 ? "\"" + ExtractFileName(files[0]) + "\"" : IntToStr(int(files.size())) + " items";
            if (MessageDlg("Delete " + what + " permanently? It cannot be restored from the trash.", mtConfirmation,
                           TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
                return;
        }
        std::vector<AnsiString> done, failed;
        filebatch::TBatch batch;
        batch.Count = int(files.size());
        batch.Verb = "Deleting";
        batch.Title = "Deleting files";
        batch.NameOf = [&](int i) { return ExtractFileName(files[size_t(i)]); };
        batch.Step = [&](int i) {
            const AnsiString& f = files[size_t(i)];
            AnsiString error;
            const bool ok = permanentDelete ? DeletePermanently(f, &error) : MoveToTrash(f, &error);
            if (ok) done.push_back(f);
            else failed.push_back(f + (error.IsEmpty() ? AnsiString() : " (" + error + ")"));
            return ok ? filebatch::TStep::Done : filebatch::TStep::Failed;
        };
        const std::weak_ptr<bool> alive = AliveToken(this);
        filebatch::Run(batch, GetParentForm(this));
        if (alive.expired()) return;
        if (!done.empty()) {
            SmartRefresh();
            TJamShellOperations ops{sopDelete};
            if (permanentDelete) ops << sopRemove;
            Report(ops, done, AnsiString());
        }
        if (!failed.empty()) {
            AnsiString list;
            for (const AnsiString& f : failed) list += "\n  " + f;
            MessageDlg("These items could not be deleted:" + list, mtError, TMsgDlgButtons{mbOK}, 0);
        }
    } else if (verb == "rename") {
        if (single) impl_->View()->edit(impl_->IndexOf(single));
    }
}

void TJamShellList::Report(TJamShellOperations ops, const std::vector<AnsiString>& files, const AnsiString& destination) {
    if (!OnOperation) return;
    TStringList list;
    for (const AnsiString& f : files) list.Add(f);
    FireEvent(this, OnOperation, this, ops, &list, destination);
}

void TJamShellList::Transfer(const std::vector<AnsiString>& files, const AnsiString& folder, bool move,
                             TJamShellOperations ops) {
    std::vector<AnsiString> done, taken, failed;
    filebatch::TBatch batch;
    batch.Count = int(files.size());
    batch.Verb = move ? "Moving" : "Copying";
    batch.Title = batch.Verb + " files";
    batch.NameOf = [&](int i) { return ExtractFileName(files[size_t(i)]); };
    batch.Step = [&](int i) {
        const AnsiString& f = files[size_t(i)];
        const AnsiString target = JoinPath(folder, ExtractFileName(f));
        if (target == f) return filebatch::TStep::Skipped;  // already there
        if (EntryExists(target)) {
            taken.push_back(f);
            return filebatch::TStep::Skipped;
        }
        bool ok;
        if (move) {
            ok = MoveFile(f, target);
        } else {
            struct stat st {};
            if (::stat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ok = CopyFolderTree(f, target);
            else ok = CopyFile(f, target, true);
        }
        (ok ? done : failed).push_back(f);
        return ok ? filebatch::TStep::Done : filebatch::TStep::Failed;
    };
    const std::weak_ptr<bool> alive = AliveToken(this);
    const filebatch::TOutcome outcome = filebatch::Run(batch, GetParentForm(this));
    if (alive.expired()) return;
    if (!done.empty()) {
        SmartRefresh();
        ops << (move ? sopMove : sopCopy);
        Report(ops, done, folder);
    }
    if (ops.Contains(sopPaste) && move && taken.empty() && failed.empty() && !outcome.Cancelled) Clipboard()->Clear();
    AnsiString message;
    if (!taken.empty())
        message += "These items were left alone: an item of the same name is already in \"" + folder + "\":" +
                   NameList(taken);
    if (!failed.empty())
        message += AnsiString(message.IsEmpty() ? "" : "\n\n") + "These items could not be " +
                   (move ? "moved" : "copied") + " to \"" + folder + "\":" + NameList(failed);
    if (!message.IsEmpty()) MessageDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
}

bool TJamShellList::Rename(TJamShellListItem* item, const AnsiString& newName) {
    if (newName == item->caption_) return false;
    AnsiString problem;
    const AnsiString target = JoinPath(ExtractFileDir(item->path_), newName);
    if (newName.IsEmpty() || newName == "." || newName == ".." || newName.Pos("/"))
        problem = "\"" + newName + "\" is not a valid name.";
    else if (EntryExists(target))
        problem = "\"" + newName + "\" already exists.";
    else if (!MoveFile(item->path_, target))
        problem = "It could not be renamed.";
    if (!problem.IsEmpty()) {
        // Told once the editor has closed.
        const AnsiString text = "Cannot rename \"" + item->caption_ + "\": " + problem;
        InvokeLater([text] { MessageDlg(text, mtError, TMsgDlgButtons{mbOK}, 0); });
        return false;
    }
    const AnsiString old = item->path_;
    item->path_ = target;
    item->caption_ = newName;
    item->thumbState_ = jtsNone;
    impl_->thumbnails.erase(item);
    // Whatever goes with the file (files kept beside it) follows now, before anything that
    // watches the folder hears of the new name and has the list filled anew.
    const std::weak_ptr<bool> alive = AliveToken(this);
    Report(TJamShellOperations{sopRename}, {old}, target);
    if (alive.expired()) return true;
    // The rest the program hears of once the editor has closed.
    InvokeLater([this, alive, item, newName] {
        if (alive.expired() || IndexOf(item) < 0) return;
        AnsiString s = newName;
        FireEvent(this, OnEdited, this, item, s);
        if (IndexOf(item) >= 0) FireEvent(this, OnChange, this, item);
    });
    return true;
}

void TJamShellList::Open(const TJamShellListItem* item) {
    if (item && item->folder_) SetPath(item->path_);
}

TDropFileSource* TJamShellList::DragSource() const { return dragSource_; }

void TJamShellList::SetDragSource(TDropFileSource* v) {
    if (dragSource_) dragSource_->RemoveFreeNotification(this);
    dragSource_ = v;
    if (v) v->FreeNotification(this);
}

void TJamShellList::StartDrag() {
    TDropFileSource* source = dragSource_ ? dragSource_ : ownDragSource_;
    if (!source) return;
    source->Files()->Clear();
    for (const TJamShellListItem* item : Selection())
        if (!item->parent_) source->Files()->Add(item->path_);
    if (source->Files()->Count() == 0) return;
    const std::weak_ptr<bool> alive = AliveToken(this);
    TDragResult result = drCancel;
    CallProgram(this, [&] { result = source->Execute(this); });
    if (alive.expired()) return;
    if (source == dragSource_ || source == ownDragSource_) source->Files()->Clear();
    if (result == drDropMove) SmartRefresh();
}

// ---- keys and the item menu -------------------------------------------------------------

void TJamShellList::KeyDown(Word& Key, TShiftState Shift) {
    // Keys of the in-place editor are its own.
    if (impl_->editing) return;
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0 || IsDestroying()) return;
    const TShiftState mods = Shift * TShiftState{ssShift, ssCtrl, ssAlt};
    const bool plain = mods.Empty(), ctrl = mods == TShiftState{ssCtrl};
    AnsiString verb;
    bool permanent = false;
    switch (Key) {
        case desktop::VK_DELETE:
            if (plain || mods == TShiftState{ssShift}) verb = "delete", permanent = !plain;
            break;
        case desktop::VK_F1 + 1:  // F2
            if (plain) verb = "rename";
            break;
        case 'X': if (ctrl) verb = "cut"; break;
        case 'C': if (ctrl) verb = "copy"; break;
        case 'V': if (ctrl) verb = "paste"; break;
        case desktop::VK_RETURN:
            if (plain) {
                Key = 0;
                impl_->Activate(impl_->selection->currentIndex());
            }
            return;
        case desktop::VK_BACK:
            if (plain && !path_.IsEmpty() && path_ != "/") {
                Key = 0;
                SetPath(ExtractFileDir(path_));
            }
            return;
        default: return;
    }
    if (verb.IsEmpty() || !VerbEnabled(verb)) return;
    Key = 0;
    impl_->menuItem = nullptr;
    bool execute = true;
    FireEvent(this, OnContextMenuSelect, this, verb, execute);
    if (execute && !IsDestroying()) Perform(verb, permanent);
}

void TJamShellList::KeyUp(Word& Key, TShiftState Shift) {
    if (!impl_->editing) TWinControl::KeyUp(Key, Shift);
}

void TJamShellList::KeyPress(char& Key) {
    if (!impl_->editing) TWinControl::KeyPress(Key);
}

// Enter and Esc close the in-place editor rather than pressing the form's buttons.
bool TJamShellList::WantsKey(Word Key) const {
    return impl_->editing && (Key == desktop::VK_RETURN || Key == desktop::VK_ESCAPE);
}

// Looked up when the menu first shows, not while the list is made.
void TJamShellList::LoadMenuPictures() {
    if (!itemMenu_ || itemMenu_->Images()) return;
    auto* pictures = new TImageList(this);
    const int size = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    pictures->SetSize(size, size);
    for (int i = 0; i < itemMenu_->Items()->Count() && i < int(std::size(kVerbs)); ++i)
        if (*kVerbs[i].verb) itemMenu_->Items()->Items(i)->SetImageIndex(AddThemePicture(pictures, kVerbs[i].picture));
    itemMenu_->SetImages(pictures);
}

bool TJamShellList::DoContextPopup(TPoint MousePos) {
    bool handled = false;
    FireEvent(this, OnContextPopup, this, MousePos, handled);
    if (handled || IsDestroying()) return true;
    QAbstractItemView* view = impl_->View();
    const QModelIndex at = view->indexAt(view->viewport()->mapFromGlobal(QPoint(MousePos.x, MousePos.y)));
    if (const TJamShellListItem* item = impl_->ItemAt(at)) {
        if (!impl_->selection->isRowSelected(at.row())) {
            impl_->selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            impl_->selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        }
        impl_->menuItem = item;
        const bool files = !Clipboard()->Files().empty();
        const std::vector<const TJamShellListItem*> sel = Selection();
        const bool onlyParent = sel.size() == 1 && sel[0]->parent_;
        for (int i = 0; itemMenu_ && i < itemMenu_->Items()->Count(); ++i) {
            TMenuItem* m = itemMenu_->Items()->Items(i);
            const AnsiString verb = kVerbs[i].verb;
            if (verb == "paste") m->SetEnabled(files);
            else if (verb == "rename") m->SetEnabled(sel.size() == 1 && !onlyParent);
            else if (!verb.IsEmpty() && verb != "open") m->SetEnabled(!onlyParent);
            if (!VerbEnabled(verb)) m->SetEnabled(false);
        }
        if (itemMenu_) {
            LoadMenuPictures();
            ShowPopupMenu(this, itemMenu_, MousePos);
        }
        return true;
    }
    impl_->menuItem = nullptr;
    if (!PopupMenu()) return false;
    ShowPopupMenu(this, PopupMenu(), MousePos);
    return true;
}
