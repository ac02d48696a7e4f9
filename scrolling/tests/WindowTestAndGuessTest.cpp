// The window test and the scroll-settings guess on the fake desktop: the report of what
// moved the document's window, the options chosen from the results, the probed line steps
// per grid step, and Escape in the middle.
#include "capturectl/CPKeyHook.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/SpinEdit.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using scrolltest::ScrollDocument;

// A window of 120 x 277 (240 content rows; a wheel notch scrolls 40 either way) onto a
// document of 200 x 600: 80 columns to scroll across.
ScrollDocument TestedDocument() {
    ScrollDocument doc;
    doc.W = 120;
    doc.H = 277;
    doc.DocW = 200;
    doc.DocH = 600;
    return doc;
}

// The document's window, but every grab shows a different picture: content that never
// stands still, and more than a blinking caret.
class RestlessDesktop : public scrolltest::DocumentDesktop {
public:
    using DocumentDesktop::DocumentDesktop;
    bool GrabScreen(const TRect& rect, TBitmap& bitmap) override {
        if (!DocumentDesktop::GrabScreen(rect, bitmap)) return false;
        std::memset(bitmap.ScanLine(0), ++grabs_, size_t(bitmap.Width()) * 4);
        return true;
    }

private:
    int grabs_ = 0;
};

const std::string kAppLine = "Application being captured: viewer (ScrollDocument)\r\n";

class WindowTestAndGuess : public scrolltest::ScrollingCaptureTest {
protected:
    void Target(const ScrollDocument& doc) {
        Show(doc);
        form->TargetProcessFileName = "viewer";
        form->TargetClassName = "ScrollDocument";
        // The document's fixed bands, as a guess of margins would give them.
        form->SpinEdit_WindowMargin_Top->SetValue(ScrollDocument::kToolbar);
        form->SpinEdit_WindowMargin_Bottom->SetValue(ScrollDocument::kStatus);
    }
    std::string Report() const { return form->MemoAppInfo->Text().str(); }
    // Both axes' scroll-by and method list indices and row multipliers.
    std::string Settings() const {
        const auto axis = [](const TComboBox* by, const TComboBox* method, const TacNumberEdit* mult) {
            return std::to_string(by->ItemIndex()) + "/" + std::to_string(method->ItemIndex()) + "/" +
                   std::to_string(mult->Value());
        };
        return axis(form->ComboBox_Vert_ScrollBy, form->ComboBox_Vert_ScrollMethod, form->acNumberEditByRowMult_Vert) +
               " " +
               axis(form->ComboBox_Horz_ScrollBy, form->ComboBox_Horz_ScrollMethod, form->acNumberEditByRowMult_Horz);
    }
};

// Here the scroll bars read -1, so nothing "works"; every method that moves the still content
// might. Line messages win, with the line steps per grid step whose overlap comes nearest
// 100 rows (240 - 3 x 40 = 120 rows; 4 steps leave 80, no nearer) and columns (two steps of
// 40 leave 40; a third goes no further). The test leaves the window at its top-left.
TEST_F(WindowTestAndGuess, AScrollingWindowMightScrollEveryWayButByPosition) {
    const ScrollDocument doc = TestedDocument();
    Target(doc);
    form->Show();
    form->CaptureState.VertPositionTrusted = form->CaptureState.HorzPositionTrusted = true;
    form->TestWindow();
    EXPECT_FALSE(form->Visible()) << "the wizard hides for the grabs";
    EXPECT_TRUE(form->StaticContent);
    EXPECT_EQ(Report(), kAppLine +
                            "Window Message vertical page scroll *might* work.\r\n"
                            "Window Message horizontal page scroll *might* work.\r\n"
                            "Window Message vertical line scroll *might* work.\r\n"
                            "Window Message horizontal line scroll *might* work.\r\n"
                            "Simulated PageDown key *might* work.\r\n"
                            "Summary: Vertical AND horizontal content found.\r\n");
    EXPECT_EQ(Settings(), "1/1/3 1/1/2") << "by single rows, Send Windows Messages";
    EXPECT_TRUE(form->VertContentFound);
    EXPECT_TRUE(form->HorzContentFound);
    for (int p = 0; p < wtProbeCount; ++p) EXPECT_FALSE(form->TestResults.Works[p]) << p;
    EXPECT_FALSE(form->TestResults.MightWork[wtVertPosition]);
    EXPECT_FALSE(form->TestResults.MightWork[wtHorzPosition]);
    EXPECT_FALSE(form->CaptureState.VertPositionTrusted);
    EXPECT_FALSE(form->CaptureState.HorzPositionTrusted);
    const ScrollDocument scrolled = desk->Scrolled();
    EXPECT_EQ(scrolled.X, 0);
    EXPECT_EQ(scrolled.Y, 0);
    EXPECT_EQ(form->CaptureState.CurrentColumn, 0);
    EXPECT_EQ(form->CaptureState.CurrentRow, 0);
    EXPECT_EQ(desk->StrayWheels(), 0);
}

