#include "platform/system/AppAutoRun.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(AppAutoRun, ExecLinesQuoteThePathByTheDesktopEntryRules) {
    struct Case {
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/pictavo", R"("/usr/bin/pictavo" /autorun)"},
        {"/opt/my apps/Pictavo", R"("/opt/my apps/Pictavo" /autorun)"},
        // ", `, $ and \ take a backslash inside the quotes; the value's escapes double every
        // backslash; % is doubled.
        {R"(/a"b`c$d\e%f)", R"("/a\\"b\\`c\\$d\\\\e%%f" /autorun)"},
    };
    for (const Case& c : cases) EXPECT_EQ(TacAppAutoRun::ExecLine(c.program, "/autorun").str(), c.exec) << c.program;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AppAutoRun, TheEntryIsWrittenReplacedAndRemoved) {
    ScratchDir dir;
    const char* old = getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.File("cfg").c_str(), 1);
    {
        TacAppAutoRun run(nullptr);
        run.SetParameters("/autorun");
        run.SetApplicationPath("/usr/bin/pictavo");
        EXPECT_EQ(run.EntryPath().str(), dir.File("cfg/autostart/Pictavo.desktop"));
        EXPECT_FALSE(run.AutoRun());
        EXPECT_TRUE(run.SetAutoRun(false)) << "nothing to remove is no failure";
        ASSERT_TRUE(run.SetAutoRun(true)) << "the folder is made";
        EXPECT_TRUE(run.AutoRun());
        EXPECT_EQ(Read(run.EntryPath().str()),
                  "[Desktop Entry]\nType=Application\nName=Pictavo\nExec=\"/usr/bin/pictavo\" /autorun\n");
        run.SetApplicationPath("/new\nline");
        EXPECT_FALSE(run.SetAutoRun(true)) << "no entry can carry a line break";
        EXPECT_NE(Read(run.EntryPath().str()).find("/usr/bin/pictavo"), std::string::npos) << "the old entry stays";
        EXPECT_TRUE(run.SetAutoRun(false));
        EXPECT_FALSE(std::filesystem::exists(run.EntryPath().str()));
    }
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
