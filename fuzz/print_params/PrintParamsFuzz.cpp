// Any text into the print parameters: what is taken must stay in range and write back to
// the same text; what is refused changes nothing.
#include "app/PrintPreviewText.h"
#include "platform/imaging/IOPrintPreviewParams.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AnsiString text(std::string(reinterpret_cast<const char*>(data), size));
    TIOPrintPreviewParams p;
    if (!PrintPreviewParamsFromText(p, text)) {
        if (!(p == TIOPrintPreviewParams())) std::abort();
        return 0;
    }
    if (p.Position < 0 || p.Position > 8 || !(p.Gamma > 0) || !std::isfinite(p.Gamma) || p.MarginLeft < 0 ||
        p.Width < 0)
        std::abort();
    TIOPrintPreviewParams again;
    if (!PrintPreviewParamsFromText(again, PrintPreviewParamsToText(p)) || !(again == p)) std::abort();
    return 0;
}
