// The printer object through its PDF test output: a document's page, title and orientation,
// drawing through the canvas's lent painter, a printer that cannot begin, and the set-up
// dialog starting from the printer and writing its choice back, the PDF file destination.
#include "platform/core/Strings.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/PdfPages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

void ScratchWrite(const std::string& file, const std::string& text) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
}

std::string ScratchRead(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class PrinterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pdf_ = QDir::temp().filePath("printer-test.pdf").toStdString();
        QFile::remove(QString::fromStdString(pdf_));
        SetPrinterOutputFile(pdf_.c_str(), "Test PDF");
    }
    void TearDown() override {
        Printer()->SetOrientation(poPortrait);
        Printer()->SetCopies(1);
        Printer()->SetPrinterIndex(-1);
        Printer()->SetOutputFileName("");
        SetPrinterOutputFile("");
    }
    std::string pdf_;
};

TEST_F(PrinterFixture, ADocumentGoesToThePageWithItsTitleAndOrientation) {
    TPrinter* printer = Printer();
    ASSERT_EQ(printer->Printers()->Count(), 1);
    EXPECT_EQ(printer->PrinterIndex(), 0);
    EXPECT_EQ(printer->PrinterName(), "Test PDF");
    for (TPrinterOrientation orientation : {poPortrait, poLandscape}) {
        printer->SetTitle("Pictavo - page");
        printer->SetOrientation(orientation);
        printer->BeginDoc();
        ASSERT_TRUE(printer->Printing());
        EXPECT_GT(printer->DpiX(), 300) << "a high-resolution page";
        // The left half black, through the canvas's calls.
        printer->Canvas()->Brush()->SetColor(clBlack);
        printer->Canvas()->FillRect(TRect(0, 0, printer->PageWidth() / 2, printer->PageHeight()));
        printer->EndDoc();
        EXPECT_FALSE(printer->Printing());

        EXPECT_NE(uitest::PdfInfo(pdf_).find("Pictavo - page"), std::string::npos) << uitest::PdfInfo(pdf_);
        const uitest::PdfPageSize size = uitest::PdfPageSizeOf(pdf_);
        EXPECT_EQ(size.width > size.height, orientation == poLandscape) << size.width << " x " << size.height;
        const QImage page = uitest::RenderPdfPage(pdf_, 20);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(qGray(page.pixel(page.width() / 4, page.height() / 2)), 0);
        EXPECT_EQ(qGray(page.pixel(page.width() * 3 / 4, page.height() / 2)), 255);
    }
}

TEST_F(PrinterFixture, APrinterThatCannotBeginRaisesAReadableError) {
    // A folder below a regular file cannot be written, even by root.
    const std::string blocker = QDir::temp().filePath("printer-blocker").toStdString();
    QFile f(QString::fromStdString(blocker));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SetPrinterOutputFile((blocker + "/out.pdf").c_str(), "Test PDF");
    try {
        Printer()->BeginDoc();
        ADD_FAILURE() << "no error";
    } catch (const EPrinter& e) {
        EXPECT_NE(e.Message.Pos("out.pdf"), 0) << e.Message.c_str();
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_THROW(Printer()->EndDoc(), EPrinter);
}

TEST_F(PrinterFixture, TheSetupDialogStartsFromThePrinterAndWritesBack) {
    Printer()->SetOrientation(poLandscape);
    TPrinterSetupDialog dialog(nullptr);
    AnsiString seen;
    TPrinterOrientation seenOrientation = poPortrait;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* pd = static_cast<TPrinterSetupDialog*>(d);
        seen = pd->PrinterName();
        seenOrientation = pd->Orientation();
        pd->SetOrientation(poPortrait);
        pd->SetCopies(3);
        return true;
    }});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(seen, "Test PDF");
    EXPECT_EQ(seenOrientation, poLandscape);
    EXPECT_EQ(Printer()->Orientation(), poPortrait) << "the next print uses the choice";
    EXPECT_EQ(Printer()->Copies(), 3);

    uitest::ScriptDialogs({[](TCommonDialog* d) {
        static_cast<TPrinterSetupDialog*>(d)->SetOrientation(poLandscape);
        return false;
    }});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(Printer()->Orientation(), poPortrait) << "a cancel changes nothing";
}

// The file destination prints when chosen, or where the system has no printer; the choice
// is kept by name, and the file a document went to is told.
TEST_F(PrinterFixture, TheFileDestinationWritesTheChosenPdf) {
    SetPrinterOutputFile("");  // the system's printers, and the file destination last
    TPrinter* printer = Printer();
    const int file = printer->Printers()->Count() - 1;
    ASSERT_GE(file, 0);
    EXPECT_EQ((*printer->Printers())[file], FilePrinterName);
    if (file == 0)
        EXPECT_EQ(printer->PrinterIndex(), file) << "without a printer on the system, the default";
    else
        EXPECT_NE(printer->PrinterIndex(), file) << "not the default beside a printer";
    EXPECT_EQ(printer->ChosenPrinter(), "");
    const int byDefault = printer->PrinterIndex();
    printer->SetChosenPrinter("Gone Printer");
    EXPECT_EQ(printer->PrinterIndex(), byDefault) << "an unknown name prints on the default";
    printer->SetChosenPrinter(FilePrinterName);
    EXPECT_EQ(printer->PrinterIndex(), file) << "chosen by name without asking for the index";
    printer->SetChosenPrinter("");

    // Chosen in the set-up dialog, with its file, for the next print.
    TPrinterSetupDialog dialog(nullptr);
    uitest::ScriptDialogs({[this](TCommonDialog* d) {
        auto* pd = static_cast<TPrinterSetupDialog*>(d);
        pd->SetPrinterName(FilePrinterName);
        pd->SetOutputFileName(pdf_.c_str());
        return true;
    }});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(printer->PrinterName(), FilePrinterName);
    EXPECT_EQ(printer->ChosenPrinter(), FilePrinterName);
    const int ended = printer->EndedDocuments();
    printer->SetTitle("to a file");
    printer->BeginDoc();
    printer->Canvas()->Brush()->SetColor(clBlack);
    printer->Canvas()->FillRect(TRect(0, 0, 100, 100));
    printer->EndDoc();
    EXPECT_NE(uitest::PdfInfo(pdf_).find("to a file"), std::string::npos);
    EXPECT_EQ(printer->EndedDocuments(), ended + 1);
    EXPECT_EQ(printer->LastDocumentFile(), pdf_.c_str());
}

