// The "Scanner Options" page against SANE's test device: the sources' labels and icons, the
// list and its selection, the Test button's messages, the scan settings as acquire
// parameters, and the main window's scanner entries.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ScannerSources.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/graphics/ImageList.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/media/testing/SaneTestDevice.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

const bool kSane = mediatest::UseSaneTestDevice();

constexpr char kTest0[] = "Noname frontend-tester|test:0||SNE||SCN";
constexpr char kTest1[] = "Noname frontend-tester|test:1||SNE||SCN";

TEST(ScannerSources, LabelsAndIconsFollowTheMarkers) {
    const struct {
        const char* source;
        const char* label;
        int icon;
    } cases[] = {
        {kTest0, "Noname frontend-tester (SANE Scanner)", 2},
        {"Canon|v4l:/dev/video0||SNE||CAM", "Canon (SANE Camera)", 0},
        {"EPSON Scan|EPSON Scan||TWN||SCN", "EPSON Scan (TWAIN Scanner)", 1},
        {"WIA Canon|{6BDD1FC6}||WIA||CAM", "WIA Canon (WIA Camera)", 0},
        {"E:\\DCIM||DCM||DRV||", "E:\\DCIM (DCIM Drive)", 0},
        {"Odd|thing", "Odd (Unknown Interface Device)", 2},
        {"no bar at all", "Unknown Scanner (Unknown Interface Device)", 2},
        // The three markers are looked for before SANE's.
        {"Both|x||SNE||TWN||SCN", "Both (TWAIN Scanner)", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScannerSourceLabel(c.source), c.label) << c.source;
        EXPECT_EQ(ScannerSourceIcon(c.source), c.icon) << c.source;
    }
}

// Two sources of one make and model are told apart by the device's own name.
TEST(ScannerSources, EqualLabelsInTheListNameTheirDevices) {
    TStringList list;
    for (const char* source : {kTest0, kTest1, "Canon|v4l:/dev/video0||SNE||CAM", "no bar at all", "E:\\DCIM||DCM||DRV||",
                               "E:\\DCIM||DRV||DCM||"})
        list.Add(source);
    const struct {
        const char* source;
        const char* label;
    } cases[] = {
        {kTest0, "Noname frontend-tester [test:0] (SANE Scanner)"},
        {kTest1, "Noname frontend-tester [test:1] (SANE Scanner)"},
        {"Canon|v4l:/dev/video0||SNE||CAM", "Canon (SANE Camera)"},
        {"no bar at all", "Unknown Scanner (Unknown Interface Device)"},
        {"E:\\DCIM||DCM||DRV||", "E:\\DCIM (DCIM Drive)"},  // no device name to add
    };
    for (const auto& c : cases) EXPECT_EQ(ScannerSourceLabel(c.source, list), c.label) << c.source;
}

class ScannerPage : public OptionsFormTest {
protected:
    TIEAcquireParams& Params() { return MainForm->ImageEnViewScanner->IO()->AcquireParams; }
    void WaitForList() {
        ASSERT_TRUE(uitest::WaitUntil([this] { return !o->ScannerListRefreshing(); }));
        uitest::ProcessEvents();
    }
};

// The list holds the found sources as their texts, drawn as labels with icons; a refresh
// selects the saved source, or nothing while keeping the saved text.
TEST_F(ScannerPage, TheListShowsTheSourcesAndSelectsTheSavedOne) {
    EXPECT_EQ(o->ScannerComboBox->Style(), csOwnerDrawFixed);
    EXPECT_EQ(o->ImageListScanners->Count(), 3);
    o->ScannerDeviceInternalEdit->SetText(kTest1);
    o->ButtonRefreshScanners->Click();
    EXPECT_EQ(o->ButtonRefreshScanners->Cursor(), crHourGlass) << "busy while the devices are looked for";
    WaitForList();
    EXPECT_EQ(o->ButtonRefreshScanners->Cursor(), crDefault);
    ASSERT_EQ(o->ScannerComboBox->Items()->Count(), 2);
    EXPECT_EQ((*o->ScannerComboBox->Items())[0], kTest0);
    EXPECT_EQ(o->ScannerComboBox->ItemIndex(), 1);

    const AnsiString unplugged = "Noname frontend-tester|test:7||SNE||SCN";
    o->ScannerDeviceInternalEdit->SetText(unplugged);
    o->RefreshScannerList();
    WaitForList();
    EXPECT_EQ(o->ScannerComboBox->ItemIndex(), -1);
    EXPECT_EQ(o->ScannerDeviceInternalEdit->Text(), unplugged);

    // Choosing a source keeps its text and label, which tells it from the other test device.
    o->ScannerComboBox->SetItemIndex(0);
    o->ScannerComboBox->OnChange(o->ScannerComboBox);
    EXPECT_EQ(o->ScannerDeviceInternalEdit->Text(), kTest0);
    EXPECT_EQ(o->ScannerDeviceLabelInternalEdit->Text(), "Noname frontend-tester [test:0] (SANE Scanner)");

    // Owner-drawn items paint without trouble on the open list.
    o->DoShowTheForm();
    o->ScannerComboBox->SetDroppedDown(true);
    uitest::ProcessEvents();
    o->ScannerComboBox->SetDroppedDown(false);
}

