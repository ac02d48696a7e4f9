#pragma once
// TrsStorage: settings in memory as a tree of named sections holding typed keys. It knows
// no files; a backend (TrsStorageData) fills it on Load and writes it on Save.
//
// Paths. Section and key paths use "\" or "/" as separators; names compare without case
// for ASCII letters. A path that begins with a separator starts at the top level, any
// other at the current section (SetRootSection). In a key path the text after the last
// separator is the key's name: "Key" lies in the current section, "Sub\Key" below it,
// "\Sec\Key" is absolute and "\Key" a key at the top level. Two separators in a row make
// the path invalid: writes to it do nothing and reads find nothing.

#include "storage/rsKeyValue.h"
#include "storage/rsStorageClient.h"

#include "platform/core/Component.h"
#include "platform/core/Sets.h"

#include <mutex>
#include <string_view>
#include <vector>

class TStream;
class TStrings;
class TrsEncryptor;
class TrsStorageData;

enum TrsStorageOption { soSaveOnClose, soSaveEmptySection };
PICTAVO_ENUM_INFO(TrsStorageOption, "soSaveOnClose", "soSaveEmptySection")
using TrsStorageOptions = Set<TrsStorageOption, soSaveOnClose, soSaveEmptySection>;
PICTAVO_SET_INFO(TrsStorageOptions)

enum TrsStorageStateItem { ssClearing, ssLoading, ssMerging, ssSaving, ssSavingChanges };
PICTAVO_ENUM_INFO(TrsStorageStateItem, "ssClearing", "ssLoading", "ssMerging", "ssSaving", "ssSavingChanges")
using TrsStorageState = Set<TrsStorageStateItem, ssClearing, ssSavingChanges>;

using TrsStorageKeyEvent = TClosure<void(TObject* Sender, const AnsiString& KeyName)>;

class TrsStorage : public TComponent {
    PICTAVO_CLASS(TrsStorage)
public:
    explicit TrsStorage(TComponent* AOwner);
    ~TrsStorage() override;

    // ---- published -----------------------------------------------------------------------
    // Opening loads at once, or once the owner has finished loading; closing saves when
    // soSaveOnClose is set, unless the last load failed (the store then holds no faithful
    // copy of the file).
    bool Active() const { return active_; }
    void SetActive(bool Value);
    TrsEncryptor* Encryptor() const { return encryptor_; }
    void SetEncryptor(TrsEncryptor* Value);
    TrsStorageData* StorageData() const { return data_; }
    void SetStorageData(TrsStorageData* Value);
    AnsiString RootSection() const { return rootSection_; }
    // Makes the section (from the top level, created when missing) the current one; an empty
    // path selects the top level. An invalid path changes nothing.
    void SetRootSection(const AnsiString& Value);
    TrsStorageOptions Options() const { return options_; }
    void SetOptions(TrsStorageOptions Value) { options_ = Value; }

    TNotifyEvent OnAfterLoad;
    TNotifyEvent OnAfterSave;
    TNotifyEvent OnBeforeLoad;
    TNotifyEvent OnBeforeSave;
    TrsStorageKeyEvent OnKeyAdd;       // also while notifications are off (every loaded key)
    TrsStorageKeyEvent OnKeyDeletion;  // before the key goes

    // ---- whole store -----------------------------------------------------------------------
    void Load();   // ClearAll, then Merge
    void Merge();  // the backend's keys overwrite, other keys stay
    void Save();
    // Removes every key and sub-section of the current section, which stays.
    void Clear();
    void ClearAll();
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    AnsiString GetVersion() const;
    TrsStorageState State() const { return state_; }
    bool LastLoadFailed() const { return lastLoadFailed_; }

    int KeyItemCount() const { return int(keys_.size()); }
    int SectionItemCount() const { return int(sections_.size()); }
    const TrsKeyItem* GetKeyItem(int Index) const;          // null outside the array
    const TrsSectionItem* GetSectionItem(int Index) const;  // null outside the array
    TrsKeyItem* KeyItemAt(int Index);
    // The current section's keys and direct sub-sections as [First, End); true when not empty.
    bool GetKeyRange(int& First, int& End) const;
    bool GetSectionChildRange(int& First, int& End) const;
    // Room for that many more items (the loader counts before it parses).
    void ReserveItems(int Sections, int Keys);

    TrsKeyWrapper* CurrentKey() { return &keyView_; }
    TrsSectionWrapper* CurrentSectionView() { return &sectionView_; }
    int CurrentSectionIndex() const { return current_; }
    int32_t CurrentSectionId() const { return IdOf(current_); }
    TrsClientList& Clients() { return clients_; }
    void DoNotification(TrsClientNotification Kind, const AnsiString& Name, int Extra = 0);

