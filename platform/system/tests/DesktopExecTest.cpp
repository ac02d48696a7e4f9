// The Exec values of desktop entries: reading them by the freedesktop quoting rules, the file
// codes, what does not parse, and the round trip with the writing side.
#include "platform/system/DesktopExec.h"

#include "platform/system/AppAutoRun.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

constexpr const char* kFile = "/shots/my shot.png";

// The arguments, or {"<none>"} when the value does not parse; the flag tells of a file code.
V Parse(const std::string& value, bool* fileCode = nullptr) {
    desktopexec::TExecCommand c;
    if (!desktopexec::ParseExec(value, kFile, c)) {
        EXPECT_TRUE(c.Args.empty()) << value;
        return V{"<none>"};
    }
    if (fileCode) *fileCode = c.FileCode;
    V out;
    for (const AnsiString& a : c.Args) out.push_back(a.str());
    return out;
}

const V kNone{"<none>"};

TEST(DesktopExec, ValuesSplitByTheDesktopEntryRules) {
    const struct {
        const char* value;
        V args;
        bool fileCode;
    } cases[] = {
        // Blanks separate; runs of them count once.
        {"gimp", V{"gimp"}, false},
        {"  gimp   -n  ", V{"gimp", "-n"}, false},
        // File codes: the file as one argument, wherever it stands unquoted.
        {"gimp %f", V{"gimp", kFile}, true},
        {"gimp %U", V{"gimp", kFile}, true},
        {"gimp %F -x", V{"gimp", kFile, "-x"}, true},
        {"viewer --open=%u", V{"viewer", std::string("--open=") + kFile}, true},
        // Other codes are dropped; an argument of nothing else goes.
        {"app %i %c %k -a%d", V{"app", "-a"}, false},
        {"app %D %n %N %v %m %f", V{"app", kFile}, true},
        // "%%" is a percent sign, quoted or not.
        {"app 100%% \"50%%\"", V{"app", "100%", "50%"}, false},
        // Quoted arguments: blanks kept, the four escapes.
        {R"("/opt/my apps/tool" "a b")", V{"/opt/my apps/tool", "a b"}, false},
        {R"("x\\"y\\`z\\$w\\\\v")", V{R"(x"y`z$w\v)"}, false},
        {R"(app "")", V{"app", ""}, false},
        // The string escapes come first.
        {R"(app\sone two)", V{"app", "one", "two"}, false},  // "\s" is a blank like any other
        {R"("my\sapp" two)", V{"my app", "two"}, false},
        {R"("a\tb" "c\nd")", V{"a\tb", "c\nd"}, false},
        // Nothing to start.
        {"", kNone, false},
        {"   ", kNone, false},
        {"%i", kNone, false},
        {"\"\" -x", kNone, false},
        // Not by the rules.
        {"app \"open", kNone, false},              // unterminated quote
        {"app \"a\"b", kNone, false},               // text after the closing quote
        {"app a\"b\"", kNone, false},               // quote inside an unquoted argument
        {"app 'a b'", kNone, false},                // reserved characters unquoted
        {"sh -c echo>x", kNone, false},
        {"app a|b", kNone, false},
        {"app $HOME", kNone, false},
        {"app ~/x", kNone, false},
        {"app a;b", kNone, false},
        {"app *.png", kNone, false},
        {"app\ta", kNone, false},
        {R"(app \\x)", kNone, false},               // a backslash unquoted
        {R"(app "a\\qb")", kNone, false},           // an escape not of the four
        {"app \"%f\"", kNone, false},               // a field code inside quotes
        {"app %x", kNone, false},                   // unknown field code
        {"app 5%", kNone, false},                   // a lone percent sign
        {"app %f %u", kNone, false},                // two file codes
        {"app -a%F", kNone, false},                 // %F not alone
        {"app %Ux", kNone, false},
        {"%f", kNone, false},                       // the file as the program
        {"%f -x", kNone, false},
    };
    for (const auto& c : cases) {
        bool fileCode = !c.fileCode;
        EXPECT_EQ(Parse(c.value, &fileCode), c.args) << c.value;
        if (c.args != kNone) {
            EXPECT_EQ(fileCode, c.fileCode) << c.value;
        }
    }
}

TEST(DesktopExec, TheFileIsInsertedAsItIs) {
    desktopexec::TExecCommand c;
    ASSERT_TRUE(desktopexec::ParseExec("app %f", "/a \"b\" %f $x;rm", c));
    EXPECT_EQ(c.Args.size(), 2u);
    EXPECT_EQ(c.Args[1].str(), "/a \"b\" %f $x;rm");
}