// The Test button sets the source again each time and says how it went.
TEST_F(ScannerPage, TheTestButtonReportsEachWayOut) {
    const struct {
        const char* source;
        const char* message;
        bool set;  // else the box is followed by a beep
    } cases[] = {
        {kTest0, "Successfully set scanner.", true},
        {"", "Please choose a scanner to use in options.", false},
        {"just a name", "Invalid scanner string could not be configured: 'just a name'.", false},
        {"Noname frontend-tester|test:9||SNE||SCN",
         "Invalid scanner could not be set: 'Noname frontend-tester|test:9||SNE||SCN'.", false},
        // Saved by the Windows program: a source text, but no device here answers to it.
        {"EPSON Scan|EPSON Scan||TWN||SCN", "Invalid scanner could not be set: 'EPSON Scan|EPSON Scan||TWN||SCN'.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        o->ScannerDeviceInternalEdit->SetText(c.source);
        o->SelectedScannerSource = c.source;  // the button does not trust what was set before
        uitest::ScriptMessageBoxes({mrOk});
        const int beeps = BeepCount();
        o->ButtonTestScanner->Click();
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, c.message);
        EXPECT_EQ(BeepCount(), beeps + (c.set ? 0 : 1));
        EXPECT_EQ(o->SelectedScannerSource, c.set ? c.source : "");
    }
    // Once set, the source is not set again (nor reported) until it is forgotten.
    o->ScannerDeviceInternalEdit->SetText(kTest0);
    uitest::ScriptMessageBoxes({mrOk});
    o->ButtonTestScanner->Click();
    const size_t boxes = uitest::ShownMessageBoxes().size();
    EXPECT_TRUE(o->ApplyScannerSettings());
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes);
}

// Resolution, colour mode and scan area into the acquire parameters.
TEST_F(ScannerPage, TheSettingsBecomeTheAcquireParameters) {
    o->ScannerDeviceInternalEdit->SetText(kTest0);
    const struct {
        const char* dpi;
        double resolution;
    } resolutions[] = {{"150", 150}, {"abc", 0}, {" 300", 300}};
    for (const auto& r : resolutions) {
        o->ScannerDPICombo->SetText(r.dpi);
        ASSERT_TRUE(o->ApplyScannerSettings());
        EXPECT_EQ(Params().XResolution, r.resolution) << r.dpi;
        EXPECT_EQ(Params().YResolution, r.resolution) << r.dpi;
    }
    const TIEAcquirePixelType modes[] = {ieaptBlackWhite, ieaptGray, ieaptRGB};
    for (int i = 0; i < 3; ++i) {
        o->ComboBoxColorMode->SetItemIndex(i);
        o->ApplyScannerSettings();
        EXPECT_EQ(Params().PixelType, modes[i]) << i;
    }
    o->ComboBoxColorMode->SetItemIndex(-1);
    o->ApplyScannerSettings();
    EXPECT_EQ(Params().PixelType, ieaptRGB) << "another index leaves the mode";

    o->acCheckGroupBoxScanUseMargins->SetChecked(false);
    Params().AcquireFrameEnabled = true;
    o->ApplyScannerSettings();
    EXPECT_FALSE(Params().AcquireFrameEnabled);

    // A comma reads like a point; 8.5 inches at 75 dpi are 637 pixels across.
    o->ScannerDPICombo->SetText("75");
    o->acCheckGroupBoxScanUseMargins->SetChecked(true);
    for (const char* width : {"8,5", "8.5"}) {
        SCOPED_TRACE(width);
        o->acEditScanMarginLeft->SetText("0,5");
        o->acEditScanMarginTop->SetText("1");
        o->acEditScanMarginWidth->SetText(width);
        o->acEditScanMarginHeight->SetText("11.0");
        EXPECT_TRUE(o->ApplyScannerSettings());
        EXPECT_TRUE(Params().AcquireFrameEnabled);
        EXPECT_EQ(Params().AcquireFrameLeft, 0.5);
        EXPECT_EQ(Params().AcquireFrameTop, 1);
        EXPECT_EQ(Params().AcquireFrameRight, 9);
        EXPECT_EQ(Params().AcquireFrameBottom, 12);
        EXPECT_EQ(Params().ItemProperty(6151), 637);
        EXPECT_EQ(Params().ItemProperty(6152), 825);
    }
}

TEST_F(ScannerPage, TheFeatureSwitchShowsTheMainWindowsScannerEntries) {
    TTBCustomItem* entries[] = {MainForm->TBXSubmenuItemScan, MainForm->ScanImageMenuItem, MainForm->TBItemDoScan,
                                MainForm->TBItemScanDialogToggled};
    for (const bool on : {true, false}) {
        o->acCheckGroupBoxScannerFeatures->SetChecked(on);
        o->ApplyScannerFeatureVisibility();
        EXPECT_EQ(MainForm->TBXToolbarScanner->Visible(), on);
        for (TTBCustomItem* item : entries) EXPECT_EQ(item->Visible(), on) << item->Name();
        EXPECT_FALSE(MainForm->ScanImageToggleDialogMenuItem->Visible());
    }
}

}  // namespace
