// The quick-capture bar on the program's forms with the fake desktop: the layout the options
// ask for, the mirror of the capture options both ways, the captures and commands of its
// buttons, its size at two screen resolutions, and its placement through the settings file.
// The capture entry stops at its save question (answered "stop"), so a capture shows as the
// mode it recorded.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/TabSheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const desktop::MonitorInfo kLeft{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1080), true, "left"};
const desktop::MonitorInfo kRight{TRect(1920, 0, 3200, 1024), TRect(1920, 0, 3200, 1024), false, "right"};

class QuickCaptureBar : public ProgramFormsTest {
protected:
    void TearDown() override {
        Screen->SetPixelsPerInch(96);
        ProgramFormsTest::TearDown();
    }
    // The program with the bar on and shown.
    void Start(const std::string& settings = kShownSettings) {
        StartProgram(settings);
        SaveGate().Answer = false;
        bar = QuickCaptureForm;
        o = OptionsForm;
        ASSERT_TRUE(bar->Visible());
    }
    void SetMonitors(std::vector<desktop::MonitorInfo> monitors) {
        fake_->SetMonitors(std::move(monitors));
        Screen->RefreshMonitors();
    }
    std::string SettingsPath() { return (MainForm->ConfigFolder + "Pictavo.ini").str(); }
    static TTBCustomItem* MenuItem(const char* name) {
        auto* item = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name));
        EXPECT_TRUE(item) << name;
        return item;
    }

    TQuickCaptureForm* bar = nullptr;
    TOptionsForm* o = nullptr;
};

