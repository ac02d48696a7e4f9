// Printing from the main window into the test's PDF file: the image's place and size on the
// page, inversion, the caption's enlargement, a printer that cannot begin, the preview's
// edits kept, the quick-print caption and the set-up dialog's choice.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/PostCapture2Form.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEPrintPreviewForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/PdfPages.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/mount.h>

namespace {

constexpr int kDpi = 50;  // of the rendered pages

class Print : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        OptionsForm->CheckBoxAddCaptionToEveryPrint->SetChecked(false);
        OptionsForm->CheckBoxInvertPrinting->SetChecked(false);
        OptionsForm->RadioGroupPrintOrientation2->SetItemIndex(0);
    }
    // The editor's image: width x height black pixels at dpi, a white bar in the middle
    // third when bar is set.
    void SetImage(int width, int height, int dpi, bool bar = false) {
        TIEBitmap* b = MainForm->ImageEnWin->IEBitmap();
        b->Allocate(width, height);
        b->Fill(0);
        if (bar) b->FillRect(width / 3, 0, 2 * width / 3 - 1, height - 1, 0xFFFFFF);
        MainForm->SetViewDpi(MainForm->ImageEnWin, dpi, dpi);
        MainForm->ImageEnWin->ImageChange();
    }
    QImage Page() {
        EXPECT_TRUE(std::filesystem::exists(printedPdf_)) << "nothing printed";
        return uitest::RenderPdfPage(printedPdf_, kDpi);
    }
    // The bounding box of the page's dark pixels (empty when none).
    static QRect Dark(const QImage& page) {
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        return box;
    }
    TIOPrintPreviewParams& Params() { return MainForm->ImageEnWin->IO()->PrintPreviewParams; }
};

TEST_F(Print, PlacesTheImageByCellAndMargins) {
    SetImage(200, 100, 100, false);  // 2 x 1 inches
    Params().Size = iesSPECIFIEDSIZE;
    const struct {
        int cell;
        double left, top, right, bottom;
    } cases[] = {{0, 0.5, 0.5, 0.5, 0.5}, {4, 0.5, 0.5, 0.5, 0.5}, {8, 0.5, 0.5, 0.5, 0.5},
                 {0, 1, 2, 0.25, 1.5},    {4, 1, 2, 0.25, 1.5},    {8, 1, 2, 0.25, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell) + ", left margin " + std::to_string(c.left));
        Params().Position = c.cell;
        Params().MarginLeft = c.left, Params().MarginTop = c.top;
        Params().MarginRight = c.right, Params().MarginBottom = c.bottom;
        std::filesystem::remove(printedPdf_);
        MainForm->PrintScreenshotQuickItemClick(nullptr);
        const QImage page = Page();
        ASSERT_FALSE(page.isNull());
        const TRect e = IEPrintLayout(page.width(), page.height(), kDpi, kDpi, c.left, c.top, c.right, c.bottom,
                                      TIEVerticalPos(c.cell / 3), TIEHorizontalPos(c.cell % 3), iesSPECIFIEDSIZE, 2,
                                      1, 200, 100, 100, 100);
        const QRect dark = Dark(page);
        EXPECT_NEAR(dark.left(), e.Left, 2);
        EXPECT_NEAR(dark.top(), e.Top, 2);
        EXPECT_NEAR(dark.right() + 1, e.Right, 2);
        EXPECT_NEAR(dark.bottom() + 1, e.Bottom, 2);
    }
    EXPECT_EQ(Params().Width, 2.0) << "the physical size, kept after a print";
    const uitest::PdfPageSize size = uitest::PdfPageSizeOf(printedPdf_);
    EXPECT_LT(size.width, size.height) << "portrait, as the option says";
}

TEST_F(Print, InvertsTheCopyOnly) {
    SetImage(90, 60, 30, true);
    Params().Size = iesSPECIFIEDSIZE;
    Params().Position = 0;
    OptionsForm->CheckBoxInvertPrinting->SetChecked(true);
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    const QImage page = Page();
    // 3 x 2 inches from 0.5 inch: the bar (white on screen) prints black, the rest white.
    const int top = kDpi / 2 + kDpi;
    EXPECT_LT(qGray(page.pixel(kDpi / 2 + kDpi * 3 / 2, top)), 64) << "the bar";
    EXPECT_GT(qGray(page.pixel(kDpi / 2 + kDpi / 4, top)), 192) << "left of the bar";
    EXPECT_GT(qGray(page.pixel(kDpi / 2 + kDpi * 11 / 4, top)), 192) << "right of the bar";
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->GetPixels(5, 5), (TRGB{0, 0, 0})) << "the editor's image stays";
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->GetPixels(45, 5), (TRGB{255, 255, 255}));
}

