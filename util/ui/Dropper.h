#pragma once
// TFileDropper: lets a windowed control take files and folders dropped from a file manager
// and reports them one name at a time through OnDrop. Folders can be reported as they are,
// expanded into their files (one level or all), or reduced to folders or leaf folders.

#include "platform/core/Component.h"

#include <sys/types.h>

#include <utility>
#include <vector>

class TWinControl;

using TDropEvent = TClosure<void(TObject* Sender, const AnsiString& FileName)>;

class TFileDropper : public TComponent {
    PICTAVO_CLASS(TFileDropper)
public:
    explicit TFileDropper(TComponent* AOwner);
    void Loaded() override;
    void BeforeDestruction() override;

    TWinControl* DropSite() const { return dropSite_; }
    // Outside loading, a new drop site takes drops at once.
    void SetDropSite(TWinControl* v);
    TDropEvent OnDrop;
    bool AllowDir() const { return allowDir_; }
    void SetAllowDir(bool v) { allowDir_ = v; }
    bool RecurseAllSubFolders() const { return recurseAll_; }
    void SetRecurseAllSubFolders(bool v) { recurseAll_ = v; }
    bool RecurseOneSubFolder() const { return recurseOne_; }
    void SetRecurseOneSubFolder(bool v) { recurseOne_ = v; }
    bool OnlyDirs() const { return onlyDirs_; }
    void SetOnlyDirs(bool v) { onlyDirs_ = v; }
    bool OnlyLeafs() const { return onlyLeafs_; }
    void SetOnlyLeafs(bool v) { onlyLeafs_ = v; }
    int MultiDropIndex() const { return multiDropIndex_; }
    void SetMultiDropIndex(int v) { multiDropIndex_ = v; }
    int MultiDropTotal() const { return multiDropTotal_; }
    void SetMultiDropTotal(int v) { multiDropTotal_ = v; }
    // The mask for the files of expanded folders; empty is "*.*".
    AnsiString FileMaskText() const { return fileMaskText_; }
    void SetFileMaskText(const AnsiString& v) { fileMaskText_ = v; }

    void DoInitialize();
    void DoUnInitialize();
    void Reinitialize();
    void Uninitialize();
    bool Hooked() const { return hooked_ != nullptr; }

    // The local files of a drop's URIs (other URIs are left out), each reported through Add.
    void DropFile(const std::vector<AnsiString>& uris);
    void Add(const AnsiString& name);
    void AddFolder(const AnsiString& folder);
    // A name that cannot be looked at counts as a folder.
    static bool IsDirectory(const AnsiString& name);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Report(const AnsiString& name);

    TWinControl* dropSite_ = nullptr;
    TWinControl* hooked_ = nullptr;
    bool allowDir_ = true;
    bool recurseAll_ = false;
    bool recurseOne_ = false;
    bool onlyDirs_ = false;
    bool onlyLeafs_ = false;
    int multiDropIndex_ = 0;
    int multiDropTotal_ = 0;
    AnsiString fileMaskText_;
    // The folders of the current descent, by device and inode: links may lead back up.
    std::vector<std::pair<dev_t, ino_t>> descent_;
};
