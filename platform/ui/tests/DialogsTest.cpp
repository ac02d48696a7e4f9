// Message boxes: their buttons, captions and default and cancel choices as the class
// library and the system build them, answered here from the test's script; the bell counts.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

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
