// libpictavo_print_qt.so: every Qt PrintSupport call of the layer (PrintModule.h).
#include "platform/ui/print/PrintModule.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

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

bool PrinterDialog(TPrintSettings& s, QWidget* parent, bool stayOnTop, bool (*run)(QDialog*)) {
    QPrinter printer;
    Apply(s, printer);
    ApplyPage(s, printer);
    QPrintDialog d(&printer, parent);
    d.setWindowTitle("Print Setup");
    // The set-up only chooses; Qt's dialog would offer to "Print".
    for (auto* box : d.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
    if (stayOnTop) d.setWindowFlag(Qt::WindowStaysOnTopHint);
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
