#include "util/HxConfigManager.h"

#include "platform/core/Clock.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A small tree:
//   a.png  B.png  x.png  notes.txt
//   Arrows/red.png  Arrows/blue.v2.png  Arrows/up -> ..   (a loop)
//   alias -> Arrows                                        (a second way to Arrows)
//   Watermarks/logo.png
//   Junk/j.png  junk/j.png  Old/o.png  Disabled/d.png  DISABLED/d.png
//   deep/er/z.png
class Collector : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.File("clips");
        for (const char* d : {"Arrows", "Watermarks", "Junk", "junk", "Old", "Disabled", "DISABLED", "deep/er"})
            fs::create_directories(root + "/" + d);
        for (const char* f : {"a.png", "B.png", "x.png", "notes.txt", "Arrows/red.png", "Arrows/blue.v2.png",
                              "Watermarks/logo.png", "Junk/j.png", "junk/j.png", "Old/o.png", "Disabled/d.png",
                              "DISABLED/d.png", "deep/er/z.png"})
            ScratchDir::Write(root + "/" + f, "x");
        fs::create_directory_symlink("..", root + "/Arrows/up");
        fs::create_directory_symlink("Arrows", root + "/alias");
    }
    void TearDown() override { ClearTestClock(); }

    template <class M>
    static std::vector<std::string> Labels(const M& m)
    {
        std::vector<std::string> out;
        for (int i = 0; i < m.GetEntryCount(); ++i) out.push_back(m.GetEntry(i)->GetLabel());
        return out;
    }
    template <class M>
    static std::vector<std::string> Paths(const M& m)
    {
        std::vector<std::string> out;
        for (int i = 0; i < m.GetEntryCount(); ++i) out.push_back(m.GetEntry(i)->GetFullPath());
        return out;
    }

    ScratchDir dir;
    std::string root;
};

TEST_F(Collector, SearchFolderListIsNormalisedWithoutDuplicates)
{
    const struct {
        const char* folders;
        const char* stored;
    } cases[] = {
        {"/a|/a/|/b", "/a|/b"},
        {"\\a\\|/a", "/a"},
        {"/A|/a", "/A|/a"},  // the file system is case-sensitive
        {" /a | | /b/ ", "/a|/b"},
        {"/|//|//srv/share/", "/|//|//srv/share"},
        {"\"/x|y\"|/z", "\"/x|y\"|/z"},  // a quoted "|" does not split
        {"", ""},
    };
    for (const auto& c : cases) {
        HxConfigEntryManager m;
        m.SetSearchFolders("/old");
        m.SetSearchFolders(c.folders);
        EXPECT_EQ(m.searchFolders, c.stored) << c.folders;
    }
    HxConfigEntryManager m;
    m.SetSearchFolders("/a");
    m.AddSearchFolders("/a/|/c");
    EXPECT_EQ(m.searchFolders, "/a|/c");
}

TEST_F(Collector, RecursiveScanSkipsJunkFoldersByExactName)
{
    HxConfigEntryManager m;
    m.SetFileFilter("*.png", false, true);
    m.SetSearchFolders(root + "/");  // a trailing separator walks the same
    m.Scan(true);
    m.SortEntries();  // byte order of full paths: upper case first
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"Arrows/blue", "Arrows/red", "B", "DISABLED/d", "Watermarks/logo",
                                                    "a", "alias/blue", "alias/red", "deep/er/z", "x"}));
    EXPECT_EQ(Paths(m).front(), root + "/Arrows/blue.v2.png");
    EXPECT_EQ(m.GetEntry(0)->folder, root + "/Arrows");

    m.skipJunkFolders = false;
    m.Scan(true);
    const std::vector<std::string> all = Labels(m);
    for (const char* l : {"Junk/j", "junk/j", "Old/o", "Disabled/d"})
        EXPECT_NE(std::find(all.begin(), all.end(), l), all.end()) << l;

    m.SetFileFilter("*.png", false, false);
    m.Scan(true);
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"B", "a", "x"}));
}

