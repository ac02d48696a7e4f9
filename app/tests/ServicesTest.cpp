// The end of a failed or cancelled grab, the program-folder service and the monitor report.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/WinPickerForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Services : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartShown();
    }
};

// A cancel is silent but for the beep; a failure says why. The window comes back unless it
// was away at the start and the option keeps it away; a helper form still on the screen
// ends the capture itself.
TEST_F(Services, CaptureErrors) {
    struct Case {
        const char* error;
        int afterCapture;  // OnCaptureRadio
        bool hiddenAtStart;
        bool helperVisible;
        const char* message;  // null: none
        const char* status;
        bool shownAfter;
        bool captureEnded;
    };
    const Case cases[] = {
        {"cancel", 0, true, false, nullptr, "Capture aborted.", true, true},
        {"cancel", 1, true, false, nullptr, "Capture aborted.", false, true},
        {"cancel", 2, false, false, nullptr, "Capture aborted.", true, true},
        {"", 2, true, false, "Capture Error :Reason unknown.", "Reason unknown.", false, true},
        {"no picture", 0, false, true, "Capture Error :no picture", "no picture", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        OptionsForm->OnCaptureRadio->SetItemIndex(c.afterCapture);
        MainForm->Hide();
        MainForm->MainHiddenAtCaptureStart = c.hiddenAtStart;
        MainForm->BeginCaptureState(1);
        MainForm->ZIDScreenCapture->SetLastCaptureError(c.error);
        // A window picker on the screen is such a helper.
        if (c.helperVisible) {
            WinPickerForm = new TWinPickerForm(nullptr);
            WinPickerForm->Show();
        }
        uitest::ScriptMessageBoxes(c.message ? std::vector<int>{mrOk} : std::vector<int>{});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        const int beeps = BeepCount();

        MainForm->ZIDScreenCaptureCaptureError(MainForm->ZIDScreenCapture);

        const auto& shown = uitest::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), boxes + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(shown.back().Text, c.message);
        }
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), c.status);
        EXPECT_EQ(MainForm->Visible(), c.shownAfter);
        EXPECT_EQ(MainForm->CaptureInProgress, !c.captureEnded);
        if (WinPickerForm) WinPickerForm->Free();
        WinPickerForm = nullptr;
    }
}

TEST_F(Services, ChangeToProgramFolder) {
    const auto before = std::filesystem::current_path();
    const std::string folder = MainForm->TempFolder.str() + "/program-folder/";
    std::filesystem::create_directories(folder);
    MainForm->ProgramFolder = folder.c_str();
    EXPECT_TRUE(MainForm->ChangeToProgramFolder());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder).parent_path());
    MainForm->ProgramFolder = (folder + "missing/").c_str();
    EXPECT_FALSE(MainForm->ChangeToProgramFolder());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder).parent_path()) << "left as it was";
    std::filesystem::current_path(before);
}

TEST_F(Services, MonitorReportOfTwoMonitors) {
    fake_->SetMonitors({desktop::MonitorInfo{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1040), true, "a"},
                        desktop::MonitorInfo{TRect(1920, -200, 3200, 824), TRect(1920, -170, 3200, 824), false, "b"}});
    fake_->SetWorkArea(TRect(0, 0, 1920, 1040));
    fake_->SetDpi(96);
    Screen->RefreshMonitors();
    EXPECT_EQ(MainForm->MonitorReportText().str(),
              "Screen Size: 1920x1080\r\n"
              "Desktop Size: 3200x1280\r\n"
              "Work Area: 1920x1040\r\n"
              "Pixels Per Inch: 96\r\n"
              "Monitor Count: 2\r\n"
              "  0. size: 1920x1080 workarea: 1920x1040 left: 0 top: 0 SCALE = 0\r\n"
              "  1. size: 1280x1024 workarea: 1280x994 left: 1920 top: -170 SCALE = 0\r\n"
              "Desktop Rect: 0,-200 to 3200,1080\r\n");
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->TBXItemDebugInfoClick(nullptr);
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, MainForm->MonitorReportText());
}

}  // namespace
