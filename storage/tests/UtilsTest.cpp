#include "storage/rsLZRW.h"
#include "storage/rsUtils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DecimalPoint : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = TFormatSettings(); }
    void TearDown() override { FormatSettings = TFormatSettings(); }
};

using NumberText = DecimalPoint;

TEST_F(NumberText, ClassifiesByCharactersAndDigitCount) {
    struct Case {
        const char* text;
        char separator;
        int expected;
    } cases[] = {
        {"123", '.', dvInteger},
        {"-2147483648", '.', dvInteger},
        {"2147483648", '.', dvInt64},
        {"+2147483647", '.', dvInteger},
        {"-2147483649", '.', dvInt64},
        {"99999999999", '.', dvInt64},
        {"9223372036854775807", '.', dvInt64},
        {"9223372036854775808", '.', dvNone},
        {"-9223372036854775808", '.', dvInt64},
        {"12345678901234567890", '.', dvNone},
        {"1.5", '.', dvFloat},
        {"1.5", ',', dvNone},
        {"1,5", ',', dvFloat},
        {"12345678901234567890.5", '.', dvFloat},
        {"1e5", '.', dvNone},
        {"+", '.', dvNone},
        {"1-2", '.', dvNone},
        {"1.2.3", '.', dvNone},
        {"", '.', dvNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDigitValue(c.text, int(std::char_traits<char>::length(c.text)), c.separator), c.expected) << c.text;
    const std::u16string wide = u"2147483648";
    EXPECT_EQ(IsDigitValueW(wide.data(), int(wide.size())), dvInt64);
}

TEST_F(NumberText, FloatsReadWithEitherSeparator) {
    EXPECT_DOUBLE_EQ(RsNewStrToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(RsNewStrToFloat("1.5"), 1.5);
    FormatSettings.DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(RsNewStrToFloat("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(RsNewStrToFloat("1,5"), 1.5);
    EXPECT_THROW(RsNewStrToFloat("abc"), EConvertError);
}

TEST(StorageText, QuotingAndNames) {
    EXPECT_EQ(RSLQuoteStr(""), "");
    EXPECT_EQ(RSLQuoteStr("\""), "\"\"\"");
    EXPECT_EQ(RSLQuoteStr("a b"), "\"a b\"");

    int pos = 1;
    EXPECT_EQ(GetNameBetweenSeparators("Ab\\cd/e", pos), "Ab");
    EXPECT_EQ(pos, 3);
    pos = 4;
    EXPECT_EQ(GetNameBetweenSeparators("Ab\\cd/e", pos), "cd");
    EXPECT_EQ(pos, 6);
    pos = 9;
    EXPECT_EQ(GetNameBetweenSeparators("Ab\\cd/e", pos), "");
    EXPECT_EQ(pos, 8);

    // ASCII letters fold to upper case, so "_" sorts after them; a prefix sorts first.
    EXPECT_EQ(RSLCompareText("abc", "ABC"), 0);
    EXPECT_LT(RSLCompareText("a2", "b"), 0);
    EXPECT_GT(RSLCompareText("_", "z"), 0);
    EXPECT_LT(RSLCompareText("Item", "Item0"), 0);
}

TEST(StorageText, HexReadsPairsAndRejectsStrayCharacters) {
    AnsiString bytes;
    EXPECT_TRUE(HexStrToBinBuf("0a,FF", 5, bytes));
    EXPECT_EQ(bytes, AnsiString("\x0a\xff", 2));
    const char wrapped[] = "0A,0B,\\\r\n  0C";
    EXPECT_TRUE(HexStrToBinBuf(wrapped, int(sizeof wrapped) - 1, bytes));
    EXPECT_EQ(bytes, "\x0a\x0b\x0c");
    EXPECT_FALSE(HexStrToBinBuf("0G", 2, bytes));
    EXPECT_TRUE(bytes.IsEmpty());
    EXPECT_FALSE(HexStrToBinBuf("0A,0", 4, bytes));
    EXPECT_TRUE(bytes.IsEmpty());
    EXPECT_FALSE(HexStrToBinBuf("0 A", 3, bytes));  // a pair is two adjacent digits

    const std::u16string wide = u"0a,FF";
    EXPECT_TRUE(HexStrWToBinBuf(wide.data(), int(wide.size()), bytes));
    EXPECT_EQ(bytes, AnsiString("\x0a\xff", 2));
    EXPECT_TRUE(IsHexStrW(u"0AFF", 4));
    EXPECT_TRUE(IsHexStrW(u"0A,FF", 5));
    EXPECT_FALSE(IsHexStrW(u"0", 1));
    EXPECT_FALSE(IsHexStrW(u"0AG", 3));
}

TEST(StorageText, HexWriterResetsItsOneShotSettings) {
    const unsigned char data[] = {0x00, 0xAB, 0x10};
    AnsiString text;
    RSHexStrCompact = true;
    RSHexStrStartOffset = 70;
    BinBufToHexStr(data, 3, text);
    EXPECT_EQ(text, "00AB10");
    EXPECT_FALSE(RSHexStrCompact);
    EXPECT_EQ(RSHexStrStartOffset, 0);
    BinBufToHexStr(data, 3, text);
    EXPECT_EQ(text, "00,AB,10");
    BinBufToHexStr(data, 0, text);
    EXPECT_EQ(text, "");
}

TEST(StorageText, Base64WithoutPadding) {
    AnsiString text;
    StrToBase64("abc", 3, text);
    EXPECT_EQ(text, "YWJj");
    StrToBase64("ab", 2, text);
    EXPECT_EQ(text, "YWI");
    StrToBase64("a", 1, text);
    EXPECT_EQ(text, "YQ");

    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += char(i);
        return s;
    }();
    StrToBase64(all.data(), int(all.size()), text);
    AnsiString back;
    ASSERT_TRUE(Base64ToStr(text.data(), text.Length(), back));
    EXPECT_EQ(back.str(), all);

    EXPECT_FALSE(Base64ToStr("YWJjY", 5, back));  // a last group of one character
    EXPECT_FALSE(Base64ToStr("YW=j", 4, back));
    EXPECT_TRUE(back.IsEmpty());
}

TEST(StorageText, FixedDateTimeForm) {
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 5);
    EXPECT_EQ(RSLDateTimeToXMLStr(t), "2024-03-05T07:08:09.5");
    EXPECT_EQ(RSLDateTimeToXMLStr(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 123)), "2024-03-05T07:08:09.123");

    TDateTime back = -1;
    ASSERT_TRUE(RSLXMLStrToDateTime("2024-03-05T07:08:09.5", back));
    EXPECT_TRUE(RSLSameDateTime(back, t));

    // Before 1899-12-30 the time still counts forward within its day.
    const TDateTime old = ComposeDateTime(EncodeDate(1800, 1, 2), EncodeTime(6, 0, 0, 0));
    ASSERT_TRUE(RSLXMLStrToDateTime(RSLDateTimeToXMLStr(old), back));
    EXPECT_TRUE(RSLSameDateTime(back, old));

    back = 42;
    for (const char* bad : {"2024-03-05", "2024-03-05 07:08:09.5", "2024/03/05T07:08:09.5", "2024-03-05T07:08:09."})
        EXPECT_FALSE(RSLXMLStrToDateTime(bad, back)) << bad;
    EXPECT_EQ(back, 42);
    EXPECT_THROW(RSLXMLStrToDateTime("2024-13-05T07:08:09.5", back), EConvertError);

    EXPECT_TRUE(RSLSameDateTime(t, t + 0.5 / MSecsPerDay));
    EXPECT_FALSE(RSLSameDateTime(t, t + 1.5 / MSecsPerDay));
}

TEST(StorageText, ErrorsCarryTheirGroupPrefix) {
    try {
        rsError(egGetKeyValue, "text");
        FAIL();
    } catch (const TrsException& e) {
        EXPECT_EQ(e.Message, "TrsStorage get key value error: text");
    }
    try {
        rsError(egLoadData, "x");
        FAIL();
    } catch (const TrsException& e) {
        EXPECT_EQ(e.Message, "Storage library error: x");
    }
}

TEST(StorageText, SixteenBitHelpers) {
    char16_t text[] = {0x4100, 0x4200, 0, 0x4300};
    SwapBytes(text);
    EXPECT_EQ(text[0], u'A');
    EXPECT_EQ(text[1], u'B');
    EXPECT_EQ(text[3], 0x4300);  // after the zero unit nothing changes
    const char16_t hay[] = u"abcabd";
    EXPECT_EQ(StrPosW(hay, u"abd"), hay + 3);
    EXPECT_EQ(StrPosW(hay, u"x"), nullptr);
    EXPECT_EQ(UpCaseW(u'q'), u'Q');
    EXPECT_EQ(UpCaseW(0x0430), 0x0430);
}

TEST(StorageText, HashPadsShortTexts) {
    EXPECT_EQ(StringToHashInteger("ab"), StringToHashInteger("abABCDEFGHIJKLMN"));
    EXPECT_NE(StringToHashInteger("ab"), StringToHashInteger("ba"));
}

// ---- LZRW1-KH -------------------------------------------------------------------------------

std::string Sample() {
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "settings line " + std::to_string(i % 37) + "\r\n";
    s.append(3000, 'x');  // a long run
    for (int i = 0; i < 256; ++i) s += char(i * 7);
    return s;
}

TEST(LZRW, BlocksRoundTripAndShrinkRepetitiveData) {
    for (const std::string& data : {std::string(), std::string("a"), std::string(40, 'z'), Sample().substr(0, 30000)}) {
        const AnsiString packed = rsLZRWBufCompression(data.data(), int(data.size()));
        AnsiString back;
        ASSERT_TRUE(rsLZRWBufDecompression(packed.data(), packed.Length(), back)) << data.size();
        EXPECT_EQ(back.str(), data);
        EXPECT_LE(packed.Length(), int(data.size()) + 1);
    }
    const std::string text = Sample().substr(0, 30000);
    EXPECT_LT(rsLZRWBufCompression(text.data(), int(text.size())).Length(), int(text.size()) / 4);

    // Incompressible data is stored as it is behind the flag.
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 1000; ++i) noise += char((x = x * 1103515245 + 12345) >> 24);
    const AnsiString stored = rsLZRWBufCompression(noise.data(), int(noise.size()));
    EXPECT_EQ(static_cast<unsigned char>(stored[1]), rsLZRWFlagStored);
}

