#include "storage/rsStorage.h"

#include "storage/rsEncryptor.h"
#include "storage/rsStorageData.h"
#include "storage/rsUtils.h"

#include "platform/core/Strings.h"

#include <algorithm>

PICTAVO_BEGIN_PROPS(TrsStorage, TComponent)
    PICTAVO_PROP_DEFAULT(Active, false)
    PICTAVO_PROP(Encryptor)
    PICTAVO_PROP(StorageData)
    PICTAVO_PROP(RootSection)
    PICTAVO_PROP(Options)
    PICTAVO_EVENT(OnAfterLoad)
    PICTAVO_EVENT(OnAfterSave)
    PICTAVO_EVENT(OnBeforeLoad)
    PICTAVO_EVENT(OnBeforeSave)
    PICTAVO_EVENT(OnKeyAdd)
    PICTAVO_EVENT(OnKeyDeletion)
PICTAVO_END_PROPS

namespace {

void Fire(TrsStorage* s, const TNotifyEvent& e) {
    if (e && CanFire(s)) e(s);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

TrsStorage::TrsStorage(TComponent* AOwner) : TComponent(AOwner), keyView_(this), sectionView_(this) {}

TrsStorage::~TrsStorage() {
    // No events from here on: unlink quietly.
    if (data_) data_->RemoveStore(this);
    data_ = nullptr;
    if (encryptor_) encryptor_->storage_ = nullptr;
    encryptor_ = nullptr;
    while (clients_.Count() > 0) {
        TrsStorageClient* c = clients_.Items(clients_.Count() - 1);
        clients_.Remove(c);
        c->storage_ = nullptr;
    }
}

void TrsStorage::BeforeDestruction() {
    TComponent::BeforeDestruction();
    Close();
    ClearAll();
}

void TrsStorage::Loaded() {
    TComponent::Loaded();
    if (loadPending_) {
        loadPending_ = false;
        Load();
    }
}

void TrsStorage::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == data_) {
        if (IsDestroying() && active_) {
            // The backend goes first while the owner tears down: save through it now. An
            // error here must not escape into the tear-down.
            try {
                Close();
            } catch (...) {
                HandleApplicationException(this);
            }
        }
        StorageDataGone(static_cast<TrsStorageData*>(AComponent));
    }
    if (AComponent == encryptor_) encryptor_ = nullptr;
    if (auto* client = dynamic_cast<TrsStorageClient*>(AComponent)) clients_.Remove(client);
}

void TrsStorage::StorageDataGone(TrsStorageData* data) {
    if (data_ != data) return;
    data_->RemoveStore(this);
    data_ = nullptr;
}

void TrsStorage::SetStorageData(TrsStorageData* Value) {
    if (Value == data_) return;
    if (data_) {
        data_->RemoveStore(this);
        RemoveFreeNotification(data_);
    }
    data_ = Value;
    if (data_) {
        data_->SetStorage(this);
        FreeNotification(data_);
    }
}

void TrsStorage::SetEncryptor(TrsEncryptor* Value) {
    if (Value == encryptor_) return;
    if (encryptor_) {
        encryptor_->storage_ = nullptr;
        RemoveFreeNotification(encryptor_);
    }
    encryptor_ = Value;
    if (encryptor_) {
        if (encryptor_->storage_ && encryptor_->storage_ != this) encryptor_->storage_->SetEncryptor(nullptr);
        encryptor_->storage_ = this;
        FreeNotification(encryptor_);
    }
}

AnsiString TrsStorage::GetVersion() const { return rsLibraryVersion; }

// ---- lifecycle ------------------------------------------------------------------------------

void TrsStorage::SetActive(bool Value) {
    if (Value == active_) return;
    if (Value) {
        const bool designing = ComponentState().Contains(csDesigning);
        if (!designing) {
            const bool loading = ComponentState().Contains(csLoading) ||
                                 (Owner() && Owner()->ComponentState().Contains(csLoading));
            if (loading) loadPending_ = true;
            else Load();
        }
        active_ = true;
        return;
    }
    const bool save = options_.Contains(soSaveOnClose) && !ComponentState().Contains(csDesigning) && !lastLoadFailed_;
    active_ = false;
    if (save) Save();
}

void TrsStorage::Load() {
    StateScope loading(*this, ssLoading);
    lastLoadFailed_ = true;
    ClearAll();
    Merge();
    lastLoadFailed_ = false;
}

