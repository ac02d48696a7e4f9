// The main form's guarded messages, confirmations with "Don't ask me to confirm this
// again.", tray balloons with their hide timer, the guarded message pump and the monitor
// count, on the program's own forms with the fake desktop and tray.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

namespace {

class Messages : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        // Shown: no tray greeting comes first.
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        option = OptionsForm->CheckBoxFirstUse;  // any option check box will do
        option->SetChecked(false);
    }
    // What a dialog showed, and the user's answer to it.
    struct Seen {
        AnsiString title, message, checkCaption;
        std::vector<std::string> buttons;
        int defaultIndex = -2, cancelIndex = -2;
        bool guarded = false;
    };
    enum class Answer { First, Second, Close };
    std::function<void(TCustomForm*)> Do(TUserDlg* dlg, Answer answer, bool tick, Seen& seen) {
        return [=, &seen](TCustomForm* form) {
            seen.title = form->Caption();
            seen.message = dlg->Message()->Text();
            seen.guarded = MainForm->ModalMessageShowing;
            seen.defaultIndex = dlg->Default();
            seen.cancelIndex = dlg->Cancel();
            for (int i = 0; i < form->ComponentCount(); ++i) {
                if (auto* b = dynamic_cast<TButton*>(form->Components(i))) seen.buttons.push_back(b->Caption().str());
                if (auto* c = dynamic_cast<TCheckBox*>(form->Components(i))) {
                    seen.checkCaption = c->Caption();
                    c->SetChecked(tick);
                }
            }
            if (answer == Answer::Close) form->Close();
            else static_cast<TButton*>(form->FindComponent(answer == Answer::First ? "btn0" : "btn1"))->Click();
        };
    }
    TCheckBox* option = nullptr;
};

// The option already checked answers at once; OK carries the box into the option; Cancel
// and closing the dialog answer no and leave the option alone.
TEST_F(Messages, ConfirmDontAskAgain) {
    struct Case {
        bool optionChecked;
        bool shown;
        Answer answer;
        bool tick;
        bool result;
        bool optionAfter;
    };
    const Case cases[] = {
        {true, false, Answer::First, false, true, true},  {false, true, Answer::First, true, true, true},
        {false, true, Answer::First, false, true, false}, {false, true, Answer::Second, true, false, false},
        {false, true, Answer::Close, true, false, false},
    };
    for (const Case& c : cases) {
        option->SetChecked(c.optionChecked);
        Seen seen;
        if (c.shown) uitest::WhenModal(Do(MainForm->UserDlgMisc, c.answer, c.tick, seen));
        EXPECT_EQ(MainForm->ConfirmDontAskAgain("Confirm?", "Really do it?", option), c.result);
        EXPECT_EQ(option->Checked(), c.optionAfter);
        EXPECT_FALSE(MainForm->ModalMessageShowing);
        if (!c.shown) continue;
        EXPECT_EQ(seen.title, "Confirm?");
        EXPECT_EQ(seen.message.Trim(), "Really do it?");
        EXPECT_EQ(seen.checkCaption, "Don't ask me to confirm this again.");
        EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&OK", "&Cancel"}));
        EXPECT_EQ(seen.defaultIndex, 0);
        EXPECT_EQ(seen.cancelIndex, 1);
        EXPECT_TRUE(seen.guarded) << "the dialog is a guarded message";
    }
    Seen seen;
    uitest::WhenModal(Do(MainForm->UserDlgMisc, Answer::First, true, seen));
    EXPECT_TRUE(MainForm->ConfirmDontAskAgain("Confirm?", "Without an option", nullptr));
}

