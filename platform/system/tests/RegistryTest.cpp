// Registry keys as ini files below the configuration folders.
#include "platform/system/Registry.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The two configuration folders of one test, put back afterwards.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
        }
        setenv("XDG_CONFIG_HOME", (scratch.Path() + "/user").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (scratch.Path() + "/system:/etc/xdg").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& s : saved_) {
            if (s.Set) setenv(s.Name, s.Value.c_str(), 1);
            else unsetenv(s.Name);
        }
    }
    ScratchDir scratch;

private:
    struct Saved {
        const char* Name;
        std::string Value;
        bool Set;
    };
    std::vector<Saved> saved_;
};

TEST_F(Registry, AKeyIsAFileBelowItsRootsFolder) {
    TRegistry user;
    EXPECT_FALSE(user.OpenKey("Software\\Maker\\Bar", false)) << "no such key yet";
    ASSERT_TRUE(user.OpenKey("Software\\Maker\\Bar", true));
    user.WriteInteger("Left", -12);
    user.WriteBool("Auto Hide", true);
    EXPECT_EQ(user.FileName(), AnsiString(scratch.Path() + "/user/Software/Maker/Bar.conf"));
    EXPECT_EQ(ScratchDir::Read(user.FileName().c_str()), "[General]\r\nLeft=-12\r\nAuto Hide=1\r\n");

    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey("\\Software\\Maker\\Bar\\", true));
    machine.WriteInteger("Left", 5);
    EXPECT_EQ(machine.FileName(), AnsiString(scratch.Path() + "/system/Software/Maker/Bar.conf"));

    TRegistry again;
    ASSERT_TRUE(again.OpenKey("Software\\Maker\\Bar", false));
    EXPECT_EQ(again.ReadInteger("Left"), -12);
    EXPECT_TRUE(again.ReadBool("Auto Hide"));
    EXPECT_TRUE(again.ValueExists("Left"));
    EXPECT_FALSE(again.ValueExists("Top"));
}

// Strings come back as written, blanks and quotes at their ends included; a missing one is empty.
TEST_F(Registry, StringsKeepTheirEnds) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Maker\\Tools", true));
    EXPECT_EQ(reg.ReadString("Title0"), "");
    for (const char* value : {"  padded  ", "\"quoted\"", "", "a=b;c"}) {
        reg.WriteString("Title0", value);
        EXPECT_EQ(reg.ReadString("Title0"), value);
    }
    EXPECT_THROW(reg.WriteString("Title1", "two\nlines"), Exception);
}

TEST_F(Registry, AValueReadMustBeThere) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Maker\\Bar", true));
    EXPECT_THROW(reg.ReadInteger("Top"), ERegistryException);
    reg.WriteInteger("Top", 0);
    EXPECT_EQ(reg.ReadInteger("Top"), 0);
    reg.CloseKey();
    EXPECT_THROW(reg.ReadInteger("Top"), ERegistryException) << "no key open";
    EXPECT_FALSE(reg.OpenKey("", true));
}

}  // namespace