void TrsStorage::Merge() {
    StateScope merging(*this, state_.Contains(ssLoading) ? ssLoading : ssMerging);
    Fire(this, OnBeforeLoad);
    if (data_) {
        {
            NotificationsOff quiet(*this);
            data_->SetStorage(this);
            data_->Load();
            if (encryptor_ && encryptor_->Active()) encryptor_->DoDecrypt();
        }
        DoNotification(scnLoad, AnsiString());
    }
    Fire(this, OnAfterLoad);
}

void TrsStorage::Save() {
    StateScope saving(*this, ssSaving);
    Fire(this, OnBeforeSave);
    if (data_) {
        const bool crypt = encryptor_ && encryptor_->Active();
        const AnsiString root = rootSection_;
        // Enciphering may rebuild the whole tree: work from the top level and come back to
        // the root section by its path.
        auto cipher = [&](bool encrypt) {
            if (!crypt) return;
            SelectSection(-1, AnsiString());
            if (encrypt) encryptor_->DoEncrypt();
            else encryptor_->DoDecrypt();
            int index = -1;
            if (ResolveSection(root, -1, false, index)) SelectSection(index, root);
        };
        cipher(true);
        try {
            data_->SetStorage(this);
            data_->Save();
        } catch (...) {
            cipher(false);
            throw;
        }
        cipher(false);
    }
    Fire(this, OnAfterSave);
}

void TrsStorage::DoNotification(TrsClientNotification Kind, const AnsiString& Name, int Extra) {
    if (notificationsOff_ == 0) clients_.Notify(Kind, Name, Extra);
}

// ---- arrays -------------------------------------------------------------------------------

const TrsKeyItem* TrsStorage::GetKeyItem(int Index) const {
    return Index >= 0 && Index < int(keys_.size()) ? &keys_[size_t(Index)] : nullptr;
}

TrsKeyItem* TrsStorage::KeyItemAt(int Index) {
    return Index >= 0 && Index < int(keys_.size()) ? &keys_[size_t(Index)] : nullptr;
}

const TrsSectionItem* TrsStorage::GetSectionItem(int Index) const {
    return Index >= 0 && Index < int(sections_.size()) ? &sections_[size_t(Index)] : nullptr;
}

void TrsStorage::ReserveItems(int Sections, int Keys) {
    if (Sections > 0) sections_.reserve(sections_.size() + size_t(Sections));
    if (Keys > 0) keys_.reserve(keys_.size() + size_t(Keys));
}

void TrsStorage::KeyRangeOf(int32_t sectionId, int& first, int& end) const {
    auto lo = std::lower_bound(keys_.begin(), keys_.end(), sectionId,
                               [](const TrsKeyItem& k, int32_t id) { return k.SectionId < id; });
    auto hi = std::upper_bound(lo, keys_.end(), sectionId,
                               [](int32_t id, const TrsKeyItem& k) { return id < k.SectionId; });
    first = int(lo - keys_.begin());
    end = int(hi - keys_.begin());
}

void TrsStorage::ChildRangeOf(int32_t parentId, int& first, int& end) const {
    auto lo = std::lower_bound(sections_.begin(), sections_.end(), parentId,
                               [](const TrsSectionItem& s, int32_t id) { return s.ParentId < id; });
    auto hi = std::upper_bound(lo, sections_.end(), parentId,
                               [](int32_t id, const TrsSectionItem& s) { return id < s.ParentId; });
    first = int(lo - sections_.begin());
    end = int(hi - sections_.begin());
}

bool TrsStorage::GetKeyRange(int& First, int& End) const {
    KeyRangeOf(IdOf(current_), First, End);
    return First < End;
}

bool TrsStorage::GetSectionChildRange(int& First, int& End) const {
    ChildRangeOf(IdOf(current_), First, End);
    return First < End;
}

void TrsStorage::ResetCaches() {
    sectionCache_.valid = false;
    keyCache_.valid = false;
}

// ---- sections: look-up and creation -----------------------------------------------------------

int TrsStorage::FindChild(int32_t parentId, std::string_view name, int& insertAt) const {
    size_t lo = 0, hi = sections_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const TrsSectionItem& s = sections_[mid];
        const int cmp = s.ParentId != parentId ? (s.ParentId < parentId ? -1 : 1) : RSLCompareText(s.Name, name);
        if (cmp < 0) lo = mid + 1;
        else hi = mid;
    }
    insertAt = int(lo);
    if (lo < sections_.size() && sections_[lo].ParentId == parentId && RSLCompareText(sections_[lo].Name, name) == 0)
        return int(lo);
    return -1;
}

