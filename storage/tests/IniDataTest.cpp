#include "storage/tests/IniCapture.h"

#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(PICTAVO_STORAGE_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Bytes(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += char(i);
    return s;
}

class IniFormat : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings = TFormatSettings();
        store.SetStorageData(&ini);
    }
    void TearDown() override { FormatSettings = TFormatSettings(); }

    std::string Saved() {
        store.Save();
        return ini.text;
    }
    void Parse(const std::string& text) {
        ini.text = text;
        store.Load();
    }

    CapturingIni ini{nullptr};
    TrsStorage store{nullptr};
};

// ---- writer -----------------------------------------------------------------------------------

// Every key type, written in a scrambled order: the file is sorted by section and name.
void FillAllTypes(TrsStorage& s) {
    s.WriteString("\\Types\\Text", "a\r\nb\t$");
    s.WriteString("\\Types\\StrDollar", "a$b");
    s.WriteString("\\Types\\StrDigit", "5");
    s.WriteString("\\Types\\Str", "shot");
    s.WriteString("\\Types\\Quoted", "\"q\"");
    s.WritePoint("\\Types\\Point", TrsPoint{3, -4});
    s.WriteInt64("\\Types\\Int64Small", 7);
    s.WriteInt64("\\Types\\Int64Neg", -2147483649LL);
    s.WriteInt64("\\Types\\Int64Big", 10000000000LL);
    s.WriteInteger("\\Types\\Int", -42);
    s.WriteFloat("\\Types\\FloatSci2", 1.5e20);
    s.WriteFloat("\\Types\\FloatSci", 1e20);
    s.WriteFloat("\\Types\\FloatNeg", -1.5);
    s.WriteFloat("\\Types\\Float2", 0.25);
    s.WriteFloat("\\Types\\Float", 5);
    s.WriteString("\\Types\\EmptyStr", "");
    s.SetValue("\\Types\\Empty", Variant());
    s.WriteDateTime("\\Types\\DateMidnight", EncodeDate(2024, 3, 5));
    s.WriteDateTime("\\Types\\Date", EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 5));
    s.WriteCurrency("\\Types\\Curr", Currency(2.5));
    s.WriteBoolean("\\Types\\BoolFalse", false);
    s.WriteBoolean("\\Types\\Bool", true);
    s.WriteBuffer("\\Types\\BinEmpty", "", 0);
    s.WriteBuffer("\\Types\\Bin", "\x0A\x0B\xFF", 3);
    s.WriteString("\\Version", "3");
}

TEST_F(IniFormat, WritesEveryKeyType) {
    FillAllTypes(store);
    EXPECT_EQ(Saved(), Golden("all_types.ini"));
}

TEST_F(IniFormat, WrapsHexAtItsLineLengths) {
    store.WriteBuffer("\\Hex\\Edge", Bytes(23).data(), 23);
    store.WriteBuffer("\\Hex\\Data", Bytes(60).data(), 60);
    EXPECT_EQ(Saved(), Golden("hex_wrap.ini"));
    // The writer leaves its line separator as the module's setting; a string reading starts
    // its line at column 1.
    EXPECT_EQ(store.ReadString("\\Hex\\Data", "").str().substr(75, 10), "19,\\\r\n  1A");

    store.ClearAll();
    ini.SetCompactOptions(TrsIniCompactOptions{coHexStr});
    store.WriteBuffer("\\Hex\\Data", Bytes(60).data(), 60);
    EXPECT_EQ(Saved(), Golden("hex_compact.ini"));
}

TEST_F(IniFormat, WritesSectionsTopLevelFirstThenBreadthFirst) {
    // Created deepest first: the order in the file does not depend on it.
    store.WriteInteger("\\Y\\Deep\\Leaf\\k", 4);
    store.WriteInteger("\\A\\B\\k", 3);
    store.SectionAdd("\\A\\Empty");
    store.WriteInteger("\\Z\\k", 2);
    store.WriteInteger("\\A\\k", 1);
    EXPECT_EQ(Saved(), Golden("sections.ini"));
    store.SetOptions(TrsStorageOptions{soSaveOnClose, soSaveEmptySection});
    EXPECT_EQ(Saved(), Golden("sections_empty.ini"));
}

