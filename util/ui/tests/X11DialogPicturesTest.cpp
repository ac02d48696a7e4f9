// Each dialog of the utility library as the X server shows it, compared with a reference
// picture that a person has looked at (reference/*.png; rewrite them with
// PICTAVO_UPDATE_REFERENCE_PICTURES=1 and look at them again).
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/tests/EnvGuard.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/BrwsFldr.h"
#include "util/ui/ButtonMemoFormUnit.h"
#include "util/ui/Hxutils_vtucheck.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/UpdateResultForm.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

namespace {

void ExpectLooksLike(TControl* c, const char* name) {
    EXPECT_TRUE(uitest::ShowsReferencePicture(c, std::string(UTIL_UI_REFERENCE_DIR) + "/" + name, 24, 200)) << name;
}

TEST(X11DialogPictures, MessageDialog) {
    auto* dlg = CreateComponent<TUserDlg>(Application);
    TStringList lines, buttons;
    lines.Add("Delete the screenshot :name?");
    lines.Add("Its object file goes with it.");
    dlg->SetMessage(&lines);
    dlg->SetParam("name", "report.png");
    buttons.Add("&Yes");
    buttons.Add("&No");
    dlg->SetButtons(&buttons);
    dlg->SetTitle("Confirm deletion");
    dlg->SetIcon(icWarning);
    dlg->SetCheckboxCaption("Do not ask again");
    uitest::WhenModal([&](TCustomForm* f) {
        ExpectLooksLike(f, "user-dialog.png");
        f->Close();
    });
    dlg->Show();
    dlg->Free();
}

TEST(X11DialogPictures, MessageDialogIcons) {
    // The four pictures side by side on the dialog's colour.
    TBitmap all;
    all.SetSize(4 * 40, 40);
    all.Canvas()->Brush()->SetColor(clBtnFace);
    all.Canvas()->FillRect(Rect(0, 0, 160, 40));
    int x = 4;
    for (const char* name : {"ICOWARNING", "ICOERROR", "ICOINFORMATION", "ICOCONFIRMATION"}) {
        TBitmap icon;
        ASSERT_TRUE(FindResourceBitmap(name, &icon)) << name;
        EXPECT_EQ(icon.Width(), 32);
        all.Canvas()->Draw(x, 4, &icon);
        x += 40;
    }
    EXPECT_TRUE(uitest::MatchesReferencePicture(all, std::string(UTIL_UI_REFERENCE_DIR) + "/message-icons.png", 8, 0));
}

TEST(X11DialogPictures, UpdateResultDialog) {
    TThread::ForceQueue(nullptr, [] {
        TUpdateResultForm* f = TUpdateResultForm::Current;
        ASSERT_NE(f, nullptr);
        ExpectLooksLike(f, "update-result.png");
        f->DoneButton->Click();
    });
    HX_ShowUpdateResultDialog("https://example.org/pictavo", kUpdaterWebPage, "Update Check for: Pictavo",
                              "A new version of Pictavo is available (v4.3).\r\n\r\nYou can now visit the web page "
                              "and download the latest update.",
                              "@4.3\r\n- Scrolling capture of long pages\r\n- Faster saving\r\n");
}

TEST(X11DialogPictures, MemoDialog) {
    auto* memo = CreateComponent<TButtonMemoForm>(Application);
    AnsiString text = "First line\\nSecond line";
    uitest::WhenModal([&](TCustomForm* f) {
        ExpectLooksLike(f, "memo-dialog.png");
        f->Close();
    });
    memo->DoPresentModal(0, 0, "Image comment", "", text, true);
    memo->Free();
}

TEST(X11DialogPictures, FolderPicker) {
    EnvGuard env;
    env.Set("HOME", "/home");  // the first node of the tree shows it
    auto* picker = CreateComponent<TMyBrowseForFolder>(Application);
    picker->SetTitle("Choose the folder for screenshots:");
    picker->SetStatusText("No folder chosen yet");
    uitest::WhenModal([&](TCustomForm* f) {
        ExpectLooksLike(f, "folder-picker.png");
        f->Close();
    });
    picker->Execute();
    picker->Free();
}

TEST(X11DialogPictures, ColourPalette) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetBounds(100, 100, 200, 80);
    auto* combo = CreateComponent<TColorPickCombo>(form);
    combo->SetParent(form);
    combo->SetActiveColor(clWindow);
    // Flat buttons light up under the pointer: keep it away from the palette.
    Mouse->SetCursorPos(TPoint(Screen->Width() - 1, Screen->Height() - 1));
    form->Show();
    // The palette closes when it loses the focus: the manager gives the form its focus first.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Screen->ActiveForm() == form; }))
        << "the window manager did not activate the form";
    combo->SetDroppedDown(true);
    ASSERT_TRUE(uitest::WaitUntil([] { return ColorPickerForm->Visible(); }));
    ExpectLooksLike(ColorPickerForm, "colour-palette.png");
    ExpectLooksLike(combo, "colour-combo.png");
    ColorPickerForm->Hide();
    form->Free();
}

}  // namespace
