#include "platform/system/CommandLine.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::string> Split(const char* text)
{
    std::vector<std::string> out;
    for (const AnsiString& a : SplitCommandLineArgs(text)) out.push_back(a.str());
    return out;
}

TEST(CommandLineTest, SplitsWithWindowsQuotingRules)
{
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        V args;
    } cases[] = {
        {"", V{}},
        {" \t ", V{}},
        {"-x  -y\tz", V{"-x", "-y", "z"}},
        {R"("C:\My Files\a.png" -q)", V{R"(C:\My Files\a.png)", "-q"}},
        {R"(/tmp/a\b)", V{R"(/tmp/a\b)"}},                // lone backslashes are literal
        {R"("a\\" b)", V{R"(a\)", "b"}},                   // 2 backslashes + quote: 1 backslash, quote closes
        {R"(a\"b)", V{R"(a"b)"}},                          // 1 backslash + quote: literal quote
        {R"(a\\\"b)", V{R"(a\"b)"}},                       // 3 backslashes + quote
        {R"("say ""hi""")", V{R"(say "hi")"}},             // "" inside quotes
        {R"("" x)", V{"", "x"}},                           // empty argument
        {R"(ab"c d"e f)", V{"abc de", "f"}},               // quotes inside a word
        {R"("unterminated arg)", V{"unterminated arg"}},
        {R"(--opt="$HOME" *)", V{"--opt=$HOME", "*"}},     // nothing is expanded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(c.text), c.args);
    }
}

TEST(CommandLineTest, QuotingIsTheSplittersExactInverse)
{
    using V = std::vector<AnsiString>;
    // Plain arguments stay readable; the others come back through the splitter unchanged.
    EXPECT_EQ(QuoteCommandLineArg("-x"), "-x");
    EXPECT_EQ(QuoteCommandLineArg(R"(C:\a\b)"), R"(C:\a\b)");
    EXPECT_EQ(QuoteCommandLineArg("/my files/a.png"), "\"/my files/a.png\"");
    EXPECT_EQ(QuoteCommandLineArg(""), "\"\"");
    EXPECT_EQ(JoinCommandLineArgs(V{"-x", "a b", ""}), "-x \"a b\" \"\"");
    EXPECT_EQ(JoinCommandLineArgs(V{}), "");

    const V fixed[] = {
        V{""}, V{"", ""}, V{" "}, V{"\t"}, V{"a b", "c\td"}, V{"\""}, V{"say \"hi\""},
        V{"trailing\\"}, V{"trailing blank \\"}, V{"\\\\"}, V{"a\\\"b"}, V{"x\\\\\""},
        V{"/my files/", "-q", "C:\\Program Files\\"}, V{"\"\""}, V{"\\ \""},
    };
    for (const V& args : fixed) {
        const AnsiString line = JoinCommandLineArgs(args);
        SCOPED_TRACE(line.str());
        EXPECT_EQ(SplitCommandLineArgs(line), args);
    }
    // Random lists over the characters that matter, empty arguments included.
    std::mt19937 random(20240611);
    const char alphabet[] = {'a', ' ', '\t', '"', '\\', '\\', '/'};
    for (int round = 0; round < 2000; ++round) {
        V args(random() % 4 + 1);
        for (AnsiString& a : args) {
            std::string text(random() % 7, ' ');
            for (char& c : text) c = alphabet[random() % sizeof(alphabet)];
            a = text;
        }
        const AnsiString line = JoinCommandLineArgs(args);
        SCOPED_TRACE(line.str());
        ASSERT_EQ(SplitCommandLineArgs(line), args);
    }
}

}  // namespace
