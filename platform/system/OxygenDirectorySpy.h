#pragma once
// The folder watcher: reports changes to the entries of one folder (not of its sub-folders)
// through OnChangeDirectory, on the main thread and one change at a time. inotify watches
// the folder; a small thread of the spy waits on it and hands each change to the main thread
// through TThread::Queue, so changes arrive whenever the main loop (or CheckSynchronize)
// runs. Disabling or freeing the spy joins the thread and drops the changes still queued.
//
// A record's Name is the full path of the entry. What inotify sees becomes:
//   created, moved in                ctCreate
//   deleted, moved out               ctRemove
//   written and closed               ctLastModificationTime (one per save)
//   written to                       ctSize (repeats within one read are folded)
//   attributes changed               ctAttributes
// A rename inside the folder comes as ctCreate of the new name, then ctRemove of the old
// one. When the kernel dropped changes (queue overflow) the folder itself comes as
// ctAttributes: read it again. The folder itself deleted or moved away comes as ctRemove
// with the folder's path, and nothing more comes from it. No change is reported as
// ctCreationTime, ctLastAccessTime or ctLastTime.

#include "platform/core/Component.h"
#include "platform/core/Strings.h"

#include <deque>
#include <memory>

enum TChangeType {
    ctNone, ctAttributes, ctSize, ctCreationTime, ctLastModificationTime, ctLastAccessTime, ctLastTime, ctCreate,
    ctRemove
};
PICTAVO_ENUM_INFO(TChangeType, "ctNone", "ctAttributes", "ctSize", "ctCreationTime", "ctLastModificationTime",
                  "ctLastAccessTime", "ctLastTime", "ctCreate", "ctRemove")

struct TDirectoryChangeRecord {
    AnsiString Directory;  // the watched folder, as Directories names it
    AnsiString Name;       // full path of the changed entry
    TChangeType ChangeType = ctNone;
};

using TDirectoryChangeEvent = TClosure<void(TObject* Sender, const TDirectoryChangeRecord& ChangeRecord)>;

class TOxygenDirectorySpy : public TComponent {
    PICTAVO_CLASS(TOxygenDirectorySpy)
public:
    explicit TOxygenDirectorySpy(TComponent* AOwner);
    ~TOxygenDirectorySpy() override;
    void BeforeDestruction() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // The folders to watch: the first one is watched. Changing the list while enabled moves
    // the watch at once.
    TStrings* Directories() const { return directories_.get(); }
    // Sub-folders are never watched; the flag is kept for the program.
    bool WatchSubTree() const { return watchSubTree_; }
    void SetWatchSubTree(bool v) { watchSubTree_ = v; }
    // Why the folder is not watched while enabled (empty when it is, or when disabled).
    const AnsiString& LastError() const { return lastError_; }

    TDirectoryChangeEvent OnChangeDirectory;

private:
    class TWatcher;
    void DirectoriesChanged(TObject* Sender);
    void Start();
    void Stop();
    void Deliver(TDirectoryChangeRecord record);

    std::unique_ptr<TStringList> directories_;
    std::unique_ptr<TWatcher> watcher_;
    std::deque<TDirectoryChangeRecord> pending_;
    bool enabled_ = false;
    bool watchSubTree_ = false;
    bool delivering_ = false;
    bool stopping_ = false;
    AnsiString lastError_;
};
