#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"
#include "platform/core/ZStreams.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TStrings& list)
{
    Lines r;
    for (int i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i).str());
    return r;
}

void Fill(TStrings& list, const Lines& lines)
{
    list.Clear();
    for (const std::string& s : lines) list.Add(AnsiString(s));
}

template <class E>
std::string RaisedMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message.str();
    }
    return "(nothing raised)";
}

TEST(StringList, TextSplitsAtAnyLineEndAndEndsEveryLineWithCrLf)
{
    struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends, not one
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},  // bytes as they are
    };
    TStringList list;
    for (const auto& c : cases) {
        list.SetText(AnsiString(c.text));
        EXPECT_EQ(LinesOf(list), c.lines) << testing::PrintToString(c.text);
    }
    Fill(list, {"a", "", "b"});
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    list.SetText(list.Text());
    EXPECT_EQ(LinesOf(list), (Lines{"a", "", "b"}));
}

TEST(StringList, SortedListHonoursDuplicatesMode)
{
    struct {
        TDuplicates mode;
        Lines expected;
        int indexOfSecondB;
    } cases[] = {
        {dupIgnore, {"a", "b", "c"}, 1},
        {dupAccept, {"a", "B", "b", "c"}, 1},  // an equal item goes before its equals
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.mode);
        for (const char* s : {"c", "a", "b"}) list.Add(s);
        EXPECT_EQ(list.Add("B"), c.indexOfSecondB);
        EXPECT_EQ(LinesOf(list), c.expected);
    }

    TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(dupError);
    strict.Add("b");
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { strict.Add("B"); }), "String list does not allow duplicates");
    EXPECT_EQ(LinesOf(strict), (Lines{"b"}));
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { strict.Insert(0, "a"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { strict.SetString(0, "a"); }), "Operation not allowed on sorted list");
}

TEST(StringList, CaseSensitivityDecidesOrderAndSearch)
{
    TStringList list;
    Fill(list, {"b", "B", "a"});
    EXPECT_EQ(list.IndexOf("B"), 0);  // case-insensitive by default
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("B"), 1);
    list.SetSorted(true);
    EXPECT_EQ(LinesOf(list), (Lines{"B", "a", "b"}));
    list.SetCaseSensitive(false);  // re-sorts under the new rule
    int index = -1;
    EXPECT_TRUE(list.Find("A", index));
    EXPECT_EQ(index, 0);
}

TEST(StringList, FindGivesFirstOfEqualsOrInsertionPoint)
{
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    for (const char* s : {"d", "b", "b", "b", "a"}) list.Add(s);
    int index = -1;
    EXPECT_TRUE(list.Find("b", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("c", index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.Find("z", index));
    EXPECT_EQ(index, 5);
}

TEST(StringList, CommaTextQuotesOnlyWhatNeedsIt)
{
    struct {
        Lines lines;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"", "x", ""}, ",x,"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"sch\xC3\xB6n"}, "sch\xC3\xB6n"},
    };
    TStringList list;
    list.SetDelimiter(';');  // CommaText ignores the list's own settings
    list.SetStrictDelimiter(true);
    for (const auto& c : cases) {
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text);
    }
}

TEST(StringList, SettingCommaTextSplitsAtCommasAndBlanks)
{
    struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a,b", {"a", "b"}},
        {" a , b ", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"\"\"", {""}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"open", {"open"}},  // an unclosed quote runs to the end, nothing dropped
    };
    TStringList list;
    for (const auto& c : cases) {
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    }
}

TEST(StringList, DelimitedTextWithOwnDelimiterQuoteAndStrictness)
{
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');

    list.SetDelimitedText("a b;c");
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(" a b ;'x;y';");
    EXPECT_EQ(LinesOf(list), (Lines{" a b ", "x;y", ""}));

    Fill(list, {"a b", "x;y", "it's"});
    EXPECT_EQ(list.DelimitedText(), "a b;'x;y';'it''s'");
    list.SetStrictDelimiter(false);
    EXPECT_EQ(list.DelimitedText(), "'a b';'x;y';'it''s'");

    // Whatever the settings, reading back what was written gives the same items.
    const Lines tricky = {"", " lead", "trail ", "in;ner", "q'uote", std::string("nul\0l", 5), "\t", "x"};
    for (bool strict : {false, true}) {
        list.SetStrictDelimiter(strict);
        Fill(list, tricky);
        list.SetDelimitedText(list.DelimitedText());
        EXPECT_EQ(LinesOf(list), tricky) << "strict " << strict;
    }
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    Fill(list, {"a=1", "B=2", "noequals", "c=x=y", "=empty"});
    EXPECT_EQ(list.Names(0), "a");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("b"), "2");
    EXPECT_EQ(list.Values("c"), "x=y");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");  // a line without separator has no value
    EXPECT_EQ(list.ValueFromIndex(4), "empty");
    EXPECT_EQ(list.IndexOfName("C"), 3);
    EXPECT_EQ(list.IndexOfName("noequals"), -1);

    list.SetValue("a", "9");
    list.SetValue("b", "");
    list.SetValue("new", "v");
    EXPECT_EQ(LinesOf(list), (Lines{"a=9", "noequals", "c=x=y", "=empty", "new=v"}));

    list.SetNameValueSeparator(':');
    list.Add("k:v");
    EXPECT_EQ(list.Values("K"), "v");
}

