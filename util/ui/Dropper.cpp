#include "util/ui/Dropper.h"

#include "platform/system/FileUri.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/WinControl.h"
#include "util/Hxutils.h"

#include <sys/stat.h>

#include <algorithm>

PICTAVO_BEGIN_PROPS(TFileDropper, TComponent)
    PICTAVO_PROP(DropSite)
    PICTAVO_EVENT(OnDrop)
    PICTAVO_PROP_DEFAULT(AllowDir, true)
    PICTAVO_PROP_DEFAULT(RecurseAllSubFolders, false)
    PICTAVO_PROP_DEFAULT(RecurseOneSubFolder, false)
    PICTAVO_PROP_DEFAULT(OnlyDirs, false)
    PICTAVO_PROP_DEFAULT(OnlyLeafs, false)
    PICTAVO_PROP_DEFAULT(MultiDropIndex, 0)
    PICTAVO_PROP_DEFAULT(MultiDropTotal, 0)
    PICTAVO_PROP(FileMaskText)
PICTAVO_END_PROPS

TFileDropper::TFileDropper(TComponent* AOwner) : TComponent(AOwner) {}

void TFileDropper::Loaded() {
    TComponent::Loaded();
    if (!ComponentState().Contains(csDesigning) && dropSite_) DoInitialize();
}

void TFileDropper::BeforeDestruction() {
    Uninitialize();
    TComponent::BeforeDestruction();
}

void TFileDropper::SetDropSite(TWinControl* v) {
    if (v == dropSite_) return;
    if (dropSite_) RemoveFreeNotification(dropSite_);
    if (hooked_) DoUnInitialize();
    dropSite_ = v;
    if (!v) return;
    FreeNotification(v);
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning)) DoInitialize();
}

void TFileDropper::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dropSite_) {
        dropSite_ = nullptr;
        hooked_ = nullptr;  // its widget and the drop hook go with it
    }
}

void TFileDropper::DoInitialize() {
    if (!dropSite_) return;
    hooked_ = dropSite_;
    SetDropFilesHandler(hooked_, [this](const std::vector<AnsiString>& uris) { DropFile(uris); });
}

void TFileDropper::DoUnInitialize() {
    if (hooked_) SetDropFilesHandler(hooked_, nullptr);
    hooked_ = nullptr;
}

void TFileDropper::Reinitialize() {
    DoUnInitialize();
    DoInitialize();
}

void TFileDropper::Uninitialize() {
    if (ComponentState().Contains(csDesigning) || !hooked_) return;
    DoUnInitialize();
    if (dropSite_) RemoveFreeNotification(dropSite_);
    dropSite_ = nullptr;
}

void TFileDropper::DropFile(const std::vector<AnsiString>& uris) {
    // Names are taken whole: a name cut short would name another file.
    std::vector<AnsiString> names;
    for (const AnsiString& uri : uris)
        if (AnsiString path = PathFromFileUri(uri); !path.IsEmpty()) names.push_back(path);
    multiDropTotal_ = int(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        multiDropIndex_ = int(i);
        Add(names[i]);
    }
}

bool TFileDropper::IsDirectory(const AnsiString& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode);
}

void TFileDropper::Report(const AnsiString& name) {
    if (OnDrop) OnDrop(this, name);
}

void TFileDropper::Add(const AnsiString& name) {
    if (!IsDirectory(name) && !onlyDirs_) {
        Report(name);
        return;
    }
    if (!allowDir_) return;
    if (recurseAll_ || recurseOne_) {
        if (onlyDirs_ && !onlyLeafs_) Report(name);
        descent_.clear();
        AddFolder(name);
    } else {
        Report(name);
    }
}

void TFileDropper::AddFolder(const AnsiString& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return;
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(descent_.begin(), descent_.end(), id) != descent_.end()) return;
    descent_.push_back(id);

    const std::string base = folder.str() + "/";
    const std::string mask = fileMaskText_.IsEmpty() ? std::string("*.*") : fileMaskText_.str();
    const auto visible = [](const HxFindData& e) { return !e.Name.empty() && e.Name[0] != '.'; };
    bool hasSubfolder = false;
    if (onlyLeafs_) {
        for (const HxFindData& e : HX_FindFiles(base + "*.*"))
            if (visible(e) && e.IsFolder) hasSubfolder = true;
        if (!hasSubfolder && onlyDirs_) Report(folder);
    }
    for (const HxFindData& e : HX_FindFiles(base + mask))
        if (visible(e) && !e.IsFolder && !onlyDirs_ && !hasSubfolder) Report(AnsiString(base + e.Name));
    if (recurseAll_) {
        for (const HxFindData& e : HX_FindFiles(base + "*.*")) {
            if (!visible(e) || !e.IsFolder) continue;
            const AnsiString sub(base + e.Name);
            struct stat sst {};
            if (::stat(sub.c_str(), &sst) != 0 ||
                std::find(descent_.begin(), descent_.end(), std::pair{sst.st_dev, sst.st_ino}) != descent_.end())
                continue;  // a link back up the path would never end
            if (onlyDirs_ && !onlyLeafs_) Report(sub);
            AddFolder(sub);
        }
    }
    descent_.pop_back();
}