    // ---- sections --------------------------------------------------------------------------
    bool SectionAdd(const AnsiString& Path);  // scnSectionAdd with the full name
    bool SectionExist(const AnsiString& Path);
    // With all its sub-sections and keys; the top level becomes current when the current
    // section goes with it.
    bool SectionDelete(const AnsiString& Path);
    // Clear of that section (created when missing); the current section stays.
    bool SectionClear(const AnsiString& Path);
    // Moves the content of a section to another (created when missing, its old content
    // replaced) and deletes the old one. Onto itself it does nothing; into its own sub-tree
    // it is refused (false).
    bool SectionRename(const AnsiString& OldPath, const AnsiString& NewPath);
    // Binary section stream of the section's content (an empty path: the top level).
    void SectionSaveToStream(const AnsiString& Path, TStream* Stream);
    // Replaces the section's content (created when missing) with a section stream read from
    // the stream's position. Short data raises "Can't load section ... from stream.".
    void SectionLoadFromStream(const AnsiString& Path, TStream* Stream);

    int SectionCount() const;               // direct sub-sections of the current section
    void SectionList(TStrings* List) const;
    AnsiString SectionName() const;         // own name of the current section
    AnsiString SectionFullName(int Index) const;  // "A\B"; "" for -1
    int SectionLevel(int Index) const;      // 1 for a top-level section, 0 past the end
    // Walk the whole section array; each gives the new index or -1.
    int SectionFirst();
    int SectionLast();
    int SectionNext();
    int SectionPrior();
    bool ChangeDownRootSection(const AnsiString& Name);
    bool ChangeUpRootSection();

    AnsiString SectionNameById(int32_t Id) const;
    AnsiString SectionFullNameById(int32_t Id) const;
    int SectionLevelById(int32_t Id) const;
    int SectionIndexById(int32_t Id) const;  // -1 for 0 and unknown ids

    // ---- keys ------------------------------------------------------------------------------
    bool KeyExist(const AnsiString& Path);
    bool KeyDelete(const AnsiString& Path);
    bool KeyRename(const AnsiString& OldPath, const AnsiString& NewPath);
    int KeyCount() const;                    // keys of the current section
    void KeyList(TStrings* List) const;
    // Walk the current section's keys, or every key when RootSection is empty.
    int KeyFirst();
    int KeyLast();
    int KeyNext();
    int KeyPrior();

    int GetKeyType(const AnsiString& Path);  // -1 for a missing key
    void SetKeyType(const AnsiString& Path, TrsKeyType Code);
    uint16_t GetKeyOptions(const AnsiString& Path);
    void SetKeyOptions(const AnsiString& Path, uint16_t Options);
    Variant GetValue(const AnsiString& Path);  // unassigned for a missing key
    void SetValue(const AnsiString& Path, const Variant& Value);

    // Reads give the default for a missing key, else the converted value.
    AnsiString ReadString(const AnsiString& Path, const AnsiString& Default);
    AnsiString ReadText(const AnsiString& Path, const AnsiString& Default) { return ReadString(Path, Default); }
    int32_t ReadInteger(const AnsiString& Path, int32_t Default);
    int64_t ReadInt64(const AnsiString& Path, int64_t Default);
    double ReadFloat(const AnsiString& Path, double Default);
    Currency ReadCurrency(const AnsiString& Path, Currency Default);
    TDateTime ReadDateTime(const AnsiString& Path, TDateTime Default);
    bool ReadBoolean(const AnsiString& Path, bool Default);
    void* ReadPointer(const AnsiString& Path, void* Default);
    TrsPoint ReadPoint(const AnsiString& Path);  // (0, 0) for a missing key

    void WriteString(const AnsiString& Path, const AnsiString& Value);
    void WriteText(const AnsiString& Path, const AnsiString& Value) { WriteString(Path, Value); }
    void WriteInteger(const AnsiString& Path, int32_t Value);
    void WriteInt64(const AnsiString& Path, int64_t Value);
    void WriteFloat(const AnsiString& Path, double Value);
    void WriteCurrency(const AnsiString& Path, Currency Value);
    void WriteDateTime(const AnsiString& Path, TDateTime Value);
    void WriteBoolean(const AnsiString& Path, bool Value);
    void WritePoint(const AnsiString& Path, TrsPoint Value);
    void WritePointer(const AnsiString& Path, void* Value);

    // Raw bytes: ReadBuffer with Size <= 0 gives the stored length.
    void WriteBuffer(const AnsiString& Path, const void* Buffer, int Count);
    int ReadBuffer(const AnsiString& Path, void* Buffer, int Size);
    void WriteStream(const AnsiString& Path, TStream* Stream);  // the whole stream, from its start
    int ReadStream(const AnsiString& Path, TStream* Stream);    // written at its position
    // A string list as keys Name.Item0, Name.Item1, ...; surplus items of an older list go.
    void WriteStrings(const AnsiString& Path, TStrings* List);
    bool ReadStrings(const AnsiString& Path, TStrings* List);
    void WriteArray(const AnsiString& Path, const Variant& Value);
    int ReadArray(const AnsiString& Path, Variant& Value);
    // Writes, through this store's backend, only the keys that are new or changed against
    // what the given backend holds.
    void SaveChanges(TrsStorageData* Reference);

