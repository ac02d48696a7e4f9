// The docking application bar's saver: one table of values written to a registry key or an
// ini file and read back.
#include "capturectl/AcAppBar.h"

#include "platform/core/IniFiles.h"
#include "platform/system/Registry.h"

// Both places take the same values; they differ in what a missing one means.
class TacAppBar::ValueStore {
public:
    virtual ~ValueStore() = default;
    virtual void WriteInteger(const char* name, int value) = 0;
    // The stored value; current when the place may lack it (the ini file).
    virtual int ReadInteger(const char* name, int current) = 0;
    void WriteBool(const char* name, bool value) { WriteInteger(name, value ? 1 : 0); }
    bool ReadBool(const char* name, bool current) { return ReadInteger(name, current ? 1 : 0) != 0; }
};

namespace {

class RegistryStore : public TacAppBar::ValueStore {
public:
    explicit RegistryStore(TRegistry& reg) : reg_(reg) {}
    void WriteInteger(const char* name, int value) override { reg_.WriteInteger(name, value); }
    // The value must be there: a missing one raises ERegistryException.
    int ReadInteger(const char* name, int) override { return reg_.ReadInteger(name); }

private:
    TRegistry& reg_;
};

class IniStore : public TacAppBar::ValueStore {
public:
    IniStore(TIniFile& ini, const AnsiString& section) : ini_(ini), section_(section) {}
    void WriteInteger(const char* name, int value) override { ini_.WriteInteger(section_, name, value); }
    int ReadInteger(const char* name, int current) override { return ini_.ReadInteger(section_, name, current); }

private:
    TIniFile& ini_;
    AnsiString section_;
};

}  // namespace

// ---- the saver ------------------------------------------------------------------------

