// The template expander on a fixed clock and fixed regional formats: the language's edge
// cases as one table, the literal insertion of other programs' texts, English strftime
// names under other regional formats, "%numinc%", the default-name rules and the size texts.
#include "files/FileNameTemplate.h"

#include "platform/core/DateUtils.h"

#include <gtest/gtest.h>

using namespace filenames;

namespace {

TFormatSettings FixedFormats() {
    TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = ':';
    fs.ShortDateFormat = "yyyy/mm/dd";
    fs.LongTimeFormat = "hh:nn:ss";
    return fs;
}

class FileNameTemplate : public ::testing::Test {
protected:
    FileNameTemplate() {
        state.Now = EncodeDate(2026, 12, 15) + EncodeTime(14, 5, 9, 0);
        state.Formats = &formats;
        state.CustomDateFormat = "%y%m%d";
        state.QuickField = "quick";
        state.FileMemo = "memo text";
        state.Window.Title = "Editor - notes";
        state.Window.Filename = "editor";
        state.Window.NiceName = "Editor [editor]";
        state.ProgramFolder = "/opt/pictavo/";
        state.ConfigFolder = "/home/u/.config/Pictavo/";
        state.ScreenshotFolder = "/home/u/Shots/";
        state.OpenFile = "/home/u/Shots/a.b.png";
        state.AutoIncNum = 7;
    }
    AnsiString Expand(const AnsiString& text, bool firstOnly = false) { return ExpandTemplate(text, firstOnly, state); }