// The delete confirmation: the message dialog with its own box caption, one text for one
// file and one for several, each with its recycle phrase; OK stores the box in the option,
// any other answer leaves it; the option ticked answers at once.
TEST_F(Messages, TheDeleteConfirmation) {
    TCheckBox* dontConfirm = OptionsForm->CheckBoxDontConfirmDelete;
    const std::string one = "This operation will delete the current screenshot file from your\r\n disk";
    const std::string several = "ATTENTION:\r\n\r\nThis operation will delete [ 3 ] files from your\r\n disk";
    struct Case {
        int count;
        bool recycle;
        Answer answer;
        bool tick;
        std::string title, text;
        bool result;
    } cases[] = {
        {1, true, Answer::First, true, "Confirm file delete?", one + " (and place it in the recycle bin).", true},
        {1, false, Answer::First, false, "Confirm file delete?", one + " (BYPASSING the recycle bin).", true},
        {3, true, Answer::Second, true, "Confirm deletion of multiple files?",
         several + " (and place them in the recycle bin).", false},
        {3, false, Answer::Close, true, "Confirm deletion of multiple files?", several + " (BYPASSING the recycle bin).",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dontConfirm->SetChecked(false);
        Seen seen;
        uitest::WhenModal(Do(MainForm->UserDlgMisc, c.answer, c.tick, seen));
        EXPECT_EQ(MainForm->ConfirmAndDeleteFiles(c.count, c.recycle), c.result);
        EXPECT_EQ(seen.title.str(), c.title);
        EXPECT_EQ(seen.message.str(), c.text + "\r\n") << "one line of the message per line of the text";
        EXPECT_EQ(seen.checkCaption, "Don't ask me to confirm image deletions in the future.");
        EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&OK", "&Cancel"}));
        EXPECT_EQ(seen.defaultIndex, 0);
        EXPECT_EQ(seen.cancelIndex, 1);
        EXPECT_TRUE(seen.guarded);
        EXPECT_EQ(dontConfirm->Checked(), c.result && c.tick);
    }
    dontConfirm->SetChecked(true);
    EXPECT_TRUE(MainForm->ConfirmAndDeleteFiles(2, false)) << "no dialog: an unexpected one fails the test";
    // The general confirmation keeps its own caption afterwards.
    Seen seen;
    uitest::WhenModal(Do(MainForm->UserDlgMisc, Answer::First, false, seen));
    MainForm->ConfirmDontAskAgain("Confirm?", "Really do it?", option);
    EXPECT_EQ(seen.checkCaption, "Don't ask me to confirm this again.");
}

TEST_F(Messages, TheChoiceVariantsTakeTheCallersButtons) {
    struct Case {
        bool orCancel;
        const char* buttons;
        Answer answer;
        bool result;
        std::vector<std::string> shown;
        int cancelIndex;
    };
    const Case cases[] = {
        {false, "Keep\nDiscard", Answer::First, true, {"Keep", "Discard"}, -1},
        {false, "Keep\nDiscard", Answer::Second, false, {"Keep", "Discard"}, -1},
        {false, "Keep\nDiscard", Answer::Close, false, {"Keep", "Discard"}, -1},
        {true, "Yes", Answer::First, true, {"Yes", "Cancel"}, 1},
        {true, "Yes", Answer::Second, false, {"Yes", "Cancel"}, 1},
        {true, "Yes", Answer::Close, false, {"Yes", "Cancel"}, 1},
    };
    for (const Case& c : cases) {
        option->SetChecked(false);
        Seen seen;
        uitest::WhenModal(Do(MainForm->UserDlgOther, c.answer, true, seen));
        const bool result = c.orCancel
                                ? MainForm->ConfirmDontAskAgainChoiceOrCancel("Upload?", "Send it now?", option, c.buttons)
                                : MainForm->ConfirmDontAskAgainChoice("Upload?", "Send it now?", option, c.buttons);
        EXPECT_EQ(result, c.result) << c.buttons;
        EXPECT_EQ(option->Checked(), c.result);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.cancelIndex, c.cancelIndex);
        EXPECT_EQ(seen.defaultIndex, -1);
        EXPECT_EQ(seen.checkCaption, "Don't ask me to confirm this again.");
    }
    option->SetChecked(true);
    EXPECT_TRUE(MainForm->ConfirmDontAskAgainChoiceOrCancel("Upload?", "Send it now?", option, "Yes"))
        << "a checked option answers at once";
}

TEST_F(Messages, AGuardedMessageDuringAConfirmationOnlyBeeps) {
    int beeps = 0;
    uitest::WhenModal([&](TCustomForm* form) {
        beeps = BeepCount();
        MainForm->ShowMessageGuarded("Second message");
        MainForm->MessageBoxGuarded("Third message", "Pictavo", MB_OK);
        beeps = BeepCount() - beeps;
        form->Close();
    });
    MainForm->ConfirmDontAskAgain("Confirm?", "Really do it?", option);
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "no box showed";
}

