// The folder watcher on real inotify in a scratch folder; changes reach the test by draining
// the main-thread queue, as the main loop would.
#include "platform/system/OxygenDirectorySpy.h"

#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Change {
    std::string name;
    TChangeType type;
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Change& c) { return os << c.name << ":" << int(c.type); }

class SpyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        spy = new TOxygenDirectorySpy(nullptr);
        spy->Directories()->Add(AnsiString(dir.Path() + "/"));
        spy->OnChangeDirectory = TDirectoryChangeEvent::FromFunction([this](TObject*, const TDirectoryChangeRecord& r) {
            EXPECT_EQ(r.Directory, spy->Directories()->Strings(0));
            changes.push_back({r.Name.str(), r.ChangeType});
        });
        spy->SetEnabled(true);
        ASSERT_TRUE(spy->LastError().IsEmpty()) << spy->LastError().str();
    }
    void TearDown() override { delete spy; }

    // Drains the queue until the wanted change came (or five seconds passed).
    bool WaitFor(const Change& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const Change& c : changes)
                if (c == wanted) return true;
            CheckSynchronize(50);
        }
        return false;
    }
    // The changes of one name, in order, without the size reports (their number depends on
    // how the writes are cut).
    std::vector<TChangeType> Of(const std::string& name) const {
        std::vector<TChangeType> out;
        for (const Change& c : changes)
            if (c.name == name && c.type != ctSize) out.push_back(c.type);
        return out;
    }

    ScratchDir dir;
    TOxygenDirectorySpy* spy = nullptr;
    std::vector<Change> changes;
};

TEST_F(SpyFixture, ReportsCreateWriteAttributesAndDeleteWithFullPaths) {
    const std::string f = dir.File("shot.png");
    ScratchDir::Write(f, "pixels");
    ASSERT_TRUE(WaitFor({f, ctLastModificationTime}));
    chmod(f.c_str(), 0600);
    ASSERT_TRUE(WaitFor({f, ctAttributes}));
    std::remove(f.c_str());
    ASSERT_TRUE(WaitFor({f, ctRemove}));
    EXPECT_EQ(Of(f), (std::vector<TChangeType>{ctCreate, ctLastModificationTime, ctAttributes, ctRemove}));
    EXPECT_TRUE(std::find(changes.begin(), changes.end(), Change{f, ctSize}) != changes.end());
}

TEST_F(SpyFixture, ARenameReportsTheNewNameBeforeTheOldOne) {
    const std::string a = dir.File("a.png"), b = dir.File("b.png");
    ScratchDir::Write(a, "x");
    ASSERT_TRUE(WaitFor({a, ctLastModificationTime}));
    changes.clear();
    std::rename(a.c_str(), b.c_str());
    ASSERT_TRUE(WaitFor({a, ctRemove}));
    EXPECT_EQ(changes, (std::vector<Change>{{b, ctCreate}, {a, ctRemove}}));
}

TEST_F(SpyFixture, MovesInAndOutOfTheFolderAreCreateAndRemove) {
    ScratchDir other;
    const std::string outside = other.File("in.png"), inside = dir.File("in.png"), gone = other.File("gone.png");
    ScratchDir::Write(outside, "x");
    std::rename(outside.c_str(), inside.c_str());
    ASSERT_TRUE(WaitFor({inside, ctCreate}));
    std::rename(inside.c_str(), gone.c_str());
    ASSERT_TRUE(WaitFor({inside, ctRemove}));
    EXPECT_EQ(changes, (std::vector<Change>{{inside, ctCreate}, {inside, ctRemove}}));
}

TEST_F(SpyFixture, TheFolderItselfRemovedIsReportedOnce) {
    ScratchDir parent;
    const std::string watched = parent.File("shots");
    ASSERT_EQ(mkdir(watched.c_str(), 0755), 0);
    spy->Directories()->Clear();
    spy->Directories()->Add(AnsiString(watched));
    ASSERT_TRUE(spy->LastError().IsEmpty());
    changes.clear();
    std::filesystem::rename(watched, parent.File("moved"));
    ASSERT_TRUE(WaitFor({watched, ctRemove}));
    CheckSynchronize(100);
    EXPECT_EQ(changes, (std::vector<Change>{{watched, ctRemove}}));
}

TEST_F(SpyFixture, DisablingStopsTheWatchAndDropsQueuedChanges) {
    ScratchDir::Write(dir.File("early.png"), "x");
    // The changes are queued by now or soon; none may arrive after the spy is off.
    spy->SetEnabled(false);
    const size_t seen = changes.size();
    ScratchDir::Write(dir.File("late.png"), "x");
    CheckSynchronize(200);
    EXPECT_EQ(changes.size(), seen);
    spy->SetEnabled(true);
    ScratchDir::Write(dir.File("again.png"), "x");
    EXPECT_TRUE(WaitFor({dir.File("again.png"), ctLastModificationTime}));
}

TEST(DirectorySpy, AMissingFolderIsNotWatchedAndSaysWhy) {
    ScratchDir dir;
    TOxygenDirectorySpy spy(nullptr);
    spy.Directories()->Add(AnsiString(dir.File("missing")));
    spy.SetEnabled(true);
    EXPECT_TRUE(spy.Enabled());
    EXPECT_NE(spy.LastError().Pos("missing"), 0);
    spy.SetEnabled(false);
    EXPECT_TRUE(spy.LastError().IsEmpty());
}

TEST(DirectorySpy, AHandlerThatPumpsGetsTheNextChangeOnlyAfterItReturned) {
    ScratchDir dir;
    TOxygenDirectorySpy spy(nullptr);
    spy.Directories()->Add(AnsiString(dir.Path()));
    int depth = 0, maxDepth = 0, count = 0;
    spy.OnChangeDirectory = TDirectoryChangeEvent::FromFunction([&](TObject*, const TDirectoryChangeRecord&) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        ++count;
        CheckSynchronize(20);  // a handler that pumps messages
        --depth;
    });
    spy.SetEnabled(true);
    for (int i = 0; i < 5; ++i) ScratchDir::Write(dir.File("f" + std::to_string(i)), "x");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (count < 10 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(50);
    EXPECT_GE(count, 10);  // a create and a close-write per file at least
    EXPECT_EQ(maxDepth, 1);
}

}  // namespace