int TrsStorage::InsertSection(int32_t parentId, std::string_view name, int at) {
    TrsSectionItem item;
    item.Name = AnsiString(name);
    item.Id = ++highestId_;
    item.ParentId = parentId;
    sections_.insert(sections_.begin() + at, std::move(item));
    if (current_ >= at) ++current_;
    if (sectionIter_ >= at) ++sectionIter_;
    if (sectionView_.Index() >= at) sectionView_.SetIndex(sectionView_.Index() + 1);
    if (sectionCache_.valid && sectionCache_.index >= at) ++sectionCache_.index;
    return at;
}

int TrsStorage::SectionIndexById(int32_t Id) const {
    if (Id == 0) return -1;
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].Id == Id) return int(i);
    return -1;
}

int TrsStorage::StartOf(std::string_view path) const {
    return !path.empty() && IsSectionSeparator(path.front()) ? -1 : current_;
}

bool TrsStorage::ResolveSection(std::string_view path, int start, bool create, int& index, std::vector<int>* reached) {
    size_t pos = 0;
    const size_t n = path.size();
    while (pos < n && IsSectionSeparator(path[pos])) ++pos;
    // Two separators in a row spoil the whole path: check before anything is created.
    for (size_t i = pos; i + 1 < n; ++i)
        if (IsSectionSeparator(path[i]) && IsSectionSeparator(path[i + 1])) return false;
    int cur = start;
    if (reached) reached->push_back(cur);
    while (pos < n) {
        size_t sep = pos;
        while (sep < n && !IsSectionSeparator(path[sep])) ++sep;
        const std::string_view name = path.substr(pos, sep - pos);
        int at = 0;
        int child = FindChild(IdOf(cur), name, at);
        if (child < 0) {
            if (!create) return false;
            // The child sorts after its parent and every ancestor (larger parent id), so the
            // indexes already reached stay valid.
            child = InsertSection(IdOf(cur), name, at);
        }
        cur = child;
        if (reached) reached->push_back(cur);
        if (sep == n) break;
        pos = sep + 1;  // a single trailing separator ends the path
    }
    index = cur;
    return true;
}

bool TrsStorage::FindSection(std::string_view Path, bool Create, int& Index) {
    return ResolveSection(Path, StartOf(Path), Create, Index);
}

void TrsStorage::SelectSection(int index, const AnsiString& rootText) {
    current_ = index;
    rootSection_ = index < 0 ? AnsiString() : rootText;
}

void TrsStorage::SetRootSection(const AnsiString& Value) {
    int index = -1;
    if (!ResolveSection(Value, -1, true, index)) return;
    current_ = index;
    rootSection_ = Value;
    DoNotification(scnRootSectionChanged, Value);
}

bool TrsStorage::ChangeDownRootSection(const AnsiString& Name) {
    int index = -1;
    if (Name.IsEmpty() || !ResolveSection(Name, current_, false, index)) return false;
    AnsiString root = rootSection_;
    while (!root.IsEmpty() && IsSectionSeparator(root[root.Length()])) root.SetLength(root.Length() - 1);
    current_ = index;
    rootSection_ = root.IsEmpty() ? Name : root + "\\" + Name;
    DoNotification(scnRootSectionChanged, rootSection_);
    return true;
}

bool TrsStorage::ChangeUpRootSection() {
    if (current_ < 0) return false;
    current_ = SectionIndexById(sections_[size_t(current_)].ParentId);
    AnsiString root = rootSection_;
    while (!root.IsEmpty() && IsSectionSeparator(root[root.Length()])) root.SetLength(root.Length() - 1);
    int cut = root.Length();
    while (cut > 0 && !IsSectionSeparator(root[cut])) --cut;
    while (cut > 0 && IsSectionSeparator(root[cut])) --cut;
    rootSection_ = current_ < 0 ? AnsiString() : root.SubString(1, cut);
    DoNotification(scnRootSectionChanged, rootSection_);
    return true;
}

// ---- sections: names and walking ----------------------------------------------------------------

AnsiString TrsStorage::SectionNameById(int32_t Id) const {
    const TrsSectionItem* s = GetSectionItem(SectionIndexById(Id));
    return s ? s->Name : AnsiString();
}

