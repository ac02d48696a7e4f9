#include "storage/rsPropSaver.h"

#include "storage/rsConst.h"
#include "storage/rsEncryptor.h"
#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/AppRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/DataModule.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Strings.h"

#include <string>
#include <string_view>

PICTAVO_BEGIN_PROPS(TrsPropSaver, TrsStorageClient)
    PICTAVO_PROP(RootSection)
    PICTAVO_PROP(Properties)
    PICTAVO_PROP(Options)
    PICTAVO_PROP(FormPlacementOptions)
    PICTAVO_PROP_DEFAULT(WhenLoad, wlManual)
    PICTAVO_PROP_DEFAULT(WhenSave, wsManual)
    PICTAVO_PROP(CustomProperties)
    PICTAVO_EVENT(OnBeforeLoad)
    PICTAVO_EVENT(OnAfterLoad)
    PICTAVO_EVENT(OnBeforeSave)
    PICTAVO_EVENT(OnAfterSave)
    PICTAVO_EVENT(OnGetUserProperty)
    PICTAVO_EVENT(OnSetUserProperty)
    PICTAVO_EVENT(OnGetProperty)
    PICTAVO_EVENT(OnSetProperty)
PICTAVO_END_PROPS

namespace {

void Fire(TrsPropSaver* s, const TNotifyEvent& e) {
    if (e && CanFire(s)) e(s);
}

class StateScope {
public:
    StateScope(TrsPropSaverStates& states, TrsPropSaverStateItem item) : states_(states), item_(item) { states_ << item_; }
    ~StateScope() { states_ >> item_; }

private:
    TrsPropSaverStates& states_;
    TrsPropSaverStateItem item_;
};

// A key value of its own, viewed with the conversions of the store.
struct Scratch {
    explicit Scratch(TrsStorage* store) : view(store) { view.SetItem(&item); }
    TrsKeyItem item;
    TrsKeyWrapper view;
};

// Properties a form publishes under the class library's names; absent ones are skipped.
int OrdProp(TObject* o, const char* name, int def) {
    const TPropInfo* p = GetPropInfo(o, name);
    if (!p || !p->Get) return def;
    switch (p->PropType->Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkInt64: return int(GetOrdProp(o, p));
    default: return def;
    }
}

AnsiString EnumProp(TObject* o, const char* name) {
    const TPropInfo* p = GetPropInfo(o, name);
    return p && p->Get && p->PropType->Kind == tkEnumeration ? GetEnumProp(o, p) : AnsiString();
}

void SetEnumByName(TObject* o, const char* name, const char* value) {
    const TPropInfo* p = GetPropInfo(o, name);
    if (p && p->Set && p->PropType->Kind == tkEnumeration && GetEnumValue(p->PropType, value) >= 0)
        SetEnumProp(o, p, value);
}

bool IsSeparatorLed(const AnsiString& s) { return !s.IsEmpty() && IsSectionSeparator(s[1]); }

}  // namespace

// ---- construction -------------------------------------------------------------------------

TrsPropSaver::TrsPropSaver(TComponent* AOwner)
    : TrsStorageClient(AOwner), properties_(new TStringList()), skipped_(new TStringList()) {}

TrsPropSaver::~TrsPropSaver() {
    // The owner's events are its members: when the owner itself is going, leave them alone.
    if (!Owner() || !Owner()->IsDestroying()) {
        UnhookLoad();
        UnhookSave();
    }
    delete properties_;
    delete skipped_;
}

void TrsPropSaver::BeforeDestruction() {
    TrsStorageClient::BeforeDestruction();
    UnhookLoad();
    UnhookSave();
}

void TrsPropSaver::Loaded() {
    TrsStorageClient::Loaded();
    HookLoad();
    HookSave();
}

void TrsPropSaver::Notification(TComponent* AComponent, TOperation Operation) {
    TrsStorageClient::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == customProperties_) customProperties_ = nullptr;
}

void TrsPropSaver::SetProperties(TStrings* Value) { properties_->Assign(Value); }

void TrsPropSaver::SetOptions(TrsPropSaverOptions Value) {
    const bool before = options_.Contains(poStoreFormPlacement);
    options_ = Value;
    const bool after = options_.Contains(poStoreFormPlacement);
    if (before != after) placementOptions_ = after ? TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState}
                                                   : TrsPropSaverFormPlacements();
}

