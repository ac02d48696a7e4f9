// Common dialogs hand their choice back through their properties: file names completed
// with the chosen filter's extension or DefaultExt, several files, colours and fonts; a
// cancel changes nothing. Tests answer through the dialog script, never a real window.
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>

namespace {

uitest::DialogAnswer ChooseFile(const char* name, int filterIndex = 0) {
    return [name, filterIndex](TCommonDialog* d) {
        auto* od = static_cast<TOpenDialog*>(d);
        od->SetFileName(name);
        if (filterIndex) od->SetFilterIndex(filterIndex);
        return true;
    };
}

TEST(FileFilters, SplitIntoDescriptionsAndMasks) {
    const auto f = ParseFileFilter("Executables (*.exe)|*.exe|Pictures|*.png; *.jpg|Broken|");
    ASSERT_EQ(f.size(), 2u) << "an entry without masks is dropped";
    EXPECT_EQ(f[0].Description, "Executables (*.exe)");
    EXPECT_EQ(f[1].Masks, (std::vector<AnsiString>{"*.png", "*.jpg"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileDialogs, ChosenNamesGetAnExtension) {
    struct Case {
        const char* filter;
        const char* defaultExt;
        int filterIndex;
        const char* chosen;
        const char* fileName;
    };
    const Case cases[] = {
        {"Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*", ".ini", 1, "/tmp/backup", "/tmp/backup.ini"},
        {"Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*", ".ini", 2, "/tmp/backup", "/tmp/backup.ini"},
        {"PNG|*.png|JPEG|*.jpg", "png", 2, "/tmp/shot", "/tmp/shot.jpg"},  // the filter's own extension
        {"PNG|*.png", "png", 1, "/tmp/shot.gif", "/tmp/shot.gif"},          // a typed extension stays
        {"PNG|*.png", "", 1, "/tmp/shot", "/tmp/shot"},                     // no DefaultExt, nothing added
        {"All|*.*", "txt", 1, "/tmp/dir.d/name", "/tmp/dir.d/name.txt"},     // a dot in a folder is no extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TSaveDialog d(nullptr);
        d.SetFilter(c.filter);
        d.SetDefaultExt(c.defaultExt);
        uitest::ScriptDialogs({ChooseFile(c.chosen, c.filterIndex)});
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.FileName(), c.fileName);
        EXPECT_EQ(d.Files()->Text(), AnsiString(c.fileName) + "\r\n");
    }
}

TEST(FileDialogs, SeveralFilesAndCancel) {
    TOpenDialog d(nullptr);
    d.SetOptions(d.Options() + TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
    d.SetFileName("/kept.png");
    uitest::ScriptDialogs({[](TCommonDialog* dlg) {
                               auto* od = static_cast<TOpenDialog*>(dlg);
                               EXPECT_EQ(od->Files()->Count(), 0) << "emptied before the dialog";
                               od->Files()->Add("/a.png");
                               od->Files()->Add("/b.png");
                               return true;
                           },
                           [](TCommonDialog*) { return false; }});
    int shows = 0, closes = 0;
    d.OnShow = TNotifyEvent::FromFunction([&](TObject*) { ++shows; });
    d.OnClose = TNotifyEvent::FromFunction([&](TObject*) { ++closes; });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName(), "/a.png");
    EXPECT_EQ(d.Files()->Count(), 2);
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName(), "/a.png") << "a cancel keeps the name";
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(uitest::ExecutedDialogs(), (std::vector<AnsiString>{"TOpenDialog", "TOpenDialog"}));
}

TEST(OtherDialogs, ColourFontAndPrinterChoicesComeBack) {
    TColorDialog color(nullptr);
    TFontDialog font(nullptr);
    TPrinterSetupDialog printer(nullptr);
    color.CustomColors()->Add("ColorA=808022");
    uitest::ScriptDialogs({[](TCommonDialog* d) {
                               static_cast<TColorDialog*>(d)->SetColor(clTeal);
                               return true;
                           },
                           [](TCommonDialog* d) {
                               TFont* f = static_cast<TFontDialog*>(d)->Font();
                               f->SetName("Arial");
                               f->SetStyle(TFontStyles{fsBold});
                               return true;
                           },
                           [](TCommonDialog* d) {
                               static_cast<TPrinterSetupDialog*>(d)->SetOrientation(poLandscape);
                               return true;
                           }});
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.Color(), clTeal);
    EXPECT_EQ(color.CustomColors()->Values("ColorA"), "808022");
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.Font()->Name(), "Arial");
    ASSERT_TRUE(printer.Execute());
    EXPECT_EQ(printer.Orientation(), poLandscape);
}

TEST(OtherDialogs, AnUnscriptedDialogFailsTheTestAndIsCancelled) {
    TColorDialog color(nullptr);
    bool result = true;
    EXPECT_NONFATAL_FAILURE(result = color.Execute(), "unscripted dialog TColorDialog");
    EXPECT_FALSE(result);
}

}  // namespace