AnsiString TrsStorage::SectionFullName(int Index) const {
    const TrsSectionItem* s = GetSectionItem(Index);
    if (!s) return AnsiString();
    AnsiString name = s->Name;
    for (int p = SectionIndexById(s->ParentId); p >= 0; p = SectionIndexById(sections_[size_t(p)].ParentId))
        name = sections_[size_t(p)].Name + "\\" + name;
    return name;
}

AnsiString TrsStorage::SectionFullNameById(int32_t Id) const { return SectionFullName(SectionIndexById(Id)); }

int TrsStorage::SectionLevel(int Index) const {
    if (!GetSectionItem(Index)) return 0;
    int level = 0;
    for (int p = Index; p >= 0; p = SectionIndexById(sections_[size_t(p)].ParentId)) ++level;
    return level;
}

int TrsStorage::SectionLevelById(int32_t Id) const { return SectionLevel(SectionIndexById(Id)); }

AnsiString TrsStorage::SectionName() const {
    const TrsSectionItem* s = GetSectionItem(current_);
    return s ? s->Name : AnsiString();
}

int TrsStorage::SectionCount() const {
    int first = 0, end = 0;
    ChildRangeOf(IdOf(current_), first, end);
    return end - first;
}

void TrsStorage::SectionList(TStrings* List) const {
    if (!List) return;
    int first = 0, end = 0;
    ChildRangeOf(IdOf(current_), first, end);
    List->BeginUpdate();
    List->Clear();
    for (int i = first; i < end; ++i) List->Add(sections_[size_t(i)].Name);
    List->EndUpdate();
}

int TrsStorage::SectionWalkTo(int index) {
    sectionIter_ = index;
    sectionView_.SetIndex(index);
    return index;
}

int TrsStorage::SectionFirst() { return SectionWalkTo(sections_.empty() ? -1 : 0); }

int TrsStorage::SectionLast() { return SectionWalkTo(int(sections_.size()) - 1); }

int TrsStorage::SectionNext() {
    return SectionWalkTo(sectionIter_ >= 0 && sectionIter_ + 1 < int(sections_.size()) ? sectionIter_ + 1 : -1);
}

int TrsStorage::SectionPrior() {
    return SectionWalkTo(sectionIter_ > 0 && sectionIter_ <= int(sections_.size()) ? sectionIter_ - 1 : -1);
}

// ---- sections: removal ------------------------------------------------------------------------

void TrsStorage::CollectSubtree(int32_t id, std::vector<int32_t>& ids) const {
    ids.push_back(id);
    for (size_t i = ids.size() - 1; i < ids.size(); ++i) {
        int first = 0, end = 0;
        ChildRangeOf(ids[i], first, end);
        for (int c = first; c < end; ++c) ids.push_back(sections_[size_t(c)].Id);
    }
}

bool TrsStorage::InSubtree(int index, int32_t rootId) const {
    for (int p = index; p >= 0; p = SectionIndexById(sections_[size_t(p)].ParentId))
        if (sections_[size_t(p)].Id == rootId) return true;
    return false;
}

// Removes the sub-tree below rootId, deepest sections first, each with its keys; then the
// root's own keys, and the root item itself unless keepRoot.
void TrsStorage::DeleteSections(int32_t rootId, bool keepRoot) {
    std::vector<int32_t> ids;
    CollectSubtree(rootId, ids);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        int first = 0, end = 0;
        KeyRangeOf(*it, first, end);
        DeleteKeyRange(first, end);
    }
    const int32_t currentId = IdOf(current_);
    const int32_t viewId = IdOf(sectionView_.Index() < int(sections_.size()) ? sectionView_.Index() : -1);
    std::vector<int32_t> gone(ids.begin() + (keepRoot ? 1 : 0), ids.end());
    std::sort(gone.begin(), gone.end());
    std::erase_if(sections_, [&](const TrsSectionItem& s) { return std::binary_search(gone.begin(), gone.end(), s.Id); });
    const int currentIndex = SectionIndexById(currentId);
    if (currentId != 0 && currentIndex < 0) SelectSection(-1, AnsiString());
    else current_ = currentIndex;
    sectionView_.SetIndex(viewId == 0 ? -1 : SectionIndexById(viewId));
    sectionIter_ = -1;
    ResetCaches();
}

