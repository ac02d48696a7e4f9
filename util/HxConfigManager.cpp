#include "util/HxConfigManager.h"

#include "platform/core/Clock.h"
#include "platform/core/FileMask.h"
#include "platform/core/Paths.h"
#include "platform/system/TerminationSignals.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

void (*messagePump)() = nullptr;

constexpr uint64_t TicksPerDay = 86400ULL * 10000000ULL;

std::vector<std::string> SplitNonEmpty(const std::string& text)
{
    std::vector<std::string> parts;
    std::string rest = text, token;
    while (HX_PopFirstToken(rest, token, '|'))
        if (!token.empty()) parts.push_back(token);
    return parts;
}

// Folder names a walk never enters: exact spellings only.
bool IsJunkFolderName(const std::string& name)
{
    static const char* const names[] = {"Junk", "JUNK", "junk", "Old", "OLD", "old", "Disabled"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

uint64_t NowAsFileTime()
{
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
    return FileTimeToUInt64(UnixTimeToFileTime(ns / 1000000000, ns % 1000000000));
}

std::string Join(const std::string& folder, const std::string& name)
{
    return JoinPath(folder, name).str();
}

// File systems made up by the kernel: their entries are no files of the user's, reading some
// of them blocks, and their links (/proc/<pid>/cwd, /sys/bus/.../devices) make the tree
// endless.
bool IsPseudoFileSystem(const std::string& folder)
{
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return false;
    static const uint32_t kinds[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x1cd1,      // devpts
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0xcafe4a11,  // bpf
        0x6165676c,  // pstore
        0x62656570,  // configfs
        0x65735543,  // fusectl
        0x19800202,  // mqueue
        0xde5e81e4,  // efivarfs
        0x42494e4d,  // binfmt_misc
        0xf97cff8c,  // selinuxfs
        0x43415d53,  // smackfs
        0x6e736673,  // nsfs
        0x0187,      // autofs: looking inside mounts what it stands for
        0x67596969,  // rpc_pipefs
    };
    const uint32_t kind = uint32_t(fs.f_type);
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

bool HasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

}  // namespace

void HX_SetMessagePump(void (*pump)())
{
    messagePump = pump;
}

ConfigEntry::ConfigEntry(const std::string& fullPath, const std::string& folder, const std::string& root,
                         int labelMode)
    : label(HX_PathToLabel(fullPath, root, labelMode)), fullPath(fullPath), folder(folder)
{
}

void ConfigEntry::SetFileTime(const FILETIME& time)
{
    fileTime = time;
    hasFileTime = true;
}

bool HxFileSearchFilter::PassesFilter(const HxFindData& item) const
{
    if (includeTexts.empty() && excludeTexts.empty() && !useTimes) return true;
    const std::string name = HX_LowerCase(item.Name);
    const auto contains = [&](const std::string& t) { return name.find(t) != std::string::npos; };
    if (std::any_of(excludeTexts.begin(), excludeTexts.end(), contains)) return false;
    if (!includeTexts.empty() && std::none_of(includeTexts.begin(), includeTexts.end(), contains)) return false;
    if (useTimes) {
        const uint64_t t = FileTimeToUInt64(item.LastWriteTime);
        const uint64_t earliest = FileTimeToUInt64(earliestTime);
        const uint64_t latest = FileTimeToUInt64(latestTime);
        if (earliest != 0 && t < earliest) return false;
        if (latest != 0 && t > latest) return false;
    }
    return true;
}

bool HX_FindDataTimeInRange(const HxFindData& item, uint64_t latest, uint64_t earliest)
{
    const uint64_t t = FileTimeToUInt64(item.LastWriteTime);
    if (latest != 0 && t > latest) return false;
    if (earliest != 0 && t < earliest) return false;
    return true;
}

template <class TEntry>
void HxConfigManager<TEntry>::SetFileFilter(const std::string& patterns_, bool collectFolders_, bool recurse_)
{
    patterns = patterns_;
    collectFolders = collectFolders_;
    recurse = recurse_;
}

template <class TEntry>
void HxConfigManager<TEntry>::SetSearchFolders(const std::string& folders)
{
    searchFolders.clear();
    AddSearchFolders(folders);
}

template <class TEntry>
void HxConfigManager<TEntry>::AddSearchFolders(const std::string& folders)
{
    std::string rest = folders, folder;
    while (HX_PopFirstToken(rest, folder, '|')) {
        if (folder.empty()) continue;
        HX_NormalizeBackslashes(folder);
        if (HX_PathInList(searchFolders, folder)) continue;
        if (!searchFolders.empty()) searchFolders += '|';
        searchFolders += folder;
    }
}

template <class TEntry>
void HxConfigManager<TEntry>::SetCategoryName(const std::string& text)
{
    requiredPathText = HX_LowerCase(text);
}

template <class TEntry>
void HxConfigManager<TEntry>::SortEntries()
{
    std::sort(entries.begin(), entries.end(),
              [](const std::unique_ptr<TEntry>& a, const std::unique_ptr<TEntry>& b) { return a->fullPath < b->fullPath; });
}

template <class TEntry>
void HxConfigManager<TEntry>::SetAborted(bool on)
{
    aborted = on;
    if (on) EmitProgress();
}

template <class TEntry>
void HxConfigManager<TEntry>::EmitProgress()
{
    if (!progressCallback) return;
    const std::string n = std::to_string(entries.size());
    const std::string m = std::to_string(foldersSearched);
    std::string text;
    if (aborted)
        text = recurse ? "Aborting recursive scan.. Stopping after finding " + n + " files and searching " + m + " folders."
                       : "Aborting scan.. Stopping after finding " + n + " files.";
    else
        text = recurse ? "Recursively scanning.. So far, found " + n + " files (searched " + m + " folders)."
                       : "Scanning.. So far, found " + n + " files.";
    progressCallback(text);
}

template <class TEntry>
bool HxConfigManager<TEntry>::KeepGoing()
{
    if (aborted) return false;
    // A poll of the signal pipe: not for every entry.
    if (stopChecks_++ % 64 == 0 && WaitForTerminationSignal(0)) {
        SetAborted(true);
        return false;
    }
    const uint64_t now = GetTickCount64();
    if (timeLimit > 0 && now - scanStart > uint64_t(timeLimit)) {
        StopAtLimit(Limit::Time);
        return false;
    }
    if (!pumpMessages) return true;
    if (lastPumpTime == 0) {
        lastPumpTime = now;
    } else if (now - lastPumpTime > 200) {
        if (messagePump) messagePump();
        lastPumpTime = now;
        EmitProgress();
    }
    return !aborted;
}

template <class TEntry>
void HxConfigManager<TEntry>::StopAtLimit(Limit limit)
{
    limitHit_ = limit;
    tooLarge = true;
    SetAborted(true);
}

template <class TEntry>
std::string HxConfigManager<TEntry>::LimitText() const
{
    switch (limitHit_) {
        case Limit::Folders: return "the search stopped after " + std::to_string(foldersSearched) + " folders";
        case Limit::Items: return "the search stopped after " + std::to_string(itemsSeen_) + " entries";
        case Limit::Time:
            return "the search stopped after " + std::to_string(timeLimit / 1000) + "." +
                   std::to_string(timeLimit % 1000 / 100) + " seconds";
        case Limit::None: break;
    }
    return std::string();
}

template <class TEntry>
std::string HxConfigManager<TEntry>::TooLargeText(const std::string& what) const
{
    if (!tooLarge) return std::string();
    return "The folder \"" + currentRoot + "\" is too large to be searched in full for " + what + " (" + LimitText() +
           "); only those found by then are listed.";
}

template <class TEntry>
std::string HxConfigManager<TEntry>::LinksLeftText() const
{
    if (linksLeft == 0) return std::string();
    std::string text = "The link \"" + firstLeft_.path + "\" leads out of the folder, to \"" + firstLeft_.target +
                       "\" (" + (firstLeft_.holdsRoot ? "a folder that holds the folder itself" : "a folder of another account") +
                       "); it was not followed";
    if (linksLeft > 1) text += ", nor " + std::to_string(linksLeft - 1) + (linksLeft == 2 ? " other such link" : " other such links");
    return text + ".";
}

template <class TEntry>
std::string HxConfigManager<TEntry>::ShortfallText(const std::string& what) const
{
    const std::string large = TooLargeText(what), links = LinksLeftText();
    return large.empty() ? links : links.empty() ? large : large + " " + links;
}

template <class TEntry>
std::string HxConfigManager<TEntry>::ShortfallBrief() const
{
    if (tooLarge) return "the folder is too large to be searched in full";
    if (linksLeft == 0) return std::string();
    const size_t slash = firstLeft_.path.find_last_of('/');
    std::string text = "the link \"" + (slash == std::string::npos ? firstLeft_.path : firstLeft_.path.substr(slash + 1)) +
                       "\" leads out of the folder";
    if (linksLeft > 1) text += " (and " + std::to_string(linksLeft - 1) + " more)";
    return text;
}

// The folder's entries sorted by name, each with what it is (a link counts as what it points
// to, a dangling one as itself), "." and ".." left out; read once for all patterns, and no
// further than the entry bound and the scan's time.
template <class TEntry>
std::vector<typename HxConfigManager<TEntry>::Listed> HxConfigManager<TEntry>::ListFolder(const std::string& folder)
{
    std::vector<Listed> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (itemLimit > 0 && itemsSeen_ >= itemLimit) {
            StopAtLimit(Limit::Items);
            break;
        }
        // One folder may hold more than the walk's time: its entries count against it.
        if (!KeepGoing()) break;
        ++itemsSeen_;
        Listed l;
        l.data.Name = name;
        const std::string full = Join(folder, name);
        struct stat st {};
        const bool followed = ::stat(full.c_str(), &st) == 0;
        struct stat own {};
        if (e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && ::lstat(full.c_str(), &own) == 0 && S_ISLNK(own.st_mode)))
            l.link = true;
        if (followed || ::lstat(full.c_str(), &st) == 0) {
            l.data.IsFolder = S_ISDIR(st.st_mode);
            l.data.LastWriteTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
            l.data.Size = l.data.IsFolder ? 0 : uint64_t(st.st_size);
        }
        found.push_back(std::move(l));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) { return a.data.Name < b.data.Name; });
    return found;
}