TEST_F(QuickCaptureBar, TheOptionsChooseWhatShows) {
    Start();
    struct Case {
        bool big, small, labelsBig, moved, labelsSmall;
        int monitors;
        // expected
        bool labelCapture, what, labelThen, then, miniThen, miniBar, menuThen, capture, workspace;
    };
    const Case cases[] = {
        // neither big nor small: big counts as on
        {false, false, true, false, false, 1, true, true, true, true, false, false, false, true, false},
        // the defaults: mini buttons, after-capture choices in the menu
        {false, true, true, true, false, 1, false, false, false, false, false, true, true, false, false},
        {false, true, true, false, true, 2, false, false, false, false, true, true, false, false, true},
        {true, true, false, false, false, 2, false, true, false, true, false, true, false, true, true},
        {true, false, true, true, false, 1, true, true, false, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.big << c.small << c.labelsBig << c.moved << c.labelsSmall << c.monitors);
        o->CheckBoxQuickCapShowBigButtons->SetChecked(c.big);
        o->CheckBoxQuickCapShowSmallButtons->SetChecked(c.small);
        o->CheckBoxQuickCapShowLabelsBig->SetChecked(c.labelsBig);
        o->CheckBoxMoveWhatThenToSubmenu->SetChecked(c.moved);
        o->CheckBoxQuickCapShowLabelsSmall->SetChecked(c.labelsSmall);
        SetMonitors(c.monitors == 2 ? std::vector{kLeft, kRight} : std::vector{kLeft});
        bar->LayoutControls();
        EXPECT_FALSE(bar->RelayoutPending);
        EXPECT_EQ(bar->LabelCapture->Visible(), c.labelCapture);
        EXPECT_EQ(bar->ComboBox_Quick_WhatCapture->Visible(), c.what);
        EXPECT_EQ(bar->LabelThen->Visible(), c.labelThen);
        EXPECT_EQ(bar->ComboBox_Quick_ThenWhat->Visible(), c.then);
        for (TTBCustomItem* item : std::initializer_list<TTBCustomItem*>{bar->TBXItemMiniSaveShow, bar->TBXItemMiniSaveHide,
                                                                        bar->TBXItemMiniPrompt, bar->TBXSeparatorItemMiniThen})
            EXPECT_EQ(item->Visible(), c.miniThen) << item->Name().c_str();
        EXPECT_EQ(bar->TBXToolbarCapMiniButtons->Visible(), c.miniBar);
        for (TTBXItem* item : {bar->TBXItemMenuSaveButShow2, bar->TBXItemMenuSaveButHide2, bar->TBXItemMenuThenPrompt2})
            EXPECT_EQ(item->Visible(), c.menuThen) << item->Name().c_str();
        EXPECT_EQ(bar->TTbxItem_Quick_Capture->Visible(), c.capture);
        EXPECT_EQ(bar->TBXItem_Mini_Workspace->Visible(), c.workspace);
        EXPECT_FALSE(bar->TBXItem_Mini_DirectX->Visible());
        for (TTBXItem* item : {bar->TBXItem_Mini_Screen, bar->TBXItem_Mini_Webcam})
            EXPECT_EQ(item->DisplayMode(), c.labelsSmall ? nbdmImageAndText : nbdmDefault);

        // Left to right, each right after the one before; the extra buttons 4 pixels after the
        // mini buttons; the bar ends a margin after the end marker.
        int right = bar->ImageDragHandle->Left() + bar->ImageDragHandle->Width();
        for (TControl* control :
             std::initializer_list<TControl*>{bar->LabelCapture, bar->ComboBox_Quick_WhatCapture, bar->LabelThen,
                                              bar->ComboBox_Quick_ThenWhat, bar->TBXToolbarCapMiniButtons}) {
            if (!control->Visible()) continue;
            EXPECT_EQ(control->Left(), right) << control->Name().c_str();
            right = control->Left() + control->Width();
        }
        TTBXToolbar* extra = bar->TBXToolbarExtraButtons;
        EXPECT_EQ(extra->Left(), right + (c.miniBar ? 4 : 0));
        EXPECT_EQ(bar->LabelEnd->Left(), extra->Left() + extra->Width() - 4);
        EXPECT_EQ(bar->Width(), bar->LabelEnd->Left() + 7);
    }

    // The extra buttons follow their own options.
    for (bool on : {false, true}) {
        for (TCheckBox* box : {o->CheckBoxQuickCapShowCapOptionsButton, o->CheckBoxQuickCapShowOptionsButton,
                               o->CheckBoxQuickCapToggleMainFormButton, o->CheckBoxQuickCapToggleClose})
            box->SetChecked(on);
        bar->LayoutControls();
        for (TTBCustomItem* item : {static_cast<TTBCustomItem*>(bar->TBXSubmenuItem_ActionChecks),
                                    static_cast<TTBCustomItem*>(bar->TBXItem_Quick_Options),
                                    static_cast<TTBCustomItem*>(bar->TBXItem_Toggle_MainForm),
                                    static_cast<TTBCustomItem*>(bar->TBXItem_Quick_Hide)})
            EXPECT_EQ(item->Visible(), on) << item->Name().c_str();
    }
}

// Hidden or recessed, the bar keeps its layout and strip until it comes out again.
TEST_F(QuickCaptureBar, TheLayoutWaitsForTheBarToShow) {
    Start();
    o->CheckBoxQuickCapShowBigButtons->SetChecked(false);
    bar->LayoutControls();
    bar->HideBar();
    o->CheckBoxQuickCapShowBigButtons->SetChecked(true);
    bar->LayoutControls();
    EXPECT_TRUE(bar->RelayoutPending);
    EXPECT_FALSE(bar->ComboBox_Quick_WhatCapture->Visible());
    bar->ShowBar(false);
    EXPECT_FALSE(bar->RelayoutPending);
    EXPECT_TRUE(bar->ComboBox_Quick_WhatCapture->Visible());

    TacAppBar* appBar = bar->acAppBar;
    appBar->SetPlacement(bpTop);
    appBar->DoShowHiddenAppBar(false, true);
    ASSERT_FALSE(appBar->AutoHideVisible());
    const TRect strip = bar->BoundsRect();
    EXPECT_EQ(strip.Height(), 6);
    o->CheckBoxQuickCapShowBigButtons->SetChecked(false);
    bar->RelayoutBar();
    EXPECT_TRUE(bar->RelayoutPending);
    EXPECT_EQ(bar->BoundsRect(), strip) << "the recessed strip stays";
    EXPECT_TRUE(bar->ComboBox_Quick_WhatCapture->Visible());
    appBar->DoShowHiddenAppBar(true, true);
    EXPECT_FALSE(bar->RelayoutPending) << "laid out once it appeared";
    EXPECT_FALSE(bar->ComboBox_Quick_WhatCapture->Visible());
    EXPECT_EQ(bar->Height(), bar->ImageListResized->Height() + 22);
}

