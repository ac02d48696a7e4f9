// The image save and open dialogs, answered through the dialog script: the custom-controls
// panel and its events, the preview of what a save would write, the parameter pages that
// set the save parameters, the BMP header of the OS/2 filter, and the open dialog's preview.
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/IOParamsForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/OpenImageEnDialog.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using viewtest::FillPattern;

namespace {

int ByteAt(const std::string& path, size_t offset) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(offset));
    return in.get();
}

std::string TempFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override {
        view = new TImageEnView(Application);
        FillPattern(view->IEBitmap(), 64, 48);
        dialog = CreateComponent<TSaveImageEnDialog>(Application);
        dialog->SetFilter("JPEG Bitmap (JPG)|*.jpg|Windows Bitmap (BMP)|*.bmp|OS/2 Bitmap (BMP)|*.bmp|"
                          "Portable Network Graphics (PNG)|*.png");
        dialog->SetAttachedImageEnView(view);
        view->IO()->SimplifiedParamsDialogs = false;
        view->IO()->PreviewsParams = TIOPreviewsParams{ioppDefaultLockPreview};
    }
    void TearDown() override {
        dialog->Free();
        view->Free();
    }
    // The JPEG page, its quality set; OK.
    static void SetQuality(int quality) {
        uitest::WhenModal([quality](TCustomForm* f) {
            auto* form = dynamic_cast<TIOParamsForm*>(f);
            ASSERT_TRUE(form);
            EXPECT_EQ(form->Caption(), "JPEG Parameters");
            EXPECT_TRUE(form->LockPreviewCheck->Checked());
            auto* slider = dynamic_cast<TTrackBar*>(form->Setting("Quality"));
            ASSERT_TRUE(slider);
            slider->SetPosition(quality);
            form->OkButton->Click();
        });
    }
    int64_t PreviewBytes() {
        EXPECT_TRUE(uitest::WaitUntil([&] { return !dialog->PreviewBusy(); }));
        return dialog->PreviewResult().Bytes;
    }

    TImageEnView* view = nullptr;
    TSaveImageEnDialog* dialog = nullptr;
};

TEST_F(SaveDialog, TheCustomControlsPanelLivesThroughOneRunWithItsEvents) {
    std::vector<std::string> events;
    TCheckBox* check = nullptr;
    bool checkedAtDestroy = false;
    dialog->OnShow = TNotifyEvent::FromFunction([&](TObject*) { events.push_back("show"); });
    dialog->OnClose = TNotifyEvent::FromFunction([&](TObject*) { events.push_back("close"); });
    dialog->OnCreateCustomControls = TNotifyEvent::FromFunction([&](TObject*) {
        events.push_back("create");
        check = CreateComponent<TCheckBox>(dialog->CustomControlsPanel());
        check->SetParent(dialog->CustomControlsPanel());
        check->SetCaption("Remove all meta data (image comments)");
        check->SetBounds(300, 0, 250, 23);
    });
    dialog->OnDestroyCustomControls = TNotifyEvent::FromFunction([&](TObject*) {
        events.push_back("destroy");
        checkedAtDestroy = check->Checked();
    });
    dialog->SetFileName("shot.png");
    uitest::ScriptDialogs({[&](TCommonDialog*) {
        events.push_back("run");
        EXPECT_EQ(check->Parent(), dialog->CustomControlsPanel());
        EXPECT_GE(dialog->CustomControlsPanel()->Width(), 550) << "room for the caller's check box";
        check->SetChecked(true);
        return false;
    }});
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "run", "close", "destroy"}));
    EXPECT_TRUE(checkedAtDestroy);
    EXPECT_EQ(dialog->CustomControlsPanel(), nullptr) << "the panel and its controls are gone";
}

