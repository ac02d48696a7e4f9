#include "util/Hxutils.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(HxPaths, PathKindsKeepTheRootAbsolute)
{
    const struct {
        const char* path;
        bool relative, unc, skipCheck;
    } cases[] = {
        {"", true, false, false},       {"/", false, false, false},  {"/a", false, false, false},
        {"//a", false, true, true},     {"a", true, false, true},    {"a/b", true, false, true},
        {"./a", true, false, true},     {"\\a", true, false, true},  {"~/a", true, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HX_IsRelativePath(c.path), c.relative) << c.path;
        EXPECT_EQ(HX_IsUncPath(c.path), c.unc) << c.path;
        EXPECT_EQ(HX_ShouldSkipFileCheck(c.path), c.skipCheck) << c.path;
    }
}

TEST(HxPaths, FileExistsLooksOnlyAtAbsolutePaths)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("f.txt"), "12345");
    EXPECT_TRUE(HX_FileExists(dir.File("f.txt").c_str()));
    EXPECT_FALSE(HX_FileExists(dir.File("missing").c_str()));
    EXPECT_FALSE(HX_FileExists(dir.File("").c_str()));  // the folder itself
    EXPECT_FALSE(HX_FileExists("/"));
    EXPECT_FALSE(HX_FileExists(""));
    EXPECT_TRUE(HX_FileExists("no-such-name"));      // relative: not looked at
    EXPECT_TRUE(HX_FileExists("//server/share/x"));  // network: not looked at
    EXPECT_TRUE(HX_FileExists(AnsiString(dir.File("f.txt"))));

    EXPECT_EQ(HX_GetFileSize(dir.File("f.txt").c_str()), 5);
    EXPECT_EQ(HX_GetFileSize(dir.File("missing").c_str()), 0);
    EXPECT_EQ(HX_GetFileSize(dir.File("").c_str()), 0);

    mkdir(dir.File("sub").c_str(), 0755);
    EXPECT_FALSE(HX_RemoveFile(dir.File("sub").c_str()));  // never a folder
    EXPECT_TRUE(HX_RemoveFile(dir.File("f.txt").c_str()));
    EXPECT_FALSE(HX_RemoveFile(dir.File("f.txt").c_str()));
}