// A link to a folder that holds the search folder walks everything around it again (a link to
// "/" walks the machine); one to a folder of another account (the system's /etc, /usr and their
// kind) offers what is not the user's as if it were. Neither is a way the user's folder goes.
template <class TEntry>
bool HxConfigManager<TEntry>::MayFollowLink(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    const std::string target = resolved;
    ::free(resolved);
    const auto within = [](const std::string& inner, const std::string& outer) {
        if (outer == "/") return true;
        return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                                  inner[outer.size()] == '/');
    };
    bool holdsRoot = !realRoot_.empty() && within(realRoot_, target);
    bool foreign = false;
    if (!holdsRoot && !(!realRoot_.empty() && within(target, realRoot_))) {
        struct stat st {};
        foreign = ::stat(target.c_str(), &st) == 0 && st.st_uid != ::geteuid();
    }
    if (!holdsRoot && !foreign) return true;
    // One link met again through another way into its folder is still one.
    struct stat own {};
    if (::lstat(path.c_str(), &own) == 0) {
        const FolderId id{uint64_t(own.st_dev), uint64_t(own.st_ino)};
        if (std::find(leftLinks_.begin(), leftLinks_.end(), id) != leftLinks_.end()) return false;
        leftLinks_.push_back(id);
    }
    if (linksLeft++ == 0) firstLeft_ = LeftLink{path, target, holdsRoot};
    return false;
}