TEST_F(SaveDialog, ThePreviewShowsTheSizeTheChosenQualityWrites) {
    const std::string path = TempFile("quality.jpg");
    dialog->SetFileName("shot.jpg");
    dialog->SetFilterIndex(4);
    uitest::ScriptDialogs({[&](TCommonDialog*) {
        EXPECT_EQ(dialog->FilterIndex(), 1) << "the filter of the name's type";
        EXPECT_EQ(dialog->CurrentFileType(), ioJPEG);
        view->IO()->Params.JPEG_Quality = 95;
        dialog->DialogNameTyped("shot.png");  // a change of format encodes again
        dialog->DialogNameTyped("shot.jpg");
        const int64_t fine = PreviewBytes();
        EXPECT_GT(fine, 0);
        EXPECT_EQ(dialog->PreviewSizeLabel()->Caption(), "File size: " + IEByteSizeText(fine));
        EXPECT_EQ(dialog->PreviewView()->IEBitmap()->Width(), 64) << "the image as read back";
        SetQuality(20);
        dialog->AdvancedButton()->Click();
        EXPECT_EQ(view->IO()->Params.JPEG_Quality, 20);
        EXPECT_LT(PreviewBytes(), fine);
        dialog->SetFileName(path.c_str());
        return true;
    }});
    ASSERT_TRUE(dialog->Execute());
    view->IO()->SaveToFile(dialog->FileName());
    TIEBitmap loaded;
    TImageEnIO in(&loaded);
    ASSERT_TRUE(in.LoadFromFile(path.c_str()));
    EXPECT_EQ(in.Params.JPEG_Quality, 20);
}

TEST_F(SaveDialog, ThePageFollowsEveryChangeWhileLocked) {
    TIOParams params;
    params.Assign(view->IO()->Params);
    auto* form = CreateComponent<TIOParamsForm>(Application);
    form->Prepare(view->IEBitmap(), params, ioJPEG, true, true);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !form->PreviewBusy(); }));
    const int64_t before = form->PreviewResult().Bytes;
    EXPECT_EQ(form->Setting("Horizontal DPI"), nullptr) << "simplified: the main settings only";
    static_cast<TTrackBar*>(form->Setting("Quality"))->SetPosition(10);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !form->PreviewBusy(); }));
    EXPECT_LT(form->PreviewResult().Bytes, before);
    EXPECT_NE(form->SizeLabel->Caption().Pos("File size: "), 0);
    form->ApplyTo(params);
    EXPECT_EQ(params.JPEG_Quality, 10);
    form->Free();
}

TEST_F(SaveDialog, TheOs2FilterWritesTheOs2Header) {
    const std::string path = TempFile("os2.bmp");
    for (int filter : {3, 2}) {
        dialog->SetFileName("shot.bmp");
        uitest::ScriptDialogs({[&](TCommonDialog*) {
            dialog->SetFilterIndex(filter);
            dialog->SetFileName(path.c_str());
            return true;
        }});
        ASSERT_TRUE(dialog->Execute());
        view->IO()->SaveToFile(dialog->FileName());
        // The OS/2 header is 12 bytes long, the Windows one 40.
        EXPECT_EQ(ByteAt(path, 14), filter == 3 ? 12 : 40) << filter;
    }
}

