// Applying the options to the main window: the values that reach menus, timers, the views
// and the start-at-login entry, the sort checks, and the editor, scanner and tools entries.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/VidCapForm.h"
#include "output/SystemImageList.h"
#include "output/ToolsManager.h"
#include "platform/system/AppAutoRun.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

class ApplyOptions : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
    }
};

TEST_F(ApplyOptions, OptionsReachMenusTimersAndViews) {
    TOptionsForm* o = OptionsForm;
    o->acNumberEditAutoMs->SetValue(50);
    o->acNumberEditAutoCaptureStopAfter->SetValue(7);
    o->DelayNumberEdit->SetValue(1500);
    o->acNumberEditBalloonTime->SetValue(0);
    MainForm->TimerBalloonKiller->SetInterval(2345);
    o->BMSpinEditMouseSpeed->SetValue(12.9);
    o->ImageEditorEdit->SetText("");
    o->CheckBoxEnableQuickCaptureBar->SetChecked(false);
    MainForm->ApplyOptionsToUI();

    EXPECT_EQ(MainForm->TimerAutoCapture->Interval(), 100u) << "at least 100 ms";
    EXPECT_EQ(MainForm->ItemAutoTimer->Caption(), "Engage auto-capture timer (50ms x 7) - toggle");
    EXPECT_EQ(MainForm->UseTimerItem->Caption(), "&Delay every capture (1500ms) - toggle");
    EXPECT_EQ(MainForm->DelayMs, 1500);
    EXPECT_EQ(MainForm->TimerBalloonKiller->Interval(), 2345u) << "0 keeps the interval";
    EXPECT_EQ(MainForm->ImageEnWin->MouseWheelZoomPercent, 12) << "the fraction is dropped";
    EXPECT_FALSE(MainForm->ItemOpenLastInEditor->Visible());
    EXPECT_FALSE(MainForm->TBItemShowQuickCapture->Checked());
    EXPECT_FALSE(MainForm->MenuItemTrayShowQuickCaptureBar->Checked());
    EXPECT_FALSE(QuickCaptureForm->Visible());
    EXPECT_TRUE(MainForm->JamShellList->Enabled()) << "enabled again at the end";

    o->acNumberEditBalloonTime->SetValue(3000);
    o->ImageEditorEdit->SetText("gimp");
    o->CheckBoxEnableQuickCaptureBar->SetChecked(true);
    MainForm->ApplyOptionsToUI();
    EXPECT_EQ(MainForm->TimerBalloonKiller->Interval(), 3000u);
    EXPECT_TRUE(MainForm->ItemOpenLastInEditor->Visible());
    EXPECT_TRUE(MainForm->TBItemShowQuickCapture->Checked());
    EXPECT_TRUE(QuickCaptureForm->Visible());
    EXPECT_FALSE(QuickCaptureForm->RelayoutPending) << "laid out for the options";
}

// The editor's background reaches the post-capture dialog's view too; the wheel, turned
// through the UI layer, zooms the other way when inverted.
TEST_F(ApplyOptions, TheEditorsBackgroundAndWheelFollowTheOptions) {
    TOptionsForm* o = OptionsForm;
    o->ColorBackgroundView->SetSelected(clRed);
    o->ColorBackgroundViewSecondary->SetSelected(clBlue);
    o->ComboBoxBackgroundStyle->SetItemIndex(3);
    o->CheckBoxInvertMouseWheel->SetChecked(true);
    o->CheckBoxFastLoResMove->SetChecked(true);
    MainForm->ApplyOptionsToUI();
    for (TImageEnView* view : std::initializer_list<TImageEnView*>{MainForm->ImageEnWin, PostCapture2Form->ImageEnView}) {
        SCOPED_TRACE(view->Name().c_str());
        EXPECT_EQ(view->Background(), clRed);
        EXPECT_EQ(view->GradientEndColor(), clBlue);
        EXPECT_EQ(view->BackgroundStyle(), iebsGradient);
    }
    EXPECT_FALSE(MainForm->ImageEnWin->DoubleBuffered());
    EXPECT_TRUE(MainForm->ImageEnWin->DelayZoomFilter());

    TImageEnVideoView* editor = MainForm->ImageEnWin;
    editor->IEBitmap()->Allocate(200, 100);
    editor->Update();
    for (bool invert : {true, false}) {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        o->CheckBoxInvertMouseWheel->SetChecked(invert);
        MainForm->ApplyOptionsToUI();
        editor->SetZoom(100);
        uitest::Wheel(editor, 120);
        EXPECT_EQ(editor->Zoom() < 100, invert) << editor->Zoom();
    }
}

TEST_F(ApplyOptions, TheThresholdIsSetWithoutItsHandlerRunning) {
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(42);
    auto* spin = MainForm->TBXSpinEditItemQuickBackgroundRemove;
    int runs = 0;
    const TTBXSpinValueChangeEvent handler =
        TTBXSpinValueChangeEvent::FromFunction([&](TObject*, double) { ++runs; });
    spin->OnValueChange = handler;
    MainForm->ApplyOptionsToUI();
    EXPECT_EQ(spin->Value(), 42);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(spin->OnValueChange == handler) << "the same handler is back";
}

