#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

TEST(Utf16, ConvertsUnitsAndPairsToUtf8) {
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E4\u20AC"), "a\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");  // a surrogate pair
    const char16_t lone[] = {0xD800, u'x', 0xDC00};
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 3)), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(u""), "");
}