TEST_F(Print, TransparencyPrintsOnTheSaveColourFromTheEditorAndWhiteFromOtherViews) {
    OptionsForm->ColorBackgroundSave->SetActiveColor(clRed);
    Params().Size = iesSPECIFIEDSIZE;
    Params().Position = 0;
    // 3 x 2 inches from 0.5 inch; the left half transparent, the right half opaque black.
    const auto makeImage = [](TIEBitmap* b) {
        b->Allocate(90, 60);
        b->Fill(0);
        b->AlphaChannel()->FillRect(0, 0, 44, 59, 0);
        b->AlphaChannel()->Full = false;
    };
    const int y = kDpi / 2 + kDpi, clear = kDpi / 2 + kDpi * 3 / 4, opaque = kDpi / 2 + kDpi * 9 / 4;

    makeImage(MainForm->ImageEnWin->IEBitmap());
    MainForm->SetViewDpi(MainForm->ImageEnWin, 30, 30);
    MainForm->ImageEnWin->ImageChange();
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    QImage page = Page();
    EXPECT_NEAR(qRed(page.pixel(clear, y)), 255, 8) << "the editor's transparency takes the save colour";
    EXPECT_NEAR(qGreen(page.pixel(clear, y)), 0, 8);
    EXPECT_LT(qGray(page.pixel(opaque, y)), 64);
    EXPECT_TRUE(MainForm->ImageEnWin->IEBitmap()->HasAlphaChannel()) << "the editor's image stays";

    TImageEnView* other = PostCapture2Form->ImageEnView;
    makeImage(other->IEBitmap());
    MainForm->SetViewDpi(other, 30, 30);
    std::filesystem::remove(printedPdf_);
    MainForm->DoPrintFull(other, false, "", "");
    page = Page();
    EXPECT_GT(qGray(page.pixel(clear, y)), 247) << "another view's transparency prints white";
    EXPECT_LT(qGray(page.pixel(opaque, y)), 64);
}

TEST_F(Print, TheCaptionEnlargesNarrowImages) {
    OptionsForm->CheckBoxAddCaptionToEveryPrint->SetChecked(true);
    Params().Size = iesNORMAL;
    Params().Position = 0;
    // Printed at its own resolution: the width in inches tells the printed pixels.
    for (const auto& [width, printed] : {std::pair{300, 1000}, std::pair{500, 500}}) {
        SCOPED_TRACE(width);
        SetImage(width, 100, 200, false);
        MainForm->ImageEnWin->IO()->Params.DPIX = MainForm->ImageEnWin->IO()->Params.DPIY = 200;
        std::filesystem::remove(printedPdf_);
        MainForm->PrintScreenshotQuickItemClick(nullptr);
        EXPECT_NEAR(Dark(Page()).width(), printed * kDpi / 200, 2);
    }
}

TEST_F(Print, APrinterThatCannotBeginSaysSoAndKeepsTheParameters) {
    SetImage(40, 30, 96);
    const std::string blocker = (std::filesystem::temp_directory_path() / "print-blocker").string();
    WriteFileText(blocker, "x");
    const struct {
        std::string file, printer, error;
    } cases[] = {{blocker + "/out.pdf", "Test PDF", "Cannot write the file \"" + blocker + "/out.pdf\""},
                 {printedPdf_, "", "There is no default printer currently selected"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        SetPrinterOutputFile(c.file.c_str(), c.printer.c_str());
        Params().MarginLeft = 1.5;
        const TIOPrintPreviewParams before = Params();
        const size_t shown = uitest::ShownMessageBoxes().size();
        uitest::ScriptMessageBoxes({mrOk});
        MainForm->PrintScreenshotQuickItemClick(nullptr);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
                  "There was an error printing: " + c.error +
                      ".\r\n You may need to configure the printer to use before you can print.\r\n   See "
                      "the File->Setup Printer menu item.");
        EXPECT_EQ(Params(), before) << "not copied back";
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_FALSE(std::filesystem::exists(printedPdf_));
    }
}