TEST_F(IniFormat, WritesTheTemplateAroundTheBody) {
    TStringList templ;
    templ.SetText("; Pictavo settings\r\n%BODY%\r\n; end\r\n");
    ini.SetTemplate(&templ);
    store.WriteInteger("\\A\\k", 1);
    EXPECT_EQ(Saved(), Golden("template.ini"));

    templ.SetText("; no body marker\r\n");
    ini.SetTemplate(&templ);
    EXPECT_EQ(Saved(), "; no body marker\r\n[A]\r\nk=1\r\n\r\n");
}

TEST_F(IniFormat, WritesNumbersWithTheLocalesSeparator) {
    FormatSettings.DecimalSeparator = ',';
    store.WriteFloat("\\S\\f", 5);
    store.WriteFloat("\\S\\g", 1e20);
    store.WriteCurrency("\\S\\c", Currency(2.5));
    EXPECT_EQ(Saved(), "[S]\r\nc=curr:2,5\r\nf=5,0\r\ng=1,0E20\r\n\r\n");
}

TEST_F(IniFormat, WritesTheFixedDateForm) {
    ini.SetFixedDateTimeFormat(true);
    store.WriteDateTime("\\S\\d", EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 5));
    EXPECT_EQ(Saved(), "[S]\r\nd=fxdate:2024-03-05T07:08:09.5\r\n\r\n");
}

TEST_F(IniFormat, EncodesEveryControlCharacter) {
    store.WriteString("\\S\\nul", AnsiString(std::string("a\0b", 3)));
    EXPECT_EQ(Saved(), "[S]\r\nnul=text:\"a$00b\"\r\n\r\n");
    Parse(ini.text);
    EXPECT_EQ(store.ReadString("\\S\\nul", "").str(), std::string("a\0b", 3));
}

TEST_F(IniFormat, ReportsProgressPerKey) {
    for (int i = 0; i < 8; ++i) store.WriteInteger("\\S\\k" + IntToStr(i), i);
    std::vector<int> seen;
    ini.OnProgress = TrsStorageDataProgressEvent::FromFunction([&](TObject*, int p) { seen.push_back(p); });
    store.Save();
    EXPECT_EQ(seen, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100}));
    seen.clear();
    store.Load();
    EXPECT_EQ(seen.back(), 100);
}

// ---- reader -----------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* text;
    const char* path;
    int type;             // -1: no such key
    const char* reading;  // the key's string reading
};

