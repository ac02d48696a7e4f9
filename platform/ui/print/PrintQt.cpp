// libpictavo_print_qt.so: every Qt PrintSupport call of the layer (PrintModule.h).
#include "platform/ui/print/PrintModule.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace {

void SystemPrinters(QStringList& names, QString& byDefault) {
    byDefault = QPrinterInfo::defaultPrinterName();
    names = QPrinterInfo::availablePrinterNames();
}

// The destination, orientation and copies.
void Apply(const TPrintSettings& s, QPrinter& printer) {
    if (s.toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (!s.fileName.isEmpty()) printer.setOutputFileName(s.fileName);
    } else if (!s.printerName.isEmpty()) {
        printer.setPrinterName(s.printerName);
    }
}

void ApplyPage(const TPrintSettings& s, QPrinter& printer) {
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(s.copies);
}

QPrinter* NewDocumentPrinter(const TPrintSettings& s, const QString& title) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    Apply(s, *printer);
    if (!s.toFile && !printer->isValid()) {
        delete printer;
        return nullptr;
    }
    // The page is laid out from the paper's edges, as the preview shows it; the device's own
    // margins would move the picture and shrink what "Fit to page" fills.
    printer->setFullPage(true);
    printer->setDocName(title);
    printer->setCreator("Pictavo");
    ApplyPage(s, *printer);
    return printer;
}

void FreePrinter(QPrinter* printer) { delete printer; }

QPaintDevice* Device(QPrinter* printer) { return printer; }

void Abort(QPrinter* printer) { printer->abort(); }

// Qt's print dialog asks "<file> already exists. Do you want to overwrite it?" for an output
// file that exists, but a printout never replaces a file: the question is put as what happens.
class ExistingFileQuestion : public QObject {
public:
    ExistingFileQuestion(QDialog* dialog, QString (*text)(const QString&)) : dialog_(dialog), text_(text) {
        qApp->installEventFilter(this);
    }
    ~ExistingFileQuestion() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || box->parentWidget() != dialog_) return false;
        const QString asked = box->text();
        const qsizetype at = asked.indexOf(QStringLiteral(" already exists."));
        if (at <= 0 || !asked.contains(QStringLiteral("overwrite"))) return false;
        const QString honest = text_(asked.left(at));
        if (!honest.isEmpty()) box->setText(honest);
        return false;
    }

private:
    QDialog* dialog_;
    QString (*text_)(const QString&);
};

bool PrinterDialog(TPrintSettings& s, QWidget* parent, bool stayOnTop, bool (*run)(QDialog*),
                   QString (*existingFile)(const QString&)) {
    QPrinter printer;
    Apply(s, printer);
    ApplyPage(s, printer);
    QPrintDialog d(&printer, parent);
    d.setWindowTitle("Print Setup");
    // The set-up only chooses; Qt's dialog would offer to "Print".
    for (auto* box : d.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
    if (stayOnTop) d.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::unique_ptr<ExistingFileQuestion> question;
    if (existingFile) question = std::make_unique<ExistingFileQuestion>(&d, existingFile);
    if (!run(&d)) return false;
    s.toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (s.toFile) s.fileName = printer.outputFileName();
    else s.printerName = printer.printerName();
    s.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    s.copies = printer.copyCount();
    return true;
}

// The printer is a base so that it is made before the preview that keeps its address and goes
// after it.
struct PreviewPrinter {
    PreviewPrinter() { page.setPageMargins(QMarginsF(0, 0, 0, 0)); }
    QPrinter page{QPrinter::ScreenResolution};
};

class Preview : private PreviewPrinter, public QPrintPreviewWidget {
public:
    Preview(QWidget* parent, void (*paint)(void*, QPainter*), void* context)
        : QPrintPreviewWidget(&page, parent) {
        QObject::connect(this, &QPrintPreviewWidget::paintRequested, this, [paint, context](QPrinter* printer) {
            QPainter painter(printer);
            paint(context, &painter);
        });
    }
    QPrinter& Page() { return page; }
};

QWidget* NewPreview(QWidget* parent, void (*paint)(void*, QPainter*), void* context) {
    return new Preview(parent, paint, context);
}

void SetPreviewOrientation(QWidget* preview, bool landscape) {
    static_cast<Preview*>(preview)->Page().setPageOrientation(landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

void UpdatePreview(QWidget* preview) { static_cast<Preview*>(preview)->updatePreview(); }

QSizeF PreviewPageInches(QWidget* preview) {
    return static_cast<Preview*>(preview)->Page().pageLayout().fullRect(QPageLayout::Inch).size();
}

const TPrintModule kModule{SystemPrinters, NewDocumentPrinter, FreePrinter,   Device,           Abort,
                           PrinterDialog,  NewPreview,         SetPreviewOrientation, UpdatePreview, PreviewPageInches};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TPrintModule* pictavo_print_module() { return &kModule; }
