// The update check's result dialog on a desktop with a window manager: it opens above the
// main window, and stays usable beside it.
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Hxutils_vtucheck.h"
#include "util/ui/UpdateResultForm.h"

#include <gtest/gtest.h>

namespace {

// A main window over most of the screen, active when the check is asked for (from its menu
// or from the tray menu): the dialog, centred on the screen, shows over it.
TEST(X11UpdateResultForm, OpensAboveTheActiveMainWindow) {
    desktop::IDesktop& d = desktop::Desktop::Current();
    TCustomForm* mainBefore = Application->MainForm();
    auto* main = CreateComponent<TForm>(Application);
    Application->SetMainFormForLayer(main);
    main->SetCaption("pictavo x11 main window");
    main->SetPosition(poDesigned);
    main->SetBounds(20, 20, Screen->Width() - 40, Screen->Height() - 40);
    main->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return d.IsWindowVisible(main->Handle()) && Screen->ActiveForm() == main; }));

    HWND owner = 0, shown = 0;
    TThread::ForceQueue(nullptr, [&] {
        TUpdateResultForm* f = TUpdateResultForm::Current;
        ASSERT_NE(f, nullptr);
        const TPoint middle(f->Left() + f->Width() / 2, f->Top() + f->Height() / 2);
        EXPECT_TRUE(uitest::WaitUntil([&] {
            HWND w = d.WindowFromPoint(middle);
            while (w && w != f->Handle() && w != main->Handle()) w = d.GetParent(w);
            shown = w;
            return shown == f->Handle();
        })) << "the dialog is not what shows at its own middle";
        owner = d.GetParent(f->Handle());
        f->DoneButton->Click();
    });
    HX_ShowUpdateResultDialog("", "", "Update Check for: Pictavo", "Could not determine web page to check.", "");
    EXPECT_NE(shown, main->Handle()) << "the dialog opened beneath the main window";
    EXPECT_EQ(owner, main->Handle()) << "kept above the main window";

    Application->SetMainFormForLayer(mainBefore);
    main->Free();
}

}  // namespace