TEST_F(QuickCaptureBar, TheOptionsReachTheBar) {
    Start();
    const struct {
        TCheckBox* TOptionsForm::*Option;
        TTBXItem* TQuickCaptureForm::*Item;
    } mirrored[] = {
        {&TOptionsForm::CursorCapCheckBox, &TQuickCaptureForm::TBXItemCaptureCursor2},
        {&TOptionsForm::UseDelayCheckBox, &TQuickCaptureForm::TBXItemDelay2},
        {&TOptionsForm::CheckBoxAutoPrint, &TQuickCaptureForm::TBXItemPrint2},
        {&TOptionsForm::CheckBoxAutoZuploaderQueue, &TQuickCaptureForm::TBXItemUpload2},
        {&TOptionsForm::CaptureSoundCheckBox, &TQuickCaptureForm::TBXItemPlaySound2},
        {&TOptionsForm::CheckBoxBalloonFilename, &TQuickCaptureForm::TBXItemShowBalloon2},
        {&TOptionsForm::LaunchEditOnCaptureCheckBox, &TQuickCaptureForm::TBXItemLaunchEditor2},
    };
    for (int pattern : {0x55, 0x2A}) {
        for (size_t i = 0; i < std::size(mirrored); ++i) (o->*mirrored[i].Option)->SetChecked(pattern >> i & 1);
        bar->SyncWithOptions(false);
        for (size_t i = 0; i < std::size(mirrored); ++i)
            EXPECT_EQ((bar->*mirrored[i].Item)->Checked(), bool(pattern >> i & 1)) << pattern << " " << i;
    }
    TTBXItem* const copies[] = {bar->TBXItemCopyImage2, bar->TBXItemCopyPath2, bar->TBXItemCopyFile2};
    for (int copy = 0; copy <= 3; ++copy) {
        o->ComboBoxPostCapCopyClipboard->SetItemIndex(copy);
        bar->SyncWithOptions(false);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(copies[i]->Checked(), copy == i + 1) << copy;
    }
    TTBXItem* const miniThen[] = {bar->TBXItemMiniSaveShow, bar->TBXItemMiniSaveHide, bar->TBXItemMiniPrompt};
    TTBXItem* const menuThen[] = {bar->TBXItemMenuSaveButShow2, bar->TBXItemMenuSaveButHide2, bar->TBXItemMenuThenPrompt2};
    for (int then = 0; then < 3; ++then) {
        o->OnCaptureRadio->SetItemIndex(then);
        bar->SyncWithOptions(false);
        EXPECT_EQ(bar->ComboBox_Quick_ThenWhat->ItemIndex(), then);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(miniThen[i]->Checked(), i == then);
            EXPECT_EQ(menuThen[i]->Checked(), i == then);
        }
    }
    o->DelayNumberEdit->SetValue(1500);
    bar->SyncWithOptions(false);
    EXPECT_EQ(bar->TBXItemDelay2->Caption(), "Delay every capture (1500ms)");

    o->CheckBoxAllowQuickCapBarDock->SetChecked(false);
    bar->SyncWithOptions(false);
    EXPECT_EQ(bar->acAppBar->AllowedEdges, TacAppBarEdges{bpFloat});
    o->CheckBoxAllowQuickCapBarDock->SetChecked(true);
    bar->SyncWithOptions(false);
    EXPECT_EQ(bar->acAppBar->AllowedEdges, (TacAppBarEdges{bpTop, bpBottom, bpFloat}));
}

