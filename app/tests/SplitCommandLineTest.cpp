#include "app/SplitCommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SplitCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "split.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Touch(dir_ / "my tool.sh");
        Touch(dir_ / "plain");
        fs::create_directory(dir_ / "sub dir");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

    fs::path dir_;
};

struct Expect {
    std::string text, folder, name, extension, arguments;
};

void Check(const Expect& e) {
    AnsiString folder = "stale", name = "stale", extension = "stale", arguments = "stale";
    SplitCommandLineExecutable(e.text, folder, name, extension, arguments);
    EXPECT_EQ(folder.str(), e.folder) << e.text;
    EXPECT_EQ(name.str(), e.name) << e.text;
    EXPECT_EQ(extension.str(), e.extension) << e.text;
    EXPECT_EQ(arguments.str(), e.arguments) << e.text;
}

TEST_F(SplitCommandLineTest, FindsTheLongestPrefixThatNamesAFile) {
    const std::string d = dir_.string();
    const Expect cases[] = {
        {d + "/my tool.sh -x file", d, "my tool", "sh", "-x file"},
        {d + "/my tool.sh", d, "my tool", "sh", ""},
        {"  " + d + "/my tool.sh   -x  ", d, "my tool", "sh", "-x"},
        {d + "/plain --help", d, "plain", "", "--help"},
        // Nothing names a file: the whole text is the file, no arguments.
        {d + "/missing.bin -x file", d, "missing", "bin -x file", ""},
        // A folder is not a file, so its words are not taken as arguments.
        {d + "/sub dir -x", d, "sub dir -x", "", ""},
        {"", "", "", "", ""},
    };
    for (const Expect& e : cases) Check(e);
}

TEST_F(SplitCommandLineTest, ARelativeNameIsLookedUpFromTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    Check({"my tool.sh -v", "", "my tool", "sh", "-v"});
    Check({"nothing.here -v", "", "nothing", "here -v", ""});
    fs::current_path(previous);
}

TEST(SplitExecutablePathTest, KeepsTheRootAndTrims) {
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Row rows[] = {
        {"/gimp", "/", "gimp", ""},
        {"/a/b/tool.tar.gz", "/a/b", "tool.tar", "gz"},
        {"tool.sh", "", "tool", "sh"},
        {"/a/my tool . sh", "/a", "my tool", "sh"},
        // A Windows-style separator splits as well.
        {"C:\\Tools\\my app.exe", "C:\\Tools", "my app", "exe"},
    };
    for (const Row& r : rows) {
        AnsiString folder, name, extension;
        SplitExecutablePath(r.path, folder, name, extension);
        EXPECT_EQ(folder.str(), r.folder) << r.path;
        EXPECT_EQ(name.str(), r.name) << r.path;
        EXPECT_EQ(extension.str(), r.extension) << r.path;
    }
}

}  // namespace