    TFormatSettings formats = FixedFormats();
    TTemplateState state;
};

TEST_F(FileNameTemplate, EdgeCasesOfTheLanguage) {
    struct Case {
        const char* what;
        const char* text;
        bool firstOnly;
        const char* expected;
    } cases[] = {
        {"three characters stay", "%d$", false, "%d$"},
        {"date and time from one reading", "%datetime%", false, "2026-12-15 , 14:05:09"},
        {"two $dt: items", "$dt:Y$-$dt:%m$", false, "2026-12"},
        {"an unclosed $dt: item stays with the rest", "$dt:Y$ $dt:Y %date%", false, "2026 $dt:Y 2026-12-15"},
        {"first only keeps the second date", "%date% %date%", true, "2026-12-15 %date%"},
        {"all occurrences", "%date% %date%", false, "2026-12-15 2026-12-15"},
        {"custom date", "x%customdate%", false, "x261215"},
        {"file memo only once", "%filememo%|%filememo%", false, "memo text|%filememo%"},
        {"two dots", "%file.nopathnoext%|%file.ext%|%file.nopath%", false, "a.b|png|a.b.png"},
        {"folder fields", "%folder%|%file.path%", false, "/home/u/Shots/|/home/u/Shots"},
        {"program folders", "%APPDIR%|%APPDRIVE%/x|%TEMPDIR%", false, "/opt/pictavo/|/x|/home/u/.config/Pictavo/Temp"},
        {"short file is the long path", "%shortfile%", false, "/home/u/Shots/a.b.png"},
        {"window fields", "%windowtitle%|%windowtitlepure%|%nicename%", false,
         "Editor - notes|Editor - notes|Editor [editor]"},
        {"no auto-capture count", "[%autocapcount%]", false, "[]"},
        {"unknown fields stay", "%nosuchfield% x", false, "%nosuchfield% x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text, c.firstOnly).str(), c.expected) << c.what;
}

TEST_F(FileNameTemplate, FieldOrderDecidesWhatAValueExpands) {
    state.QuickField = "%windowtitle%";
    EXPECT_EQ(Expand("%quickfield%").str(), "Editor - notes") << "later fields see the quick field";
    state.QuickField = "%date%";
    EXPECT_EQ(Expand("%quickfield%").str(), "%date%") << "earlier fields do not";
    state.QuickField = "$dt:Y$";
    EXPECT_EQ(Expand("%quickfield%").str(), "$dt:Y$") << "the $dt: pass runs first";
}

TEST_F(FileNameTemplate, NoFileOpen) {
    state.OpenFile = "";
    EXPECT_EQ(Expand("[%file%]%folder%|%file.ext%").str(), "[]/home/u/Shots/|");
    EXPECT_EQ(Expand("x%file.nopathnoext%").str(), "x");
}

TEST_F(FileNameTemplate, FileNameWithoutDot) {
    state.OpenFile = "/tmp/plain";
    EXPECT_EQ(Expand("%file.nopathnoext%|%file.ext%|").str(), "plain||");
}

// Texts of other programs never act as templates: a title is inserted as it stands.
TEST_F(FileNameTemplate, OtherProgramsTextsStayLiteral) {
    setenv("PICTAVO_TEMPLATE_SECRET", "leaked", 1);
    struct Case {
        const char* title;
        const char* expected;
    } cases[] = {
        {"%windowtitle% again", "%windowtitle% again"},
        {"%ENV:PICTAVO_TEMPLATE_SECRET%", "%ENV:PICTAVO_TEMPLATE_SECRET%"},
        {"%file%", "%file%"},
        {"%numinc%", "%numinc%"},
        {"\x01" "B\x01", "\x01" "B\x01"},
    };
    for (const Case& c : cases) {
        state.Window.Title = c.title;
        EXPECT_EQ(Expand("%windowtitle%").str(), c.expected) << c.title;
    }
    state.ScrapeText = "%ENV:PICTAVO_TEMPLATE_SECRET%";
    state.FileMemo = "%file%";
    EXPECT_EQ(Expand("%scrapetext% %filememo%").str(), "%ENV:PICTAVO_TEMPLATE_SECRET% %file%");
    // The user's own template still reaches the placeholders.
    EXPECT_EQ(Expand("%ENV:PICTAVO_TEMPLATE_SECRET%").str(), "leaked");
    EXPECT_EQ(state.AutoIncNum, 7u);
    unsetenv("PICTAVO_TEMPLATE_SECRET");
}

TEST_F(FileNameTemplate, StrftimeNamesStayEnglish) {
    for (int i = 0; i < 12; ++i) formats.LongMonthNames[i] = formats.ShortMonthNames[i] = "Dezember";
    formats.ShortDateFormat = "d. mmmm yyyy";
    EXPECT_EQ(Expand("$dt:B$ %date%").str(), "December 15. Dezember 2026");
    EXPECT_EQ(StrftimeUtc(0, "%A %B").str(), "Thursday January");
}

TEST_F(FileNameTemplate, StrftimeResultIsCutAtACharacterBoundary) {
    const AnsiString format = AnsiString::StringOfChar('x', 252) + "\xC3\xA4";  // 254 bytes, the last two one character
    EXPECT_EQ(StrftimeLocal(state.Now, format).str(), std::string(252, 'x'));
    EXPECT_EQ(StrftimeLocal(state.Now, AnsiString::StringOfChar('y', 1000)).Length(), 253);
}

TEST_F(FileNameTemplate, AutoIncrementNumber) {
    EXPECT_EQ(Expand("n%numinc%-%numinc%").str(), "n00007-%numinc%");
    EXPECT_EQ(state.AutoIncNum, 8u);
    EXPECT_EQ(Expand("nothing to number").str(), "nothing to number");
    EXPECT_EQ(state.AutoIncNum, 8u);
    state.AutoCaptureCount = 3;
    EXPECT_EQ(Expand("#%autocapcount%").str(), "#3");
}

TEST(DefaultFilename, RulesOfQuickFieldTemplateAndOverride) {
    struct Case {
        const char* quick;
        const char* option;
        const char* override;
        const char* expected;
    } cases[] = {
        {"", "Screenshot - %datetime%", "", "Screenshot - %datetime%"},
        {"", "", "", "%quickfield% Screenshot - %datetime%"},
        {"pre", "Screenshot - %datetime%", "", "pre"},
        {"pre", "%quickfield% %date%", "", "%quickfield% %date%"},
        {"A %t% B", "T", "", "A T B"},
        {"%time%", "T", "", "%time%"},  // holds "%t": the quick field is the template
        {"", "%quickfield% x", "mine", "mine x"},
        {"", "Screenshot", "mine", "mine"},
        {"", "  %date%\t", "", "%date%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeDefaultFilename(c.quick, c.option, c.override).str(), c.expected)
            << c.quick << " | " << c.option << " | " << c.override;
}

TEST_F(FileNameTemplate, DefaultNameWithEmptyQuickFieldBeginsWithABlank) {
    state.QuickField = "";
    const AnsiString name = Expand(ComposeDefaultFilename("", "", ""));
    EXPECT_EQ(name.str(), " Screenshot - 2026-12-15 , 14:05:09");
}

TEST(FileSizeText, Boundaries) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0b"}, {999, "999b"}, {1000, "0k"}, {999999, "976k"}, {1000000, "0.95mb"}, {1048576, "1.00mb"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatFileSizeText(bytes).str(), text) << bytes;
}

TEST(ReplaceTemplateField, AValueHoldingItsFieldEndsTheLoop) {
    AnsiString text = "%a% %a%";
    EXPECT_EQ(ReplaceTemplateField(text, "%a%", "[%a%]", false), 2);
    EXPECT_EQ(text.str(), "[%a%] [%a%]");
    text = "%a";
    EXPECT_EQ(ReplaceTemplateField(text, "%a%", "x", false), 0);
}

}  // namespace
