#pragma once
// Internal: the contract between the layer and libpictavo_print_qt.so, the module that holds
// every Qt PrintSupport call (the system's printers, a document's printer, the printer dialog,
// the page preview). Printing is rare, so Qt PrintSupport is loaded with the first of these
// (PrintModule) rather than relocated at every start. Module and program are built together,
// with one compiler and one Qt: the table passes Qt types, and a printer made by the module is
// freed by it.

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDialog;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

inline constexpr const char* kPrintModuleFile = "libpictavo_print_qt.so";
inline constexpr const char* kPrintModuleEntry = "pictavo_print_module";

// A printer's set-up: what a document prints with, what the printer dialog starts from and,
// once accepted, gives back.
struct TPrintSettings {
    bool toFile = false;    // a PDF file rather than a printer
    QString fileName;       // the PDF file; empty: Qt's choice
    QString printerName;    // empty: the system's default printer
    bool landscape = false;
    int copies = 1;
};

struct TPrintModule {
    void (*systemPrinters)(QStringList& names, QString& byDefault);
    // A high-resolution printer for one document, its page the whole sheet (the preview's page:
    // margins are the layout's, from the paper's edges); nullptr when the printer is not valid.
    QPrinter* (*newDocumentPrinter)(const TPrintSettings& settings, const QString& title);
    void (*freePrinter)(QPrinter* printer);
    QPaintDevice* (*device)(QPrinter* printer);
    void (*abort)(QPrinter* printer);
    // Qt's printer dialog over settings, shown by run (which answers whether it was accepted);
    // settings take the choice when it was. Qt asks whether to overwrite an output file that
    // exists; that question says existingFile(file) in its place (a printout is never
    // written over a file).
    bool (*printerDialog)(TPrintSettings& settings, QWidget* parent, bool stayOnTop, bool (*run)(QDialog*),
                          QString (*existingFile)(const QString& file));
    // A borderless page at screen resolution in parent, drawn by paint(context, painter) whenever
    // it is updated; a child widget of parent that owns its printer.
    QWidget* (*newPreview)(QWidget* parent, void (*paint)(void* context, QPainter* painter), void* context);
    void (*setPreviewOrientation)(QWidget* preview, bool landscape);
    void (*updatePreview)(QWidget* preview);
    // The preview's whole page in inches, unrounded (its pixels are the screen's).
    QSizeF (*previewPageInches)(QWidget* preview);
};

using TPrintModuleEntry = const TPrintModule* (*)();

// The module's table, loading it on first use; throws ELibraryMissing when it cannot be had.
const TPrintModule& PrintModule();