TEST_F(IniFormat, ReadsValuesByTheirText) {
    const ReadCase cases[] = {
        {"top level", "[]\r\nK=1\r\n", "\\K", rsktInteger, "1"},
        {"quoted digit", "[S]\r\nV=\"5\"\r\n", "\\S\\V", rsktString, "5"},
        {"bare digit", "[S]\r\nV=5\r\n", "\\S\\V", rsktInteger, "5"},
        {"quotes inside", "[S]\r\nV=\"\"q\"\"\r\n", "\\S\\V", rsktString, "\"q\""},
        {"one quote", "[S]\r\nV=\"\r\n", "\\S\\V", rsktString, "\""},
        {"float", "[S]\r\nV=5.0\r\n", "\\S\\V", rsktFloat, "5"},
        {"scientific", "[S]\r\nV=1.5E20\r\n", "\\S\\V", rsktString, "1.5E20"},
        {"comma float", "[S]\r\nV=1,5\r\n", "\\S\\V", rsktString, "1,5"},
        {"int64 prefix", "[S]\r\nV=int64:7\r\n", "\\S\\V", rsktInt64, "7"},
        {"beyond 32 bits", "[S]\r\nV=10000000000\r\n", "\\S\\V", rsktInt64, "10000000000"},
        {"just above", "[S]\r\nV=2147483648\r\n", "\\S\\V", rsktInt64, "2147483648"},
        {"limit", "[S]\r\nV=2147483647\r\n", "\\S\\V", rsktInteger, "2147483647"},
        {"20 digits", "[S]\r\nV=12345678901234567890\r\n", "\\S\\V", rsktString, "12345678901234567890"},
        {"text", "[S]\r\nV=text:\"a$0D$0Ab$24$$c\"\r\n", "\\S\\V", rsktString, "a\r\nb$$c"},
        {"text without quotes", "[S]\r\nV=text:a$4\r\n", "\\S\\V", rsktString, "a"},
        {"text stray hex", "[S]\r\nV=text:\"$G1\"\r\n", "\\S\\V", rsktString, "\x01"},
        {"blanks at =", "[S]\r\nkey = 1\r\n", "\\S\\key ", rsktString, " 1"},
        {"indented header", "[S]\r\n  [Sec]  \r\nk=1\r\n", "\\Sec\\k", rsktInteger, "1"},
        {"TRUE", "[S]\r\nV=TRUE\r\n", "\\S\\V", rsktBoolean, "True"},
        {"false", "[S]\r\nV=false\r\n", "\\S\\V", rsktBoolean, "False"},
        {"True1", "[S]\r\nV=True1\r\n", "\\S\\V", rsktString, "True1"},
        {"hex", "[S]\r\nV=hex:0a,0B\r\n", "\\S\\V", rsktBinary, "0A,0B"},
        {"hex wrapped", "[S]\r\nV=hex:0A,0B,\\\r\n  0C\r\nW=1\r\n", "\\S\\V", rsktBinary, "0A,0B,0C"},
        {"after wrapped hex", "[S]\r\nV=hex:0A,0B,\\\r\n  0C\r\nW=1\r\n", "\\S\\W", rsktInteger, "1"},
        {"hex empty", "[S]\r\nV=hex:\r\n", "\\S\\V", rsktBinary, ""},
        {"point", "[S]\r\nV=point:3,-4\r\n", "\\S\\V", rsktPoint, "(3,-4)"},
        {"currency", "[S]\r\nV=Curr:1.5\r\n", "\\S\\V", rsktCurrency, "1.5"},
        {"date", "[S]\r\nV=date:3/5/2024 7:08:09 AM\r\n", "\\S\\V", rsktDateTime, "3/5/2024 7:08:09 AM"},
        {"fixed date", "[S]\r\nV=fxdate:2024-03-05T07:08:09.5\r\n", "\\S\\V", rsktDateTime, "3/5/2024 7:08:09 AM"},
        {"empty", "[S]\r\nV=\r\n", "\\S\\V", rsktString, ""},
        {"sub-section by name", "[S]\r\nSub\\K=1\r\n", "\\S\\Sub\\K", rsktInteger, "1"},
        {"nested header", "[A\\B]\r\nK=1\r\n", "\\A\\B\\K", rsktInteger, "1"},
        {"empty key name", "[S]\r\n=1\r\n", "\\S\\", rsktInteger, "1"},
        // Typed texts that do not parse are kept as they stand.
        {"point without y", "[S]\r\nV=point:5\r\n", "\\S\\V", rsktString, "point:5"},
        {"bad currency", "[S]\r\nV=curr:abc\r\n", "\\S\\V", rsktString, "curr:abc"},
        {"bad date", "[S]\r\nV=date:someday\r\n", "\\S\\V", rsktString, "date:someday"},
        {"bad int64", "[S]\r\nV=int64:x\r\n", "\\S\\V", rsktString, "int64:x"},
        {"short fixed date", "[S]\r\nV=fxdate:2024-03-05\r\n", "\\S\\V", rsktString, "fxdate:2024-03-05"},
        {"impossible date", "[S]\r\nV=fxdate:2024-13-05T07:08:09.5\r\n", "\\S\\V", rsktString,
         "fxdate:2024-13-05T07:08:09.5"},
        {"bad hex", "[S]\r\nV=hex:0A,0\r\n", "\\S\\V", rsktString, "hex:0A,0"},
        {"lone sign", "[S]\r\nV=-\r\n", "\\S\\V", rsktString, "-"},
        // What is not read.
        {"before first section", "K=1\r\n[S]\r\n", "\\K", -1, ""},
        {"only indented headers", " [S]\r\nK=1\r\n", "\\S\\K", -1, ""},
        {"comment #", "[S]\r\n#K=1\r\n", "\\S\\#K", -1, ""},
        {"comment ;", "[S]\r\n;K=1\r\n", "\\S\\;K", -1, ""},
        {"no =", "[S]\r\nK\r\n", "\\S\\K", -1, ""},
        {"under a broken header", "[A\\\\B]\r\nK=1\r\n", "\\K", -1, ""},
    };
    for (const ReadCase& c : cases) {
        Parse(c.text);
        EXPECT_EQ(store.GetKeyType(c.path), c.type) << c.name;
        if (c.type >= 0) {
            EXPECT_EQ(store.ReadString(c.path, "?"), c.reading) << c.name;
        }
    }
}

