// The note an end leaves for the next start: what reading keeps of a damaged or hostile note,
// and how its text is cut for a box.
#include "app/EndNote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using endnote::TEntry;
using Entries = std::vector<TEntry>;

TEST(EndNote, ReadingKeepsWholeEntriesOfKnownKindsEachOnce) {
    const struct {
        const char* name;
        std::string text;
        Entries expected;
    } cases[] = {
        {"both kinds", "kept\t/t/a.png\tThe new capture\nupload\t/s/b.png\twaiting to be sent\n",
         {{"kept", "/t/a.png", "The new capture"}, {"upload", "/s/b.png", "waiting to be sent"}}},
        {"line ends of another system, a last line without one", "kept\t/t/a.png\tx\r\r\nupload\t/b\ty",
         {{"kept", "/t/a.png", "x"}, {"upload", "/b", "y"}}},
        {"a tab in the words stays in them", "kept\t/t/a.png\tone\ttwo\n", {{"kept", "/t/a.png", "one\ttwo"}}},
        {"damaged lines, unknown kinds and empty paths go",
         "kept /t/a.png\nkept\t/t/a.png\n\nmove\t/etc/passwd\tx\nKEPT\t/t/c.png\tx\nkept\t\tx\n", {}},
        {"an entry named again is one; the first words count",
         "kept\t/t/a.png\tfirst\nkept\t/t/a.png\tsecond\nupload\t/t/a.png\tsent\nkept\t/t/a.png\tthird\n",
         {{"kept", "/t/a.png", "first"}, {"upload", "/t/a.png", "sent"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entries read = endnote::Parse(c.text);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(endnote::Parse(endnote::Format(read)), read) << "written back, read the same";
    }
}

TEST(EndNote, TextForABoxHasNoControlCharactersAndIsCutInItsMiddle) {
    EXPECT_EQ(endnote::Shown("a\x1b[2Jb\x7f", 20), "a [2Jb ");
    EXPECT_EQ(endnote::Shown("0123456789", 10), "0123456789");
    EXPECT_EQ(endnote::Shown("0123456789abc", 10), "01234 ... 89abc");
    // "é" is two bytes: the cut never splits one.
    const std::string cut = endnote::Shown("abcé" + std::string(20, 'x') + "éxyz", 8);
    EXPECT_EQ(cut, "abc ... xyz");
    EXPECT_EQ(endnote::Shown("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9 ... \xc3\xa9");
}

}  // namespace
