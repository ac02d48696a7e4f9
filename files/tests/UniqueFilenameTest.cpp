// Unique names in a temporary folder: cleaning and fall-back names, the numbering fields,
// version names, the length limits, sources, and a folder whose numbers are all taken.
#include "files/UniqueFilename.h"

#include "util/Hxutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace filenames;

namespace {

class UniqueFilename : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pv_unique_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Touch(const std::string& name) { std::ofstream(folder + name) << "x"; }

    // The chosen name (without folder and extension) for a base name.
    std::string Build(const std::string& base, TUniqueNameRequest r = {}) {
        r.Folder = folder.substr(0, folder.size() - 1);  // a trailing "/" is added
        r.BaseName = base;
        if (r.Extension.IsEmpty()) r.Extension = "png";
        AnsiString chosen;
        const AnsiString path = BuildUniqueName(r, [](const AnsiString& p) { return HX_FileExists(p); }, chosen);
        EXPECT_EQ(path.str(), chosen.IsEmpty() ? std::string() : folder + chosen.str());
        return chosen.str();
    }
    TUniqueNameRequest Uniquify() {
        TUniqueNameRequest r;
        r.Uniquify = true;
        return r;
    }

    std::string folder;
};

TEST_F(UniqueFilename, CleaningNumberingAndFallBacks) {
    TUniqueNameRequest r = Uniquify();
    EXPECT_EQ(Build(" a:b/c ", r), "a_b_c");
    EXPECT_EQ(Build("**??", r), "____") << "the default safe text";
    r.SafeCharacters = "";
    EXPECT_EQ(Build("**??", r), "Screenshot") << "nothing left";
    Touch("Screenshot.png");
    EXPECT_EQ(Build("", r), "Screenshot 002");
    Touch("Screenshot 002.png");
    EXPECT_EQ(Build(".", r), "Screenshot 003");

    EXPECT_EQ(Build("day_%num%", Uniquify()), "day_001");
    EXPECT_EQ(Build("day%_num%", Uniquify()), "day") << "no suffix on the first try";
    Touch("day.png");
    EXPECT_EQ(Build("day%_num%", Uniquify()), "day_002");
    EXPECT_EQ(Build("b%bnum%x$uniquenum0$", Uniquify()), "bx001");

    TUniqueNameRequest plain;  // not uniquified: the existing file is taken
    EXPECT_EQ(Build("day", plain), "day");
}

TEST_F(UniqueFilename, VersionNames) {
    Touch("shot.png");
    TUniqueNameRequest r;
    r.VersionOnClash = true;
    r.Uniquify = true;
    r.OpenFile = folder + "shot.png";
    r.VersionTag = "_ver";
    EXPECT_EQ(Build("shot", r), "shot_ver001");

    Touch("shot_ver001.png");
    r.OpenFile = folder + "shot_ver001.png";
    EXPECT_EQ(Build("shot_ver001", r), "shot_ver002") << "never a second tag";

    TUniqueNameRequest region;
    region.VersionOnClash = region.AlwaysVersion = region.Uniquify = true;
    region.VersionTag = "_reg";
    EXPECT_EQ(Build("fresh", region), "fresh_reg001") << "the plain name is never offered";
}

TEST_F(UniqueFilename, Sources) {
    TUniqueNameRequest r = Uniquify();
    r.Source = "Scanner";
    EXPECT_EQ(Build("Screenshot - 1", r), "Scan - 1");
    r.Source = "Webcam";
    EXPECT_EQ(Build("Screenshot - 1", r), "Webcam - 1");
}

TEST_F(UniqueFilename, LengthLimits) {
    // Folder and name above 246 bytes: cut, marked and numbered.
    TUniqueNameRequest r = Uniquify();
    r.Folder = "/" + std::string(238, 'f') + "/";  // 240 bytes
    r.BaseName = "nnnnnnnnnnnn%_num%xx";  // 20 bytes
    r.Extension = "png";
    AnsiString chosen;
    BuildUniqueName(r, [](const AnsiString&) { return false; }, chosen);
    EXPECT_EQ(chosen.str(), "nnnnnn_") << "6 bytes are left, and numbering is then forced";

    // One name above 255 bytes: cut at a character boundary, numbered from the first try.
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "\xC3\xA4";  // 300 bytes
    const std::string name = Build(longName, Uniquify());
    EXPECT_LE(name.size() + 4 + 4, 255u) << "room for a number, the dot and the extension";
    EXPECT_EQ(name.back(), '_');
    const std::string body = name.substr(0, name.size() - 1);
    EXPECT_EQ(body.size() % 2, 0u) << "no character split";
    EXPECT_EQ(body, longName.substr(0, body.size()));
}

TEST_F(UniqueFilename, EveryNumberTakenGivesNoName) {
    Touch("full.png");
    for (int i = 2; i <= 999; ++i) {
        char name[32];
        snprintf(name, sizeof name, "full %03d.png", i);
        Touch(name);
    }
    EXPECT_EQ(Build("full", Uniquify()), "");
}

TEST(ClearNumberingFields, RemovesTheFirstOfEach) {
    AnsiString text = "a%num%b%_num%c%bnum%d%num%";
    EXPECT_EQ(ClearNumberingFields(text), 3);
    EXPECT_EQ(text.str(), "abcd%num%");
}

}  // namespace
