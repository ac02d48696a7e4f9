#pragma once
// The print parameters of a view kept as a settings text: "PRSETv1:" and two upper-case
// hexadecimal digits per byte of their stream.

#include "platform/core/AnsiString.h"

class TIOPrintPreviewParams;

AnsiString PrintPreviewParamsToText(const TIOPrintPreviewParams& params);
// Reads a text of that form into params; anything else (no prefix, an odd number of digits,
// other characters, a stream the parameters refuse) leaves them as they were: false.
bool PrintPreviewParamsFromText(TIOPrintPreviewParams& params, const AnsiString& text);