void TrsPropSaver::SetFormPlacementOptions(TrsPropSaverFormPlacements Value) {
    placementOptions_ = Value;
    if (Value.Empty()) options_ >> poStoreFormPlacement;
    else options_ << poStoreFormPlacement;
}

void TrsPropSaver::SetCustomProperties(TrsAddInProperties* Value) {
    if (customProperties_) RemoveFreeNotification(customProperties_);
    customProperties_ = Value;
    if (customProperties_) FreeNotification(customProperties_);
}

AnsiString TrsPropSaver::SectionPrefix() const {
    if (rootSection_.IsEmpty()) return "\\";
    AnsiString prefix = rootSection_;
    if (!IsSectionSeparator(prefix[1])) prefix = "\\" + prefix;
    if (!IsSectionSeparator(prefix[prefix.Length()])) prefix += "\\";
    return prefix;
}

AnsiString TrsPropSaver::KeyPath(const AnsiString& keyName) const {
    return IsSeparatorLed(keyName) ? keyName : SectionPrefix() + keyName;
}

void TrsPropSaver::ListForEncryption(const AnsiString& path) {
    if (Storage() && Storage()->Encryptor()) Storage()->Encryptor()->AddEncryptKey(path);
}

// ---- paths --------------------------------------------------------------------------------

int TrsPropSaver::rsStringParamsCount(const AnsiString& Text) {
    if (Text.IsEmpty()) return 0;
    int n = 1;
    for (char c : Text.str())
        if (c == ',') ++n;
    return n;
}