TEST(StringList, SetValueOnSortedListKeepsOrder)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"a=1", "m=2", "z=3"}) list.Add(s);
    list.SetValue("m", "changed");
    list.SetValue("b", "new");
    EXPECT_EQ(LinesOf(list), (Lines{"a=1", "b=new", "m=changed", "z=3"}));
}

int ByLengthDescending(TStringList* list, int a, int b)
{
    return list->Strings(b).Length() - list->Strings(a).Length();
}

TEST(StringList, CustomSortIsStableAndLeavesSortedListsAlone)
{
    TStringList list;
    Fill(list, {"bb", "a", "cc", "ddd", "e"});
    list.CustomSort(ByLengthDescending);
    EXPECT_EQ(LinesOf(list), (Lines{"ddd", "bb", "cc", "a", "e"}));

    TStringList sorted;
    sorted.SetSorted(true);
    for (const char* s : {"ccc", "a", "bb"}) sorted.Add(s);
    sorted.CustomSort(ByLengthDescending);
    EXPECT_EQ(LinesOf(sorted), (Lines{"a", "bb", "ccc"}));
}

TEST(StringList, UpdatesBatchChangeEvents)
{
    TStringList list;
    std::string log;
    list.OnChanging = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        log += '<';
    });
    list.OnChange = TNotifyEvent::FromFunction([&](TObject*) { log += '>'; });

    list.Add("a");
    list.Delete(0);
    EXPECT_EQ(log, "<><>");

    log.clear();
    list.BeginUpdate();
    list.BeginUpdate();
    list.SetText("x\ny\nz");
    list.Exchange(0, 2);
    list.EndUpdate();
    EXPECT_EQ(log, "<");
    list.EndUpdate();
    EXPECT_EQ(log, "<>");

    // A stray EndUpdate must not silence the events for good.
    log.clear();
    list.EndUpdate();
    list.Add("w");
    EXPECT_EQ(log, "<>");
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list;
    Fill(list, {"a", "b"});
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { list.Strings(2); }), "List index out of bounds (2)");
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { list.SetObject(5, nullptr); }), "List index out of bounds (5)");
    list.Insert(2, "c");  // inserting at Count appends
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

struct Tracked : TObject {
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() override { --*alive_; }
    int* alive_;
};

TEST(StringList, OwnedObjectsAreFreedWithTheirItemsButSurviveMoves)
{
    int alive = 0;
    {
        TStringList list(true);
        for (const char* s : {"a", "b", "c"}) list.AddObject(s, new Tracked(&alive));
        TObject* b = list.Objects(1);
        list.Move(1, 2);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.Objects(2), b);
        EXPECT_EQ(list.IndexOfObject(b), 2);
        list.Delete(0);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(StringList, AssignCopiesItemsAndSettingsAndRefusesOtherClasses)
{
    TStringList source;
    TObject marker;
    source.AddObject("one", &marker);
    source.Add("two");
    source.SetDelimiter('|');
    TStringList copy;
    copy.Add("old");
    copy.Assign(&source);
    EXPECT_EQ(LinesOf(copy), (Lines{"one", "two"}));
    EXPECT_EQ(copy.Objects(0), &marker);
    EXPECT_EQ(copy.DelimitedText(), "one|two");

    copy.AddStrings(&copy);  // adding a list to itself doubles it once
    EXPECT_EQ(copy.Count(), 4);

    TPersistent other;
    EXPECT_EQ(RaisedMessage<EConvertError>([&] { copy.Assign(&other); }), "Cannot assign a TPersistent to a TStringList");
}

TEST(StringList, FilesHoldTheTextBytesWithoutByteOrderMark)
{
    ScratchDir dir;
    TStringList list;
    Fill(list, {"gr\xC3\xBC\xC3\x9F", "b"});
    list.SaveToFile(dir.File("out.txt"));
    EXPECT_EQ(ScratchDir::Read(dir.File("out.txt")), "gr\xC3\xBC\xC3\x9F\r\nb\r\n");

    ScratchDir::Write(dir.File("bom.txt"), "\xEF\xBB\xBFx=1\ny=2\n");
    list.LoadFromFile(dir.File("bom.txt"));
    EXPECT_EQ(list.Values("x"), "1");
    EXPECT_EQ(list.Count(), 2);

    EXPECT_THROW(list.LoadFromFile(dir.File("missing.txt")), EFOpenError);
}

TEST(StringList, LoadsFromAStreamWithoutKnownSize)
{
    TMemoryStream packed;
    {
        TCompressionStream z(clDefault, &packed);
        const char text[] = "first\r\nsecond\r\n";
        z.WriteBuffer(text, int32_t(sizeof text - 1));
    }
    packed.SetPosition(0);
    TDecompressionStream unpacked(&packed);
    TStringList list;
    list.LoadFromStream(&unpacked);
    EXPECT_EQ(LinesOf(list), (Lines{"first", "second"}));
}

}  // namespace