// A picture above the preview's limit is encoded as a reduced copy on the worker, its size
// estimated from that copy's: the request copies nothing, and what the worker does (which a
// Cancel of the dialog waits for) does not grow with the picture. A preview whose own memory
// runs short says so, not that the format cannot write the picture.
TEST_F(SaveDialog, ALargePictureIsPreviewedFromAReducedCopy) {
    const int width = 2700, height = 1600;
    ASSERT_GT(int64_t(width) * height, kIEPreviewPixels);
    FillPattern(view->IEBitmap(), width, height);
    dialog->SetFileName("shot.png");
    uitest::ScriptDialogs({[&](TCommonDialog*) {
        EXPECT_TRUE(uitest::WaitUntil([&] { return !dialog->PreviewBusy(); }));
        const TIEEncodeResult& r = dialog->PreviewResult();
        EXPECT_TRUE(r.Reduced);
        if (!r.Encoded) {
            ADD_FAILURE() << "nothing encoded";
            return false;
        }
        EXPECT_LE(int64_t(r.Encoded->Width()) * r.Encoded->Height(), kIEPreviewPixels);
        EXPECT_NEAR(double(r.Encoded->Width()) / r.Encoded->Height(), double(width) / height, 0.01);
        EXPECT_LE(int64_t(dialog->PreviewView()->IEBitmap()->Width()) * dialog->PreviewView()->IEBitmap()->Height(),
                  kIEPreviewPixels);
        EXPECT_EQ(dialog->PreviewSizeLabel()->Caption(), "File size: about " + IEByteSizeText(r.Bytes) + " (estimated)");
        // JPEG 2000's slow encoder gets a smaller copy still: what a Cancel waits for stays short.
        dialog->DialogNameTyped("shot.jp2");
        EXPECT_TRUE(uitest::WaitUntil([&] { return !dialog->PreviewBusy(); }));
        const TIEEncodeResult& j = dialog->PreviewResult();
        EXPECT_TRUE(j.Reduced);
        if (j.Encoded) {
            EXPECT_LE(int64_t(j.Encoded->Width()) * j.Encoded->Height(), kIEPreviewPixelsJpeg2000);
        }
        return false;
    }});
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(view->IEBitmap()->Width(), width) << "the picture itself as it was";

    // The estimate from a reduced copy is near what the whole picture writes.
    TIEBitmap small;
    FillPattern(&small, 200, 150);
    TIOParams params;
    const TIEEncodeResult whole = TIEEncodePreview::Encode(small, params, ioBMP);
    const TIEEncodeResult reduced = TIEEncodePreview::Encode(small, params, ioBMP, 200 * 150 / 4);
    EXPECT_FALSE(whole.Reduced);
    EXPECT_TRUE(reduced.Reduced);
    EXPECT_NEAR(double(reduced.Bytes), double(whole.Bytes), 0.1 * double(whole.Bytes));

    TIEEncodeResult shortOfMemory;
    {
        const TPictureMemoryBudget budget(1024);
        shortOfMemory = TIEEncodePreview::Encode(small, params, ioPNG, 1000);
    }
    EXPECT_TRUE(shortOfMemory.OutOfMemory);
    EXPECT_EQ(IEEncodeResultText(shortOfMemory), "No preview: not enough memory");
}

TEST(OpenDialog, ThePreviewDecodesTheFilePointedAt) {
    TIEThumbnailLoader loader(1);
    TThumbnailLoader* previous = ThumbnailLoader();
    SetThumbnailLoader(&loader);
    const std::string png = TempFile("preview.png");
    TIEBitmap picture;
    FillPattern(&picture, 40, 20);
    TImageEnIO(&picture).SaveToFile(png.c_str());

    auto* dialog = CreateComponent<TOpenImageEnDialog>(Application);
    dialog->SetFileName(png.c_str());
    uitest::ScriptDialogs({[&](TCommonDialog*) {
        EXPECT_EQ(dialog->PreviewFile().str(), png);
        EXPECT_TRUE(uitest::WaitUntil([&] { return !dialog->PreviewBusy(); }));
        EXPECT_EQ(dialog->PreviewView()->IEBitmap()->Width(), 40);
        EXPECT_EQ(dialog->PreviewView()->IEBitmap()->GetPixels(3, 5), picture.GetPixels(3, 5));
        EXPECT_NE(dialog->PreviewInfoLabel()->Caption().Pos("File size: "), 0);
        dialog->DialogFileChanged("");
        EXPECT_TRUE(dialog->PreviewView()->IEBitmap()->IsEmpty()) << "a folder or nothing shows nothing";
        return false;
    }});
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->PreviewPanel(), nullptr);
    dialog->Free();
    SetThumbnailLoader(previous);
}

}  // namespace
