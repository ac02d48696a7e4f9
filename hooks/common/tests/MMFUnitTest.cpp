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

    std::string record_, name_;
};

TEST_F(MMFUnitTest, IsCreatedZeroFilledPrivateAndPerUser) {
    EXPECT_EQ(MMFSystemName("MMF_PVMHOOK"), "/MMF_PVMHOOK." + std::to_string(getuid()));

    const HMMF handle = CreateMMF(Record(), 44);
    ASSERT_NE(handle, nullptr);
    uint8_t* view = MapMMF(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(AllZero(view, 44));

    const int fd = shm_open(name_.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 44);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_TRUE(UnMapMMF(view));
    EXPECT_TRUE(CloseMMF(handle));
}

TEST_F(MMFUnitTest, CreationIsExclusiveWhileTheHolderLives) {
    const HMMF holder = CreateMMF(Record(), 36);
    ASSERT_NE(holder, nullptr);
    uint8_t* view = MapMMF(holder);
    ASSERT_NE(view, nullptr);
    std::memset(view, 0x5A, 36);

    EXPECT_EQ(CreateMMF(Record(), 36), nullptr) << "same process";

    // Opening and closing the record elsewhere in the holder's process keeps its claim.
    const HMMF reader = OpenMMF(Record());
    ASSERT_NE(reader, nullptr);
    uint8_t* seen = MapMMF(reader);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen[35], 0x5A);
    EXPECT_TRUE(UnMapMMF(seen));
    EXPECT_TRUE(CloseMMF(reader));

    EXPECT_EQ(InChild([&] { return CreateMMF(Record(), 36) ? 1 : 0; }), 0) << "another process";
    for (int i = 0; i < 36; ++i) ASSERT_EQ(view[i], 0x5A) << "the holder's record changed at " << i;
    EXPECT_TRUE(UnMapMMF(view));
    EXPECT_TRUE(CloseMMF(holder));
}

TEST_F(MMFUnitTest, ReleaseRemovesTheNameAndANewRecordStartsZeroed) {
    const HMMF handle = CreateMMF(Record(), 36);
    ASSERT_NE(handle, nullptr);
    uint8_t* view = MapMMF(handle);
    ASSERT_NE(view, nullptr);
    std::memset(view, 0xFF, 36);
    EXPECT_TRUE(UnMapMMF(view));
    EXPECT_FALSE(UnMapMMF(view)) << "a view goes once";
    EXPECT_TRUE(CloseMMF(handle));
    EXPECT_FALSE(NameExists(name_));
    EXPECT_EQ(OpenMMF(Record()), nullptr);

    const HMMF again = CreateMMF(Record(), 36);
    ASSERT_NE(again, nullptr);
    uint8_t* fresh = MapMMF(again);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(AllZero(fresh, 36));
    UnMapMMF(fresh);
    CloseMMF(again);
}

TEST_F(MMFUnitTest, ARecordOfAKilledHolderIsReclaimed) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const HMMF handle = CreateMMF(Record(), 44);
        uint8_t* view = MapMMF(handle);
        if (view) std::memset(view, 0x77, 44);
        const char c = view ? 'y' : 'n';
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

    const HMMF handle = CreateMMF(Record(), 44);
    ASSERT_NE(handle, nullptr);
    uint8_t* view = MapMMF(handle);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(AllZero(view, 44));
    UnMapMMF(view);
    CloseMMF(handle);
}

TEST_F(MMFUnitTest, AForkedChildDoesNotRemoveItsParentsRecord) {
    const HMMF holder = CreateMMF(Record(), 36);
    ASSERT_NE(holder, nullptr);
    uint8_t* view = MapMMF(holder);
    ASSERT_NE(view, nullptr);

    // The child inherits the handle and view, as a child of the program inherits a
    // library's state, and releases them on its way out.
    EXPECT_EQ(InChild([&] { return UnMapMMF(view) && CloseMMF(holder) ? 0 : 1; }), 0);

    EXPECT_TRUE(NameExists(name_));
    EXPECT_EQ(CreateMMF(Record(), 36), nullptr);
    UnMapMMF(view);
    CloseMMF(holder);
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