// Arrows/up leads back to the search folder, which holds it: it is not a way out. alias and
// Arrows are one folder reached two ways: both are listed. deep/er/back leads back to deep, inside
// the search folder: listed, but not walked a second time.
TEST_F(Collector, LinkLoopEndsAndTwoLinksToOneFolderAreBothListed)
{
    fs::create_directory_symlink("..", root + "/deep/er/back");
    HxConfigEntryManager m;
    m.SetFileFilter("red.png", false, true);
    m.SetSearchFolders(root);
    m.Scan(true);
    m.SortEntries();
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"Arrows/red", "alias/red"}));

    HxConfigEntryManager f;
    f.SetFileFilter("*.*", true, true);
    f.SetSearchFolders(root);
    f.Scan(true);
    const std::vector<std::string> labels = Labels(f);
    const auto has = [&](const char* l) { return std::find(labels.begin(), labels.end(), l) != labels.end(); };
    EXPECT_TRUE(has("alias") && has("deep/er/back"));
    EXPECT_FALSE(has("Arrows/up") || has("deep/er/back/er"));
    EXPECT_EQ(f.foldersSearched, 7);  // the root, Arrows, Watermarks, DISABLED, alias, deep, deep/er
}

// A link to a folder that holds the search folder (up to "/") or to another account's folder
// outside it leads out of the user's folder: it is neither listed nor walked, and the scan
// says so. A link to a folder of the user's own elsewhere is walked.
TEST_F(Collector, LinksOutOfTheFolderAreNotFollowedAndSaidSo)
{
    const std::string own = dir.File("own"), foreign = dir.File("foreign");
    fs::create_directories(own);
    fs::create_directories(foreign);
    ScratchDir::Write(own + "/mine.png", "x");
    ScratchDir::Write(foreign + "/theirs.png", "x");
    // The tests run as root, who owns the system's folders: another account's stands for them.
    ASSERT_EQ(::chown(foreign.c_str(), ::geteuid() == 65534 ? 65533 : 65534, 0), 0);
    fs::create_directory_symlink("/", root + "/deep/all");
    fs::create_directory_symlink(own, root + "/deep/own");
    fs::create_directory_symlink(foreign, root + "/deep/foreign");

    HxConfigEntryManager m;
    m.SetFileFilter("*.*", false, true);
    m.SetSearchFolders(root);
    m.timeLimit = 0;
    m.Scan(true);
    const std::vector<std::string> paths = Paths(m);
    EXPECT_NE(std::find(paths.begin(), paths.end(), root + "/deep/own/mine.png"), paths.end());
    for (const std::string& p : paths)
        EXPECT_TRUE(p.find("/deep/all/") == std::string::npos && p.find("theirs") == std::string::npos) << p;
    EXPECT_FALSE(m.tooLarge);
    EXPECT_EQ(m.linksLeft, 3);  // all, foreign and Arrows/up
    EXPECT_EQ(m.LinksLeftText(), "The link \"" + root + "/Arrows/up\" leads out of the folder, to \"" +
                                     fs::canonical(root).string() +
                                     "\" (a folder that holds the folder itself); it was not followed, nor 2 other "
                                     "such links.");
    EXPECT_EQ(m.ShortfallBrief(), "the link \"up\" leads out of the folder (and 2 more)");

    fs::remove(root + "/deep/all");
    HxConfigEntryManager folders;
    folders.SetFileFilter("*.*", true, true);
    folders.SetSearchFolders(root + "/deep");
    folders.Scan(true);
    EXPECT_EQ(Labels(folders), (std::vector<std::string>{"er", "own"}));
    EXPECT_EQ(folders.ShortfallText("pictures"), "The link \"" + root + "/deep/foreign\" leads out of the folder, to \"" +
                                                     fs::canonical(foreign).string() +
                                                     "\" (a folder of another account); it was not followed.");
}

TEST_F(Collector, CollectsFoldersButNeverDotEntries)
{
    HxConfigEntryManager m;
    m.SetFileFilter("*.*", true, false);
    m.SetSearchFolders(root);
    m.SetCheckDuplicateLabels(false);
    m.SetLabelMode(1);
    m.AddEntry("", root, nullptr);  // the root itself, as the clip-art tree adds it
    m.Scan(false);
    m.SortEntries();
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"clips/", "Arrows/", "DISABLED/", "Disabled/", "Junk/", "Old/",
                                                    "Watermarks/", "alias/", "deep/", "junk/"}));
    EXPECT_EQ(m.GetEntry(0)->folder, dir.File("").substr(0, dir.File("").size() - 1));
}

