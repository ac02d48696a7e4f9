// The configurable message dialog: its answers for every way of closing it, its layout
// arithmetic against the layer's own text measures, parameters, the check box and sounds.
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Sound.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"
#include "util/ui/UserDlg.h"

#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace desktop;

struct UserDlgTest : ::testing::Test {
    void SetUp() override { dlg = CreateComponent<TUserDlg>(Application); }
    void TearDown() override { dlg->Free(); }

    void SetButtons(std::initializer_list<const char*> captions) {
        TStringList list;
        for (const char* c : captions) list.Add(c);
        dlg->SetButtons(&list);
    }
    void SetMessage(std::initializer_list<const char*> lines) {
        TStringList list;
        for (const char* l : lines) list.Add(l);
        dlg->SetMessage(&list);
    }
    TButton* Btn(TCustomForm* f, int i) { return dynamic_cast<TButton*>(f->FindComponent("btn" + IntToStr(i))); }
    TLabel* MessageLabel(TCustomForm* f) {
        for (int i = 0; i < f->ComponentCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(f->Components(i))) return l;
        return nullptr;
    }
    // Width and height of a text in the dialog's font, as the layer measures them.
    int TextWidth(const AnsiString& s) {
        TBitmap b;
        b.Canvas()->Font()->Assign(dlg->Font());
        return b.Canvas()->TextWidth(s);
    }
    int TextHeight(const AnsiString& s) {
        TBitmap b;
        b.Canvas()->Font()->Assign(dlg->Font());
        return b.Canvas()->TextHeight(s);
    }
    int ShowAndDo(std::function<void(TCustomForm*)> action) {
        uitest::WhenModal(std::move(action));
        return dlg->Show();
    }

    TUserDlg* dlg = nullptr;
};

TEST_F(UserDlgTest, AnswersTheButtonForEveryWayOfClosing) {
    using Action = std::function<void(UserDlgTest*, TCustomForm*)>;
    const Action clickSecond = [](UserDlgTest* t, TCustomForm* f) { uitest::Click(t->Btn(f, 1)); };
    const Action enter = [](UserDlgTest*, TCustomForm* f) { uitest::KeyStroke(f, VK_RETURN); };
    const Action esc = [](UserDlgTest*, TCustomForm* f) { uitest::KeyStroke(f, VK_ESCAPE); };
    const Action windowClose = [](UserDlgTest*, TCustomForm* f) { f->Close(); };
    const Action escThenClose = [](UserDlgTest*, TCustomForm* f) {
        uitest::KeyStroke(f, VK_ESCAPE);
        EXPECT_EQ(f->ModalResult(), mrNone) << "Esc without a cancel button does nothing";
        f->Close();
    };
    const struct Case {
        const char* what;
        std::initializer_list<const char*> buttons;
        Action action;
        int expected;
    } cases[] = {
        {"click", {"&OK", "&Cancel"}, clickSecond, 1},
        {"Enter: the OK button is the default", {"&OK", "&Cancel"}, enter, 0},
        {"Esc: the Cancel button", {"&OK", "&Cancel"}, esc, 1},
        {"close box: Cancel", {"&OK", "&Cancel"}, windowClose, 1},
        {"Abort cancels too", {"&Retry", "A&bort"}, esc, 1},
        {"no cancel button: closing answers -1", {"&Yes", "&No"}, escThenClose, -1},
    };
    for (const Case& c : cases) {
        dlg->SetDefault(-1);
        dlg->SetCancel(-1);
        SetButtons(c.buttons);
        EXPECT_EQ(ShowAndDo([&](TCustomForm* f) { c.action(this, f); }), c.expected) << c.what;
    }
}

TEST_F(UserDlgTest, DotCaptionsAreDisabledAndEmptyListsGetOk) {
    SetButtons({"&Yes", ".Later", "&No", "", ""});
    const int r = ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(Btn(f, 3), nullptr) << "trailing empty captions are dropped";
        EXPECT_EQ(Btn(f, 1)->Caption(), "Later");
        EXPECT_FALSE(Btn(f, 1)->Enabled());
        EXPECT_FALSE(f->BorderIcons().Contains(biSystemMenu)) << "no cancel button, no close box";
        uitest::Click(Btn(f, 2));
    });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(dlg->Buttons()->Count(), 3);

    TStringList none;
    dlg->SetButtons(&none);
    EXPECT_EQ(ShowAndDo([&](TCustomForm* f) {
                  ASSERT_NE(Btn(f, 0), nullptr);
                  EXPECT_EQ(Btn(f, 0)->Caption(), "OK");
                  uitest::Click(Btn(f, 0));
              }),
              0);
}

