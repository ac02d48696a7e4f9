// Every X window the program makes for a form goes with the form: a window left behind
// per form shown would pile up over a long session of captures. The one window that stays
// is the application's never-mapped group leader, made once.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct FormKind {
    const char* name;
    TFormBorderStyle border;
    TFormStyle style;
    bool ownedByForm;  // as the capture prompt, which its overlay owns and frees
};

class X11WindowLeak : public ::testing::TestWithParam<FormKind> {
protected:
    std::vector<uint32_t> OwnWindows() { return x.WindowsOfProcess(long(getpid())); }
    std::string Describe(const std::vector<uint32_t>& windows) {
        std::string s;
        for (uint32_t w : windows) {
            const auto [width, height] = x.Size(w);
            s += " " + std::to_string(w) + ":" + std::to_string(width) + "x" + std::to_string(height);
        }
        return s;
    }
    X11Probe x;
};

TEST_P(X11WindowLeak, AFreedFormLeavesNoWindowBehind) {
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    (void)Application->Handle();
    Application->ProcessMessages();
    const std::vector<uint32_t> before = OwnWindows();
    ASSERT_FALSE(before.empty()) << "the application's window carries the process id";
    for (int round = 0; round < 2; ++round) {
        TForm* owner = GetParam().ownedByForm ? CreateComponent<TForm>(Application) : nullptr;
        auto* form = CreateComponent<TForm>(owner ? static_cast<TComponent*>(owner) : Application);
        form->SetBorderStyle(GetParam().border);
        form->SetFormStyle(GetParam().style);
        form->SetPosition(poDesigned);
        form->SetBounds(80, 90, 260, 180);
        form->Show();
        form->Repaint();
        const uint32_t w = form->Handle();
        ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w); }));
        const std::vector<uint32_t> shown = OwnWindows();
        ASSERT_NE(std::find(shown.begin(), shown.end(), w), shown.end()) << "the probe sees the form's window";
        form->Hide();
        if (owner) owner->Free();
        else form->Free();
        ASSERT_TRUE(uitest::WaitUntil([&] { return !x.Exists(w); }));
    }
    Application->ProcessMessages();
    EXPECT_TRUE(uitest::WaitUntil([&] { return OwnWindows() == before; }))
        << "before:" << Describe(before) << "\nafter:" << Describe(OwnWindows());
}

// An overlay's window outlives its form and serves the next overlay: one window stays,
// however many overlays come and go, and no other form takes it.
TEST(X11OverlayWindow, OneWindowServesOneOverlayAfterAnother) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    (void)Application->Handle();
    Application->ProcessMessages();
    const auto ownWindows = [&] { return x.WindowsOfProcess(long(getpid())).size(); };
    const size_t before = ownWindows();
    uint32_t first = 0;
    for (int round = 0; round < 3; ++round) {
        auto* overlay = CreateComponent<TForm>(Application, TOverlayWindow{});
        EXPECT_TRUE(overlay->OverrideRedirect());
        EXPECT_EQ(overlay->BorderStyle(), bsNone);
        EXPECT_EQ(overlay->FormStyle(), fsStayOnTop);
        overlay->SetBounds(40, 50, 300, 200);
        overlay->Show();
        const uint32_t w = overlay->Handle();
        ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w); }));
        if (round == 0) first = w;
        EXPECT_EQ(w, first) << "round " << round << " has a window of its own";
        EXPECT_EQ(x.Size(w), std::make_pair(300, 200));
        overlay->Free();
        ASSERT_TRUE(uitest::WaitUntil([&] { return !x.Viewable(w); }));
        EXPECT_TRUE(x.Exists(w)) << "the window is kept";
    }
    EXPECT_LE(ownWindows(), before + 1);

    auto* plain = CreateComponent<TForm>(Application);
    plain->SetBorderStyle(bsNone);
    plain->SetFormStyle(fsStayOnTop);
    const uint32_t plainWindow = plain->Handle();
    EXPECT_NE(plainWindow, first) << "only overlays take the kept window";
    plain->Free();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(plainWindow); }));
}

INSTANTIATE_TEST_SUITE_P(Forms, X11WindowLeak,
                         ::testing::Values(FormKind{"Normal", bsSizeable, fsNormal, false},
                                           FormKind{"StayOnTop", bsSizeable, fsStayOnTop, false},
                                           FormKind{"SingleStayOnTopOwned", bsSingle, fsStayOnTop, true},
                                           FormKind{"DialogStayOnTop", bsDialog, fsStayOnTop, false},
                                           FormKind{"BorderlessStayOnTop", bsNone, fsStayOnTop, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