TEST(HxPaths, SplitPath)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/a/b.txt", "/a", "b", "txt"},      {"/a/README", "/a", "README", ""},
        {"/b.txt", "/", "b", "txt"},         {"a\\b.tar.gz", "a", "b.tar", "gz"},
        {"/a/.hidden", "/a", "hidden", ""},  {"/a/dir/", "/a/dir", "", ""},
        {"name", "", "name", ""},            {"//server/x.png", "//server", "x", "png"},
        {"//x", "//", "x", ""},
    };
    for (const auto& c : cases) {
        std::string folder = "stale", name = "stale", ext = "stale";
        HX_SplitPath(c.path, folder, name, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(HxPaths, BaseAndParent)
{
    EXPECT_EQ(HX_ExtractFileBaseName("/x/shot.2.png"), "shot");
    EXPECT_EQ(HX_ExtractFileBaseName("x\\shot.png"), "shot");
    EXPECT_EQ(HX_ExtractFileBaseName("plain"), "plain");
    EXPECT_EQ(HX_ExtractFileBaseName("/x/dir/"), "dir/");

    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/dir/file", "/dir"}, {"/dir/", "/"},      {"/file", "/"},          {"/", "/"},
        {"name", "name"},      {"a/b", "a"},        {"a\\b\\c", "a\\b"},     {"//srv/share", "//srv"},
        {"//srv", "//srv"},    {"", ""},            {"dir/", "dir/"},
    };
    for (const auto& c : cases) EXPECT_EQ(HX_ExtractParentPath(c.path), c.parent) << c.path;
}

TEST(HxPaths, TrailingSeparatorsNeverTakeTheRoot)
{
    const struct {
        const char* path;
        const char* normalized;
        const char* dropped;
    } cases[] = {
        {"/", "/", "/"},         {"//", "//", "//"},     {"/a/", "/a", "/a"},       {"/a", "/a", "/a"},
        {"a\\b\\", "a/b", "a\\b"}, {"//a/", "//a", "//a"}, {"a", "a", "a"},          {"", "", ""},
        {"x//", "x/", "x/"},
    };
    for (const auto& c : cases) {
        std::string n = c.path, d = c.path;
        HX_NormalizeBackslashes(n);
        HX_DropTrailingSlash(d);
        EXPECT_EQ(n, c.normalized) << c.path;
        EXPECT_EQ(d, c.dropped) << c.path;
    }
}

TEST(HxPaths, PathInListComparesExactlyAfterNormalising)
{
    EXPECT_TRUE(HX_PathInList("/a|/b", "/a/"));
    EXPECT_TRUE(HX_PathInList(" /x/y/ | /b", "\\x\\y"));
    EXPECT_FALSE(HX_PathInList("/a|/b", "/A"));
    EXPECT_FALSE(HX_PathInList("", "/a"));
    EXPECT_TRUE(HX_PathInList("/", "/"));
}

TEST(HxPaths, LabelsBelowARoot)
{
    const struct {
        const char* path;
        const char* root;
        int mode;
        const char* label;
    } cases[] = {
        {"/Clip/Arrows/red.png", "/Clip", 0, "Arrows/red"},
        {"/Clip/Arrows/red.png", "/Clip", 1, "Arrows/red/"},
        {"/Clip/Arrows/red.png", "/Clip", 2, "Clip/Arrows/red"},
        {"/Clip/Arrows/red.png", "/Clip/", 0, "Arrows/red"},
        {"/Clip/Arrows/red.png", "/", 0, "Clip/Arrows/red"},
        {"/Clip/a.b/red.png", "/Clip", 0, "a"},          // a dot in a folder name cuts there
        {"/Clip/red.png", "/Clip/red.png", 0, ""},       // the root is the file itself
        {"/Clip/red.png", "/Clip/red.png", 1, "/"},
        {"/Clip/red.png", "/Clip/red.png", 2, "red.png"},
        {"/Clip/Arrows", "", 0, "Arrows"},
        {"/Clip/Arrows", "", 1, "Arrows/"},
        {"/c/x.y/shot.v2.png", "", 0, "shot"},
        {"/short", "/much/longer/root", 0, "short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HX_PathToLabel(c.path, c.root, c.mode), c.label) << c.path << " | " << c.root << " | " << c.mode;
}

// The rules themselves are the shared matcher's (platform/core/tests/FileMaskTest.cpp).
TEST(HxMasks, MatchesThroughTheSharedMatcher)
{
    EXPECT_TRUE(HX_MatchesMask("shot.PNG", "*.png"));
    EXPECT_TRUE(HX_MatchesMask("README", "*.*"));
    EXPECT_FALSE(HX_MatchesMask("file.jpeg", "*.jpg"));
    EXPECT_FALSE(HX_MatchesMask("x", ""));
}

TEST(HxMasks, FindFilesListsMatchingEntriesSorted)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("b.PNG"), "1");
    ScratchDir::Write(dir.File("a.png"), "22");
    ScratchDir::Write(dir.File("c.jpg"), "3");
    mkdir(dir.File("d.png").c_str(), 0755);

    std::vector<HxFindData> found = HX_FindFiles(dir.File("*.png"));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Name, "a.png");
    EXPECT_EQ(found[0].Size, 2u);
    EXPECT_FALSE(found[0].IsFolder);
    EXPECT_EQ(found[1].Name, "b.PNG");
    EXPECT_TRUE(found[2].IsFolder);
    EXPECT_FALSE(IsZeroFileTime(found[0].LastWriteTime));

    EXPECT_EQ(HX_FindFiles(dir.File("*.*")).size(), 4u);  // never "." or ".."
    EXPECT_EQ(HX_FindFiles(dir.File("c.jpg")).size(), 1u);
    EXPECT_TRUE(HX_FindFiles(dir.File("C.JPG")).empty());  // a plain name is exact
    EXPECT_TRUE(HX_FindFiles(dir.File("missing/*.*")).empty());
    EXPECT_TRUE(HX_FindFiles(dir.File("")).empty());
}

}  // namespace
