// The main window as the X server shows it, with its menu bar and the object toolbar, against
// a reference picture.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

using X11MainWindowPicture = ProgramFormsTest;

TEST_F(X11MainWindowPicture, MenusAndToolbarsLookAsBefore) {
    StartShown();  // with the options applied, as the program starts
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->Showing(); }));
    EXPECT_TRUE(uitest::ShowsReferencePicture(MainForm, std::string(APP_REFERENCE_DIR) + "/main-window.png", 24, 400));
}

}  // namespace