TEST_F(QuickCaptureBar, TheBarWritesTheOptions) {
    Start();
    // A check item sets its option; the main window's menus follow, the bar reads back.
    const bool cursor = o->CursorCapCheckBox->Checked();
    bar->TBXItemCaptureCursor2->Click();
    EXPECT_EQ(o->CursorCapCheckBox->Checked(), !cursor);
    EXPECT_EQ(MenuItem("CaptureCursorItemM")->Checked(), !cursor);
    const bool print = o->CheckBoxAutoPrint->Checked();
    bar->TBXItemPrint2->Click();
    EXPECT_EQ(o->CheckBoxAutoPrint->Checked(), !print);
    EXPECT_EQ(MainForm->PopMenuPrintItem->Checked(), !print);
    o->DelayNumberEdit->SetValue(2500);
    bar->TBXItemDelay2->Click();
    EXPECT_EQ(bar->TBXItemDelay2->Caption(), "Delay every capture (2500ms)") << "read back";

    const struct {
        TTBXItem* TQuickCaptureForm::*Item;
        int Copy;
    } copies[] = {{&TQuickCaptureForm::TBXItemCopyPath2, 2},
                  {&TQuickCaptureForm::TBXItemCopyFile2, 3},
                  {&TQuickCaptureForm::TBXItemCopyImage2, 1}};
    for (const auto& c : copies) {
        (bar->*c.Item)->Click();
        EXPECT_EQ(o->ComboBoxPostCapCopyClipboard->ItemIndex(), c.Copy);
    }

    // The after-capture choice, from the combo, the mini items and the menu items.
    bar->ComboBox_Quick_ThenWhat->SetItemIndex(1);
    bar->ComboBox_Quick_ThenWhatChange(bar->ComboBox_Quick_ThenWhat);
    EXPECT_EQ(o->OnCaptureRadio->ItemIndex(), 1);
    EXPECT_TRUE(bar->TBXItemMenuSaveButHide2->Checked());
    bar->TBXItemMiniPrompt->Click();
    EXPECT_EQ(o->OnCaptureRadio->ItemIndex(), 2);
    EXPECT_EQ(bar->ComboBox_Quick_ThenWhat->ItemIndex(), 2);
    EXPECT_TRUE(MenuItem("ItemPostCap_ShowPostCapturePopUpOptions")->Checked());
    bar->TBXItemMenuSaveButShow2->Click();
    EXPECT_EQ(o->OnCaptureRadio->ItemIndex(), 0);
    EXPECT_TRUE(bar->TBXItemMiniSaveShow->Checked());

    // Changes the bar makes itself while it copies are not written back.
    bar->updating = true;
    bar->TBXItemCaptureCursor2->Click();
    bar->updating = false;
    EXPECT_EQ(o->CursorCapCheckBox->Checked(), !cursor);
}

TEST_F(QuickCaptureBar, ButtonsStartTheirCaptures) {
    Start();
    const struct {
        TTBXItem* TQuickCaptureForm::*Item;
        int Mode;
    } buttons[] = {
        {&TQuickCaptureForm::TBXItem_Mini_Workspace, capmode::workspace},
        {&TQuickCaptureForm::TBXItem_Mini_Screen, capmode::screen},
        {&TQuickCaptureForm::TBXItem_Mini_Active, capmode::activewindow},
        {&TQuickCaptureForm::TBXItem_Mini_Region, capmode::region},
        {&TQuickCaptureForm::TBXItem_Mini_Object, capmode::object},
        {&TQuickCaptureForm::TBXItem_Mini_FixedSize, capmode::fixedregion},
        {&TQuickCaptureForm::TBXItem_Mini_Repeat, capmode::repeatregion},
        {&TQuickCaptureForm::TBXItem_Mini_Scanner, capmode::scanner},
        {&TQuickCaptureForm::TBXItem_Mini_DirectX, capmode::directx},
        {&TQuickCaptureForm::TBXItem_Mini_Webcam, capmode::webcam},
    };
    for (const auto& b : buttons) {
        MainForm->LastCaptureMode = -1;
        (bar->*b.Item)->Click();
        EXPECT_EQ(MainForm->LastCaptureMode, b.Mode) << (bar->*b.Item)->Name().c_str();
    }
    for (int index : {3, 4, 7}) {
        MainForm->LastCaptureMode = -1;
        bar->ComboBox_Quick_WhatCapture->SetItemIndex(index);
        bar->TTbxItem_Quick_Capture->Click();
        EXPECT_EQ(MainForm->LastCaptureMode, MainForm->CaptureModeFromChoiceIndex(index)) << index;
    }
}