void TrsStorage::DeleteKeyRange(int first, int end) {
    if (first >= end) return;
    for (int i = first; i < end && i < int(keys_.size()); ++i) KeyOnDeletion(i);
    keys_.erase(keys_.begin() + first, keys_.begin() + end);
    const int count = end - first;
    auto shift = [&](int index) { return index >= end ? index - count : (index >= first ? -1 : index); };
    keyIter_ = shift(keyIter_);
    keyView_.SetIndex(shift(keyView_.Index()));
    keyCache_.valid = false;
}

void TrsStorage::RecomputeHighestId() {
    highestId_ = 0;
    for (const TrsSectionItem& s : sections_) highestId_ = std::max(highestId_, s.Id);
}

void TrsStorage::ClearSection(int index) {
    {
        NotificationsOff quiet(*this);
        DeleteSections(IdOf(index), true);
        RecomputeHighestId();
    }
    DoNotification(scnSectionClear, SectionFullName(index));
}

void TrsStorage::Clear() { ClearSection(current_); }

void TrsStorage::ClearAll() {
    StateScope clearing(*this, ssClearing);
    {
        NotificationsOff quiet(*this);
        for (int i = 0; i < int(keys_.size()); ++i) KeyOnDeletion(i);
        keys_.clear();
        sections_.clear();
        SelectSection(-1, AnsiString());
        highestId_ = 0;
        keyIter_ = -1;
        sectionIter_ = -1;
        keyView_.SetIndex(-1);
        sectionView_.SetIndex(-1);
        ResetCaches();
    }
    DoNotification(scnClear, AnsiString());
}

bool TrsStorage::SectionAdd(const AnsiString& Path) {
    int index = -1;
    if (!FindSection(Path, true, index)) return false;
    DoNotification(scnSectionAdd, SectionFullName(index));
    return true;
}

bool TrsStorage::SectionExist(const AnsiString& Path) {
    int index = -1;
    return FindSection(Path, false, index);
}

bool TrsStorage::SectionDelete(const AnsiString& Path) {
    int index = -1;
    if (!FindSection(Path, false, index) || index < 0) return false;
    const AnsiString fullName = SectionFullName(index);
    DeleteSections(sections_[size_t(index)].Id, false);
    DoNotification(scnSectionDelete, fullName);
    return true;
}

bool TrsStorage::SectionClear(const AnsiString& Path) {
    SectionKeeper keep(*this);
    int index = -1;
    if (!FindSection(Path, true, index)) return false;
    ClearSection(index);
    return true;
}

// ---- keys -------------------------------------------------------------------------------------

int TrsStorage::FindKeyIn(int32_t sectionId, std::string_view name, int& insertAt) const {
    size_t lo = 0, hi = keys_.size();
    // Loading appends in order: try the end first.
    if (hi > 0) {
        const TrsKeyItem& last = keys_.back();
        if (last.SectionId < sectionId || (last.SectionId == sectionId && RSLCompareText(last.Name, name) < 0)) {
            insertAt = int(hi);
            return -1;
        }
    }
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const TrsKeyItem& k = keys_[mid];
        const int cmp = k.SectionId != sectionId ? (k.SectionId < sectionId ? -1 : 1) : RSLCompareText(k.Name, name);
        if (cmp < 0) lo = mid + 1;
        else hi = mid;
    }
    insertAt = int(lo);
    if (lo < keys_.size() && keys_[lo].SectionId == sectionId && RSLCompareText(keys_[lo].Name, name) == 0)
        return int(lo);
    return -1;
}

int TrsStorage::InsertKey(int32_t sectionId, std::string_view name, int at) {
    TrsKeyItem item;
    item.Name = AnsiString(name);
    item.SectionId = sectionId;
    keys_.insert(keys_.begin() + at, std::move(item));
    if (keyIter_ >= at) ++keyIter_;
    if (keyCache_.valid && keyCache_.index >= at) ++keyCache_.index;
    KeyOnAdd(at);
    return at;
}

int TrsStorage::FindOrAddKey(int32_t sectionId, std::string_view name) {
    int at = 0;
    const int index = FindKeyIn(sectionId, name, at);
    return index >= 0 ? index : InsertKey(sectionId, name, at);
}

void TrsStorage::KeyOnAdd(int Index) {
    keyView_.SetIndex(Index);
    const bool notify = notificationsOff_ == 0 && clients_.Count() > 0;
    if (!notify && !OnKeyAdd) return;  // loading a file: nobody listens
    const AnsiString name = keys_[size_t(Index)].Name;
    if (notify) DoNotification(scnKeyAdd, name);
    if (OnKeyAdd && CanFire(this)) OnKeyAdd(this, name);
}

