#pragma once
// The recursive file collector: walks search folders (optionally at any depth), gathers the
// files or folders that match "|"-separated wildcard patterns after a chain of filters, and
// keeps them as entries with a display label relative to the folder they were found under.
// Runs on the caller's thread; a time limit or SetAborted stops a scan early.
//
// Folders are often named by the user, who may name "/" or a folder with a link back up:
// a walk never enters a folder again below itself (a link cycle), never enters a pseudo file
// system (/proc, /sys and their kind, whose links make the tree endless), and has bounds on
// the folders it searches, the folder entries it looks at and its time. A bound that stops a
// scan sets tooLarge; a termination signal waiting for the program (SIGTERM, SIGHUP, SIGINT)
// stops it too, so that the program can end.
//
// A search folder is walked wherever it lies, but a link inside it leads the walk out of it
// only to a folder of the user's own: a link to a folder that holds the search folder (such
// as "/"), or to one outside it that belongs to another account (the system's folders), is
// neither collected nor entered, and LinksLeftText says so.

#include "platform/system/FileTime.h"
#include "util/Hxutils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// One hit of a scan.
class ConfigEntry {
public:
    // label from HX_PathToLabel(fullPath, root, labelMode).
    ConfigEntry(const std::string& fullPath, const std::string& folder, const std::string& root, int labelMode);
    virtual ~ConfigEntry() = default;

    std::string GetLabel() const { return label; }
    std::string GetFullPath() const { return fullPath; }
    const char* GetFilePath() const { return fullPath.c_str(); }  // valid while the entry lives
    void SetFileTime(const FILETIME& time);

    std::string label;
    std::string fullPath;
    std::string folder;           // the folder the walk found it in
    bool duplicateLabel = false;  // another entry held the same label when it was added
    FILETIME fileTime;            // last write
    bool hasFileTime = false;
};

// Name and time filter of a collector. Texts are compared with the ASCII lower-cased file
// name, so they are given in lower case.
class HxFileSearchFilter {
public:
    bool PassesFilter(const HxFindData& item) const;

    std::vector<std::string> includeTexts;  // when any: the name must contain one of them
    std::vector<std::string> excludeTexts;  // a name containing one of them is rejected
    FILETIME earliestTime;                  // with useTimes and not 0: no files written before
    FILETIME latestTime;                    // with useTimes and not 0: no files written after
    bool useTimes = false;
};

// The age window of a scan: a latest time not 0 rejects files written after it, an earliest
// time not 0 files written before it.
bool HX_FindDataTimeInRange(const HxFindData& item, uint64_t latest, uint64_t earliest);

template <class TEntry>
class HxConfigManager {
public:
    using ProgressCallback = void (*)(std::string text);

    HxConfigManager() = default;
    virtual ~HxConfigManager() = default;
    HxConfigManager(const HxConfigManager&) = delete;
    HxConfigManager& operator=(const HxConfigManager&) = delete;

    void SetFileFilter(const std::string& patterns, bool collectFolders, bool recurse);
    void SetSearchFolders(const std::string& folders);  // "|"-separated; empty clears
    void AddSearchFolders(const std::string& folders);  // normalised, duplicates skipped
    void SetCategoryName(const std::string& text);      // a text every full path must contain
    void SetCheckDuplicateLabels(bool on) { checkDuplicateLabels = on; }
    void SetLabelMode(int mode) { labelMode = mode; }

    void ClearEntries()
    {
        entries.clear();
        heldLabels_.clear();
    }
    // Walks every search folder; new entries are appended to those held.
    void Scan(bool clearFirst);
    void SortEntries();  // by full path, byte order
    int GetEntryCount() const { return int(entries.size()); }
    TEntry* GetEntry(int index) const { return entries[size_t(index)].get(); }
    void SetAborted(bool on);

    // Adds one entry: with an empty name, folder is the full path of the entry. Null when
    // the category text rejects it.
    virtual TEntry* AddEntry(const std::string& name, const std::string& folder, const HxFindData* findData);