TEST_F(Messages, GuardedMessagesShowAndBringTheWindowBack) {
    uitest::ScriptMessageBoxes({mrOk, IDOK});
    MainForm->ShowMessageGuarded("Saved.");
    MainForm->MessageBoxGuarded("ERROR: no server.", "Pictavo Error", MB_OK | MB_ICONERROR);
    const auto& boxes = uitest::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "Saved.");
    EXPECT_EQ(boxes[1].Text, "ERROR: no server.");
    EXPECT_EQ(boxes[1].Caption, "Pictavo Error");
    EXPECT_EQ(boxes[1].DlgType, mtError);
    EXPECT_TRUE(boxes[1].TopMost);
    EXPECT_FALSE(MainForm->ModalMessageShowing);

    // A window that goes away while the message shows comes back at its end; one that was
    // away at its beginning stays away.
    ASSERT_TRUE(MainForm->Visible());
    MainForm->BeginModalMessage();
    MainForm->Hide();
    MainForm->EndModalMessage();
    EXPECT_TRUE(MainForm->Visible());
    MainForm->Hide();
    MainForm->BeginModalMessage();
    MainForm->EndModalMessage();
    EXPECT_FALSE(MainForm->Visible());
}

// The hide timer takes a balloon away after 2 seconds whatever its display time; without
// it the balloon stays. The shell's limits cut title and text at whole characters.
TEST_F(Messages, BalloonsAndTheirHideTimer) {
    TTrayIcon* icon = MainForm->CoolTrayIcon;
    ASSERT_TRUE(icon->Shown());
    MainForm->ShowTrayBalloon("Saved", "a.png", 10, true);
    EXPECT_TRUE(MainForm->TimerBalloonKiller->Enabled());
    EXPECT_EQ(MainForm->TimerBalloonKiller->Interval(), 2000u);
    const auto& balloons = tray_->Entry(icon)->Balloons;
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].TimeoutMs, 10000);
    EXPECT_EQ(balloons[0].Flags, bfInfo);
    MainForm->TimerBalloonKiller->Tick();
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled());
    EXPECT_TRUE(balloons[0].Hidden);
    EXPECT_FALSE(icon->BalloonShowing());

    MainForm->ShowTrayBalloon("Saved", "b.png", 10, true);
    MainForm->ShowTrayBalloon("Uploaded", "b.png", 10, false);
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled()) << "a balloon without the timer stops it";
    EXPECT_TRUE(icon->BalloonShowing());
    EXPECT_FALSE(balloons.back().Hidden);

    std::string title, text;
    for (int i = 0; i < 70; ++i) title += "\xC3\xA9";  // é
    for (int i = 0; i < 300; ++i) text += "x";
    MainForm->ShowTrayBalloon(title.c_str(), text.c_str(), 5, false);
    EXPECT_EQ(balloons.back().Title.str(), title.substr(0, 126)) << "63 characters";
    EXPECT_EQ(balloons.back().Text.Length(), 255);
    MainForm->HideTrayBalloon();
    EXPECT_TRUE(balloons.back().Hidden);
}

TEST_F(Messages, NoMessagesArePumpedWhileQuittingOrClosing) {
    int handled = 0;
    TThread::ForceQueue(nullptr, [&] { ++handled; });
    MainForm->QuitRequested = true;
    MainForm->ApplicationProcessMessages();
    EXPECT_EQ(handled, 0);
    MainForm->QuitRequested = false;
    MainForm->InsideCloseQuery = true;
    MainForm->ApplicationProcessMessages();
    EXPECT_EQ(handled, 0);
    MainForm->InsideCloseQuery = false;
    MainForm->ApplicationProcessMessages();
    EXPECT_EQ(handled, 1);
}

TEST_F(Messages, MultipleMonitors) {
    EXPECT_FALSE(MainForm->HasMultipleMonitors());
    fake_->SetMonitors({desktop::MonitorInfo{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1080), true, "a"},
                        desktop::MonitorInfo{TRect(1920, 0, 3200, 1024), TRect(1920, 0, 3200, 1024), false, "b"}});
    Screen->RefreshMonitors();
    EXPECT_TRUE(MainForm->HasMultipleMonitors());
    fake_->SetMonitors({desktop::MonitorInfo{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1080), true, "a"}});
    Screen->RefreshMonitors();
}

}  // namespace