TEST(DesktopExec, TheExecLineIsFoundInItsGroup) {
    const struct {
        const char* text;
        const char* value;  // null: none
    } cases[] = {
        {"[Desktop Entry]\nName=A\nExec=app %f\n", "app %f"},
        {"[Desktop Entry]\r\nExec = app -x\r\n", "app -x"},
        {"# comment\n[Desktop Entry]\n  Exec=a\nExec=b\n", "a"},
        {"[Desktop Entry]\nExec[de]=de\nTryExec=t\nExec=x\n", "x"},
        {"[Desktop Action New]\nExec=other\n[Desktop Entry]\nName=A\n", nullptr},
        {"[Desktop Entry]\nName=A\n[Desktop Action New]\nExec=other\n", nullptr},
        {"Exec=outside\n", nullptr},
        {"", nullptr},
        {"[Desktop Entry]\nExec=", ""},
    };
    for (const auto& c : cases) {
        std::string value = "stale";
        const bool found = desktopexec::FindExecValue(c.text, value);
        EXPECT_EQ(found, c.value != nullptr) << c.text;
        if (c.value) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(DesktopExec, TheNameIsTheLocalesOwnElseThePlainOne) {
    const std::string entry = "[Desktop Action New]\nName=action\n"
                              "[Desktop Entry]\nName[de]=Bild\nName=Picture\\sTool\nName[sr@latin]=Slika\n"
                              "Name[sr_RS@latin]=Slika RS\nName[pt_BR]=Imagem\nName[fr]=\nExec=x\n";
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"C.UTF-8", "Picture Tool"},   {"", "Picture Tool"},        {"de_DE.UTF-8", "Bild"},
        {"de", "Bild"},                {"sr_RS.UTF-8@latin", "Slika RS"}, {"sr_BA@latin", "Slika"},
        {"pt_BR.UTF-8", "Imagem"},     {"pt_PT", "Picture Tool"},   {"fr_FR", "Picture Tool"},
    };
    for (const auto& c : cases) EXPECT_EQ(desktopexec::EntryName(entry, c.locale), c.name) << c.locale;
    EXPECT_EQ(desktopexec::EntryName("[Desktop Entry]\nExec=x\n", "de"), "");
    EXPECT_EQ(desktopexec::EntryName("Name=outside\n", "C"), "");
}

TEST(DesktopExec, TheFileIsAppendedWhenNoCodeTakesIt) {
    std::vector<AnsiString> args;
    ASSERT_TRUE(desktopexec::CommandForFile("[Desktop Entry]\nExec=\"/opt/a b/app\" -x\n", kFile, args));
    EXPECT_EQ(args, (std::vector<AnsiString>{"/opt/a b/app", "-x", kFile}));
    ASSERT_TRUE(desktopexec::CommandForFile("[Desktop Entry]\nExec=app %F -x\n", kFile, args));
    EXPECT_EQ(args, (std::vector<AnsiString>{"app", kFile, "-x"}));
    EXPECT_FALSE(desktopexec::CommandForFile("[Desktop Entry]\nName=no exec\n", kFile, args));
    EXPECT_TRUE(args.empty());
    EXPECT_FALSE(desktopexec::CommandForFile("[Desktop Entry]\nExec=app 'x'\n", kFile, args));
    EXPECT_TRUE(args.empty());
}

// Whatever the program's path holds, the value the writing side makes reads back as it.
TEST(DesktopExec, WrittenValuesReadBack) {
    const V programs = {"/usr/bin/pictavo",
                        "/opt/my apps/Pictavo",
                        R"(/a"b`c$d\e%f)",
                        "/odd/%f %U %% \\\\ \\s",
                        "/tab\there/line\nbreak\rcr",
                        "/'single' & <angle> | ; * ? # ( ) ~"};
    for (const std::string& program : programs) {
        EXPECT_EQ(Parse(TacAppAutoRun::ExecLine(program.c_str(), "/autorun").str()), (V{program, "/autorun"}))
            << program;
        EXPECT_EQ(Parse(desktopexec::QuoteArgument(program)), (V{program})) << program;
    }
    std::mt19937 random(78);
    for (int round = 0; round < 2000; ++round) {
        V args;
        const int count = 1 + int(random() % 4);
        std::string value;
        for (int a = 0; a < count; ++a) {
            std::string arg;
            const int length = (a == 0 ? 1 : 0) + int(random() % 8);
            for (int k = 0; k < length; ++k) {
                const char* pool = "ab \"`$\\%'\t\n;fFuU";
                arg += pool[random() % std::char_traits<char>::length(pool)];
            }
            args.push_back(arg);
            value += (a ? " " : "") + desktopexec::QuoteArgument(arg);
        }
        EXPECT_EQ(Parse(value), args) << value;
    }
}

}  // namespace
