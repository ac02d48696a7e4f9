#pragma once
// The printer: the system's printers (CUPS destinations), the one to print on, and one
// document at a time drawn on Canvas between BeginDoc and EndDoc. Printer() is the
// program's one printer object, made on first use. With the environment variable
// PICTAVO_PRINTERS=none the system is not asked and only the file destination is there.
// Until a document or a printer dialog has loaded the print stack, PrinterName asks a helper
// process (kPrinterQueryProgramFile beside the executable, or the program the environment
// variable PICTAVO_PRINTER_QUERY names) that asks the same stack; without the helper it is
// asked here. RequestPrinterName always asks the helper, off the calling thread.

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TObject.h"
#include "platform/core/TypInfo.h"

#include <functional>
#include <memory>

class TCanvas;
class TStrings;

enum TPrinterOrientation { poPortrait, poLandscape };
PICTAVO_ENUM_INFO(TPrinterOrientation, "poPortrait", "poLandscape")

PICTAVO_EXCEPTION(EPrinter, Exception);

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The printers' names, read anew on each call, and last FilePrinterName, which writes a
    // PDF file (OutputFileName); the default printer is selected until PrinterIndex is set.
    // The system's default is the default; where the system has no printer, the file
    // destination is, as a system's own PDF printer would be.
    TStrings* Printers();
    // -1 when there is no printer.
    int PrinterIndex();
    // Out of range raises EPrinter.
    void SetPrinterIndex(int index);
    // The current printer's device name; raises EPrinter when there is none.
    AnsiString PrinterName();
    // The same without waiting for the system: the helper is asked on a thread of its own and
    // done runs on the main thread (from CheckSynchronize) with the name, empty when there is
    // none. Where no helper is asked (the test's printer, PICTAVO_PRINTERS=none, no helper)
    // done runs at once. A request while one is under way starts no second query: the answer
    // goes to the latest done.
    void RequestPrinterName(std::function<void(const AnsiString&)> done);
    // Ends a query under way at once, its helper with it; its done is never called. The
    // printer's end does the same.
    void CancelPrinterQuery();
    bool PrinterQueryRunning() const;
    // The printer chosen by name (empty: the default), as kept in the settings. Choosing
    // does not ask the system; a name it no longer offers prints on the default.
    AnsiString ChosenPrinter() const;
    void SetChosenPrinter(const AnsiString& name);

    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }
    // The file FilePrinterName writes; empty: "print.pdf" in the home folder. A file of that
    // name is kept: the document goes to the first free numbered name beside it.
    AnsiString OutputFileName() const { return outputFileName_; }
    // Where a printout to wanted goes now: wanted, or the first free numbered name beside it
    // ("print 002.pdf"); empty when every number is taken.
    static AnsiString NextPrintoutFile(const AnsiString& wanted);
    void SetOutputFileName(const AnsiString& v) { outputFileName_ = v; }
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation v) { orientation_ = v; }
    int Copies() const { return copies_; }
    void SetCopies(int v) { copies_ = v < 1 ? 1 : v; }

    // Raises EPrinter with a readable message when no printer can take the document.
    void BeginDoc();
    // Raises EPrinter, with the reason, when the document's file was not written whole (a
    // full disk); the unfinished file is removed.
    void EndDoc();
    // Documents ended since the start, and the file the last one was written to (empty when
    // it went to a printer): what a caller tells the user after a print to a file. The copies
    // the last one holds: a printer makes Copies, a file holds one.
    int EndedDocuments() const { return endedDocuments_; }
    AnsiString LastDocumentFile() const { return lastDocumentFile_; }
    int LastDocumentCopies() const { return lastDocumentCopies_; }
    void Abort();
    bool Printing() const;
    // The page's printable area in device pixels, and its resolution; 0 outside a document.
    int PageWidth() const;
    int PageHeight() const;
    int DpiX() const;
    int DpiY() const;
    // Draws on the page between BeginDoc and EndDoc.
    TCanvas* Canvas();

    struct Impl;

private:
    AnsiString PdfFileName() const;
    // The first free name of wanted's numbered series, created empty; empty (errno set) when none.
    static AnsiString ReserveFreeName(const AnsiString& wanted);

    std::unique_ptr<Impl> impl_;
    AnsiString title_;
    AnsiString outputFileName_;
    AnsiString documentFile_;  // the file of the document being drawn
    AnsiString lastDocumentFile_;
    int endedDocuments_ = 0;
    int lastDocumentCopies_ = 1;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
};

// The destination that prints into a PDF file rather than on a printer.
inline constexpr const char* FilePrinterName = "Print to File (PDF)";

TPrinter* Printer();

// The helper that names the system's printers, in the executable's folder.
inline constexpr const char* kPrinterQueryProgramFile = "pictavo-printers";

// Test seam: the helper to run instead of the one beside the executable; empty goes back.
void SetPrinterQueryProgram(const AnsiString& path);

// Test seam: with a file name, the printer list is the one printer named printerName and
// every document goes to that PDF file (an empty printerName: there is no printer); an empty
// file name goes back to the system's printers.
void SetPrinterOutputFile(const AnsiString& fileName, const AnsiString& printerName = "PDF");
