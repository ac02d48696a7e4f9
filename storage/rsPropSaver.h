#pragma once
// TrsPropSaver: copies a declared list of a form's control properties (and of named values
// the form supplies itself) into one section of a settings store and back, together with
// the form's window placement ("FormPlacement").
//
// Property paths are "Component.Property", longer paths through published object
// properties ("FontDialog.Font.Name"), paths through a collection (the property of every
// item, kept as one comma-separated text), or a bare property of the owner. Values keep
// their kind: integers as integers, enumerations and sets by their names, floats as
// floats, string lists as their text, components by name.
//
// Loading is forgiving: an entry whose stored value does not convert to its property is
// skipped and named in SkippedKeys(); the other entries load.

#include "storage/rsKeyValue.h"
#include "storage/rsProperty.h"
#include "storage/rsStorageClient.h"

#include "platform/core/Sets.h"

class TCollection;
class TStrings;

enum TrsPropSaverOption {
    poStoreFormPlacement, poStoreDefValues, poEncryptFormPlacement, poNotRestoreCollectionItemsCount,
    poNotRestoreMinimizedFormPlacement
};
PICTAVO_ENUM_INFO(TrsPropSaverOption, "poStoreFormPlacement", "poStoreDefValues", "poEncryptFormPlacement",
                  "poNotRestoreCollectionItemsCount", "poNotRestoreMinimizedFormPlacement")
using TrsPropSaverOptions = Set<TrsPropSaverOption, poStoreFormPlacement, poNotRestoreMinimizedFormPlacement>;
PICTAVO_SET_INFO(TrsPropSaverOptions)

enum TrsPropSaverFormPlacement { pfpPlacement, pfpSize, pfpState };
PICTAVO_ENUM_INFO(TrsPropSaverFormPlacement, "pfpPlacement", "pfpSize", "pfpState")
using TrsPropSaverFormPlacements = Set<TrsPropSaverFormPlacement, pfpPlacement, pfpState>;
PICTAVO_SET_INFO(TrsPropSaverFormPlacements)

enum TrsPropSaverLoad { wlManual, wlOnActivate, wlOnCreate, wlOnShow };
PICTAVO_ENUM_INFO(TrsPropSaverLoad, "wlManual", "wlOnActivate", "wlOnCreate", "wlOnShow")
enum TrsPropSaverSave { wsManual, wsOnClose, wsOnDeactivate, wsOnDestroy, wsOnHide };
PICTAVO_ENUM_INFO(TrsPropSaverSave, "wsManual", "wsOnClose", "wsOnDeactivate", "wsOnDestroy", "wsOnHide")
enum TrsPropSaverStateItem { psLoadValues, psSaveValues };
PICTAVO_ENUM_INFO(TrsPropSaverStateItem, "psLoadValues", "psSaveValues")
using TrsPropSaverStates = Set<TrsPropSaverStateItem, psLoadValues, psSaveValues>;

using TrsUserPropertyEvent = TClosure<void(TObject* Sender, const AnsiString& PropName, Variant& Value)>;
using TrsPropertyEvent =
    TClosure<void(TObject* Sender, TObject* Instance, const AnsiString& PropName, Variant& Value, bool& Allow)>;
using TrsCloseQueryEvent = TClosure<void(TObject* Sender, bool& CanClose)>;

class TrsPropSaver : public TrsStorageClient {
    PICTAVO_CLASS(TrsPropSaver)
public:
    explicit TrsPropSaver(TComponent* AOwner);
    ~TrsPropSaver() override;

    // ---- published -----------------------------------------------------------------------
    AnsiString RootSection() const { return rootSection_; }
    void SetRootSection(const AnsiString& Value) { rootSection_ = Value; }
    TStrings* Properties() const { return properties_; }
    void SetProperties(TStrings* Value);
    // Switching poStoreFormPlacement switches all placement parts on or off.
    TrsPropSaverOptions Options() const { return options_; }
    void SetOptions(TrsPropSaverOptions Value);
    // A non-empty set switches poStoreFormPlacement on, the empty set off.
    TrsPropSaverFormPlacements FormPlacementOptions() const { return placementOptions_; }
    void SetFormPlacementOptions(TrsPropSaverFormPlacements Value);
    TrsPropSaverLoad WhenLoad() const { return whenLoad_; }
    void SetWhenLoad(TrsPropSaverLoad Value);
    TrsPropSaverSave WhenSave() const { return whenSave_; }
    void SetWhenSave(TrsPropSaverSave Value);
    TrsAddInProperties* CustomProperties() const { return customProperties_; }
    void SetCustomProperties(TrsAddInProperties* Value);

