#include "hooks/common/MMFUnit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vthooks;

namespace {

// Runs fn in a forked child; its result becomes the child's exit code.
int InChild(const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool NameExists(const std::string& name) {
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

class MMFUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = "PictavoTest_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        name_ = MMFSystemName(record_.c_str());
        shm_unlink(name_.c_str());
    }
    void TearDown() override { shm_unlink(name_.c_str()); }
    const char* Record() const { return record_.c_str(); }

    struct Mapping {
        HMMF Handle = nullptr;
        uint8_t* View = nullptr;
    };
    // CreateMMF (or OpenMMF for size 0), then MapMMF; the view is null when either failed.
    Mapping Take(uint32_t size) {
        Mapping m;
        m.Handle = size ? CreateMMF(Record(), size) : OpenMMF(Record());
        m.View = MapMMF(m.Handle);
        return m;
    }
    static bool Release(const Mapping& m) {
        const bool unmapped = UnMapMMF(m.View);
        return CloseMMF(m.Handle) && unmapped;
    }

    std::string record_, name_;
};

// Sets DISPLAY for its lifetime.
class DisplayIs {
public:
    explicit DisplayIs(const char* display) {
        if (const char* d = getenv("DISPLAY")) saved_ = d;
        setenv("DISPLAY", display, 1);
    }
    ~DisplayIs() {
        if (saved_.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST_F(MMFUnitTest, IsCreatedZeroFilledPrivateAndPerUser) {
    {
        const DisplayIs display(":0");
        EXPECT_EQ(MMFSystemName("MMF_PVMHOOK"), "/MMF_PVMHOOK." + std::to_string(getuid()) + ".:0");
    }

    const Mapping record = Take(44);
    ASSERT_NE(record.View, nullptr);
    EXPECT_TRUE(AllZero(record.View, 44));

    const int fd = shm_open(name_.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 44);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_TRUE(Release(record));
}

TEST_F(MMFUnitTest, CreationIsExclusiveWhileTheHolderLives) {
    const Mapping holder = Take(36);
    ASSERT_NE(holder.View, nullptr);
    std::memset(holder.View, 0x5A, 36);

    EXPECT_EQ(CreateMMF(Record(), 36), nullptr) << "same process";

    // Opening and closing the record elsewhere in the holder's process keeps its claim.
    const Mapping reader = Take(0);
    ASSERT_NE(reader.View, nullptr);
    EXPECT_EQ(reader.View[35], 0x5A);
    EXPECT_TRUE(Release(reader));

    EXPECT_EQ(InChild([&] { return CreateMMF(Record(), 36) ? 1 : 0; }), 0) << "another process";
    for (int i = 0; i < 36; ++i) ASSERT_EQ(holder.View[i], 0x5A) << "the holder's record changed at " << i;
    EXPECT_TRUE(Release(holder));
}

// A program on another display of the same user hooks its own; one display keeps one record,
// whichever screen its DISPLAY names.
TEST_F(MMFUnitTest, RecordsAreKeyedByDisplay) {
    const std::string user = std::to_string(getuid());
    EXPECT_EQ(MMFSystemName("R", "host:7.1"), "/R." + user + ".host:7");
    EXPECT_EQ(MMFSystemName("R", ":7.0"), MMFSystemName("R", ":7"));
    EXPECT_EQ(MMFSystemName("R", "/tmp/launch-x/org.x:0"), "/R." + user + "._tmp_launch-x_org.x:0");
    EXPECT_EQ(MMFSystemName("R", ""), "/R." + user + ".");

    std::vector<std::string> names;
    for (const char* d : {":71", ":72"}) names.push_back(MMFSystemName(Record(), d));
    for (const auto& n : names) shm_unlink(n.c_str());
    Mapping first, second;
    {
        const DisplayIs display(":71");
        first = Take(36);
        ASSERT_NE(first.View, nullptr);
        first.View[0] = 0x71;
    }
    {
        const DisplayIs display(":72");
        second = Take(36);
        ASSERT_NE(second.View, nullptr) << "another display's record is another record";
        EXPECT_EQ(second.View[0], 0);
        EXPECT_EQ(InChild([&] { return CreateMMF(Record(), 36) ? 1 : 0; }), 0) << "same display, another process";
    }
    {
        const DisplayIs display(":71.0");
        EXPECT_EQ(CreateMMF(Record(), 36), nullptr) << "the same display on another screen";
        const Mapping reader = Take(0);
        ASSERT_NE(reader.View, nullptr);
        EXPECT_EQ(reader.View[0], 0x71);
        EXPECT_TRUE(Release(reader));
    }
    EXPECT_TRUE(Release(first));
    EXPECT_TRUE(Release(second));
    for (const auto& n : names) EXPECT_FALSE(NameExists(n));
}

TEST_F(MMFUnitTest, ReleaseRemovesTheNameAndANewRecordStartsZeroed) {
    const Mapping record = Take(36);
    ASSERT_NE(record.View, nullptr);
    std::memset(record.View, 0xFF, 36);
    EXPECT_TRUE(UnMapMMF(record.View));
    EXPECT_FALSE(UnMapMMF(record.View)) << "a view goes once";
    EXPECT_TRUE(CloseMMF(record.Handle));
    EXPECT_FALSE(NameExists(name_));
    EXPECT_EQ(OpenMMF(Record()), nullptr);

    const Mapping again = Take(36);
    ASSERT_NE(again.View, nullptr);
    EXPECT_TRUE(AllZero(again.View, 36));
    Release(again);
}

TEST_F(MMFUnitTest, ARecordOfAKilledHolderIsReclaimed) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const Mapping record = Take(44);
        if (record.View) std::memset(record.View, 0x77, 44);
        const char c = record.View ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'y');

    EXPECT_EQ(CreateMMF(Record(), 44), nullptr) << "the holder still lives";

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(NameExists(name_)) << "a killed holder leaves its record behind";

    const Mapping record = Take(44);
    ASSERT_NE(record.View, nullptr);
    EXPECT_TRUE(AllZero(record.View, 44));
    Release(record);
}

TEST_F(MMFUnitTest, AForkedChildDoesNotRemoveItsParentsRecord) {
    const Mapping holder = Take(36);
    ASSERT_NE(holder.View, nullptr);

    // The child inherits the handle and view, as a child of the program inherits a
    // library's state, and releases them on its way out.
    EXPECT_EQ(InChild([&] { return Release(holder) ? 0 : 1; }), 0);

    EXPECT_TRUE(NameExists(name_));
    EXPECT_EQ(CreateMMF(Record(), 36), nullptr);
    Release(holder);
}

TEST_F(MMFUnitTest, NullHandlesAndViewsFail) {
    EXPECT_FALSE(UnMapMMF(nullptr));
    EXPECT_FALSE(CloseMMF(nullptr));
    EXPECT_EQ(MapMMF(nullptr), nullptr);
    EXPECT_EQ(OpenMMF(Record()), nullptr);
    EXPECT_EQ(CreateMMF(Record(), 0), nullptr);
    EXPECT_FALSE(NameExists(name_));
}

}  // namespace
