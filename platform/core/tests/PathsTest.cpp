#include "platform/core/Paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    bool absolute;
    bool network;
    const char* root;
    const char* withSlash;
    const char* withoutSlash;
    std::vector<AnsiString> elements;
};

// The root is never trimmed and a relative path never becomes absolute.
const PathCase kCases[] = {
    {"", false, false, "", "", "", {}},
    {"/", true, false, "/", "/", "/", {}},
    {"//", true, true, "//", "//", "//", {}},
    {"/a", true, false, "/", "/a/", "/a", {"a"}},
    {"/a/", true, false, "/", "/a/", "/a", {"a"}},
    {"//a", true, true, "//", "//a/", "//a", {"a"}},
    {"//srv/share/", true, true, "//", "//srv/share/", "//srv/share", {"srv", "share"}},
    {"a/b", false, false, "", "a/b/", "a/b", {"a", "b"}},
    {"a//b\\c\\", false, false, "", "a//b\\c\\", "a//b\\c", {"a", "b", "c"}},
    {"\\a", false, false, "", "\\a/", "\\a", {"a"}},
};

TEST(Paths, ModelTable)
{
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.path);
        AnsiString p(c.path);
        EXPECT_EQ(IsAbsolutePath(p), c.absolute);
        EXPECT_EQ(IsNetworkPath(p), c.network);
        EXPECT_EQ(PathRoot(p), c.root);
        EXPECT_EQ(IncludeTrailingSlash(p), c.withSlash);
        EXPECT_EQ(ExcludeTrailingSlash(p), c.withoutSlash);
        EXPECT_EQ(SplitPathElements(p), c.elements);
    }
}

TEST(Paths, JoinKeepsOneSeparatorAndAbsoluteParts)
{
    struct {
        const char* base;
        const char* rel;
        const char* joined;
    } cases[] = {
        {"/", "a", "/a"},
        {"/a", "b", "/a/b"},
        {"/a/", "/b", "/b"},    // an absolute part stands alone
        {"/a/", "\\b", "/a/b"}, // a typed leading backslash is only a separator
        {"", "b", "b"},
        {"a", "", "a"},
        {"//srv", "share", "//srv/share"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.base, c.rel), c.joined) << c.base << " + " << c.rel;
}

TEST(Paths, NormalizeTurnsBackslashesIntoSlashes)
{
    EXPECT_EQ(NormalizeDelimiters("\\\\srv\\share\\x.png"), "//srv/share/x.png");
    EXPECT_TRUE(IsNetworkPath(NormalizeDelimiters("\\\\srv")));
}

}  // namespace