    // Hooks for derived collectors.
    virtual void OnFileFound(const std::string& fullPath) { (void)fullPath; }
    virtual void OnSearchFolder(const std::string& folder) { (void)folder; ++foldersSearched; }
    virtual bool ShouldSearchSubfolder(const std::string& folder) { (void)folder; return true; }
    // False once the scan must stop (aborted, over a bound, or the program asked to end);
    // pumps messages when asked to, at most every 200 ms.
    virtual bool KeepGoing();
    // Why a bound stopped the last scan, as the end of a sentence ("the search stopped after
    // 5000 folders"); empty when it was not stopped by one.
    std::string LimitText() const;
    // For a scan a bound stopped: "The folder "<root>" is too large to be searched in full
    // for <what> (<LimitText>); only those found by then are listed." Empty otherwise.
    std::string TooLargeText(const std::string& what) const;
    // For a scan that left links alone: "The link "<path>" leads out of the folder, to
    // "<target>" (<why>); it was not followed." with the count of any others. Empty otherwise.
    std::string LinksLeftText() const;
    // Both texts above that apply, one after the other.
    std::string ShortfallText(const std::string& what) const;
    // The same in a few words, for a list's own line: "the folder is too large to be searched
    // in full" or "the link "<name>" leads out of the folder". Empty when nothing is missing.
    std::string ShortfallBrief() const;

    // Plain settings, as code that uses the class directly sets them.
    ProgressCallback progressCallback = nullptr;
    std::string patterns;
    std::string searchFolders;
    std::string skipTexts;          // "|"-separated; folders whose path contains one are not searched
    std::string requiredPathText;   // lower case
    bool collectFolders = false;
    bool recurse = false;
    bool checkDuplicateLabels = true;
    bool keepFileTimes = true;
    int32_t foldersSearched = 0;
    std::string currentRoot;        // the search folder being walked; kept after the scan
    int32_t labelMode = 0;
    HxFileSearchFilter filter;
    bool pumpMessages = false;
    bool aborted = false;
    uint64_t lastPumpTime = 0;
    uint64_t scanStart = 0;
    int32_t timeLimit = 2000;       // milliseconds; 0 or less: none
    int32_t folderLimit = 5000;     // folders searched by one scan; 0 or less: none
    int32_t itemLimit = 100000;     // folder entries looked at by one scan; 0 or less: none
    bool tooLarge = false;          // a bound stopped the last scan
    int32_t minimumAge = -1;        // days; -1: no bound
    int32_t maximumAge = -1;        // days; -1: no bound
    bool skipJunkFolders = true;    // never enter "Junk", "Old", "Disabled" and their spellings
    int32_t linksLeft = 0;          // links out of the folder the last scan did not follow

protected:
    int RecursiveFileFinder(const std::string& folderText, const std::vector<std::string>& skipList,
                            uint64_t latest, uint64_t earliest);
    void EmitProgress();

    std::vector<std::unique_ptr<TEntry>> entries;

private:
    struct FolderId {
        uint64_t device, inode;
        bool operator==(const FolderId&) const = default;
    };
    // The folders from the search folder down to the one being walked: a folder met again
    // on this path is a link loop and is not entered again.
    std::vector<FolderId> descent_;
    // The search folder being walked, its links resolved.
    std::string realRoot_;
    struct LeftLink {
        std::string path, target;
        bool holdsRoot;  // else: another account's
    };
    LeftLink firstLeft_;
    std::vector<FolderId> leftLinks_;  // the links themselves
    // Labels of the held entries as they were added: the duplicate check without a walk over
    // all entries for each one.
    std::unordered_set<std::string> heldLabels_;
    bool lastKeepGoing_ = true;
    int32_t itemsSeen_ = 0;
    uint32_t stopChecks_ = 0;
    enum class Limit { None, Folders, Items, Time } limitHit_ = Limit::None;
    void StopAtLimit(Limit limit);
    struct Listed {
        HxFindData data;
        bool link = false;  // a symbolic link (to a folder when data.IsFolder)
        bool leftAlone = false;  // a link out of the folder: neither collected nor walked
    };
    std::vector<Listed> ListFolder(const std::string& folder);
    bool MayFollowLink(const std::string& path);
};

using HxConfigEntryManager = HxConfigManager<ConfigEntry>;

extern template class HxConfigManager<ConfigEntry>;

// Lets pending window messages run; the UI layer installs it, and without it pumping does
// nothing.
void HX_SetMessagePump(void (*pump)());