TEST(LZRW, MalformedBlocksAreRejected) {
    AnsiString out;
    const std::string cases[] = {
        std::string(),
        std::string("\x41", 1),                      // unknown flag
        std::string("\x40\x80", 2),                  // control word cut short
        std::string("\x40\x80\x00\x00\x13", 5),      // back reference before the start
        std::string("\x40\x80\x00\x00\x0F", 5),      // run cut short
        std::string("\x40\x80\x00\x00\x0F\xFF\x41", 7),  // well formed: a run of 4095 + 16 bytes
    };
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(rsLZRWBufDecompression(cases[i].data(), int(cases[i].size()), out)) << i;
    EXPECT_TRUE(rsLZRWBufDecompression(cases[5].data(), 7, out));
    EXPECT_EQ(out.Length(), 0x0FFF + 16);
}

TEST(LZRW, StreamsOfSeveralBlocks) {
    std::string data = Sample();
    while (data.size() < 100000) data += data;
    TStringStream source{AnsiString(data)};
    TMemoryStream packed;
    rsLZRWStreamCompression(&source, &packed);
    packed.SetPosition(0);
    TStringStream back;
    rsLZRWStreamDecompression(&packed, &back);
    EXPECT_EQ(back.DataString().str(), data);

    TStringStream broken{AnsiString("\x05\x00\x00\x00\x40\x80", 6)};
    TMemoryStream sink;
    EXPECT_THROW(rsLZRWStreamDecompression(&broken, &sink), EReadError);
}

}  // namespace