TEST_F(ApplyOptions, SortChecksFollowTheSortOrderByTag) {
    TTBXItem* const items[] = {MainForm->TBItemSortByDate,         MainForm->TBItemSortByDateC,
                               MainForm->TBItemSortByCreationDate, MainForm->TBItemSortByCreationDateC,
                               MainForm->TBItemSortByName,         MainForm->TBItemSortByNameC,
                               MainForm->TBItemSortByReverseMod,   MainForm->TBItemSortByReverseDate};
    for (int order = 0; order < 5; ++order) {
        OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(order);
        MainForm->SyncSortMenuChecks();
        for (TTBXItem* item : items) EXPECT_EQ(item->Checked(), item->Tag() == order) << order;
    }
}

TEST_F(ApplyOptions, TheFolderIsSwitchedOnlyWhenItIsNotTheCurrentOne) {
    const AnsiString shots = MainForm->ConfigFolder + "shots";
    OptionsForm->FolderPathEdit->SetText(shots);
    MainForm->ScreenshotPath = shots + "/";
    MainForm->ApplyOptionsToUI();
    EXPECT_FALSE(MainForm->ScreenshotFolderSwitched);
    OptionsForm->acCheckGroupBoxAutoFile->SetChecked(true);
    OptionsForm->FolderPathEdit->SetText(shots + "/other");
    MainForm->ApplyOptionsToUI();
    EXPECT_TRUE(MainForm->ScreenshotFolderSwitched);
    EXPECT_EQ(MainForm->GetScreenshotPath(), shots + "/other/");
    EXPECT_TRUE(OptionsForm->acCheckGroupBoxAutoFile->Checked()) << "the program's switch";
}

TEST_F(ApplyOptions, TheEditorScannerEntriesAndToolsMenuFollow) {
    OptionsForm->ComboBoxAntiAliasWhen->SetItemIndex(2);  // "Never"
    MainForm->ApplyOptionsToUI();
    EXPECT_FALSE(MainForm->ImageEnWin->ObjAntialias()) << "the objects' smoothing follows the option";
    EXPECT_TRUE(MainForm->ImageEnWin->DrawsWithoutAntialias());

    // The scanner entries follow the option, and the still-image registration is tried.
    OptionsForm->acCheckGroupBoxScannerFeatures->SetChecked(true);
    MainForm->TBXToolbarScanner->SetVisible(false);
    MainForm->ApplyOptionsToUI();
    EXPECT_TRUE(MainForm->TBXToolbarScanner->Visible());
    EXPECT_TRUE(MainForm->StillImageLaunchRegistered);

    OptionsForm->acCheckGroupBoxScannerFeatures->SetChecked(false);
    MainForm->WebcamView = nullptr;
    // The tools menu is rebuilt with icons of the option's size.
    MainForm->ToolsManager->AddManualTool("Shell", "/bin/sh", "", "", "", "");
    OptionsForm->ComboBoxToolbarIconSizing->SetItemIndex(3);  // "32x32"
    MainForm->ApplyOptionsToUI();
    EXPECT_EQ(MainForm->ToolsMenuItem->Items(0)->Caption(), "Shell");
    EXPECT_EQ(MainForm->ToolsManager->getIconList()->Width(), 32);
    EXPECT_FALSE(MainForm->TBXToolbarScanner->Visible());
    EXPECT_EQ(MainForm->WebcamView, VidCapForm->ImageEnVideoViewVidCap);
    // The SendTo menu was rebuilt from the targets: the design rows went.
    OptionsForm->MemoSendTo->Lines()->SetText("toname=Ann | toemail=a@x");
    MainForm->ApplyOptionsToUI();
    TMenuItem* sendTo = MainForm->TBSubmenuItemSendTo;
    ASSERT_GE(sendTo->Count(), 1);
    EXPECT_EQ(sendTo->Items(0)->Caption(), "Ann <a@x>");
    EXPECT_FALSE(sendTo->Find("__INTERNAL"));
    // The watermark menu was built: its explore entry carries its own caption.
    auto* explore = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBItemBrowseWatermarkFolder"));
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(explore->Caption(), "&Explore watermark directories");
    // The object presets' menu was built: the two commands after a separator.
    auto* presets = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBXSubmenuItemObjectPresets"));
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->Count(), 3);
}

TEST_F(ApplyOptions, StartWithTheSessionWritesAndRemovesTheAutostartEntry) {
    const std::string entry = GetConfigHome().str() + "/autostart/Pictavo.desktop";
    MainForm->acAppAutoRun->SetApplicationPath("/opt/my apps/Pictavo");
    OptionsForm->StartWindowsCheckBox->SetChecked(true);
    MainForm->ApplyOptionsToUI();
    EXPECT_EQ(ReadFileText(entry),
              "[Desktop Entry]\nType=Application\nName=Pictavo\nExec=\"/opt/my apps/Pictavo\" /autorun\n");
    OptionsForm->StartWindowsCheckBox->SetChecked(false);
    MainForm->ApplyOptionsToUI();
    EXPECT_FALSE(MainForm->acAppAutoRun->AutoRun());
    EXPECT_EQ(ReadFileText(entry), "");
}

}  // namespace