// A white window, and one whose content never stands still: no method can be told to work,
// so the report holds the warning and neither axis scrolls.
TEST_F(WindowTestAndGuess, NothingFoundGivesTheWarningAndDontScroll) {
    const std::string attention =
        "\r\nATTENTION: A number of methods were attempted to scroll the contents of the target window, but "
        "nothing worked.\r\n\r\nSometimes when this happens it simply means you have to first click inside the "
        "actual content area of the window to be captured.\r\n\r\nYou could try clicking inside the target window "
        "where the content is, and then click the \"Re-test\" button; or choose manual scroll method below.\r\n\r\n"
        "Alternatively, if you selected a full application window, click the \"Back\" button and re-select a more "
        "specific scrollable content area.";
    for (bool restless : {false, true}) {
        SCOPED_TRACE(restless);
        ScrollDocument doc = TestedDocument();
        doc.White = !restless;
        Target(doc);
        if (restless) {
            auto shown = std::make_unique<RestlessDesktop>(doc, TPoint(100, 80));
            desk = shown.get();
            desktop::Desktop::Replace(std::move(shown));
            form->TargetWindow = desk->Window();
        }
        form->ComboBox_Vert_ScrollBy->SetItemIndex(0);
        form->ComboBox_Horz_ScrollBy->SetItemIndex(1);
        form->TestWindow();
        EXPECT_EQ(form->StaticContent, !restless);
        EXPECT_EQ(Report(), kAppLine + attention);
        EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 2);
        EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 2);
        EXPECT_FALSE(form->VertContentFound || form->HorzContentFound);
    }
}