TEST_F(Print, ThePreviewsEditsStayForTheNextPrintAndRun) {
    SetImage(40, 30, 96);
    OptionsForm->RadioGroupPrintUnits->SetItemIndex(1);  // centimetres
    uitest::WhenModal([](TCustomForm* form) {
        auto* preview = static_cast<TIEPrintPreviewForm*>(form);
        EXPECT_EQ(preview->UnitsCombo->ItemIndex(), 1);
        EXPECT_NEAR(preview->MarginLeftEdit->Value(), 1.27, 0.001) << "half an inch in centimetres";
        preview->MarginLeftEdit->SetValue(5.08);
        EXPECT_EQ(preview->PositionGroup->Items()->Strings(preview->PositionGroup->ItemIndex()), "Center");
        preview->PositionGroup->SetItemIndex(6);  // "Top right": cell 2
        preview->CloseButton->Click();
    });
    MainForm->PrintScreenshotItemClick(nullptr);
    EXPECT_DOUBLE_EQ(Params().MarginLeft, 2.0);
    EXPECT_EQ(Params().Position, 2);
    EXPECT_FALSE(std::filesystem::exists(printedPdf_)) << "closed without printing";

    const AnsiString text = MainForm->SavePrintPreviewParams(MainForm->ImageEnWin->IO());
    Params() = TIOPrintPreviewParams();
    MainForm->LoadPrintPreviewParams(MainForm->ImageEnWin->IO(), text);
    EXPECT_DOUBLE_EQ(Params().MarginLeft, 2.0) << "through the settings text";
    MainForm->LoadPrintPreviewParams(nullptr, text);  // an absent view keeps nothing
    EXPECT_EQ(MainForm->SavePrintPreviewParams(nullptr), "");

    uitest::WhenModal([](TCustomForm* form) { static_cast<TIEPrintPreviewForm*>(form)->PrintButton->Click(); });
    MainForm->PrintScreenshotItemClick(nullptr);
    const QRect dark = Dark(Page());
    EXPECT_NEAR(dark.left(), 2 * kDpi, 2) << "printed from the preview with the new margin";
}

// A print to the file destination, from the preview or without it, tells where the file is;
// the preview shows the destination in use. (The destination is chosen: a test never prints
// on a printer of the system.)
TEST_F(Print, APrintToAFileSaysWhereTheFileWent) {
    SetImage(40, 30, 96);
    SetPrinterOutputFile("");
    const std::string file = (std::filesystem::temp_directory_path() / "pictavo-to-file.pdf").string();
    Printer()->SetChosenPrinter(FilePrinterName);
    Printer()->SetOutputFileName(file.c_str());
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "from the preview" : "without preview");
        std::filesystem::remove(file);
        if (preview)
            uitest::WhenModal([](TCustomForm* form) {
                auto* dialog = static_cast<TIEPrintPreviewForm*>(form);
                EXPECT_EQ(dialog->PrinterCombo->Text(), FilePrinterName) << "the destination in use";
                dialog->PrintButton->Click();
            });
        uitest::ScriptMessageBoxes({mrOk});
        const size_t shown = uitest::ShownMessageBoxes().size();
        preview ? MainForm->PrintScreenshotItemClick(nullptr) : MainForm->PrintScreenshotQuickItemClick(nullptr);
        EXPECT_TRUE(std::filesystem::exists(file));
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, ("The screenshot was printed to the file:\n    " + file).c_str());
    }
    // A file holds one copy: more asked for are not made without a word.
    Printer()->SetCopies(50);
    std::filesystem::remove(file);
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, ("The screenshot was printed to the file:\n    " + file +
                                                        "\nThe file holds one copy, not the 50 asked for: print the "
                                                        "file to get more.")
                                                           .c_str());
    Printer()->SetCopies(1);
    std::filesystem::remove(file);
    // A printer (here the test's) is not a file: nothing to tell.
    SetPrinterOutputFile(printedPdf_.c_str(), "Test PDF");
    Printer()->SetChosenPrinter("");
    const size_t shown = uitest::ShownMessageBoxes().size();
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown);
}

// The preview's width and height show the size the page shows: in "Fit to page" the size the
// picture is fitted to, which the printout has too; for "Specified size" the given one, which
// they edit.
TEST_F(Print, ThePreviewsSizeFieldsShowTheSizeOnThePage) {
    OptionsForm->CheckBoxAddCaptionToEveryPrint->SetChecked(true);  // 100 pixels grow to 1000
    SetImage(100, 100, 96);
    Params().Size = iesFITTOPAGE;
    double width = 0, height = 0;
    bool editable = true;
    uitest::WhenModal([&](TCustomForm* form) {
        auto* preview = static_cast<TIEPrintPreviewForm*>(form);
        width = preview->WidthEdit->Value();
        height = preview->HeightEdit->Value();
        editable = preview->WidthEdit->Enabled();
        preview->PrintButton->Click();
    });
    MainForm->PrintScreenshotItemClick(nullptr);
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(width, (page.width() - kDpi) / double(kDpi), 0.03) << "the page's width less the margins";
    EXPECT_NEAR(width, Dark(page).width() / double(kDpi), 0.05) << "as printed";
    EXPECT_GT(height, width) << "the caption below the square";
    EXPECT_LT(height, 1.5 * width);
    EXPECT_FALSE(editable);

    uitest::WhenModal([&](TCustomForm* form) {
        auto* preview = static_cast<TIEPrintPreviewForm*>(form);
        preview->SizeCombo->SetItemIndex(int(iesSPECIFIEDSIZE));
        preview->SizeCombo->OnChange(preview->SizeCombo);
        width = preview->WidthEdit->Value();
        editable = preview->WidthEdit->Enabled();
        preview->WidthEdit->SetValue(2);
        preview->CloseButton->Click();
    });
    MainForm->PrintScreenshotItemClick(nullptr);
    EXPECT_NEAR(width, 1000 / 96.0, 0.01) << "the picture at its own resolution";
    EXPECT_TRUE(editable);
    EXPECT_EQ(Params().Size, iesSPECIFIEDSIZE);
    EXPECT_DOUBLE_EQ(Params().Width, 2.0) << "the given width is kept";
}

