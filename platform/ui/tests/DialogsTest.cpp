// Message boxes: their buttons, captions and default and cancel choices as the class
// library and the system build them, answered here from the test's script; the bell counts.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

TEST(Dialogs, MessageDlgOffersItsButtonsAndGivesTheAnswer) {
    uitest::ScriptMessageBoxes({mrNo, mrCancel});
    EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, mbYesNoCancel, 0), mrNo);
    EXPECT_EQ(MessageDlg("Really?", mtWarning, TMsgDlgButtons{mbOK, mbCancel}, 0), mrCancel);
    const auto& shown = uitest::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Caption, "Confirm");
    EXPECT_EQ(shown[0].Text, "Save changes?");
    EXPECT_EQ(shown[0].Buttons, (std::vector<int>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(shown[0].DefaultResult, mrYes);
    EXPECT_EQ(shown[0].CancelResult, mrCancel);
    EXPECT_EQ(shown[1].Caption, "Warning");
    EXPECT_EQ(shown[1].DefaultResult, mrOk);
}

TEST(Dialogs, DefaultAndCancelFollowTheClassLibrary) {
    struct Case {
        TMsgDlgButtons buttons;
        int def, cancel;
    };
    const Case cases[] = {
        {mbYesNo, mrYes, mrNo},
        {mbAbortRetryIgnore, mrRetry, 0},
        {TMsgDlgButtons{mbOK}, mrOk, mrOk},
        {mbYesAllNoAllCancel, mrYes, mrCancel},
    };
    for (const Case& c : cases) {
        uitest::ScriptMessageBoxes({c.def ? c.def : mrAbort});
        MessageDlg("x", mtInformation, c.buttons, 0);
        const TMessageBoxRequest& r = uitest::ShownMessageBoxes().back();
        EXPECT_EQ(r.DefaultResult, c.def);
        EXPECT_EQ(r.CancelResult, c.cancel);
    }
}

TEST(Dialogs, SystemMessageBoxFlags) {
    uitest::ScriptMessageBoxes({IDNO, IDOK});
    EXPECT_EQ(MessageBoxA(0, "Overwrite?", "Pictavo", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST), IDNO);
    Application->MessageBox("Done", "Info", MB_OK | MB_ICONINFORMATION);
    const auto& shown = uitest::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(shown[0].DefaultResult, IDNO);
    EXPECT_EQ(shown[0].CancelResult, 0) << "yes/no boxes cannot be cancelled";
    EXPECT_TRUE(shown[0].TopMost);
    EXPECT_EQ(shown[0].DlgType, mtConfirmation);
    EXPECT_EQ(shown[1].DlgType, mtInformation);
    EXPECT_EQ(shown[1].CancelResult, IDOK);
}

TEST(Dialogs, ShowMessageUsesTheApplicationTitle) {
    uitest::ScriptMessageBoxes({mrOk});
    ShowMessage("Hello");
    EXPECT_EQ(uitest::ShownMessageBoxes().at(0).Caption, Application->Title());
    EXPECT_EQ(uitest::ShownMessageBoxes().at(0).Kind, TMessageBoxRequest::mkShowMessage);
}

TEST(Dialogs, TheBellIsCounted) {
    const int before = BeepCount();
    Beep();
    MessageBeep(0);
    EXPECT_EQ(BeepCount(), before + 2);
}

// The layer's own box, driven like a user would: Esc gives the cancel button, Enter the
// default one, and a box without a cancel button cannot be closed.
TEST(Dialogs, TheLayersOwnBoxAnswersEnterEscAndTheCloseBox) {
    TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    struct Case {
        UINT flags;
        Word key;  // 0: the window's close box
        int expected;
    };
    const Case cases[] = {
        {MB_OKCANCEL, 0x1B, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, 0x0D, IDNO},
        {MB_OK, 0, IDOK},
    };
    for (const Case& c : cases) {
        uitest::WhenModal([c](TCustomForm* box) {
            if (c.key) uitest::KeyStroke(box, c.key);
            else box->Close();
        });
        EXPECT_EQ(MessageBoxA(0, "Text", "Caption", c.flags), c.expected);
    }
    TModalResult afterClose = -1;
    uitest::WhenModal([&](TCustomForm* box) {
        box->Close();  // refused: yes/no has no way out but its buttons
        QTimer::singleShot(30, box->Widget(), [&afterClose, box] {
            afterClose = box->ModalResult();
            uitest::KeyStroke(box, 0x0D);
        });
    });
    EXPECT_EQ(MessageBoxA(0, "Text", "Caption", MB_YESNO), IDYES);
    EXPECT_EQ(afterClose, mrNone);
    SetMessageBoxHandler(script);
}

}  // namespace

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