TEST_F(Collector, LabelsOfSearchFoldersThatAreFilesAndOfAddedEntries)
{
    const std::string file = root + "/Arrows/red.png";
    for (int mode : {0, 1, 2}) {
        HxConfigEntryManager m;
        m.SetFileFilter("*.*", false, true);
        m.SetSearchFolders(file);
        m.SetLabelMode(mode);
        m.Scan(true);
        ASSERT_EQ(m.GetEntryCount(), 1);
        const char* const expected[] = {"", "/", "red.png"};
        EXPECT_EQ(m.GetEntry(0)->GetLabel(), expected[mode]) << mode;
        EXPECT_EQ(m.GetEntry(0)->folder, root + "/Arrows");
        EXPECT_EQ(m.foldersSearched, 0);
    }
    // Relative and network paths are not looked at: each is taken as a file.
    HxConfigEntryManager r;
    r.SetFileFilter("*.*", false, true);
    r.SetSearchFolders("clips|//server/share");
    r.Scan(true);
    EXPECT_EQ(Paths(r), (std::vector<std::string>{"clips", "//server/share"}));

    HxConfigEntryManager fresh;
    EXPECT_EQ(fresh.AddEntry("", "/clips/Arrows", nullptr)->GetLabel(), "Arrows");
    fresh.SetLabelMode(1);
    EXPECT_EQ(fresh.AddEntry("", "/clips/Arrows", nullptr)->GetLabel(), "Arrows/");
    EXPECT_EQ(fresh.AddEntry("top.png", "", nullptr)->GetFullPath(), "top.png");
    EXPECT_EQ(fresh.AddEntry("", "/top", nullptr)->folder, "/");
}

TEST_F(Collector, DuplicateLabelsAndCategoryText)
{
    HxConfigEntryManager m;
    m.SetFileFilter("*.png|x*", false, false);
    m.SetSearchFolders(root);
    m.Scan(true);
    std::vector<std::pair<std::string, bool>> got;
    for (int i = 0; i < m.GetEntryCount(); ++i) got.emplace_back(m.GetEntry(i)->GetLabel(), m.GetEntry(i)->duplicateLabel);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"B", false}, {"a", false}, {"x", false}, {"x", true}}));

    HxConfigEntryManager w;
    w.SetFileFilter("*.png", false, true);
    w.SetSearchFolders(root);
    w.SetCategoryName("WaterMark");
    w.Scan(true);
    EXPECT_EQ(Paths(w), (std::vector<std::string>{root + "/Watermarks/logo.png"}));
    EXPECT_EQ(w.AddEntry("logo.png", "/elsewhere", nullptr), nullptr);
    EXPECT_EQ(w.GetEntryCount(), 1);
}

TEST_F(Collector, NameTextSkipTextAndAgeFilters)
{
    const auto setAge = [&](const std::string& f, int days) {
        const timespec t{std::time(nullptr) - days * 86400L, 0};
        const timespec times[2] = {t, t};
        ASSERT_EQ(utimensat(AT_FDCWD, (root + "/" + f).c_str(), times, 0), 0);
    };
    setAge("a.png", 1);
    setAge("B.png", 10);
    setAge("x.png", 100);

    HxConfigEntryManager m;
    m.SetFileFilter("*.*", false, false);
    m.SetSearchFolders(root);
    m.filter.includeTexts = {".png", ".txt"};
    m.filter.excludeTexts = {"b."};  // compared with the lower-cased name
    m.Scan(true);
    m.SortEntries();
    EXPECT_EQ(Labels(m), (std::vector<std::string>{"a", "notes", "x"}));
    ASSERT_TRUE(m.GetEntry(0)->hasFileTime);
    int64_t sec, nsec;
    FileTimeToUnixTime(m.GetEntry(0)->fileTime, sec, nsec);
    EXPECT_NEAR(double(sec), double(std::time(nullptr) - 86400), 5.0);

    HxConfigEntryManager age;
    age.SetFileFilter("*.png", false, false);
    age.SetSearchFolders(root);
    age.minimumAge = 5;
    age.maximumAge = 50;
    age.Scan(true);
    EXPECT_EQ(Labels(age), (std::vector<std::string>{"B"}));

    HxConfigEntryManager skip;
    skip.SetFileFilter("*.png", false, true);
    skip.SetSearchFolders(root);
    skip.skipTexts = "Water|/deep";
    skip.Scan(true);
    for (const std::string& p : Paths(skip))
        EXPECT_TRUE(p.find("Water") == std::string::npos && p.find("/deep") == std::string::npos) << p;
    EXPECT_EQ(skip.GetEntryCount(), 8);
}

// A collector that lets the test clock run 100 ms for every folder it searches.
struct SlowCollector : HxConfigEntryManager {
    void OnSearchFolder(const std::string& folder) override
    {
        HxConfigEntryManager::OnSearchFolder(folder);
        AdvanceTestTicks(100);
    }
};

