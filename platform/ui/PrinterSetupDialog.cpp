#include "platform/ui/PrinterSetupDialog.h"

#include "platform/core/Strings.h"

PICTAVO_CLASS_INFO(TPrinterSetupDialog, TCommonDialog)

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
TPrinterSetupDialog::~TPrinterSetupDialog() = default;

bool TPrinterSetupDialog::Execute() {
    TPrinter* printer = Printer();
    const int index = printer->PrinterIndex();
    printerName_ = index >= 0 ? (*printer->Printers())[index] : AnsiString();
    outputFileName_ = printer->OutputFileName();
    orientation_ = printer->Orientation();
    copies_ = printer->Copies();
    if (!TCommonDialog::Execute()) return false;
    const int chosen = printerName_.IsEmpty() ? -1 : printer->Printers()->IndexOf(printerName_);
    if (chosen >= 0 || printerName_.IsEmpty()) printer->SetPrinterIndex(chosen);
    printer->SetOutputFileName(outputFileName_);
    printer->SetOrientation(orientation_);
    printer->SetCopies(copies_);
    return true;
}