AnsiString TrsPropSaver::rsStringParams(const AnsiString& Text, int Index) {
    const std::string& s = Text.str();
    size_t start = 0;
    for (int i = 0; i < Index; ++i) {
        const size_t comma = s.find(',', start);
        if (comma == std::string::npos) return AnsiString();
        start = comma + 1;
    }
    if (start > s.size() || Text.IsEmpty()) return AnsiString();
    const size_t comma = s.find(',', start);
    return AnsiString(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
}

bool TrsPropSaver::FindInstanceFrom(TObject* start, TObject*& instance, AnsiString& path) {
    TObject* obj = start;
    std::string rest = path.str();
    bool consumed = false;
    for (size_t dot; obj && (dot = rest.find('.')) != std::string::npos;) {
        const AnsiString part(rest.substr(0, dot));
        const TPropInfo* p = GetPropInfo(obj, part);
        if (p && p->PropType->Kind == tkClass) obj = GetObjectProp(obj, p);
        else if (auto* c = dynamic_cast<TComponent*>(obj)) obj = c->FindComponent(part);
        else break;  // a collection keeps the part: it is the path below its items
        rest.erase(0, dot + 1);
        consumed = true;
    }
    if (!consumed && obj == start && !GetPropInfo(start, AnsiString(rest))) {
        if (auto* c = dynamic_cast<TComponent*>(start)) {
            if (TComponent* whole = c->FindComponent(AnsiString(rest))) {
                obj = whole;
                rest.clear();
            }
        }
    }
    instance = obj;
    path = AnsiString(std::move(rest));
    return obj != nullptr;
}

bool TrsPropSaver::FindInstance(TObject*& Instance, AnsiString& Path) {
    return FindInstanceFrom(Owner(), Instance, Path);
}

TComponent* TrsPropSaver::rsFindGlobalComponent(const AnsiString& Name) {
    const int dot = Name.Pos(".");
    if (dot == 0) return Owner() ? Owner()->FindComponent(Name) : nullptr;
    const AnsiString formName = Name.SubString(1, dot - 1);
    const AnsiString rest = Name.SubString(dot + 1, Name.Length());
    IApplicationServices& app = ApplicationServices();
    for (int i = 0; i < app.FormCount(); ++i)
        if (TComponent* form = app.Forms(i); form && form->Name() == formName) return form->FindComponent(rest);
    for (int i = 0; i < DataModuleCount(); ++i)
        if (TComponent* dm = DataModules(i); dm && dm->Name() == formName) return dm->FindComponent(rest);
    return nullptr;
}

// ---- reading and writing one property -----------------------------------------------------------

// Whole components and persistent objects other than string lists are kept by nothing
// here: no entry of the program names one.
bool TrsPropSaver::ReadProperty(TObject* obj, const AnsiString& prop, TrsKeyWrapper& out) {
    out.Clear();
    if (auto* collection = dynamic_cast<TCollection*>(obj)) {
        out.SetAsString(CollectionText(collection, prop));
        return true;
    }
    if (prop.IsEmpty()) return dynamic_cast<TComponent*>(obj) != nullptr;
    const TPropInfo* p = GetPropInfo(obj, prop);
    if (!p) return false;
    switch (p->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: out.SetAsInteger(int32_t(GetOrdProp(obj, p))); break;
    case tkEnumeration: out.SetAsString(GetEnumName(p->PropType, GetOrdProp(obj, p))); break;
    case tkFloat: out.SetAsFloat(GetFloatProp(obj, p)); break;
    case tkString:
    case tkLString:
    case tkWString: out.SetAsString(GetStrProp(obj, p)); break;
    case tkSet: out.SetAsString(GetSetProp(obj, p, true)); break;
    case tkClass: {
        TObject* value = GetObjectProp(obj, p);
        if (auto* c = dynamic_cast<TComponent*>(value)) {
            const bool foreign = c->Owner() && c->Owner() != Owner();
            out.SetAsString(foreign ? c->Owner()->Name() + "." + c->Name() : c->Name());
        } else if (auto* list = dynamic_cast<TStrings*>(value)) {
            out.SetAsString(list->Text());
        }
        break;
    }
    case tkVariant: out.SetAsVariant(GetVariantProp(obj, p)); break;
    case tkInt64: out.SetAsInt64(GetInt64Prop(obj, p)); break;
    default: break;
    }
    return true;
}

bool TrsPropSaver::WriteProperty(TObject* obj, const AnsiString& prop, const TrsKeyWrapper& in) {
    if (auto* collection = dynamic_cast<TCollection*>(obj)) {
        LoadCollection(collection, prop, in.GetAsString());
        return true;
    }
    if (prop.IsEmpty()) return dynamic_cast<TComponent*>(obj) != nullptr;
    const TPropInfo* p = GetPropInfo(obj, prop);
    if (!p) return false;
    const TTypeInfo* type = p->PropType;
    if (type->Kind != tkClass && !p->Set) return true;  // read-only: nothing to restore
    switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: SetOrdProp(obj, p, in.GetAsInteger()); break;
    case tkEnumeration: {
        const int ordinal = GetEnumValue(type, in.GetAsString());
        if (ordinal >= 0) SetOrdProp(obj, p, ordinal);  // an unknown name leaves it alone
        break;
    }
    case tkFloat: SetFloatProp(obj, p, in.GetAsFloat()); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(obj, p, in.GetAsString()); break;
    case tkSet: {
        if (in.GetKeyType() == rsktInteger) {
            SetOrdProp(obj, p, uint32_t(in.GetAsInteger()));
            break;
        }
        uint64_t mask = 0;
        for (const AnsiString& name : SplitSetText(in.GetAsString())) {
            const int o = GetEnumValue(type->CompType, name);
            if (o >= type->MinValue && o <= type->MaxValue && o < 64) mask |= uint64_t(1) << o;  // unknown names ignored
        }
        SetOrdProp(obj, p, int64_t(mask));
        break;
    }
    case tkClass: {
        const TClassInfo* cls = type->Class();
        if (cls && cls->InheritsFrom(TStrings::StaticClassInfo())) {
            if (auto* list = dynamic_cast<TStrings*>(GetObjectProp(obj, p))) list->SetText(in.GetAsString());
        } else if (cls && cls->InheritsFrom(TComponent::StaticClassInfo()) && p->SetObject) {
            if (TComponent* c = rsFindGlobalComponent(in.GetAsString())) SetObjectProp(obj, p, c);
        }
        break;
    }
    case tkVariant: SetVariantProp(obj, p, in.GetAsVariant()); break;
    case tkInt64: SetInt64Prop(obj, p, in.GetAsInt64()); break;
    default: break;
    }
    return true;
}