void TrsStorage::KeyOnDeletion(int Index) {
    keyView_.SetIndex(Index);
    const bool notify = notificationsOff_ == 0 && clients_.Count() > 0;
    if (!notify && !OnKeyDeletion) return;
    const AnsiString name = keys_[size_t(Index)].Name;
    if (notify) DoNotification(scnKeyDelete, name);
    if (OnKeyDeletion && CanFire(this)) OnKeyDeletion(this, name);
}

int TrsStorage::FindKey(std::string_view Path, bool Create) {
    int section = current_;
    std::string_view name = Path;
    size_t sep = Path.size();
    while (sep > 0 && !IsSectionSeparator(Path[sep - 1])) --sep;
    if (sep > 0) {
        const std::string_view sectionPart = Path.substr(0, sep);
        name = Path.substr(sep);
        const int start = StartOf(sectionPart);
        const int32_t startId = IdOf(start);
        const auto& c = sectionCache_;
        if (c.valid && c.startId == startId && c.index < int(sections_.size()) && IdOf(c.index) == c.id &&
            RSLCompareText(c.path, sectionPart) == 0) {
            section = c.index;
        } else {
            if (!ResolveSection(sectionPart, start, Create, section)) return -1;
            sectionCache_.valid = true;
            sectionCache_.path = AnsiString(sectionPart);
            sectionCache_.startId = startId;
            sectionCache_.index = section;
            sectionCache_.id = IdOf(section);
        }
    }
    const int32_t sectionId = IdOf(section);
    int index = -1;
    const auto& k = keyCache_;
    if (k.valid && k.sectionId == sectionId && k.index >= 0 && k.index < int(keys_.size()) &&
        keys_[size_t(k.index)].SectionId == sectionId && RSLCompareText(keys_[size_t(k.index)].Name, name) == 0) {
        index = k.index;
    } else {
        int at = 0;
        index = FindKeyIn(sectionId, name, at);
        if (index < 0) {
            if (!Create) return -1;
            index = InsertKey(sectionId, name, at);
        }
    }
    keyCache_.valid = true;
    keyCache_.index = index;
    keyCache_.sectionId = sectionId;
    keyView_.SetIndex(index);
    return index;
}

int TrsStorage::ReadKey(const AnsiString& path) { return FindKey(path, false); }

bool TrsStorage::KeyExist(const AnsiString& Path) { return ReadKey(Path) >= 0; }

bool TrsStorage::KeyDelete(const AnsiString& Path) {
    const int index = ReadKey(Path);
    if (index < 0) return false;
    DeleteKeyRange(index, index + 1);
    return true;
}

bool TrsStorage::KeyRename(const AnsiString& OldPath, const AnsiString& NewPath) {
    const int from = ReadKey(OldPath);
    if (from < 0) return false;
    const int32_t fromSection = keys_[size_t(from)].SectionId;
    const AnsiString fromName = keys_[size_t(from)].Name;
    const TrsKeyValue value = keys_[size_t(from)].Value;
    const int existing = ReadKey(NewPath);
    if (existing == from) return true;  // its own name
    const int to = FindKey(NewPath, true);
    if (to < 0) return false;
    keys_[size_t(to)].Value = value;
    int at = 0;
    const int old = FindKeyIn(fromSection, fromName, at);
    if (old >= 0) DeleteKeyRange(old, old + 1);
    FindKey(NewPath, false);
    return true;
}

int TrsStorage::KeyCount() const {
    int first = 0, end = 0;
    KeyRangeOf(IdOf(current_), first, end);
    return end - first;
}

void TrsStorage::KeyList(TStrings* List) const {
    if (!List) return;
    int first = 0, end = 0;
    KeyRangeOf(IdOf(current_), first, end);
    List->BeginUpdate();
    List->Clear();
    for (int i = first; i < end; ++i) List->Add(keys_[size_t(i)].Name);
    List->EndUpdate();
}

void TrsStorage::KeyWalkRange(int& first, int& end) const {
    first = 0;
    end = int(keys_.size());
    if (!rootSection_.IsEmpty()) KeyRangeOf(IdOf(current_), first, end);
}

int TrsStorage::KeyWalkTo(int index) {
    keyIter_ = index;
    keyView_.SetIndex(index);
    return index;
}

