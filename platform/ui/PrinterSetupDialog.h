#pragma once
// The printer set-up dialog: the printer (or PDF file), orientation and copies of Printer(). Execute starts
// from the printer object's settings and, when confirmed, writes the choice back, so the
// next print uses it.

#include "platform/ui/CommonDialog.h"
#include "platform/ui/Printer.h"

class TPrinterSetupDialog : public TCommonDialog {
    PICTAVO_CLASS(TPrinterSetupDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner);
    ~TPrinterSetupDialog() override;

    bool Execute() override;

    // The chosen printer's name (empty: the system's default printer).
    AnsiString PrinterName() const { return printerName_; }
    void SetPrinterName(const AnsiString& v) { printerName_ = v; }
    // The file FilePrinterName writes.
    AnsiString OutputFileName() const { return outputFileName_; }
    void SetOutputFileName(const AnsiString& v) { outputFileName_ = v; }
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation v) { orientation_ = v; }
    int Copies() const { return copies_; }
    void SetCopies(int v) { copies_ = v < 1 ? 1 : v; }

    // Set from OnShow: the dialog stays above other windows without taking the focus from
    // them or moving anything.
    bool StayOnTop() const { return stayOnTop_; }
    void SetStayOnTop(bool v) { stayOnTop_ = v; }

private:
    AnsiString printerName_;
    AnsiString outputFileName_;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
    bool stayOnTop_ = false;
};