std::vector<std::string> progressTexts;
void RecordProgress(std::string text) { progressTexts.push_back(text); }

TEST_F(Collector, TimeLimitStopsTheScanAndSaysSo)
{
    SetTestTicks(5000);
    progressTexts.clear();
    SlowCollector m;
    m.SetFileFilter("*.png", false, true);
    m.SetSearchFolders(root);
    m.progressCallback = RecordProgress;
    m.timeLimit = 250;
    m.Scan(true);
    EXPECT_TRUE(m.aborted);
    EXPECT_TRUE(m.tooLarge);
    EXPECT_EQ(m.LimitText(), "the search stopped after 0.2 seconds");
    EXPECT_EQ(m.foldersSearched, 3);
    EXPECT_GT(m.GetEntryCount(), 0);
    EXPECT_LT(m.GetEntryCount(), 10);
    ASSERT_EQ(progressTexts.size(), 1u);
    EXPECT_EQ(progressTexts[0], "Aborting recursive scan.. Stopping after finding " +
                                    std::to_string(m.GetEntryCount()) + " files and searching 3 folders.");

    // The next scan starts afresh.
    m.timeLimit = 0;
    m.Scan(true);
    EXPECT_FALSE(m.aborted);
    EXPECT_FALSE(m.tooLarge);
    EXPECT_EQ(m.LimitText(), "");
    EXPECT_EQ(m.GetEntryCount(), 10);
}

// Links into /proc and /sys lead into trees without end (every process's cwd and root, the
// devices' links to their buses and back): a walk leaves those file systems alone, also
// when one is the search folder itself.
TEST_F(Collector, PseudoFileSystemsAreNeverEntered)
{
    ASSERT_TRUE(fs::is_directory("/proc/self"));
    fs::create_directory_symlink("/proc", root + "/deep/proc");
    if (fs::is_directory("/sys/class")) fs::create_directory_symlink("/sys", root + "/deep/sys");
    HxConfigEntryManager m;
    m.SetFileFilter("*.*", false, true);
    m.SetSearchFolders(root);
    m.Scan(true);
    EXPECT_FALSE(m.tooLarge);
    EXPECT_EQ(m.GetEntryCount(), 11);  // the tree's own files, those of alias/ included
    for (const std::string& p : Paths(m))
        EXPECT_TRUE(p.find("/proc/") == std::string::npos && p.find("/sys/") == std::string::npos) << p;

    m.SetSearchFolders("/proc|/proc/self");
    m.Scan(true);
    EXPECT_EQ(m.GetEntryCount(), 0);
    EXPECT_EQ(m.foldersSearched, 0);
}

// A walk stops at its bound on the folders searched, on the entries looked at or on its time,
// keeps what it found, and says which bound stopped it; within the bounds it says nothing.
TEST_F(Collector, BoundsStopAWalkAndSaySo)
{
    const struct {
        int folders, items;
        const char* text;
    } cases[] = {
        {3, 0, "the search stopped after 3 folders"},
        {0, 5, "the search stopped after 5 entries"},
        {0, 0, ""},
        {12, 60, ""},
    };
    for (const auto& c : cases) {
        HxConfigEntryManager m;
        m.SetFileFilter("*.png", false, true);
        m.SetSearchFolders(root);
        m.folderLimit = c.folders;
        m.itemLimit = c.items;
        m.timeLimit = 0;
        m.Scan(true);
        const bool stopped = *c.text != 0;
        EXPECT_EQ(m.tooLarge, stopped) << c.folders << " " << c.items;
        EXPECT_EQ(m.aborted, stopped) << c.folders << " " << c.items;
        EXPECT_EQ(m.LimitText(), c.text) << c.folders << " " << c.items;
        if (stopped) {
            EXPECT_LT(m.GetEntryCount(), 10) << c.folders << " " << c.items;
        } else {
            EXPECT_EQ(m.GetEntryCount(), 10) << c.folders << " " << c.items;
        }
        if (c.folders > 0) {
            EXPECT_LE(m.foldersSearched, c.folders);
        }
    }

    // The text names the search folder the scan stopped in, not one after it.
    HxConfigEntryManager m;
    m.SetFileFilter("*.png", false, true);
    m.SetSearchFolders(root + "|" + root + "/Arrows");
    m.folderLimit = 2;
    m.Scan(true);
    EXPECT_EQ(m.ShortfallBrief(), "the folder is too large to be searched in full");
    EXPECT_EQ(m.TooLargeText("pictures"), "The folder \"" + root +
                                              "\" is too large to be searched in full for pictures (the search "
                                              "stopped after 2 folders); only those found by then are listed.");
}

