// The shell list with the image layer's thumbnail loader installed: shown files get their
// thumbnails, a damaged one keeps its icon.
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "ViewTestUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

using viewtest::SavePicture;

TEST(ShellListThumbnails, ShownImagesGetThumbnailsAndADamagedFileKeepsItsIcon) {
    ScratchDir dir;
    SavePicture(dir.File("a.jpg"), 1920, 1080);
    SavePicture(dir.File("b.png"), 300, 200);
    ScratchDir::Write(dir.File("c.png"), "\x89PNG\r\n\x1a\n damaged");
    ScratchDir::Write(dir.File("d.txt"), "not an image");

    TIEThumbnailLoader loader(2);
    SetThumbnailLoader(&loader);
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(0, 0, 600, 400);
    auto* list = new TJamShellList(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 580, 380);
    list->SetViewStyle(vsIcon);
    list->SetThumbnails(true);
    list->SetThumbnailWidth(160);
    list->SetThumbnailHeight(120);
    list->SetPath(AnsiString(dir.Path()));
    form->Show();

    auto state = [&](int i) { return list->ThumbnailState(i); };
    EXPECT_TRUE(uitest::WaitUntil([&] {
        return state(0) == jtsReady && state(1) == jtsReady && state(2) == jtsFailed;
    })) << state(0) << state(1) << state(2);
    EXPECT_EQ(list->GetCaption(3), "d.txt");
    EXPECT_NE(state(3), jtsReady);

    // Another size makes them anew; the list asks again for what it shows.
    list->SetThumbnailWidth(96);
    EXPECT_TRUE(uitest::WaitUntil([&] { return state(0) == jtsReady && state(1) == jtsReady; }));

    form->Hide();
    form->Free();
    SetThumbnailLoader(nullptr);
}

}  // namespace
