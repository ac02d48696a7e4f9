#include "util/Hxutils_shell.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include <sys/stat.h>

namespace {

// Records every start and open instead of doing it.
class RecordingLauncher : public IShellLauncher {
public:
    RecordingLauncher() { previous_ = SetShellLauncher(this); }
    ~RecordingLauncher() override { SetShellLauncher(previous_); }

    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString& folder) override
    {
        std::string call = "start " + program.str() + " in [" + folder.str() + "]";
        for (const AnsiString& a : args) call += " <" + a.str() + ">";
        calls.push_back(call);
        const auto it = startErrors.find(program.str());
        return it == startErrors.end() ? 0 : it->second;
    }
    bool OpenDocument(const AnsiString& target) override
    {
        calls.push_back("open " + target.str());
        return true;
    }

    std::vector<std::string> calls;
    std::map<std::string, int> startErrors;

private:
    IShellLauncher* previous_ = nullptr;
};

class ShellExec : public ::testing::Test {
protected:
    void SetUp() override
    {
        d = dir.File("");
        d.pop_back();
        mkdir((d + "/sub").c_str(), 0755);
        for (const char* f : {"tool", "notes", "doc.txt", "README"}) ScratchDir::Write(d + "/" + f, "#!/bin/sh\n");
        chmod((d + "/tool").c_str(), 0755);
        chmod((d + "/notes").c_str(), 0755);
    }

    ScratchDir dir;
    std::string d;
};

TEST_F(ShellExec, ProgramsStartWithArgumentsAndDocumentsOpen)
{
    const struct {
        const char* verb;
        std::string file, folder, parameters;
        const char* elevation;
        bool result;
        std::vector<std::string> calls;
    } cases[] = {
        {"", "\"" + d + "/tool\"", d + "/sub", R"(-x "a b" c\"d)", "", true,
         {"start " + d + "/tool in [" + d + "/sub] <-x> <a b> <c\"d>"}},
        {"open", "tool", d, "", "", true, {"start " + d + "/tool in [" + d + "]"}},  // found in the folder
        {"", "some-program", "", "--flag 'x'", "", true, {"start some-program in [] <--flag> <'x'>"}},  // PATH
        {"open", d + "/doc.txt", "", "-ignored", "yes", true, {"open " + d + "/doc.txt"}},  // runas
        {"", d + "/sub", "", "", "", true, {"open " + d + "/sub"}},
        {"explore", d + "/sub", "", "", "", true, {"open " + d + "/sub"}},
        {"explore", d + "/doc.txt", "", "", "", false, {}},
        {"edit", d + "/doc.txt", "", "", "yes", false, {}},  // stays "edit", which has no counterpart
        {"print", d + "/doc.txt", "", "", "", false, {}},
        {"", "https://example.org/?a=1&b=$HOME", "", "", "", true, {"open https://example.org/?a=1&b=$HOME"}},
        {"", "mailto:someone@example.org", "", "", "", true, {"open mailto:someone@example.org"}},
        {"", d + "/missing.png", "", "", "", false, {}},
        {"", "  ", "", "", "", false, {}},
        // Executable bits on something that is no program: opened instead.
        {"", d + "/notes", "", "", "", true, {"start " + d + "/notes in []", "open " + d + "/notes"}},
        {"", "no-such-program", "", "", "", false, {"start no-such-program in []"}},
    };
    std::vector<std::string> reports;
    SetShellFailureReporter([&](const AnsiString& text) { reports.push_back(text.str()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + c.file);
        RecordingLauncher rec;
        rec.startErrors = {{d + "/notes", ENOEXEC}, {"no-such-program", ENOENT}};
        reports.clear();
        EXPECT_EQ(Hxb_ShellExecEx(c.verb, c.file, c.folder, c.parameters, 1, 0, c.elevation, false), c.result);
        EXPECT_EQ(rec.calls, c.calls);
        // A missing file and a program that would not start are told, as the shell tells them.
        std::vector<std::string> told;
        if (c.file == d + "/missing.png") told = {"\"" + d + "/missing.png\" could not be opened: it does not exist."};
        if (c.file == "no-such-program")
            told = {"The program \"no-such-program\" could not be started: No such file or directory."};
        EXPECT_EQ(reports, told);
    }
    SetShellFailureReporter(nullptr);
}

TEST_F(ShellExec, OpenFileOrUrlSplitsTypedCommandLines)
{
    const struct {
        std::string text;
        std::vector<std::string> calls;
    } cases[] = {
        {"https://example.org/a b", {"open https://example.org/a b"}},
        {"ftp://host/x", {"open ftp://host/x"}},
        {"\"" + d + "/tool\" -v \"a b\"", {"start " + d + "/tool in [] <-v> <a b>"}},
        {d + "/tool -v", {"start " + d + "/tool in [] <-v>"}},
        {d + "/README", {"open " + d + "/README"}},  // no "." added to a name without extension
        {d + "/doc.txt", {"open " + d + "/doc.txt"}},
        {d + "/missing.bin -x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingLauncher rec;
        Hxb_OpenFileOrUrl(c.text);
        EXPECT_EQ(rec.calls, c.calls);
    }
    RecordingLauncher rec;
    Hxb_OpenUrl("https://example.org");
    EXPECT_EQ(rec.calls, std::vector<std::string>{"open https://example.org"});
}

TEST_F(ShellExec, FixupDropsX86OnlyForPathsThatDoNotExist)
{
    mkdir((d + "/Apps (x86)").c_str(), 0755);
    mkdir((d + "/Apps").c_str(), 0755);
    ScratchDir::Write(d + "/Apps/tool", "");
    ScratchDir::Write(d + "/Apps (x86)/old", "");
    const struct {
        std::string path, fixed;
        bool result;
    } cases[] = {
        {d + "/Apps (x86)/tool", d + "/Apps/tool", true},
        {d + "/Apps (x86)/old", d + "/Apps (x86)/old", false},  // exists: unchanged
        {d + "/Apps (x86)/none", d + "/Apps/none", false},
        {d + "/Apps/none", d + "/Apps/none", false},
    };
    for (const auto& c : cases) {
        AnsiString fixed = "stale";
        EXPECT_EQ(HxbFixupProgramX86LnkPath(c.path, fixed), c.result) << c.path;
        EXPECT_EQ(fixed.str(), c.fixed);
    }
}

}  // namespace