TEST_F(UserDlgTest, LaysOutTextAndButtonsByItsArithmetic) {
    // Wider than the button row, which is then centred under the text.
    SetMessage({"Delete the file report-2026-12-14.png now?", "It cannot be undone."});
    SetButtons({"&Delete", "&Keep it"});
    const int widest = std::max(TextWidth("Delete the file report-2026-12-14.png now?"), TextWidth("It cannot be undone."));
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(f->Width(), widest + 16 + 18);
        EXPECT_EQ(f->Height(), 2 * TextHeight("W") + 44 + 60);
        TLabel* label = MessageLabel(f);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Left(), 16);
        EXPECT_EQ(label->Top(), 20);
        const int own = std::max({75, TextWidth("&Delete") + 20, TextWidth("&Keep it") + 20});
        const int x = 8 + 2 * (own + 5);
        const int shift = f->Width() < x + 8 ? 0 : (f->Width() - x - 8) / 2;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Btn(f, i)->Width(), own);
            EXPECT_EQ(Btn(f, i)->Left(), 8 + i * (own + 5) + shift);
            EXPECT_EQ(Btn(f, i)->Top(), 2 * TextHeight("W") + 44);
            EXPECT_EQ(Btn(f, i)->Height(), 25);
        }
        EXPECT_GT(shift, 0);
        uitest::Click(Btn(f, 0));
    });
}

TEST_F(UserDlgTest, ButtonWidthsRowsAndIcon) {
    SetMessage({"Hi"});
    SetButtons({"&A", "A much longer caption here"});
    dlg->SetButtonsSameWidth(false);
    dlg->SetButtonsMinWidth(5);
    EXPECT_EQ(dlg->ButtonsMinWidth(), 20);
    dlg->SetButtonsMinWidth(60);
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(Btn(f, 0)->Width(), 60);
        EXPECT_EQ(Btn(f, 1)->Width(), std::max(60, TextWidth("A much longer caption here") + 20));
        EXPECT_EQ(Btn(f, 0)->Left(), 8);
        EXPECT_EQ(Btn(f, 1)->Left(), 8 + 60 + 5);
        EXPECT_EQ(f->Width(), Btn(f, 1)->Left() + Btn(f, 1)->Width() + 5 + 8) << "widened to the row of buttons";
        uitest::Click(Btn(f, 0));
    });

    dlg->SetButtonsOnRows(true);
    dlg->SetIcon(icInformation);
    ShowAndDo([&](TCustomForm* f) {
        TImage* image = nullptr;
        for (int i = 0; i < f->ComponentCount(); ++i)
            if (auto* im = dynamic_cast<TImage*>(f->Components(i))) image = im;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->BoundsRect(), Rect(10, 10, 42, 42)) << "the 32 x 32 information picture";
        EXPECT_EQ(MessageLabel(f)->Left(), 10 + 32 + 16);
        const int top0 = 32 + 28;  // one line is lower than the icon
        EXPECT_EQ(Btn(f, 0)->Top(), top0);
        EXPECT_EQ(Btn(f, 1)->Top(), top0 + 25 + 8);
        EXPECT_EQ(f->Height(), top0 + 2 * (25 + 8) - 15 + 60);
        const int shift = Btn(f, 0)->Left() - 8;
        EXPECT_EQ(Btn(f, 1)->Left() - 8, shift) << "stacked at one left edge";
        uitest::Click(Btn(f, 1));
    });
}

TEST_F(UserDlgTest, LongLinesWrapAtSixtyPercentOfTheScreen) {
    std::string line;
    while (TextWidth(line.c_str()) < Screen->Width()) line += "wrapping words ";
    SetMessage({line.c_str()});
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(f->Width(), Screen->Width() * 60 / 100);
        TLabel* label = MessageLabel(f);
        EXPECT_TRUE(label->WordWrap());
        EXPECT_GT(label->Height(), TextHeight("W")) << "more than one line";
        EXPECT_EQ(Btn(f, 0)->Top(), label->Height() + 44);
        uitest::Click(Btn(f, 0));
    });
}

// A value of a megabyte that nothing can break, and thousands of lines: the dialog, its text
// and its buttons stay on the screen.
TEST_F(UserDlgTest, AMessageOfAnyLengthStaysOnTheScreen) {
    TStringList lines;
    lines.Add(("Delay='" + std::string(1 << 20, 'Q') + "' is not a valid integer value").c_str());
    for (int i = 0; i < 3000; ++i) lines.Add("Key" + IntToStr(i) + "=value");
    dlg->SetMessage(&lines);
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_LE(f->Width(), Screen->Width() * 60 / 100);
        EXPECT_LE(f->Height(), Screen->Height());
        TLabel* label = MessageLabel(f);
        EXPECT_LE(label->Left() + label->Width(), f->ClientWidth());
        EXPECT_LT(label->Top() + label->Height(), Btn(f, 0)->Top());
        EXPECT_LE(Btn(f, 0)->Top() + Btn(f, 0)->Height(), f->ClientHeight());
        uitest::Click(Btn(f, 0));
    });
}