AnsiString TrsPropSaver::CollectionText(TCollection* c, const AnsiString& itemPath) {
    std::string text;
    for (int i = 0; i < c->Count(); ++i) {
        Scratch value(Storage());
        TObject* obj = nullptr;
        AnsiString prop = itemPath;
        if (FindInstanceFrom(c->Items(i), obj, prop) && ReadProperty(obj, prop, value.view))
            text += value.view.GetAsString().str();
        text += ',';
    }
    if (text.empty()) return AnsiString();
    text.back() = '"';
    return AnsiString("\"" + text);
}

void TrsPropSaver::LoadCollection(TCollection* c, const AnsiString& itemPath, const AnsiString& text) {
    AnsiString s = text;
    if (s.Length() >= 2 && s[1] == '"' && s[s.Length()] == '"') s = s.SubString(2, s.Length() - 2);
    const int parts = rsStringParamsCount(s);
    const bool keepCount = options_.Contains(poNotRestoreCollectionItemsCount);
    c->BeginUpdate();
    try {
        for (int i = 0; i < parts; ++i) {
            if (i >= c->Count()) {
                if (keepCount) break;
                c->Add();
            }
            Scratch value(Storage());
            value.view.SetAsString(rsStringParams(s, i));
            TObject* obj = nullptr;
            AnsiString prop = itemPath;
            if (FindInstanceFrom(c->Items(i), obj, prop)) WriteProperty(obj, prop, value.view);
        }
        if (!keepCount)
            while (c->Count() > parts) c->Delete(c->Count() - 1);
    } catch (...) {
        c->EndUpdate();
        throw;
    }
    c->EndUpdate();
}

bool TrsPropSaver::IntGetPublishProperty(const AnsiString& path, TrsKeyWrapper& out) {
    out.Clear();
    TObject* obj = nullptr;
    AnsiString prop = path;
    if (!FindInstance(obj, prop)) return false;
    if (OnGetProperty) {
        Variant v = out.GetAsVariant();
        bool allow = true;
        OnGetProperty(this, obj, prop, v, allow);
        out.SetAsVariant(v);
        if (!allow) return true;
    }
    return ReadProperty(obj, prop, out);
}

bool TrsPropSaver::IntSetPublishProperty(const AnsiString& path, const TrsKeyWrapper& in) {
    TObject* obj = nullptr;
    AnsiString prop = path;
    if (!FindInstance(obj, prop)) return false;
    if (OnSetProperty) {
        Variant v = in.GetAsVariant();
        bool allow = true;
        OnSetProperty(this, obj, prop, v, allow);
        if (!allow) return true;
    }
    return WriteProperty(obj, prop, in);
}

bool TrsPropSaver::GetPublishProperty(const AnsiString& Path, Variant& Value) {
    Scratch value(Storage());
    if (!IntGetPublishProperty(Path, value.view)) return false;
    Value = value.view.GetAsVariant();
    return true;
}

bool TrsPropSaver::SetPublishProperty(const AnsiString& Path, const Variant& Value) {
    Scratch value(Storage());
    value.view.SetAsVariant(Value);
    return IntSetPublishProperty(Path, value.view);
}

bool TrsPropSaver::GetUserProperty(const AnsiString& Name, Variant& Value) {
    Value = Variant();
    if (!OnGetUserProperty) return false;
    OnGetUserProperty(this, Name, Value);
    return true;
}

bool TrsPropSaver::SetUserProperty(const AnsiString& Name, const Variant& Value) {
    if (!OnSetUserProperty) return false;
    Variant v = Value;
    OnSetUserProperty(this, Name, v);
    return true;
}

bool TrsPropSaver::GetCustomProperty(const AnsiString& Path, Variant& Value) {
    TObject* obj = nullptr;
    AnsiString prop = Path;
    if (!customProperties_ || !FindInstance(obj, prop)) return false;
    Value = customProperties_->GetPropertyValue(this, obj, prop);
    return !VarIsEmpty(Value);
}

bool TrsPropSaver::SetCustomProperty(const AnsiString& Path, const Variant& Value) {
    TObject* obj = nullptr;
    AnsiString prop = Path;
    if (!customProperties_ || !FindInstance(obj, prop)) return false;
    customProperties_->SetPropertyValue(this, obj, prop, Value);
    return true;
}

