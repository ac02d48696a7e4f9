// The paths among a start's arguments, made absolute against the folder it was started in.
#include "app/PathArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(PathArguments, ThePathsTheCommandLineReadsBecomeAbsolute) {
    const struct {
        const char* name;
        Args given, expected;
    } cases[] = {
        {"a first file", {"shots/a.png"}, {"/home/u/shots/a.png"}},
        {"the values of -dir and -file, any case",
         {"-DIR", "shots", "-File", "./x/./y.png", "-capture", "region"},
         {"-DIR", "/home/u/shots", "-File", "/home/u/x/y.png", "-capture", "region"}},
        {"only the first -dir counts", {"-dir", "a", "-dir", "b"}, {"-dir", "/home/u/a", "-dir", "b"}},
        {"a folder, a parent and the folder itself",
         {"sub/", "-dir", "../up"}, {"/home/u/sub/", "-dir", "/home/u/../up"}},
        {"the working folder", {"."}, {"/home/u/"}},
        {"switches, absolute paths and empty entries stay",
         {"/autorun", "-dir", "/abs/f", "-file", ""}, {"/autorun", "-dir", "/abs/f", "-file", ""}},
        {"a switch after -dir is no path", {"-dir", "-capture", "region"}, {"-dir", "-capture", "region"}},
        {"other values stay", {"-format", "png", "-capture", "screen"}, {"-format", "png", "-capture", "screen"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WithAbsolutePaths(c.given, "/home/u"), c.expected) << c.name;
    EXPECT_EQ(WithAbsolutePaths({"a.png"}, "/"), Args{"/a.png"});
    EXPECT_EQ(WithAbsolutePaths({"a.png"}, ""), Args{"a.png"}) << "no working folder";
}

}  // namespace