TEST_F(QuickCaptureBar, TheExtraButtons) {
    Start();
    bar->TBXItem_Quick_Options->Click();
    EXPECT_TRUE(o->Visible());
    EXPECT_EQ(o->OptionTreePageControl->ActivePage(), o->FindComponent("TabSheetQuickCaptureBar"));
    o->Hide();

    const bool shown = MainForm->Visible();
    bar->TBXItem_Toggle_MainForm->Click();
    EXPECT_NE(MainForm->Visible(), shown);

    bar->TBXItem_Quick_Hide->Click();
    EXPECT_FALSE(o->CheckBoxEnableQuickCaptureBar->Checked());
    EXPECT_FALSE(bar->Visible());
    EXPECT_FALSE(MainForm->TBItemShowQuickCapture->Checked());
}

// The bar is as high as its pictures plus 22, as wide as its controls plus the end margin,
// and the docking bar learns the size.
TEST_F(QuickCaptureBar, SizeFollowsTheResolution) {
    const struct {
        int Ppi, Icon, Height, FontPercent;
    } cases[] = {{96, 16, 38, 100}, {144, 24, 46, 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ppi);
        Screen->SetPixelsPerInch(c.Ppi);
        Start();
        EXPECT_EQ(bar->ImageListResized->Height(), c.Icon);
        EXPECT_EQ(bar->Height(), c.Height);
        EXPECT_EQ(bar->PanelQuickCapture->Height(), c.Height);
        EXPECT_EQ(bar->Constraints()->MaxHeight(), c.Height);
        EXPECT_EQ(bar->Width(), bar->LabelEnd->Left() + 7);
        EXPECT_EQ(bar->TTbxItem_Quick_Capture->FontSizePercent(), c.FontPercent);
        const int d = (c.Height - bar->ComboBox_Quick_WhatCapture->Height()) / 2;
        EXPECT_EQ(bar->ComboBox_Quick_WhatCapture->Top(), 1 + d - 2);
        EXPECT_EQ(bar->LabelCapture->Top(), 1 + d + 2);
        TacAppBar* appBar = bar->acAppBar;
        EXPECT_EQ(appBar->GetFloatRect().Width(), bar->Width());
        EXPECT_EQ(appBar->GetFloatRect().Height(), c.Height);
        EXPECT_EQ(appBar->Docking()->MaxHeight(), c.Height);
        EXPECT_EQ(appBar->Docking()->MinHeight(), c.Height);
        EXPECT_EQ(appBar->FloatRestrictions()->MinHeight(), c.Height);
        EXPECT_EQ(appBar->Docking()->NonfullHorzWidth, bar->Width());
        EXPECT_EQ(appBar->Docking()->NonfullVertHeight, c.Height);
        EXPECT_EQ(appBar->Docking()->NonfullHorzLeft, -1);
        EXPECT_EQ(appBar->Docking()->NonfullVertTop, -1);
        EXPECT_EQ(bar->LastWidth, bar->Width());
        FreeProgramForms();
    }
}

