#include "util/Hxutils_mini.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserUrl, ReplyGivesItsFirstFieldUnquoted)
{
    const struct {
        const char* reply;
        const char* url;
    } cases[] = {
        {"\"https://example.org/a\",\"Title, with comma\",\"\"", "https://example.org/a"},
        {"\"https://example.org/a,b\",\"T\"", "https://example.org/a,b"},  // comma inside the quotes
        {"  https://example.org/x  , \"T\"", "https://example.org/x"},     // unquoted: trimmed only
        {"\",\"T\"", ",\"T"},  // the comma stands inside quotes: one field, its outer quotes go
        {"\"", "\""},                                                       // a lone quote stays
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Hxb_ParseBrowserInfoReply(c.reply), c.url) << c.reply;
}

TEST(BrowserUrl, ReadersFindNoBrowserHere)
{
    EXPECT_EQ(Hxb_GetBrowserUrlByDde("Firefox"), "");
    EXPECT_EQ(Hxb_GetChromeUrl(0), "");
    EXPECT_EQ(Hxb_GetChromeUrl(0x1234), "");
}

}  // namespace
