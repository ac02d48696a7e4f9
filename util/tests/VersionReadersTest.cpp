#include "util/CFileVersion.h"
#include "util/CPSAPIT.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace {

TEST(VersionReaders, ProgramFilesCarryNoVersionTexts)
{
    CFileVersion v;
    EXPECT_EQ(v.QueryValue("FileVersion"), "");
    EXPECT_FALSE(v.Open("/proc/self/exe"));
    EXPECT_EQ(v.GetFileDescription() + v.GetFileVersion() + v.GetCompanyName() + v.GetProductName(), "");
}

uint32_t FakeWindowOwner(uint64_t window)
{
    return window == 0x2a00007 ? 4242 : 0;
}

TEST(VersionReaders, ProcessFileNames)
{
    CPSAPIT p;
    ASSERT_TRUE(p.Init());
    char buf[500];
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ASSERT_TRUE(p.GetProcessFileName(uint32_t(getpid()), buf, sizeof buf, true));
    EXPECT_EQ(buf, self);
    ASSERT_TRUE(p.GetProcessFileName(uint32_t(getpid()), buf, sizeof buf, false));
    EXPECT_EQ(buf, self.substr(self.rfind('/') + 1));
    char small[6];
    ASSERT_TRUE(p.GetProcessFileName(uint32_t(getpid()), small, sizeof small, true));
    EXPECT_EQ(std::string(small), self.substr(0, 5));  // cut to fit, never past the buffer

    // A fake process table: one whose program can only be named from its command line,
    // one that says nothing at all.
    ScratchDir dir;
    std::filesystem::create_directories(dir.File("4242"));
    std::filesystem::create_directories(dir.File("77"));
    ScratchDir::Write(dir.File("4242/cmdline"), std::string("/opt/tools/long-program-name\0-x\0", 32));
    CPSAPIT::SetProcRoot(dir.File("").c_str());
    const struct {
        uint32_t pid;
        bool result;
        const char* text;
    } cases[] = {{4242, true, "long-program-name"}, {77, false, "pid#77"}, {5, false, ""}, {0, false, ""}};
    for (const auto& c : cases) {
        std::strcpy(buf, "stale");
        EXPECT_EQ(p.GetProcessFileName(c.pid, buf, sizeof buf, true), c.result) << c.pid;
        EXPECT_STREQ(buf, c.text);
    }
    CPSAPIT::SetProcRoot(nullptr);

    EXPECT_EQ(p.GetWindowProcessId(0x2a00007), 0u);  // no source installed
    CPSAPIT::SetWindowProcessIdSource(FakeWindowOwner);
    EXPECT_EQ(p.GetWindowProcessId(0x2a00007), 4242u);
    EXPECT_EQ(p.GetWindowProcessId(0), 0u);
    CPSAPIT::SetWindowProcessIdSource(nullptr);
}

}  // namespace
