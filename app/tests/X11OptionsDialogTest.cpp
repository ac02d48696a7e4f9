// The options dialog under a real window manager: its close request and a window message
// WM_CLOSE from another program leave it open; the quit protocol's wParam 98 also cancels
// the save at exit; the dialogs it opens come above it.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/ToolsManagerEditor.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/WindowMessage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class X11OptionsDialog : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        StartShown();
    }
    void TearDown() override {
        if (OptionsForm && OptionsForm->Visible()) OptionsForm->Hide();
        ProgramFormsTest::TearDown();
    }
    // Posted as another program would, through the system's desktop rather than the fake.
    static void PostFromOutside(uint32_t w, UINT msg, uint32_t wParam, uint64_t lParam) {
        auto fake = desktop::Desktop::Replace(nullptr);
        const bool posted =
            desktop::Desktop::Current().PostWindowMessage(HWND(w), desktop::WindowMessage{msg, wParam, lParam});
        desktop::Desktop::Replace(std::move(fake));
        ASSERT_TRUE(posted);
    }
    // In the window manager's stacking of the clients, upper lies above lower.
    bool StacksAbove(uint32_t upper, uint32_t lower) {
        const std::vector<uint32_t> order = x.ClientStacking();
        const auto at = [&](uint32_t win) { return std::find(order.begin(), order.end(), win) - order.begin(); };
        return at(upper) < long(order.size()) && at(lower) < at(upper);
    }
    X11Probe x;
};

TEST_F(X11OptionsDialog, CloseRequestsLeaveTheDialogOpen) {
    OptionsForm->DoShowTheForm();
    const uint32_t w = uint32_t(OptionsForm->Handle());
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w); }, 10000));
    MainForm->ShouldSaveOnExit = true;

    // Handled in order: once the quit message has cleared the flag, the window manager's
    // request and the plain WM_CLOSE before it have been handled too.
    x.RequestClose(w);
    PostFromOutside(w, WM_CLOSE, 0, 0);
    PostFromOutside(w, WM_CLOSE, 98, 99);
    ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->ShouldSaveOnExit; }, 10000));
    EXPECT_TRUE(OptionsForm->Visible());
    EXPECT_TRUE(x.Viewable(w));
}

// External Tools > "Edit External 3rd Party Tool Menu" > Add: "Tool Properties" opens above
// the stay-on-top options and the tool list, with the keyboard, and the tool list has the
// keyboard again once it closes. It had opened beneath the options, out of reach.
TEST_F(X11OptionsDialog, ToolPropertiesOpenAboveTheOptions) {
    OptionsForm->DoShowTheForm();
    const uint32_t options = uint32_t(OptionsForm->Handle());
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(options) && x.ActiveWindow() == options; }));
    bool listAbove = false, propertiesAbove = false, listActiveAgain = false;
    uint32_t list = 0, owner = 0;
    uitest::WhenModal([&](TCustomForm* toolList) {
        auto* editor = dynamic_cast<TToolsManagerEditor_Form*>(toolList);
        ASSERT_NE(editor, nullptr);
        list = uint32_t(editor->Handle());
        listAbove = uitest::WaitUntil([&] { return x.ActiveWindow() == list && StacksAbove(list, options); });
        uitest::WhenModal([&](TCustomForm* properties) {
            EXPECT_EQ(properties->Caption(), "Tool Properties");
            const uint32_t w = uint32_t(properties->Handle());
            propertiesAbove = uitest::WaitUntil([&] {
                return x.ActiveWindow() == w && StacksAbove(w, options) && StacksAbove(w, list);
            });
            owner = x.TransientFor(w);
            properties->SetModalResult(mrCancel);
        });
        uitest::Click(editor->AddBtn);
        listActiveAgain = uitest::WaitUntil([&] { return x.ActiveWindow() == list && editor->Active(); });
        toolList->SetModalResult(mrCancel);
    });
    OptionsForm->EditToolsMenuButton->Click();
    EXPECT_TRUE(listAbove);
    EXPECT_TRUE(propertiesAbove) << "Tool Properties opened beneath the options";
    EXPECT_EQ(owner, list) << "transient for the tool list it came from";
    EXPECT_TRUE(listActiveAgain);
    EXPECT_TRUE(uitest::WaitUntil([&] { return x.ActiveWindow() == options; })) << "and the options after it";
}

}  // namespace
