#pragma once
// The texts and sums of Save Copy As, the multi-page export and the open dialog, apart from
// the main window.

#include "platform/core/AnsiString.h"

namespace saveas {

// The save dialog's sixteen image types, "description|pattern" joined by "|"; the 1-based
// position is the filter index.
AnsiString ImageFilter();
// The export's filter for its extension: PDF, animated GIF, any other output; empty for none.
AnsiString ExportFilter(const AnsiString& extension);
// The open dialog's filter: every supported type, then each image format, then the videos.
// Camera raw formats have no reader here and are left out.
AnsiString OpenImageFilter();
// pixels / dpi x 72, truncated; a DPI that is not positive counts as 72 (a point a pixel),
// as the PDF writer counts it.
int PixelsToPoints(int pixels, int dpi);
// "_N" + "pages" for a document of two or more files, else nothing.
AnsiString PagesSuffix(int files);

}  // namespace saveas
