// The options dialog shown by the X server, page by page: each page's picture is kept in the
// test-artifact folder for a person to look at, and every shown row lies inside its page.
#include "app/OptionsCatalogue.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/graphics/Bitmap.h"
#include "platform/testsupport/TestArtifacts.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

using X11OptionsPages = ProgramFormsTest;

TEST_F(X11OptionsPages, EachPageShowsItsRowsWithinItsBounds) {
    CreateForms();
    OptionsForm->Show();
    ASSERT_TRUE(uitest::WaitUntil([] { return OptionsForm->Showing(); }));
    const std::string dir = testsupport::ArtifactDir("app/X11OptionsPages");
    for (const TOptionPage& page : OptionPages()) {
        SCOPED_TRACE(page.Name);
        auto* sheet = static_cast<TTabSheet*>(OptionsForm->FindComponent(page.Name));
        OptionsForm->OptionTreePageControl->SetActivePage(sheet);
        uitest::ProcessEvents();
        TBitmap picture;
        uitest::GrabControl(OptionsForm, &picture);
        EXPECT_GT(picture.Width(), 0);
        picture.SaveToFile((dir + page.Name + ".bmp").c_str());

        // The internal page is never shown: its rows may run past its edge.
        if (sheet == OptionsForm->FindComponent("TabSheetInternal")) continue;
        for (const TOptionRow& row : OptionRows()) {
            if (row.Page != std::string(page.Name) || *row.Parent || row.Hidden || !row.HasControl()) continue;
            auto* control = static_cast<TControl*>(OptionsForm->FindComponent(row.Name));
            EXPECT_LE(control->Left() + control->Width(), sheet->ClientWidth()) << row.Name;
            EXPECT_LE(control->Top() + control->Height(), sheet->ClientHeight()) << row.Name;
        }
    }
    OptionsForm->Hide();
}

}  // namespace