namespace {

// Opens the saver's place and hands it to the registry or the ini file's function; false
// without a place or when the key cannot be opened.
template <class OnRegistry, class OnIni>
bool AtThePlace(const TacRegistrySaver& saver, bool create, OnRegistry onRegistry, OnIni onIni) {
    if (saver.Storage == useRegistry) {
        if (saver.RegKey.IsEmpty()) return false;
        TRegistry reg;
        reg.SetRootKey(saver.RegLocation == rlLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
        if (!reg.OpenKey(saver.RegKey, create)) return false;
        onRegistry(reg);
        return true;
    }
    if (saver.IniFileName.IsEmpty() || saver.IniSection.IsEmpty()) return false;
    TIniFile ini(saver.IniFileName);
    onIni(ini, saver.IniSection);
    return true;
}

}  // namespace

bool TacRegistrySaver::Save() {
    return AtThePlace(
        *this, true, [this](TRegistry& reg) { DoSaveToRegistry(reg); },
        [this](TIniFile& ini, const AnsiString& section) { DoSaveToIniFile(ini, section); });
}

bool TacRegistrySaver::Load() {
    return AtThePlace(
        *this, false, [this](TRegistry& reg) { DoLoadFromRegistry(reg); },
        [this](TIniFile& ini, const AnsiString& section) { DoLoadFromIniFile(ini, section); });
}

void TacAppBarRegistrySaver::DoSaveToRegistry(TRegistry& reg) { bar_->DoSaveToRegistry(reg); }
void TacAppBarRegistrySaver::DoLoadFromRegistry(TRegistry& reg) { bar_->DoLoadFromRegistry(reg); }
void TacAppBarRegistrySaver::DoSaveToIniFile(TIniFile& ini, const AnsiString& section) {
    bar_->DoSaveToIniFile(ini, section);
}
void TacAppBarRegistrySaver::DoLoadFromIniFile(TIniFile& ini, const AnsiString& section) {
    bar_->DoLoadFromIniFile(ini, section);
}

// ---- the bar's values -----------------------------------------------------------------

void TacAppBar::DoSaveToRegistry(TRegistry& reg) {
    RegistryStore store(reg);
    SaveTo(store);
}

void TacAppBar::DoLoadFromRegistry(TRegistry& reg) {
    RegistryStore store(reg);
    LoadFrom(store);
}

void TacAppBar::DoSaveToIniFile(TIniFile& ini, const AnsiString& section) {
    IniStore store(ini, section);
    SaveTo(store);
}

void TacAppBar::DoLoadFromIniFile(TIniFile& ini, const AnsiString& section) {
    IniStore store(ini, section);
    LoadFrom(store);
}

void TacAppBar::SaveTo(ValueStore& s) {
    const TacAppBarRestoreProperties restore = saver_->RestoreProperties;
    const TCustomForm* form = OwnerForm();
    // The floating rectangle, not the window's, whatever the placement.
    s.WriteInteger("Left", floatRect_.Left);
    s.WriteInteger("Top", floatRect_.Top);
    s.WriteInteger("Right", floatRect_.Right);
    s.WriteInteger("Bottom", floatRect_.Bottom);
    s.WriteInteger("WindowState", form ? int(form->WindowState()) : int(wsNormal));
    s.WriteBool("Always on Top", AlwaysOnTop());
    s.WriteBool("Auto Hide", autoHide_);
    s.WriteInteger("Placement", int(Placement()));
    s.WriteInteger("CurrentMonitorId", GetCurrentMonitorId());
    if (restore.Contains(rpAllowedEdges)) s.WriteInteger("Allowed Edges", int(AllowedEdges.ToInt() & 0xFF));
    s.WriteInteger("TaskIcon", int(taskIcon_));
    s.WriteInteger("TitleBar", int(titleBar_));
    if (restore.Contains(rpDocking)) {
        const TacAppBarDocking& d = *docking_;
        s.WriteBool("Docking Enabled", d.Enabled());
        s.WriteInteger("Docking Width", d.Width());
        s.WriteInteger("Docking Height", d.Height());
        s.WriteInteger("Docking MaxWidth", d.MaxWidth());
        s.WriteInteger("Docking MaxHeight", d.MaxHeight());
        s.WriteInteger("Docking MinWidth", d.MinWidth());
        s.WriteInteger("Docking MinHeight", d.MinHeight());
    }
    if (restore.Contains(rpFloatRestrictions)) {
        const TacAppBarFloatRestrictions& f = *floatRestrictions_;
        s.WriteBool("Float Enabled", f.Enabled());
        s.WriteInteger("Float MaxWidth", f.MaxWidth());
        s.WriteInteger("Float MaxHeight", f.MaxHeight());
        s.WriteInteger("Float MinWidth", f.MinWidth());
        s.WriteInteger("Float MinHeight", f.MinHeight());
    }
    if (restore.Contains(rpSizing)) {
        s.WriteBool("Sizing Enabled", sizing_->Enabled());
        s.WriteInteger("Sizing Horizontal Increment", sizing_->HorizontalIncrement);
        s.WriteInteger("Sizing Vertical Increment", sizing_->VerticalIncrement);
    }
    if (restore.Contains(rpSliding)) {
        s.WriteBool("Sliding Enabled", sliding_->Enabled());
        s.WriteInteger("Sliding Time", sliding_->SlideTime);
    }
}

void TacAppBar::LoadFrom(ValueStore& s) {
    const TacAppBarRestoreProperties restore = saver_->RestoreProperties;
    TCustomForm* form = OwnerForm();
    if (form) {
        const int state = s.ReadInteger("WindowState", int(form->WindowState()));
        if (state >= wsNormal && state <= wsMaximized) form->SetWindowState(TWindowState(state));
    }
    if (!form || form->WindowState() != wsMaximized) {
        TRect r = floatRect_;
        r = Bounds(s.ReadInteger("Left", r.Left), s.ReadInteger("Top", r.Top), r.Width(), r.Height());
        if (restore.Contains(rpFormSize)) {
            r.Right = s.ReadInteger("Right", floatRect_.Right);
            r.Bottom = s.ReadInteger("Bottom", floatRect_.Bottom);
        }
        SetFloatRect(r);
    }
    SetAlwaysOnTop(s.ReadBool("Always on Top", AlwaysOnTop()));
    SetAutoHide(s.ReadBool("Auto Hide", autoHide_));
    const int placement = s.ReadInteger("Placement", int(Placement()));
    if ((placement >= bpLeft && placement <= bpFloat) || placement == kNoPlacement)
        SetPlacement(TacAppBarPlacement(placement));
    SetCurrentMonitorId(s.ReadInteger("CurrentMonitorId", GetCurrentMonitorId()));
    if (restore.Contains(rpAllowedEdges))
        AllowedEdges = TacAppBarEdges::FromInt(uint64_t(s.ReadInteger("Allowed Edges", int(AllowedEdges.ToInt()))));
    auto behaviour = [&](const char* name, TacAppBarShowBehavior current) {
        const int v = s.ReadInteger(name, int(current));
        return v >= sbOnFloat && v <= sbHideAlways ? TacAppBarShowBehavior(v) : current;
    };
    SetTaskIcon(behaviour("TaskIcon", taskIcon_));
    SetTitleBar(behaviour("TitleBar", titleBar_));
    if (restore.Contains(rpDocking)) {
        TacAppBarDocking& d = *docking_;
        d.SetEnabled(s.ReadBool("Docking Enabled", d.Enabled()));
        d.SetWidth(uint16_t(s.ReadInteger("Docking Width", d.Width())));
        d.SetHeight(uint16_t(s.ReadInteger("Docking Height", d.Height())));
        d.SetMaxWidth(s.ReadInteger("Docking MaxWidth", d.MaxWidth()));
        d.SetMaxHeight(s.ReadInteger("Docking MaxHeight", d.MaxHeight()));
        d.SetMinWidth(s.ReadInteger("Docking MinWidth", d.MinWidth()));
        d.SetMinHeight(s.ReadInteger("Docking MinHeight", d.MinHeight()));
    }
    if (restore.Contains(rpFloatRestrictions)) {
        TacAppBarFloatRestrictions& f = *floatRestrictions_;
        f.SetEnabled(s.ReadBool("Float Enabled", f.Enabled()));
        f.SetMaxWidth(s.ReadInteger("Float MaxWidth", f.MaxWidth()));
        f.SetMaxHeight(s.ReadInteger("Float MaxHeight", f.MaxHeight()));
        f.SetMinWidth(s.ReadInteger("Float MinWidth", f.MinWidth()));
        f.SetMinHeight(s.ReadInteger("Float MinHeight", f.MinHeight()));
    }
    if (restore.Contains(rpSizing)) {
        sizing_->SetEnabled(s.ReadBool("Sizing Enabled", sizing_->Enabled()));
        sizing_->HorizontalIncrement = s.ReadInteger("Sizing Horizontal Increment", sizing_->HorizontalIncrement);
        sizing_->VerticalIncrement = s.ReadInteger("Sizing Vertical Increment", sizing_->VerticalIncrement);
    }
    if (restore.Contains(rpSliding)) {
        sliding_->SetEnabled(s.ReadBool("Sliding Enabled", sliding_->Enabled()));
        sliding_->SlideTime = s.ReadInteger("Sliding Time", sliding_->SlideTime);
    }
}