Variant TrsPropSaver::GetValue(const AnsiString& Name) {
    if (TrsStorage* store = Storage(); store && store->KeyExist(KeyPath(Name))) return store->GetValue(KeyPath(Name));
    TrsProperty entry;
    for (int i = 0; i < properties_->Count(); ++i) {
        entry.SetAsString(properties_->Strings(i));
        if (RSLCompareText(entry.NameInData, Name) == 0)
            return entry.Default.IsEmpty() ? Variant() : Variant(entry.Default);
    }
    return Variant();
}

void TrsPropSaver::SetValue(const AnsiString& Name, const Variant& Value) {
    if (TrsStorage* store = Storage()) store->SetValue(KeyPath(Name), Value);
}

// ---- load and save ------------------------------------------------------------------------

void TrsPropSaver::LoadValues() {
    StateScope loading(state_, psLoadValues);
    skipped_->Clear();
    Fire(this, OnBeforeLoad);
    TrsStorage* store = Storage();
    try {
        if (store) {
            store->SetRootSection(rootSection_);
            for (int i = 0; i < properties_->Count(); ++i) {
                entry_.SetAsString(properties_->Strings(i));
                if (!entry_.Valid || !entry_.Enabled || entry_.State == psWrite) continue;
                const AnsiString keyName = entry_.DataName();
                // The value travels in a copy, so handlers may use the store meanwhile.
                Scratch value(store);
                const int index = store->FindKey(KeyPath(keyName), false);
                if (index >= 0) {
                    value.item = *store->GetKeyItem(index);
                } else {
                    if (entry_.Default.IsEmpty()) continue;
                    value.item.Name = keyName;
                    value.view.SetAsString(entry_.Default);
                }
                try {
                    switch (entry_.Type) {
                    case ptPublished: IntSetPublishProperty(entry_.Name, value.view); break;
                    case ptCustom: SetCustomProperty(entry_.Name, value.view.GetAsVariant()); break;
                    case ptUser: SetUserProperty(keyName, value.view.GetAsVariant()); break;
                    case ptVariable: break;
                    }
                } catch (const Exception& e) {
                    skipped_->Add(keyName + "=" + e.Message);
                }
            }
            const AnsiString placementKey = SectionPrefix() + rsFormPlacementKey;
            if (options_.Contains(poStoreFormPlacement) && store->KeyExist(placementKey)) {
                if (options_.Contains(poEncryptFormPlacement) && store->Encryptor())
                    store->Encryptor()->DoDecryptKey(placementKey);
                try {
                    SetFormPlacement(store->ReadString(placementKey, AnsiString()));
                } catch (const Exception& e) {
                    skipped_->Add(AnsiString(rsFormPlacementKey) + "=" + e.Message);
                }
            }
            store->SetRootSection(rootSection_);
        }
    } catch (...) {
        Fire(this, OnAfterLoad);
        throw;
    }
    Fire(this, OnAfterLoad);
}

void TrsPropSaver::SaveValues() {
    StateScope saving(state_, psSaveValues);
    Fire(this, OnBeforeSave);
    TrsStorage* store = Storage();
    try {
        if (store) {
            store->SetRootSection(rootSection_);
            for (int i = 0; i < properties_->Count(); ++i) {
                entry_.SetAsString(properties_->Strings(i));
                if (!entry_.Valid || entry_.State == psRead) continue;
                const AnsiString keyName = entry_.DataName();
                Scratch value(store);
                bool taken = false;
                if (entry_.Enabled) {
                    switch (entry_.Type) {
                    case ptPublished: taken = IntGetPublishProperty(entry_.Name, value.view); break;
                    case ptCustom: {
                        Variant v;
                        taken = GetCustomProperty(entry_.Name, v);
                        if (taken) value.view.SetAsVariant(v);
                        break;
                    }
                    case ptUser: {
                        Variant v;
                        taken = GetUserProperty(keyName, v);
                        if (taken) value.view.SetAsVariant(v);
                        break;
                    }
                    case ptVariable: break;
                    }
                }
                if (taken && !options_.Contains(poStoreDefValues) &&
                    RSLCompareText(value.view.GetAsString(), entry_.Default) == 0)
                    taken = false;
                const AnsiString path = KeyPath(keyName);
                if (taken) {
                    if (store->FindKey(path, true) < 0) continue;
                    TrsKeyValue& stored = store->CurrentKey()->Item()->Value;
                    const uint16_t keyOptions = stored.Options;
                    stored = value.item.Value;
                    stored.Options = keyOptions;
                    if (entry_.Encrypt) ListForEncryption(path);
                } else {
                    store->KeyDelete(path);
                }
            }
            if (options_.Contains(poStoreFormPlacement)) {
                const AnsiString placementKey = SectionPrefix() + rsFormPlacementKey;
                store->WriteString(placementKey, GetFormPlacement());
                if (options_.Contains(poEncryptFormPlacement)) ListForEncryption(placementKey);
            }
        }
    } catch (...) {
        Fire(this, OnAfterSave);
        throw;
    }
    Fire(this, OnAfterSave);
}

