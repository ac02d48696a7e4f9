#include "hooks/common/SharedRecord.h"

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

using vthooks::SharedRecord;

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

class SharedRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = SharedRecord::NameFor(
            ("PictavoTest_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())).c_str());
        shm_unlink(name_.c_str());
    }
    void TearDown() override { shm_unlink(name_.c_str()); }

    std::string name_;
};

TEST_F(SharedRecordTest, IsCreatedZeroFilledPrivateAndPerUser) {
    EXPECT_EQ(SharedRecord::NameFor("MMF_PVMHOOK"), "/MMF_PVMHOOK." + std::to_string(getuid()));

    SharedRecord record;
    ASSERT_TRUE(record.Create(name_, 44));
    uint8_t* view = record.Map();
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
}

TEST_F(SharedRecordTest, CreationIsExclusiveWhileTheHolderLives) {
    SharedRecord holder;
    ASSERT_TRUE(holder.Create(name_, 36));
    uint8_t* view = holder.Map();
    ASSERT_NE(view, nullptr);
    std::memset(view, 0x5A, 36);

    SharedRecord second;
    EXPECT_FALSE(second.Create(name_, 36)) << "same process";
    EXPECT_FALSE(second.HasHandle());

    // Opening and closing the record elsewhere in the holder's process keeps its claim.
    SharedRecord reader;
    ASSERT_TRUE(reader.Open(name_));
    ASSERT_NE(reader.Map(), nullptr);
    EXPECT_EQ(reader.View()[35], 0x5A);
    EXPECT_TRUE(reader.Unmap());
    EXPECT_TRUE(reader.Close());

    EXPECT_EQ(InChild([&] {
                  SharedRecord other;
                  return other.Create(name_, 36) ? 1 : 0;
              }),
              0)
        << "another process";
    for (int i = 0; i < 36; ++i) ASSERT_EQ(view[i], 0x5A) << "the holder's record changed at " << i;
}

TEST_F(SharedRecordTest, ReleaseRemovesTheNameAndANewRecordStartsZeroed) {
    {
        SharedRecord record;
        ASSERT_TRUE(record.Create(name_, 36));
        std::memset(record.Map(), 0xFF, 36);
        EXPECT_TRUE(record.Unmap());
        EXPECT_TRUE(record.Close());
        EXPECT_FALSE(record.HasHandle());
    }
    EXPECT_FALSE(NameExists(name_));
    SharedRecord reader;
    EXPECT_FALSE(reader.Open(name_));

    SharedRecord again;
    ASSERT_TRUE(again.Create(name_, 36));
    EXPECT_TRUE(AllZero(again.Map(), 36));
}

TEST_F(SharedRecordTest, ARecordOfAKilledHolderIsReclaimed) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        SharedRecord record;
        const bool ok = record.Create(name_, 44) && record.Map();
        if (ok) std::memset(record.View(), 0x77, 44);
        const char c = ok ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'y');

    SharedRecord blocked;
    EXPECT_FALSE(blocked.Create(name_, 44)) << "the holder still lives";

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(NameExists(name_)) << "a killed holder leaves its record behind";

    SharedRecord record;
    ASSERT_TRUE(record.Create(name_, 44));
    EXPECT_TRUE(AllZero(record.Map(), 44));
}

TEST_F(SharedRecordTest, AForkedChildDoesNotRemoveItsParentsRecord) {
    SharedRecord holder;
    ASSERT_TRUE(holder.Create(name_, 36));
    ASSERT_NE(holder.Map(), nullptr);

    // The child inherits the holder object, as a child of the program inherits a library's
    // state, and releases it on its way out.
    EXPECT_EQ(InChild([&] { return holder.Unmap() && holder.Close() ? 0 : 1; }), 0);

    EXPECT_TRUE(NameExists(name_));
    SharedRecord other;
    EXPECT_FALSE(other.Create(name_, 36));
}

TEST_F(SharedRecordTest, OperationsWithoutAHandleFail) {
    SharedRecord record;
    EXPECT_FALSE(record.Unmap());
    EXPECT_FALSE(record.Close());
    EXPECT_EQ(record.Map(), nullptr);
    EXPECT_FALSE(record.Open(name_));
    EXPECT_FALSE(record.Create(name_, 0));
    EXPECT_FALSE(NameExists(name_));
}

}  // namespace
