#pragma once
// What the scanner page shows of an acquisition source's text: its label and its icon.

#include "platform/core/AnsiString.h"

// The device name (the text before the first "|", "Unknown Scanner" without one), then the
// interface and the kind of device in parentheses: "Noname frontend-tester (SANE Scanner)".
AnsiString ScannerSourceLabel(const AnsiString& source);
// The icon of ImageListScanners: 0 a camera or drive, 1 a TWAIN source, 2 anything else.
int ScannerSourceIcon(const AnsiString& source);