// ---- window placement ---------------------------------------------------------------------

TComponent* TrsPropSaver::PlacementForm() const {
    bool isForm = false;
    TComponent* form = FindOwnerForm(Owner(), &isForm);
    return isForm ? form : nullptr;
}

AnsiString TrsPropSaver::GetFormPlacement() {
    TComponent* form = PlacementForm();
    TWindowPlacementData wp;
    IApplicationServices& app = ApplicationServices();
    if (!form || !app.GetWindowPlacement(form, wp)) return AnsiString();
    if (form == app.MainForm() && app.IsMinimized()) wp.ShowCmd = 2;
    if (EnumProp(form, "FormStyle") == "fsMDIChild" && EnumProp(form, "WindowState") == "wsMinimized") wp.Flags |= 1;
    return Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", wp.Flags, wp.ShowCmd, wp.MinX, wp.MinY, wp.MaxX, wp.MaxY,
                  wp.NormalLeft, wp.NormalTop, wp.NormalRight, wp.NormalBottom);
}

void TrsPropSaver::SetFormPlacement(const AnsiString& Text) {
    TComponent* form = PlacementForm();
    if (!form || rsStringParamsCount(Text) != 10) return;
    int part[10];
    for (int i = 0; i < 10; ++i) part[i] = StrToInt(rsStringParams(Text, i));
    IApplicationServices& app = ApplicationServices();
    TWindowPlacementData wp;
    app.GetWindowPlacement(form, wp);
    if (OrdProp(form, "Visible", 1) == 0) wp.ShowCmd = 0;
    wp.Flags = part[0];
    wp.MinX = part[2];
    wp.MinY = part[3];
    wp.MaxX = part[4];
    wp.MaxY = part[5];
    const bool place = placementOptions_.Contains(pfpPlacement);
    const int left = place ? part[6] : OrdProp(form, "Left", wp.NormalLeft);
    const int top = place ? part[7] : OrdProp(form, "Top", wp.NormalTop);
    int right, bottom;
    if (placementOptions_.Contains(pfpSize)) {
        right = left + (part[8] - part[6]);
        bottom = top + (part[9] - part[7]);
    } else {
        right = left + OrdProp(form, "Width", wp.NormalRight - wp.NormalLeft);
        bottom = top + OrdProp(form, "Height", wp.NormalBottom - wp.NormalTop);
    }
    wp.NormalLeft = left;
    wp.NormalTop = top;
    wp.NormalRight = right;
    wp.NormalBottom = bottom;
    if (left < right) {
        // A centred form would be centred again and lose the stored place.
        const AnsiString position = EnumProp(form, "Position");
        if (position == "poScreenCenter" || position == "poDesktopCenter") SetEnumByName(form, "Position", "poDesigned");
    }
    app.SetWindowPlacement(form, wp);
    if (placementOptions_.Contains(pfpState)) {
        const int show = part[1];
        const char* state = "wsNormal";
        if (show == 2 || show == 6 || show == 7)
            state = options_.Contains(poNotRestoreMinimizedFormPlacement) ? "wsNormal" : "wsMinimized";
        else if (show == 3)
            state = "wsMaximized";
        SetEnumByName(form, "WindowState", state);
    }
    app.RefreshForm(form);
}

// ---- automatic loading and saving -----------------------------------------------------------

