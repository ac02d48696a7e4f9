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
        {"every kind",
         "kept\t/t/a.png\tThe new capture\nupload\t/s/b.png\twaiting to be sent\nlost\t/t/c.png\tx could not be kept\n"
         "mail\t/t/mail 1.txt\tto a@b.c: \"s\"\ndraft\t/t/mail draft 1.txt\tThe e-mail typed\n"
         "typed\t/t/tools 1.txt\tThe external tools\nunwritten\t/s/a_3pages.gif\tThe animated GIF\n",
         {{"kept", "/t/a.png", "The new capture"},
          {"upload", "/s/b.png", "waiting to be sent"},
          {"lost", "/t/c.png", "x could not be kept"},
          {"mail", "/t/mail 1.txt", "to a@b.c: \"s\""},
          {"draft", "/t/mail draft 1.txt", "The e-mail typed"},
          {"typed", "/t/tools 1.txt", "The external tools"},
          {"unwritten", "/s/a_3pages.gif", "The animated GIF"}}},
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

// A kept e-mail's file: any text of the user's survives the round trip; a file that is not
// exactly such a mail (someone else's, or cut short) is refused whole.
TEST(EndNote, AKeptMailReadsBackAsWrittenAndNothingElseIsTaken) {
    const endnote::TMail mail{"Ann <ann@example.org>", "b@example.org; c@example.org", "Tab\there \\n",
                              "line one\r\nline\ttwo\n\\ end\n", {"/home/u/shot 1.png", "/home/u/back\\slash.png"}};
    endnote::TMail read;
    ASSERT_TRUE(endnote::ParseMail(endnote::FormatMail(mail), read));
    EXPECT_EQ(read, mail);
    EXPECT_TRUE(endnote::ParseMail("to\ta@b\n", read)) << "the other fields may be left out";
    EXPECT_EQ(read, (endnote::TMail{"a@b", "", "", "", {}}));

    const endnote::TMail untouched = read;
    for (const char* bad : {
             "",                                     // empty
             "to\ta@b",                              // cut short: no last line end
             "subject\ts\n",                         // no recipient
             "to\ta@b\nto\tc@d\n",                  // a field twice
             "to\ta@b\nfrom\tx\n",                  // an unknown field
             "to\ta@b\nattach\t\n",                 // an empty attachment
             "to\ta@b\n\n",                         // an empty line
             "to\ta\tb\n",                          // a tab left in a value
             "to\ta@b\r\n",                         // a line end of another system
             "to\ta\\qb\n",                         // an unknown escape
             "to\ta@b\\\n",                         // a lone backslash at the end
         }) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(endnote::ParseMail(bad, read));
        EXPECT_EQ(read, untouched) << "left as it was";
    }
}

// What the e-mail form held: any text of the user's survives the round trip, an empty field
// included (a draft may have nobody to send to yet); a file that is not exactly such a draft,
// a kept mail among them, is refused whole.
TEST(EndNote, AKeptDraftReadsBackAsWrittenAndNothingElseIsTaken) {
    const endnote::TMailDraft drafts[] = {
        {"Ann \"A\"", "ann@example.org", "b@example.org", "Tab\there \\n", "line one\r\nline\ttwo\n\\ end\n",
         {"/home/u/shot 1.png", "/home/u/back\\slash.png"}, false},
        {"", "", "", "", "", {}, true},
    };
    endnote::TMailDraft read;
    for (const endnote::TMailDraft& draft : drafts) {
        ASSERT_TRUE(endnote::ParseDraft(endnote::FormatDraft(draft), read));
        EXPECT_EQ(read, draft);
    }
    EXPECT_TRUE(endnote::ParseDraft("for\tmail\nsubject\ts\n", read)) << "the other fields may be left out";
    EXPECT_EQ(read, (endnote::TMailDraft{"", "", "", "s", "", {}, false}));

    const endnote::TMailDraft untouched = read;
    for (const char* bad : {
             "",                                        // empty
             "for\tmail",                               // cut short: no last line end
             "subject\ts\n",                            // not said what it was for
             "for\tsomething\n",                        // for something else
             "for\tmail\nfor\tmail\n",                 // a field twice
             "for\tmail\nto\ta@b\n",                   // a kept mail's field
             "for\tmail\nattach\t\n",                  // an empty attachment
             "for\tmail\n\n",                          // an empty line
             "for\tmail\r\n",                          // a line end of another system
             "for\tmail\nname\ta\\qb\n",               // an unknown escape
         }) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(endnote::ParseDraft(bad, read));
        EXPECT_EQ(read, untouched) << "left as it was";
    }
    endnote::TMail mail;
    EXPECT_FALSE(endnote::ParseMail(endnote::FormatDraft(drafts[0]), mail)) << "a draft is never taken as a mail";
    EXPECT_FALSE(endnote::ParseDraft(endnote::FormatMail({"a@b", "", "s", "t", {}}), read));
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