    TNotifyEvent OnBeforeLoad;
    TNotifyEvent OnAfterLoad;
    TNotifyEvent OnBeforeSave;
    TNotifyEvent OnAfterSave;
    TrsUserPropertyEvent OnGetUserProperty;
    TrsUserPropertyEvent OnSetUserProperty;
    TrsPropertyEvent OnGetProperty;
    TrsPropertyEvent OnSetProperty;

    // ---- operations ----------------------------------------------------------------------
    // Store -> form: every enabled entry that is not save-only, then the window placement.
    // The store's current section is the root section afterwards (created when missing).
    void LoadValues();
    // Form -> store: every entry that is not load-only; keys without a value worth storing
    // are removed.
    void SaveValues();
    // Keys that the last LoadValues skipped because their value did not convert, as
    // "key=reason" lines.
    TStrings* SkippedKeys() const { return skipped_; }

    // The store's value under the saver's section; else the default of the entry with that
    // key name; else unassigned.
    Variant GetValue(const AnsiString& Name);
    void SetValue(const AnsiString& Name, const Variant& Value);
    bool GetPublishProperty(const AnsiString& Path, Variant& Value);
    bool SetPublishProperty(const AnsiString& Path, const Variant& Value);
    bool GetUserProperty(const AnsiString& Name, Variant& Value);
    bool SetUserProperty(const AnsiString& Name, const Variant& Value);
    bool GetCustomProperty(const AnsiString& Path, Variant& Value);
    bool SetCustomProperty(const AnsiString& Path, const Variant& Value);
    // Ten integers: flags, show command, minimised x and y, maximised x and y, and the
    // normal rectangle (left, top, right, bottom); empty when the owner is no form.
    AnsiString GetFormPlacement();
    // Applied only to a form and only for exactly ten parts; a part that is no integer
    // raises EConvertError.
    void SetFormPlacement(const AnsiString& Text);
    // Resolves a property path from the owner: Instance gets the object, Path what remains
    // of it (the property name, or an item's path below a collection).
    bool FindInstance(TObject*& Instance, AnsiString& Path);
    // "Name" among the owner's components, "Form.Name" among a form's (or a data module's).
    TComponent* rsFindGlobalComponent(const AnsiString& Name);
    static int rsStringParamsCount(const AnsiString& Text);
    static AnsiString rsStringParams(const AnsiString& Text, int Index);

    TrsPropSaverStates State() const { return state_; }
    // "\Root\": the prefix of the saver's keys from the top level.
    AnsiString SectionPrefix() const;

public:
    // End of loading: a pending activation (or hook) happens now.
    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void BeforeDestruction() override;

private:
    bool FindInstanceFrom(TObject* start, TObject*& instance, AnsiString& path);
    bool ReadProperty(TObject* obj, const AnsiString& prop, TrsKeyWrapper& out);
    bool WriteProperty(TObject* obj, const AnsiString& prop, const TrsKeyWrapper& in);
    bool IntGetPublishProperty(const AnsiString& path, TrsKeyWrapper& out);
    bool IntSetPublishProperty(const AnsiString& path, const TrsKeyWrapper& in);
    AnsiString CollectionText(TCollection* c, const AnsiString& itemPath);
    void LoadCollection(TCollection* c, const AnsiString& itemPath, const AnsiString& text);
    AnsiString KeyPath(const AnsiString& keyName) const;
    TComponent* PlacementForm() const;
    void ListForEncryption(const AnsiString& path);

    template <class E>
    E* OwnerEvent(const char* name);
    void HookLoad();
    void UnhookLoad();
    void HookSave();
    void UnhookSave();
    void HookedLoad(TObject* Sender);
    void HookedSave(TObject* Sender);
    void HookedCloseQuery(TObject* Sender, bool& CanClose);
    void RunHooked(bool load);

    AnsiString rootSection_;
    TStrings* properties_;
    TStrings* skipped_;
    TrsPropSaverOptions options_{poStoreFormPlacement, poStoreDefValues};
    TrsPropSaverFormPlacements placementOptions_{pfpPlacement, pfpSize, pfpState};
    TrsPropSaverLoad whenLoad_ = wlManual;
    TrsPropSaverSave whenSave_ = wsManual;
    TrsAddInProperties* customProperties_ = nullptr;
    TrsPropSaverStates state_;
    TrsProperty entry_;

    TNotifyEvent* hookedLoad_ = nullptr;
    TNotifyEvent previousLoad_;
    TNotifyEvent* hookedSave_ = nullptr;
    TNotifyEvent previousSave_;
    TrsCloseQueryEvent* hookedCloseQuery_ = nullptr;
    TrsCloseQueryEvent previousCloseQuery_;
};
