#include "platform/system/CommandLine.h"

#include <gtest/gtest.h>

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

}  // namespace