TEST_F(IniFormat, FloatReadingsOfKeptTexts) {
    Parse("[S]\r\nsci=1.5E20\r\ncomma=1,5\r\n");
    EXPECT_DOUBLE_EQ(store.ReadFloat("\\S\\sci", 0), 1.5e20);
    EXPECT_DOUBLE_EQ(store.ReadFloat("\\S\\comma", 0), 1.5);
    FormatSettings.DecimalSeparator = ',';
    Parse("[S]\r\nf=1,5\r\np=1.5\r\n");
    EXPECT_EQ(store.GetKeyType("\\S\\f"), rsktFloat);
    EXPECT_EQ(store.GetKeyType("\\S\\p"), rsktString);
    EXPECT_DOUBLE_EQ(store.ReadFloat("\\S\\p", 0), 1.5);
}

// Typed texts that did not parse stay strings, and the typed readers answer for them as
// the file's reader does for such a value: no fixed-form date, no hex bytes.
TEST_F(IniFormat, TypedReadersOfKeptTextsAnswerAsForUnreadValues) {
    Parse("[S]\r\nshort=fxdate:2024-03-05\r\nimpossible=fxdate:2024-13-05T07:08:09.5\r\n"
          "hex=hex:0A,0\r\ngood=hex:0A,0B\r\n");
    for (const char* path : {"\\S\\short", "\\S\\impossible"}) {
        EXPECT_EQ(store.GetKeyType(path), rsktString) << path;
        EXPECT_EQ(store.ReadDateTime(path, 42.5), 42.5) << path;
    }
    char bytes[16] = {};
    EXPECT_EQ(store.ReadBuffer("\\S\\hex", nullptr, 0), 0);
    EXPECT_EQ(store.ReadBuffer("\\S\\hex", bytes, sizeof bytes), 0);
    TMemoryStream stream;
    EXPECT_EQ(store.ReadStream("\\S\\hex", &stream), 0);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(store.ReadString("\\S\\hex", ""), "hex:0A,0") << "the text itself stays";
    EXPECT_EQ(store.ReadBuffer("\\S\\good", bytes, sizeof bytes), 2);
}

TEST_F(IniFormat, ReadsAnyLineEnd) {
    for (const char* text : {"[A]\nx=1\ny=2\n[B]\nz=3", "[A]\rx=1\ry=2\r[B]\rz=3\r", "[A]\r\nx=1\r\n\r\ny=2\r\n[B]\r\nz=3"}) {
        Parse(text);
        EXPECT_EQ(store.ReadInteger("\\A\\x", 0), 1) << text;
        EXPECT_EQ(store.ReadInteger("\\A\\y", 0), 2) << text;
        EXPECT_EQ(store.ReadInteger("\\B\\z", 0), 3) << text;
        EXPECT_EQ(store.KeyItemCount(), 3) << text;
    }
}