// A printout to a file fills the whole sheet, as the preview shows it, and never replaces an
// earlier one: the next goes to the first free numbered name, passing over a link planted there.
TEST_F(PrinterFixture, TheFileDestinationPrintsTheWholeSheetAndKeepsEarlierPrintouts) {
    SetPrinterOutputFile("");
    TPrinter* printer = Printer();
    printer->SetChosenPrinter(FilePrinterName);
    const QString dir = QDir::temp().filePath("printer-test-files");
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    const std::string first = (dir + "/print.pdf").toStdString();
    printer->SetOutputFileName(first.c_str());
    const std::string elsewhere = (dir + "/elsewhere.txt").toStdString();
    ScratchWrite(elsewhere, "mine");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (dir + "/print 003.pdf").toStdString().c_str()), 0);

    const char* titles[] = {"first printout", "second printout", "third printout"};
    const std::string files[] = {first, (dir + "/print 002.pdf").toStdString(), (dir + "/print 004.pdf").toStdString()};
    for (int i = 0; i < 3; ++i) {
        printer->SetTitle(titles[i]);
        printer->SetOrientation(poLandscape);
        printer->BeginDoc();
        printer->Canvas()->Brush()->SetColor(clBlack);
        printer->Canvas()->FillRect(TRect(0, 0, printer->PageWidth(), printer->PageHeight()));
        printer->EndDoc();
        EXPECT_EQ(printer->LastDocumentFile(), files[i].c_str());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(uitest::PdfInfo(files[i]).find(titles[i]), std::string::npos) << files[i];
    EXPECT_EQ(ScratchRead(elsewhere), "mine") << "a link at a free-looking name is not written through";

    const QImage page = uitest::RenderPdfPage(first, 36);
    ASSERT_FALSE(page.isNull());
    for (QPoint corner : {QPoint(1, 1), QPoint(page.width() - 2, page.height() - 2)})
        EXPECT_EQ(qGray(page.pixel(corner)), 0) << "the page's area reaches the sheet's corner " << corner.x() << ","
                                                << corner.y();
    printer->SetChosenPrinter("");
    QDir(dir).removeRecursively();
}

// Choosing an output file that exists in the set-up dialog asks only what a printout does
// with it: the file stays, and the print goes to the first free numbered name beside it.
TEST_F(PrinterFixture, AnOutputFileThatExistsIsAskedAboutAsWhatHappens) {
    SetPrinterOutputFile("");
    const QString dir = QDir::temp().filePath("printer-test-exists");
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    const std::string existing = (dir + "/report.pdf").toStdString();
    ScratchWrite(existing, "the user's report");
    TPrinterSetupDialog dialog(nullptr);
    dialog.SetPrinterName(FilePrinterName);
    std::string asked;
    bool confirmed = false;
    // The real dialog, answered as a person would: OK over the file that exists, then Yes.
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* pd = static_cast<TPrinterSetupDialog*>(d);
        pd->SetPrinterName(FilePrinterName);
        pd->SetOutputFileName(existing.c_str());
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible() && asked.empty()) {
                asked = box->text().toStdString();
                QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
                return;
            }
            if (!asked.empty() || confirmed) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* setup = qobject_cast<QDialog*>(w);
                if (!setup || !setup->isVisible() || setup->windowTitle() != "Print Setup") continue;
                for (auto* buttons : setup->findChildren<QDialogButtonBox*>())
                    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                        confirmed = true;
                        // Clicked from the event loop: the question it opens runs a loop of its own.
                        QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
                        return;
                    }
            }
        });
        poll.start();
        return RunStandardDialog(d);
    }});
    EXPECT_TRUE(dialog.Execute());
    EXPECT_NE(asked.find("report.pdf already exists."), std::string::npos) << asked;
    EXPECT_NE(asked.find("It is kept as it is: a printout never replaces a file"), std::string::npos) << asked;
    EXPECT_NE(asked.find("\"report 002.pdf\""), std::string::npos) << asked;
    EXPECT_EQ(asked.find("overwrite"), std::string::npos) << asked;

    TPrinter* printer = Printer();
    EXPECT_EQ(printer->ChosenPrinter(), FilePrinterName);
    printer->SetTitle("printed");
    printer->BeginDoc();
    printer->EndDoc();
    EXPECT_EQ(printer->LastDocumentFile().str(), (dir + "/report 002.pdf").toStdString());
    EXPECT_EQ(ScratchRead(existing), "the user's report") << "as the question said";
    printer->SetChosenPrinter("");
    QDir(dir).removeRecursively();
}

}  // namespace