template <class TEntry>
TEntry* HxConfigManager<TEntry>::AddEntry(const std::string& name, const std::string& folder_,
                                          const HxFindData* findData)
{
    std::string fullPath, folder = folder_;
    if (name.empty()) {
        fullPath = folder;
        const size_t sep = folder.find_last_of("/\\");
        folder = sep == std::string::npos ? std::string() : sep == 0 ? std::string("/") : folder.substr(0, sep);
    } else if (folder.empty()) {
        fullPath = name;
    } else {
        fullPath = Join(folder, name);
    }
    if (!requiredPathText.empty() && HX_LowerCase(fullPath).find(requiredPathText) == std::string::npos)
        return nullptr;
    OnFileFound(fullPath);
    auto entry = std::make_unique<TEntry>(fullPath, folder, currentRoot, labelMode);
    const bool unseen = heldLabels_.insert(entry->label).second;
    if (checkDuplicateLabels) entry->duplicateLabel = !unseen;
    if (keepFileTimes && findData) entry->SetFileTime(findData->LastWriteTime);
    entries.push_back(std::move(entry));
    return entries.back().get();
}

template <class TEntry>
void HxConfigManager<TEntry>::Scan(bool clearFirst)
{
    if (clearFirst) ClearEntries();
    foldersSearched = 0;
    const std::vector<std::string> skipList = SplitNonEmpty(skipTexts);
    const uint64_t now = NowAsFileTime();
    const uint64_t latest = minimumAge == -1 ? 0 : now - uint64_t(int64_t(minimumAge)) * TicksPerDay;
    const uint64_t earliest = maximumAge == -1 ? 0 : now - uint64_t(int64_t(maximumAge)) * TicksPerDay;
    aborted = false;
    tooLarge = false;
    limitHit_ = Limit::None;
    itemsSeen_ = 0;
    stopChecks_ = 0;
    linksLeft = 0;
    firstLeft_ = LeftLink{};
    leftLinks_.clear();
    lastKeepGoing_ = true;
    scanStart = GetTickCount64();
    std::string rest = searchFolders, folder;
    // A stopped scan keeps the root it stopped in: the one a too-large text names.
    while (!aborted && HX_PopFirstToken(rest, folder, '|')) {
        currentRoot = folder;
        descent_.clear();
        char* resolved = folder.empty() ? nullptr : ::realpath(folder.c_str(), nullptr);
        realRoot_ = resolved ? resolved : std::string();
        ::free(resolved);
        RecursiveFileFinder(folder, skipList, latest, earliest);
    }
}