    // Index of the key, or -1; with Create, missing sections and the key are made. The
    // current-key view points at the key.
    int FindKey(std::string_view Path, bool Create);
    // Index of the section, or -1 for the top level; false when the path does not resolve.
    bool FindSection(std::string_view Path, bool Create, int& Index);

public:
    // End of loading: a pending activation (or hook) happens now.
    void Loaded() override;

protected:
    virtual void KeyOnAdd(int Index);
    virtual void KeyOnDeletion(int Index);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void BeforeDestruction() override;

private:
    friend class TrsStorageData;
    friend class TrsEncryptor;
    friend class TrsIniData;

    class NotificationsOff {
    public:
        explicit NotificationsOff(TrsStorage& s) : s_(s) { ++s_.notificationsOff_; }
        ~NotificationsOff() { --s_.notificationsOff_; }

    private:
        TrsStorage& s_;
    };
    class StateScope {
    public:
        StateScope(TrsStorage& s, TrsStorageStateItem item) : s_(s), item_(item), set_(!s.state_.Contains(item)) {
            s_.state_ << item_;
        }
        ~StateScope() {
            if (set_) s_.state_ >> item_;
        }

    private:
        TrsStorage& s_;
        TrsStorageStateItem item_;
        bool set_;
    };
    // Puts the current section back by its id (the top level when it went meanwhile).
    class SectionKeeper {
    public:
        explicit SectionKeeper(TrsStorage& s) : s_(s), id_(s.IdOf(s.current_)), root_(s.rootSection_) {}
        ~SectionKeeper() {
            const int index = id_ == 0 ? -1 : s_.SectionIndexById(id_);
            if (id_ != 0 && index < 0) s_.SelectSection(-1, AnsiString());
            else s_.SelectSection(index, root_);
        }

    private:
        TrsStorage& s_;
        int32_t id_;
        AnsiString root_;
    };

    int32_t IdOf(int index) const { return index < 0 ? 0 : sections_[size_t(index)].Id; }
    int FindChild(int32_t parentId, std::string_view name, int& insertAt) const;
    int InsertSection(int32_t parentId, std::string_view name, int at);
    bool ResolveSection(std::string_view path, int start, bool create, int& index, std::vector<int>* reached = nullptr);
    int StartOf(std::string_view path) const;
    void KeyRangeOf(int32_t sectionId, int& first, int& end) const;
    void ChildRangeOf(int32_t parentId, int& first, int& end) const;
    int FindKeyIn(int32_t sectionId, std::string_view name, int& insertAt) const;
    int InsertKey(int32_t sectionId, std::string_view name, int at);
    int FindOrAddKey(int32_t sectionId, std::string_view name);
    void DeleteKeyRange(int first, int end);
    void DeleteSections(int32_t rootId, bool keepRoot);
    void ClearSection(int index);
    void CollectSubtree(int32_t id, std::vector<int32_t>& ids) const;
    bool InSubtree(int index, int32_t rootId) const;
    void SelectSection(int index, const AnsiString& rootText);
    void StorageDataGone(TrsStorageData* data);
    void RecomputeHighestId();
    void WriteSectionStream(int index, std::string& out) const;
    void ReadSectionStream(int index, TStream* stream, const AnsiString& path);
    void ResetCaches();
    int ReadKey(const AnsiString& path);  // index of an existing key or -1; points the view
    void KeyWalkRange(int& first, int& end) const;
    int KeyWalkTo(int index);
    int SectionWalkTo(int index);

    std::vector<TrsSectionItem> sections_;
    std::vector<TrsKeyItem> keys_;
    int32_t highestId_ = 0;
    int current_ = -1;
    AnsiString rootSection_;

    // Last section path resolved for a key path, with the section it started from.
    struct {
        bool valid = false;
        AnsiString path;
        int32_t startId = 0;
        int index = -1;
        int32_t id = 0;
    } sectionCache_;
    // Last key found.
    struct {
        bool valid = false;
        int index = -1;
        int32_t sectionId = 0;
    } keyCache_;

    int keyIter_ = -1;
    int sectionIter_ = -1;
    TrsKeyWrapper keyView_;
    TrsSectionWrapper sectionView_;
    TrsClientList clients_;
    int notificationsOff_ = 0;
    std::recursive_mutex lock_;
    TrsStorageState state_;
    TrsStorageOptions options_{soSaveOnClose};
    bool active_ = false;
    bool loadPending_ = false;
    bool lastLoadFailed_ = false;
    TrsStorageData* data_ = nullptr;
    TrsEncryptor* encryptor_ = nullptr;
};
