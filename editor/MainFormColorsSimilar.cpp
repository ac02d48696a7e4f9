// The colour test of auto-adjust, alone in its file so that headless tests can build it
// without the form.
#include "app/MainForm.h"

#include "platform/imaging/IEBitmap.h"

bool TMainForm::ColorsSimilar(const TRGB& reference, const TRGB& pixel, int tolerance) {
    const int dr = int(reference.r) - pixel.r, dg = int(reference.g) - pixel.g, db = int(reference.b) - pixel.b;
    const int s = dr * dr + dg * dg + db * db;
    // For whole numbers, the root of s lies below tolerance exactly when s lies below its square.
    return s < 1 || (tolerance > 0 && s < tolerance * tolerance);
}