template <class TEntry>
int HxConfigManager<TEntry>::RecursiveFileFinder(const std::string& folderText, const std::vector<std::string>& skipList,
                                                 uint64_t latest, uint64_t earliest)
{
    lastKeepGoing_ = KeepGoing();
    if (!lastKeepGoing_) return 0;
    int count = 0;
    std::string rest = folderText, folder;
    while (HX_PopFirstToken(rest, folder, '|')) {
        if (folder.empty()) continue;
        if (std::any_of(skipList.begin(), skipList.end(),
                        [&](const std::string& t) { return folder.find(t) != std::string::npos; }))
            continue;
        HX_DropTrailingSlash(folder);
        if (HX_FileExists(folder.c_str())) {
            AddEntry(std::string(), folder, nullptr);
            return count + 1;
        }
        struct stat st {};
        const bool isFolder = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const FolderId id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
        if (isFolder && std::find(descent_.begin(), descent_.end(), id) != descent_.end()) continue;
        if (isFolder && IsPseudoFileSystem(folder)) continue;
        if (isFolder && folderLimit > 0 && foldersSearched >= folderLimit) {
            StopAtLimit(Limit::Folders);
            lastKeepGoing_ = false;
            return count;
        }
        OnSearchFolder(folder);
        if (!isFolder) continue;  // missing or unreadable: nothing to list
        descent_.push_back(id);
        std::vector<Listed> listing = ListFolder(folder);
        if (aborted) lastKeepGoing_ = false;
        // A link out of the folder is neither collected nor walked.
        if (recurse || collectFolders)
            for (Listed& l : listing)
                if (l.link && l.data.IsFolder) l.leftAlone = !MayFollowLink(Join(folder, l.data.Name));
        std::string patternRest = patterns, pattern;
        while (lastKeepGoing_ && HX_PopFirstToken(patternRest, pattern, '|')) {
            if (pattern.empty()) continue;
            // A pattern without wildcards names one entry exactly, in its own case.
            const bool exact = !HasWildcard(pattern);
            const TFileMask mask(exact ? std::string() : pattern);
            for (const Listed& listed : listing) {
                const HxFindData& item = listed.data;
                if (listed.leftAlone) continue;
                if (exact ? item.Name != pattern : !mask.Matches(item.Name)) continue;
                lastKeepGoing_ = KeepGoing();
                if (!lastKeepGoing_) break;
                if (item.IsFolder != collectFolders) continue;
                if (!filter.PassesFilter(item)) continue;
                if (!HX_FindDataTimeInRange(item, latest, earliest)) continue;
                AddEntry(item.Name, folder, &item);
                ++count;
            }
        }
        if (lastKeepGoing_ && recurse) {
            for (const Listed& listed : listing) {
                const HxFindData& item = listed.data;
                lastKeepGoing_ = KeepGoing();
                if (!lastKeepGoing_) break;
                if (!item.IsFolder) continue;
                if (listed.leftAlone || (skipJunkFolders && IsJunkFolderName(item.Name))) continue;
                const std::string sub = Join(folder, item.Name);
                if (ShouldSearchSubfolder(sub)) count += RecursiveFileFinder(sub, skipList, latest, earliest);
                if (!lastKeepGoing_) break;
            }
        }
        descent_.pop_back();
        if (!lastKeepGoing_) return count;
    }
    return count;
}

template class HxConfigManager<ConfigEntry>;