// A picture taller than a PDF writer takes an image (65500 pixels) prints as the page shows it.
TEST_F(Print, APictureTallerThanAPdfImageMayBeStillPrints) {
    SetImage(400, 66000, 96);
    Params().Size = iesFITTOPAGE;
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    constexpr int kFine = 200;  // the fitted picture is a narrow strip
    const QImage page = uitest::RenderPdfPage(printedPdf_, kFine);
    ASSERT_FALSE(page.isNull());
    const TRect e = IEPrintLayout(page.width(), page.height(), kFine, kFine, 0.5, 0.5, 0.5, 0.5, ievpCENTER,
                                  iehpCENTER, iesFITTOPAGE, 0, 0, 400, 66000, 96, 96);
    const QRect dark = Dark(page);
    ASSERT_FALSE(dark.isEmpty()) << "a blank page";
    EXPECT_NEAR(dark.top(), e.Top, 2);
    EXPECT_NEAR(dark.bottom() + 1, e.Bottom, 2);
    EXPECT_NEAR(dark.width(), e.Right - e.Left, 2);
}

// A file the disk has no room for is no printout: the box says why, and no file cut short
// stays. (A small file system of its own where one can be mounted, else the device that is
// always full.)
TEST_F(Print, APrintToAFullDiskSaysSoAndLeavesNoFile) {
    SetImage(400, 300, 96);
    const ScratchDir dir;
    const std::string mount = dir.File("full");
    std::filesystem::create_directories(mount);
    const bool mounted = ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") == 0;
    std::string file = "/dev/full", error = "Cannot write the file \"/dev/full\": ";
    if (mounted) {
        // Filled up to the last block.
        std::ofstream filler(mount + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {
        }
        filler.close();
        file = mount + "/out.pdf";
        error = "Cannot write the file \"" + file + "\": the disk is full";
        SetPrinterOutputFile("");
        Printer()->SetChosenPrinter(FilePrinterName);
        Printer()->SetOutputFileName(file.c_str());
    } else {
        SetPrinterOutputFile(file.c_str(), "Test PDF");
    }
    uitest::ScriptMessageBoxes({mrOk});
    const size_t shown = uitest::ShownMessageBoxes().size();
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind("There was an error printing: " + error, 0), 0u)
        << uitest::ShownMessageBoxes().back().Text.str();
    EXPECT_FALSE(Printer()->Printing());
    if (mounted) {
        EXPECT_FALSE(std::filesystem::exists(file)) << "no file cut short";
        Printer()->SetChosenPrinter("");
        Printer()->SetOutputFileName("");
        ::umount2(mount.c_str(), MNT_DETACH);
    }
}

TEST_F(Print, TheQuickPrintCaptionNamesThePrinter) {
    MainForm->UpdateQuickPrintCaption();
    EXPECT_EQ(MainForm->PrintScreenshotQuickItem->Caption(), "Quick Print (Test PDF)");
    SetPrinterOutputFile(printedPdf_.c_str(), "");  // no printer at all
    MainForm->UpdateQuickPrintCaption();
    EXPECT_EQ(MainForm->PrintScreenshotQuickItem->Caption(), "Quick Print") << "the printer query fails";
    EXPECT_EQ(MainForm->GetPrinterName(), "");
}

TEST_F(Print, TheSetupDialogChangesTheNextPrint) {
    SetImage(40, 30, 96);
    OptionsForm->RadioGroupPrintOrientation2->SetItemIndex(3);  // the printer's own setting
    bool onTop = false;
    uitest::ScriptDialogs({[&onTop](TCommonDialog* d) {
        auto* setup = static_cast<TPrinterSetupDialog*>(d);
        onTop = setup->StayOnTop();
        setup->SetOrientation(poLandscape);
        return true;
    }});
    MainForm->MenuItemSetupPrinterClick(nullptr);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(MainForm->PrintScreenshotQuickItem->Caption(), "Quick Print (Test PDF)");
    MainForm->PrintScreenshotQuickItemClick(nullptr);
    const uitest::PdfPageSize size = uitest::PdfPageSizeOf(printedPdf_);
    EXPECT_GT(size.width, size.height) << "landscape, as set up";
}

}  // namespace