// What the results choose, axis by axis. A line method sends one line per step while it
// probes; a probe that finds nothing falls back to pages (vertical) or no scrolling
// (horizontal).
TEST_F(WindowTestAndGuess, TheResultsChooseTheSettings) {
    struct Case {
        const char* name;
        bool vertical;
        std::vector<TWindowTestProbe> works, might;
        bool white;
        int scrollBy, method, multiplier;  // multiplier -1: not looked at
    };
    const auto V = true, H = false;
    for (const Case& c : {
             Case{"line might", V, {}, {wtVertLineMessage, wtVertPageMessage}, false, 1, 1, 3},
             Case{"line might, nothing probed", V, {}, {wtVertLineMessage, wtVertPageMessage}, true, 0, 1, -1},
             Case{"page might only", V, {}, {wtVertPageMessage, wtPageDownKey}, false, 0, 1, -1},
             Case{"key might only", V, {}, {wtPageDownKey}, false, 0, 0, -1},
             Case{"key works over page might", V, {wtPageDownKey}, {wtVertPageMessage}, false, 0, 0, -1},
             Case{"position might: it cannot be set", V, {}, {wtVertPosition}, false, 0, 1, -1},
             Case{"horizontal line might", H, {}, {wtHorzLineMessage}, false, 1, 1, 2},
             Case{"horizontal page only", H, {}, {wtHorzPageMessage}, false, 2, 1, -1},
         }) {
        SCOPED_TRACE(c.name);
        ScrollDocument doc = TestedDocument();
        doc.White = c.white;
        Target(doc);
        form->TestResults = TWindowTestResults();
        for (TWindowTestProbe p : c.works) form->TestResults.Works[p] = true;
        for (TWindowTestProbe p : c.might) form->TestResults.MightWork[p] = true;
        TComboBox* by = c.vertical ? form->ComboBox_Vert_ScrollBy : form->ComboBox_Horz_ScrollBy;
        TComboBox* method = c.vertical ? form->ComboBox_Vert_ScrollMethod : form->ComboBox_Horz_ScrollMethod;
        TacNumberEdit* mult = c.vertical ? form->acNumberEditByRowMult_Vert : form->acNumberEditByRowMult_Horz;
        by->SetItemIndex(-1);
        method->SetItemIndex(-1);
        mult->SetValue(77);
        form->BeginInterruptible();
        form->GuessScrollSettings(c.vertical);
        form->EndInterruptible();
        EXPECT_EQ(by->ItemIndex(), c.scrollBy);
        EXPECT_EQ(method->ItemIndex(), c.method);
        if (c.multiplier >= 0) {
            EXPECT_EQ(mult->Value(), c.multiplier);
        }
    }
}

// Escape after the first page message: the report so far and "User aborted tests.", the
// vertical options from that one result, and the window left where the test took it.
TEST_F(WindowTestAndGuess, EscapeEndsTheTestWithTheResultsSoFar) {
    const ScrollDocument doc = TestedDocument();
    Target(doc);
    steps.onSleep = [this](int) {
        const auto& input = desk->Input();
        const bool paged = std::any_of(input.begin(), input.end(), [](const desktop::FakeInput& i) {
            return i.What == desktop::FakeInput::Key && i.Code == desktop::VK_NEXT;
        });
        if (!paged) return;
        TKeyStates states{};
        states.KeyDown = true;
        states.VirtualKey = desktop::VK_ESCAPE;
        TKeyNames names{};
        form->CPKeyHookKey(nullptr, states, names);
    };
    form->ComboBox_Horz_ScrollBy->SetItemIndex(0);
    form->TestWindow();
    EXPECT_EQ(Report(), kAppLine +
                            "Window Message vertical page scroll *might* work.\r\n"
                            "User aborted tests.\r\n");
    EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 0) << "by pages";
    EXPECT_EQ(form->ComboBox_Vert_ScrollMethod->ItemIndex(), 1) << "messages";
    EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 2);
    EXPECT_EQ(desk->Scrolled().Y, doc.Page()) << "not reset";
}

// The target's program ends after the first page message: nothing more goes to where it
// was, and the report says why the test ended.
TEST_F(WindowTestAndGuess, AClosedTargetEndsTheTestAndSaysSo) {
    Target(TestedDocument());
    size_t inputAtClose = 0;
    steps.onSleep = [&](int) {
        const auto& input = desk->Input();
        const bool paged = std::any_of(input.begin(), input.end(), [](const desktop::FakeInput& i) {
            return i.What == desktop::FakeInput::Key && i.Code == desktop::VK_NEXT;
        });
        if (!paged || inputAtClose) return;
        desk->RemoveWindow(desk->Window());
        inputAtClose = input.size();
    };
    form->TestWindow();
    ASSERT_GT(inputAtClose, 0u);
    EXPECT_EQ(Report(), kAppLine + "The window being captured was closed.\r\n");
    for (size_t i = inputAtClose; i < desk->Input().size(); ++i)
        EXPECT_EQ(desk->Input()[i].What, desktop::FakeInput::Warp) << "only the pointer is put back";
}

}  // namespace