int TrsStorage::KeyFirst() {
    int first, end;
    KeyWalkRange(first, end);
    return KeyWalkTo(first < end ? first : -1);
}

int TrsStorage::KeyLast() {
    int first, end;
    KeyWalkRange(first, end);
    return KeyWalkTo(first < end ? end - 1 : -1);
}

int TrsStorage::KeyNext() {
    int first, end;
    KeyWalkRange(first, end);
    return KeyWalkTo(keyIter_ >= first && keyIter_ + 1 < end ? keyIter_ + 1 : -1);
}

int TrsStorage::KeyPrior() {
    int first, end;
    KeyWalkRange(first, end);
    return KeyWalkTo(keyIter_ > first && keyIter_ < end ? keyIter_ - 1 : -1);
}

int TrsStorage::GetKeyType(const AnsiString& Path) {
    const int index = ReadKey(Path);
    return index < 0 ? -1 : keys_[size_t(index)].Value.Type;
}

void TrsStorage::SetKeyType(const AnsiString& Path, TrsKeyType Code) {
    const int index = ReadKey(Path);
    if (index >= 0) keys_[size_t(index)].Value.Type = Code;
}

uint16_t TrsStorage::GetKeyOptions(const AnsiString& Path) {
    const int index = ReadKey(Path);
    return index < 0 ? 0 : keys_[size_t(index)].Value.Options;
}

void TrsStorage::SetKeyOptions(const AnsiString& Path, uint16_t Options) {
    const int index = ReadKey(Path);
    if (index >= 0) keys_[size_t(index)].Value.Options = Options;
}

Variant TrsStorage::GetValue(const AnsiString& Path) {
    return ReadKey(Path) < 0 ? Variant() : keyView_.GetAsVariant();
}

void TrsStorage::SetValue(const AnsiString& Path, const Variant& Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsVariant(Value);
}

// ---- typed reads and writes -------------------------------------------------------------------

AnsiString TrsStorage::ReadString(const AnsiString& Path, const AnsiString& Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsString();
}
int32_t TrsStorage::ReadInteger(const AnsiString& Path, int32_t Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsInteger();
}
int64_t TrsStorage::ReadInt64(const AnsiString& Path, int64_t Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsInt64();
}
double TrsStorage::ReadFloat(const AnsiString& Path, double Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsFloat();
}
Currency TrsStorage::ReadCurrency(const AnsiString& Path, Currency Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsCurrency();
}
TDateTime TrsStorage::ReadDateTime(const AnsiString& Path, TDateTime Default) {
    if (ReadKey(Path) < 0) return Default;
    // A fixed-form date that did not parse is kept as its text, so that a save writes it
    // back; read, it is no date at all, as if the file had not had it.
    const TrsKeyValue& v = keyView_.Item()->Value;
    const std::string_view text = v.Str.str();
    if (v.Type == rsktString && text.size() >= 7 && RSLCompareText(text.substr(0, 7), "fxdate:") == 0) return Default;
    return keyView_.GetAsDateTime();
}
bool TrsStorage::ReadBoolean(const AnsiString& Path, bool Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsBoolean();
}
void* TrsStorage::ReadPointer(const AnsiString& Path, void* Default) {
    return ReadKey(Path) < 0 ? Default : keyView_.GetAsPointer();
}
TrsPoint TrsStorage::ReadPoint(const AnsiString& Path) {
    return ReadKey(Path) < 0 ? TrsPoint() : keyView_.GetAsPoint();
}

void TrsStorage::WriteString(const AnsiString& Path, const AnsiString& Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsString(Value);
}
void TrsStorage::WriteInteger(const AnsiString& Path, int32_t Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsInteger(Value);
}
void TrsStorage::WriteInt64(const AnsiString& Path, int64_t Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsInt64(Value);
}
void TrsStorage::WriteFloat(const AnsiString& Path, double Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsFloat(Value);
}
void TrsStorage::WriteCurrency(const AnsiString& Path, Currency Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsCurrency(Value);
}
void TrsStorage::WriteDateTime(const AnsiString& Path, TDateTime Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsDateTime(Value);
}
void TrsStorage::WriteBoolean(const AnsiString& Path, bool Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsBoolean(Value);
}
void TrsStorage::WritePoint(const AnsiString& Path, TrsPoint Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsPoint(Value);
}
void TrsStorage::WritePointer(const AnsiString& Path, void* Value) {
    if (FindKey(Path, true) >= 0) keyView_.SetAsPointer(Value);
}