// Ten pixels a character (a zero-width space none), as a box would measure them.
int TenPixelsAChar(const AnsiString& s) {
    int width = 0;
    for (const QChar ch : QString::fromUtf8(s.c_str())) width += ch == QChar(kZeroWidthSpace) ? 0 : 10;
    return width;
}

QString Shown(const AnsiString& s) { return QString::fromUtf8(s.c_str()).remove(QChar(kZeroWidthSpace)); }

// A box shows any text within the room it has: long values shortened around "…", words wider
// than the box given places to wrap, lines past its height counted; texts that fit stay.
TEST(Dialogs, TextsAreFittedToTheRoomOfABox) {
    const auto fit = [](std::vector<AnsiString> lines, int height = 1000) {
        return FitLinesToBox(std::move(lines), 1000, height, 10, TenPixelsAChar);
    };
    const std::vector<AnsiString> plain{"Some settings could not be read:", "", "[Options] Delay=abc"};
    EXPECT_EQ(fit(plain), plain);

    // A word three boxes wide: the same characters, in pieces no wider than the box.
    const std::string word(300, 'x');
    const std::vector<AnsiString> wide = fit({("path: " + word + " end").c_str()});
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(Shown(wide[0]).toStdString(), "path: " + word + " end");
    for (const QString& piece : QString::fromUtf8(wide[0].c_str()).replace(QChar(kZeroWidthSpace), ' ').split(' '))
        EXPECT_LE(piece.size(), 100);

    // A value of a megabyte: its start and its end, no more than a box can hold.
    const std::vector<AnsiString> huge = fit({("Delay=" + std::string(1 << 20, 'q') + "7").c_str()}, 100000);
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_LE(Shown(huge[0]).size(), 500);
    EXPECT_TRUE(Shown(huge[0]).startsWith("Delay=qqq"));
    EXPECT_TRUE(Shown(huge[0]).endsWith("qq7"));
    EXPECT_TRUE(Shown(huge[0]).contains(QChar(0x2026)));

    // Characters of several bytes are never cut.
    std::string accents;
    for (int i = 0; i < 700; ++i) accents += "\xC3\xA9";
    EXPECT_FALSE(Shown(fit({accents.c_str()}).front()).contains(QChar(0xFFFD)));

    // Five thousand lines in a box of thirty: the first lines and the last one, the rest
    // counted in one line between them.
    std::vector<AnsiString> many;
    for (int i = 0; i < 5000; ++i) many.push_back("line " + AnsiString(i));
    const std::vector<AnsiString> counted = fit(many, 300);
    ASSERT_LE(counted.size(), 30u);
    EXPECT_EQ(counted.front(), "line 0");
    EXPECT_EQ(counted.back(), "line 4999");
    int more = 0;
    for (const AnsiString& line : counted)
        if (std::sscanf(Shown(line).remove(QChar(0x2026)).trimmed().toUtf8().constData(), "%d more lines", &more) == 1)
            break;
    EXPECT_EQ(int(counted.size()) - 1 + more, 5000) << "every line shown or counted";
}

}  // namespace
