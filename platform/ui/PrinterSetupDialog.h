#pragma once
// The printer set-up dialog: the printer and its page settings, kept by the dialog between
// calls. The settings a set-up leaves are read through the accessors below.

#include "platform/ui/CommonDialog.h"

#include <memory>

enum TPrinterOrientation { poPortrait, poLandscape };
PICTAVO_ENUM_INFO(TPrinterOrientation, "poPortrait", "poLandscape")

class TPrinterSetupDialog : public TCommonDialog {
    PICTAVO_CLASS(TPrinterSetupDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner);
    ~TPrinterSetupDialog() override;

    // The chosen printer's name (empty: the system's default printer).
    AnsiString PrinterName() const { return printerName_; }
    void SetPrinterName(const AnsiString& v) { printerName_ = v; }
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation v) { orientation_ = v; }
    int Copies() const { return copies_; }
    void SetCopies(int v) { copies_ = v < 1 ? 1 : v; }

private:
    AnsiString printerName_;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
};