// The whole file system as a clip-art folder: the walk with the collector's own bounds ends,
// says that the folder is too large, and never went into /proc or /sys.
TEST_F(Collector, TheRootFolderEndsWithinTheDefaultBounds)
{
    HxConfigEntryManager m;
    m.SetFileFilter("*.*", true, true);
    m.SetCheckDuplicateLabels(false);
    m.SetSearchFolders("/");
    m.Scan(true);
    EXPECT_TRUE(m.tooLarge);
    EXPECT_FALSE(m.LimitText().empty());
    EXPECT_LE(m.foldersSearched, m.folderLimit);
    for (const std::string& p : Paths(m))
        ASSERT_TRUE(p.rfind("/proc/", 0) != 0 && p.rfind("/sys/", 0) != 0) << p;
}

// A collector whose every look at the time finds 10 ms gone.
struct TickingCollector : HxConfigEntryManager {
    bool KeepGoing() override
    {
        AdvanceTestTicks(10);
        return HxConfigEntryManager::KeepGoing();
    }
};

// One folder of many entries that do not match holds the walk as long as one of many that do:
// its time counts while it is listed.
TEST_F(Collector, AFolderOfManyEntriesStopsAtTheTimeLimit)
{
    SetTestTicks(1000);
    const std::string many = dir.File("many");
    fs::create_directories(many);
    for (int i = 0; i < 60; ++i) ScratchDir::Write(many + "/f" + std::to_string(i) + ".txt", "x");
    TickingCollector m;
    m.SetFileFilter("*.png", false, false);
    m.SetSearchFolders(many);
    m.timeLimit = 100;
    m.Scan(true);
    EXPECT_TRUE(m.tooLarge);
    EXPECT_EQ(m.LimitText(), "the search stopped after 0.1 seconds");
}

// SIGTERM (or SIGHUP, SIGINT) ends the program from its event loop, which a walk on the same
// thread holds up: the walk stops as soon as one waits, and leaves it for the loop to read.
TEST_F(Collector, ATerminationSignalStopsTheWalkAndStaysForTheProgram)
{
    ASSERT_GE(InstallTerminationSignals(), 0);
    DrainTerminationSignals();
    raise(SIGTERM);
    HxConfigEntryManager m;
    m.SetFileFilter("*.png", false, true);
    m.SetSearchFolders(root);
    m.Scan(true);
    EXPECT_TRUE(m.aborted);
    EXPECT_FALSE(m.tooLarge);
    EXPECT_EQ(m.GetEntryCount(), 0);
    EXPECT_EQ(DrainTerminationSignals(), 1);

    m.Scan(true);
    EXPECT_FALSE(m.aborted);
    EXPECT_EQ(m.GetEntryCount(), 10);
    RemoveTerminationSignals();
}

SlowCollector* pumped = nullptr;
int pumps = 0;
void AbortOnSecondPump()
{
    if (++pumps == 2) pumped->SetAborted(true);
}

TEST_F(Collector, PumpingReportsProgressAndAHandlerCanAbort)
{
    SetTestTicks(1000);
    progressTexts.clear();
    pumps = 0;
    SlowCollector m;
    pumped = &m;
    HX_SetMessagePump(AbortOnSecondPump);
    m.SetFileFilter("*.png", false, true);
    m.SetSearchFolders(root);
    m.progressCallback = RecordProgress;
    m.pumpMessages = true;
    m.timeLimit = 0;
    m.Scan(true);
    HX_SetMessagePump(nullptr);
    EXPECT_TRUE(m.aborted);
    EXPECT_EQ(pumps, 2);
    // One text after the first pump; the abort says so, and so does the pump it came from.
    ASSERT_EQ(progressTexts.size(), 3u);
    EXPECT_EQ(progressTexts[0].rfind("Recursively scanning.. So far, found ", 0), 0u) << progressTexts[0];
    EXPECT_EQ(progressTexts[1].rfind("Aborting recursive scan.. Stopping after finding ", 0), 0u) << progressTexts[1];
    EXPECT_EQ(progressTexts[2], progressTexts[1]);
    EXPECT_LT(m.GetEntryCount(), 10);
}

}  // namespace
