#include "platform/ui/PrinterSetupDialog.h"

PICTAVO_CLASS_INFO(TPrinterSetupDialog, TCommonDialog)

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
TPrinterSetupDialog::~TPrinterSetupDialog() = default;