TEST_F(IniFormat, ABadLineLosesNothingAfterIt) {
    Parse("[A]\r\nfirst=1\r\nbad=point:5\r\nlast=3\r\n[B]\r\nnext=4\r\n");
    EXPECT_EQ(store.ReadInteger("\\A\\first", 0), 1);
    EXPECT_EQ(store.ReadString("\\A\\bad", ""), "point:5");
    EXPECT_EQ(store.ReadInteger("\\A\\last", 0), 3);
    EXPECT_EQ(store.ReadInteger("\\B\\next", 0), 4);
}

TEST_F(IniFormat, DuplicateKeysKeepTheFirstSpellingAndTheLastValue) {
    Parse("[S]\r\nName=1\r\nNAME=2\r\n[s]\r\nname=3\r\n");
    EXPECT_EQ(store.KeyItemCount(), 1);
    EXPECT_EQ(store.GetKeyItem(0)->Name, "Name");
    EXPECT_EQ(store.ReadInteger("\\S\\Name", 0), 3);
}

TEST_F(IniFormat, MergeKeepsKeysTheFileDoesNotHold) {
    store.WriteInteger("\\S\\mine", 1);
    store.WriteInteger("\\S\\both", 1);
    ini.text = "[S]\r\nboth=2\r\n";
    store.Merge();
    EXPECT_EQ(store.ReadInteger("\\S\\mine", 0), 1);
    EXPECT_EQ(store.ReadInteger("\\S\\both", 0), 2);
    ini.text = "";  // an empty file changes nothing
    store.Merge();
    EXPECT_EQ(store.KeyItemCount(), 2);
    store.Load();
    EXPECT_EQ(store.KeyItemCount(), 0);
}

TEST_F(IniFormat, ReadsSixteenBitTextAndSkipsAUtf8Mark) {
    const std::u16string content = u"[S]\r\nk=\"\u00E4\"\r\n";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char16_t u : content) {
        le += char(u & 0xFF), le += char(u >> 8);
        be += char(u >> 8), be += char(u & 0xFF);
    }
    for (const std::string& text : {le, be, std::string("\xEF\xBB\xBF[S]\r\nk=\"\xC3\xA4\"\r\n")}) {
        Parse(text);
        EXPECT_EQ(store.ReadString("\\S\\k", ""), "\xC3\xA4");
    }
}

// ---- round trips ------------------------------------------------------------------------------

TEST_F(IniFormat, AFileReadBackIsWrittenTheSameWay) {
    FillAllTypes(store);
    store.KeyDelete("\\Types\\FloatSci");
    store.KeyDelete("\\Types\\FloatSci2");
    store.WriteInteger("\\Y\\Deep\\Leaf\\k", 4);
    store.WriteBuffer("\\A\\B\\blob", Bytes(200).data(), 200);
    store.WriteFloat("\\A\\third", 1.0 / 3);
    store.WriteInteger("\\Z\\k", 2);
    const std::string first = Saved();
    Parse(first);
    EXPECT_EQ(Saved(), first);
}

TEST_F(IniFormat, EveryValueSurvivesAndScientificFloatsStayText) {
    TrsStorage original(nullptr);
    FillAllTypes(original);
    Parse(Golden("all_types.ini"));
    original.SetRootSection("");
    for (int i = original.KeyFirst(); i >= 0; i = original.KeyNext()) {
        const AnsiString path = original.CurrentKey()->GetFullName();
        if (path.Pos("FloatSci") > 0) continue;
        EXPECT_EQ(store.ReadString(path, "?"), original.CurrentKey()->GetAsString()) << path;
    }
    EXPECT_EQ(store.GetKeyType("\\Types\\FloatSci"), rsktString);
    EXPECT_DOUBLE_EQ(store.ReadFloat("\\Types\\FloatSci", 0), 1e20);
    EXPECT_DOUBLE_EQ(store.ReadFloat("\\Types\\FloatSci2", 0), 1.5e20);

    // From the second writing on the file stays the same.
    const std::string second = Saved();
    EXPECT_NE(second.find("FloatSci=\"1.0E20\"\r\n"), std::string::npos);
    Parse(second);
    EXPECT_EQ(Saved(), second);
}

}  // namespace