TEST_F(UserDlgTest, ParametersAreFilledInWhateverTheirCase) {
    SetMessage({"Delete :FILE now?", "(:file, :files and :Count)"});
    dlg->SetParam("file", "report.png");
    dlg->SetParam("count", 3);
    dlg->SetParam("file", "final.png");  // replaces
    EXPECT_EQ(dlg->Params()->Count(), 2);
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(MessageLabel(f)->Caption(), "Delete final.png now?\n(final.png, final.pngs and 3)");
        uitest::Click(Btn(f, 0));
    });
    // A value holding its own placeholder is not filled again.
    dlg->Params()->Clear();
    dlg->SetParam("a", ":a:a");
    SetMessage({":a"});
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(MessageLabel(f)->Caption(), ":a:a");
        uitest::Click(Btn(f, 0));
    });
}

TEST_F(UserDlgTest, CheckBoxStateComesBackWhicheverButtonEndsIt) {
    dlg->SetCheckboxCaption("Do not ask again");
    dlg->SetCheckboxChecked(false);
    SetMessage({"Question"});
    for (int button : {0, 1}) {
        const bool want = button == 0;
        ShowAndDo([&](TCustomForm* f) {
            TCheckBox* box = nullptr;
            for (int i = 0; i < f->ComponentCount(); ++i)
                if (auto* c = dynamic_cast<TCheckBox*>(f->Components(i))) box = c;
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->Caption(), "Do not ask again");
            EXPECT_EQ(box->Left(), 8);
            EXPECT_EQ(box->Top(), f->Height() - 50);
            EXPECT_EQ(box->Width(), f->Width() - 8 - 20);
            box->SetChecked(want);
            uitest::Click(Btn(f, button));
        });
        EXPECT_EQ(dlg->CheckboxChecked(), want);
    }
    ShowAndDo([&](TCustomForm* f) { f->Close(); });
    EXPECT_FALSE(dlg->CheckboxChecked()) << "also written back on a close without a button";
}

TEST_F(UserDlgTest, SoundsAndBeeps) {
    ScratchDir dir;
    std::ofstream(dir.File("ding.wav")) << "RIFF";
    std::vector<AnsiString> played;
    TSoundPlayer previous = SetSoundPlayer([&](const AnsiString& f) {
        played.push_back(f);
        return true;
    });
    const auto showOnce = [&] { ShowAndDo([&](TCustomForm* f) { uitest::Click(Btn(f, 0)); }); };
    dlg->SetWAV(wavFile);
    dlg->SetCustomWAV(dir.File("ding.wav").c_str());
    showOnce();
    dlg->SetCustomWAV(dir.File("missing.wav").c_str());
    showOnce();
    EXPECT_EQ(played, std::vector<AnsiString>{dir.File("ding.wav").c_str()});

    // A sound of the program: its file in the program's Sounds folder (the name is
    // case-sensitive here).
    played.clear();
    dlg->SetWAV(wavResource);
    dlg->SetCustomWAV("CAMERA");
    showOnce();
    EXPECT_EQ(played, std::vector<AnsiString>{AnsiString((HX_GetExeDir("Sounds") + "CAMERA.wav").c_str())});

    for (TWAV w : {wavAsterisk, wavExclamation, wavQuestion, wavDefault}) {
        dlg->SetWAV(w);
        const int before = BeepCount();
        showOnce();
        EXPECT_EQ(BeepCount(), before + 1) << int(w);
    }
    dlg->SetWAV(wavNone);
    const int before = BeepCount();
    showOnce();
    EXPECT_EQ(BeepCount(), before);
    SetSoundPlayer(previous);
}

TEST_F(UserDlgTest, ScaledGrowsWithTheScreensPixelsPerInch) {
    const int ppi = Screen->PixelsPerInch();
    Screen->SetPixelsPerInch(144);
    SetMessage({"Line"});
    dlg->SetCheckboxCaption("Remember");
    dlg->SetScaled(true);
    // 60, 50 and 15 pixels at 144 DPI, then the whole form by 144 / 96.
    const int laidOut = TextHeight("W") + 44 + 90 + 75 + 22;
    ShowAndDo([&](TCustomForm* f) {
        EXPECT_EQ(Btn(f, 0)->Height(), 25 * 144 / 96);
        EXPECT_NEAR(f->Height(), laidOut * 144 / 96, 2);
        uitest::Click(Btn(f, 0));
    });
    Screen->SetPixelsPerInch(ppi);
}

}  // namespace