// Docked, the bar stays centred on its edge when its size changes and when it shows again.
TEST_F(QuickCaptureBar, ADockedBarKeepsToItsEdge) {
    Start();
    bar->acAppBar->SetPlacement(bpTop);
    o->CheckBoxQuickCapShowBigButtons->SetChecked(true);
    bar->RelayoutBar();
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Left(), 1920 / 2 - bar->Width() / 2);
    bar->HideBar();
    bar->ShowBar(false);
    EXPECT_EQ(bar->Top(), 0) << "a docked bar is not pulled into the screen";

    // Floating far off the screen, it comes back on its next show.
    bar->acAppBar->SetPlacement(bpFloat);
    bar->HideBar();
    bar->SetBounds(5000, 5000, bar->Width(), bar->Height());
    bar->ShowBar(false);
    EXPECT_LT(bar->Left(), 1920);
    EXPECT_LT(bar->Top(), 1080);
}

// A floating bar saved reaching past the screen's edge (as a drag used to leave it) comes
// back whole on the screen at its height, its floating rectangle with it.
TEST_F(QuickCaptureBar, AFloatingBarSavedPastTheEdgeIsRestoredWhole) {
    Start();
    const int w = bar->Width(), h = bar->Height();
    const TRect desk = Screen->DesktopRect();
    WriteSettings(std::string(kShownSettings) + "[QuickCaptureForm.rsPropSaver]\nPlace=4\nFloatLeft=" +
                  std::to_string(desk.Right - 100) + "\nFloatTop=500\nFloatWidth=" + std::to_string(w) +
                  "\nFloatHeight=" + std::to_string(h) + "\n");
    MainForm->LoadSettings();
    EXPECT_EQ(bar->acAppBar->Placement(), bpFloat);
    EXPECT_EQ(bar->BoundsRect(), Bounds(desk.Right - w, 500, w, h));
    EXPECT_EQ(bar->acAppBar->GetFloatRect(), bar->BoundsRect());
}

TEST_F(QuickCaptureBar, PlacementTravelsThroughTheSettingsFile) {
    SetMonitors({kLeft, kRight});
    Start();
    TacAppBar* appBar = bar->acAppBar;
    appBar->SetFloatRect(Rect(300, 400, 300 + bar->Width(), 400 + bar->Height()));
    appBar->SetCurrentMonitorId(1);
    appBar->SetPlacement(bpBottom);
    bar->ComboBox_Quick_WhatCapture->SetItemIndex(4);
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string saved = ReadFileText(SettingsPath());
    EXPECT_NE(saved.find("[QuickCaptureForm.rsPropSaver]"), std::string::npos);
    EXPECT_NE(saved.find("FloatLeft=300"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Place=3"), std::string::npos);

    FreeProgramForms();
    Start(saved);
    appBar = bar->acAppBar;
    EXPECT_EQ(appBar->Placement(), bpBottom);
    EXPECT_EQ(appBar->LastDockingPlace, bpFloat);
    EXPECT_EQ(appBar->CurrentMonitorId(), 1);
    EXPECT_EQ(appBar->GetFloatRect().TopLeft(), TPoint(300, 400));
    EXPECT_EQ(bar->ComboBox_Quick_WhatCapture->ItemIndex(), 4);
    appBar->SetPlacement(bpFloat);
    EXPECT_EQ(bar->BoundsRect().TopLeft(), TPoint(300, 400)) << "floats where it was saved";

    // Without the bar's keys the current values stay; a monitor that is gone is trimmed and
    // a placement that names none is ignored.
    appBar->SetFloatRect(Rect(50, 60, 50 + bar->Width(), 60 + bar->Height()));
    appBar->SetPlacement(bpTop);
    WriteSettings(kShownSettings);
    MainForm->LoadSettings();
    EXPECT_EQ(appBar->Placement(), bpTop);
    EXPECT_EQ(appBar->GetFloatRect().TopLeft(), TPoint(50, 60));
    EXPECT_EQ(appBar->CurrentMonitorId(), 1);
    WriteSettings(std::string(kShownSettings) + "[QuickCaptureForm.rsPropSaver]\nAppBarMonitorId=7\nPlace=9\n");
    MainForm->LoadSettings();
    EXPECT_EQ(appBar->CurrentMonitorId(), 1) << "the last monitor present";
    EXPECT_EQ(appBar->Placement(), bpTop);
}

}  // namespace
