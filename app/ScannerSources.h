#pragma once
// What the scanner page shows of an acquisition source's text: its label and its icon.

#include "platform/core/AnsiString.h"

class TStrings;

// The device name (the text before the first "|", "Unknown Scanner" without one), then the
// interface and the kind of device in parentheses: "Noname frontend-tester (SANE Scanner)".
AnsiString ScannerSourceLabel(const AnsiString& source);
// The label among the sources listed: when another source there has the same label, the
// device's own name follows its name so the two can be told apart ("Noname
// frontend-tester [test:0] (SANE Scanner)").
AnsiString ScannerSourceLabel(const AnsiString& source, const TStrings& sources);
// The icon of ImageListScanners: 0 a camera or drive, 1 a TWAIN source, 2 anything else.
int ScannerSourceIcon(const AnsiString& source);