namespace {

const char* LoadEventName(TrsPropSaverLoad when) {
    switch (when) {
    case wlOnActivate: return "OnActivate";
    case wlOnCreate: return "OnCreate";
    case wlOnShow: return "OnShow";
    default: return nullptr;
    }
}

const char* SaveEventName(TrsPropSaverSave when) {
    switch (when) {
    case wsOnDeactivate: return "OnDeactivate";
    case wsOnDestroy: return "OnDestroy";
    case wsOnHide: return "OnHide";
    default: return nullptr;
    }
}

}  // namespace

void TrsPropSaver::SetWhenLoad(TrsPropSaverLoad Value) {
    UnhookLoad();
    whenLoad_ = Value;
    HookLoad();
}

void TrsPropSaver::SetWhenSave(TrsPropSaverSave Value) {
    UnhookSave();
    whenSave_ = Value;
    HookSave();
}

// The owner's event field of that name and type, when the saver may hook it now.
template <class E>
E* TrsPropSaver::OwnerEvent(const char* name) {
    bool isForm = false;
    TComponent* owner = FindOwnerForm(Owner(), &isForm);
    if (!owner || !name || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return nullptr;
    // A data module has only OnCreate and OnDestroy.
    if (!isForm && std::string_view(name) != "OnCreate" && std::string_view(name) != "OnDestroy") return nullptr;
    const TPropInfo* p = GetPropInfo(owner, name);
    return p ? GetMethodProp<E>(owner, p) : nullptr;
}

void TrsPropSaver::HookLoad() {
    if (hookedLoad_) return;
    if (TNotifyEvent* event = OwnerEvent<TNotifyEvent>(LoadEventName(whenLoad_))) {
        previousLoad_ = *event;
        *event = TNotifyEvent(this, &TrsPropSaver::HookedLoad);
        hookedLoad_ = event;
    }
}

void TrsPropSaver::UnhookLoad() {
    if (hookedLoad_) *hookedLoad_ = previousLoad_;
    hookedLoad_ = nullptr;
    previousLoad_ = TNotifyEvent();
}

void TrsPropSaver::HookSave() {
    if (hookedSave_ || hookedCloseQuery_) return;
    if (whenSave_ == wsOnClose) {
        if (TrsCloseQueryEvent* event = OwnerEvent<TrsCloseQueryEvent>("OnCloseQuery")) {
            previousCloseQuery_ = *event;
            *event = TrsCloseQueryEvent(this, &TrsPropSaver::HookedCloseQuery);
            hookedCloseQuery_ = event;
        }
    } else if (TNotifyEvent* event = OwnerEvent<TNotifyEvent>(SaveEventName(whenSave_))) {
        previousSave_ = *event;
        *event = TNotifyEvent(this, &TrsPropSaver::HookedSave);
        hookedSave_ = event;
    }
}

void TrsPropSaver::UnhookSave() {
    if (hookedSave_) *hookedSave_ = previousSave_;
    if (hookedCloseQuery_) *hookedCloseQuery_ = previousCloseQuery_;
    hookedSave_ = nullptr;
    hookedCloseQuery_ = nullptr;
    previousSave_ = TNotifyEvent();
    previousCloseQuery_ = TrsCloseQueryEvent();
}

// Errors of an automatic load or save go to the application's handler; the event goes on.
void TrsPropSaver::RunHooked(bool load) {
    if (!Active()) return;
    if (!load) {
        bool isForm = false;
        TComponent* owner = FindOwnerForm(Owner(), &isForm);
        TWindowPlacementData wp;
        if (isForm && !ApplicationServices().GetWindowPlacement(owner, wp)) return;  // no window
    }
    try {
        if (load) LoadValues();
        else SaveValues();
    } catch (...) {
        HandleApplicationException(this);
    }
}

void TrsPropSaver::HookedLoad(TObject* Sender) {
    RunHooked(true);
    if (previousLoad_) previousLoad_(Sender);
}

void TrsPropSaver::HookedSave(TObject* Sender) {
    if (previousSave_) previousSave_(Sender);
    RunHooked(false);
}

void TrsPropSaver::HookedCloseQuery(TObject* Sender, bool& CanClose) {
    if (previousCloseQuery_) previousCloseQuery_(Sender, CanClose);
    if (CanClose) RunHooked(false);
}
