#include "editor/CaptionLayout.h"

namespace caption {

int ShrinkStep(int size) { return size - kSmallestShrinkSize > 10 && size > 40 ? 3 : 1; }

TLineFit FitLines(const std::vector<AnsiString>& lines, int imageWidth, int fontSize, int wrapMode,
                  const TMeasureLine& measure) {
    TLineFit fit{0, fontSize};
    const int available = imageWidth - 30;
    const auto estimate = [&](const AnsiString& line) { return int(measure(fit.FontSize, line) * 0.7); };
    for (const AnsiString& line : lines) {
        ++fit.Lines;
        if (line.IsEmpty() || wrapMode == cwNothing || available - 30 <= 50) continue;
        int width = estimate(line);
        if (wrapMode == cwShrink)
            while (fit.FontSize > kSmallestShrinkSize && width > available) {
                fit.FontSize -= ShrinkStep(fit.FontSize);
                width = estimate(line);
            }
        if (wrapMode == cwExpand || wrapMode == cwShrink)
            while (width > available) {
                ++fit.Lines;
                width -= available - 30;
            }
    }
    return fit;
}

TGrowth Grow(int width, int height, int strip, int borderOption, bool atTop) {
    TGrowth g;
    g.Width = width;
    g.Height = height;
    switch (borderOption) {
    case 0:
        g = {true, width + 2 * strip, height + 2 * strip, cpCentre, cpCentre, strip, strip, 0};
        break;
    case 1:
        g = {true, width, height + 2 * strip, cpCentre, cpCentre, 0, strip, 0};
        break;
    case 2:
        g = {true, width, height + strip, cpCentre, atTop ? cpEnd : cpStart, 0, atTop ? strip : 0, 0};
        break;
    default:
        break;
    }
    g.Top = atTop ? 0 : g.Height - strip;
    return g;
}

}  // namespace caption
