#include "editor/SpliceRules.h"

#include <algorithm>

namespace splice {

int PlainDirection(int sw, int sh, int width, int height) {
    const double rw = double(sw) / width, rh = double(sh) / height;
    if ((sw >= sh && rh < rw) || sw >= width - 1) return 0;
    if ((sw <= sh && rw < rh) || sh >= height - 1) return 1;
    return -1;
}

TGuess DeluxeDirection(int sw, int sh, int width, int height) {
    const double rw = double(sw) / width, rh = double(sh) / height;
    if (sh <= sw && rh < rw) return {0, false};
    if (sw <= sh && rw < rh) return {1, false};
    return {rh < rw ? 0 : 1, true};
}

TGapStrip LimitGap(int first, int last, int size, int gap, bool shrink, bool effect) {
    TGapStrip s{first, last, gap, shrink || first <= 0 || last >= size - 1};
    if (!effect || s.Gap <= 0) return s;
    if (!s.Shrink) {
        s.Gap = std::min(s.Gap, (last - first) / 2);
        s.First += s.Gap;
        s.Last -= s.Gap;
        return s;
    }
    if (size - last > 1) s.Gap = std::min(s.Gap, size - last);
    if (first > 1) s.Gap = std::min(s.Gap, first);
    return s;
}

std::vector<int> RaggedEdgeOffsets(int steps, int centre, int gap, int lastLine, const TRandom& random) {
    std::vector<int> offsets;
    offsets.reserve(size_t(std::max(steps, 0)));
    const int start = centre - gap;
    const int upper = centre >= lastLine ? centre : centre - 2;
    int offset = centre - gap / 2;
    int direction = random(0, 1) == 0 ? -1 : 1;
    int run = 0;
    for (int i = 0; i < steps; ++i) {
        offsets.push_back(offset);
        const int step = random(0, 2);
        if (run > 2 && random(0, 99) < 30) {
            direction = -direction;
            run = 0;
        }
        offset += direction * step;
        if (offset > upper) {
            direction = -direction;
            offset = upper - 1;
            run = 0;
        } else if (offset < start) {
            direction = -direction;
            offset = start + 1;
            run = 0;
        } else {
            ++run;
        }
    }
    return offsets;
}

std::vector<int> FadeLevels(int gap) {
    std::vector<int> levels;
    int half = gap;  // half of the band's width, 2 gap
    if (half <= 0) half = 1;
    const double step = 255.0 / half;
    double a = 255;
    for (int line = -gap; line <= gap; ++line) {
        if (line < 0)
            a -= step;
        else if (line > 0)
            a += step;
        a = std::clamp(a, 0.0, 255.0);
        levels.push_back(int(a));
    }
    return levels;
}

std::vector<std::pair<int, int>> BlurBands(int first, int last) {
    std::vector<std::pair<int, int>> bands;
    while (first <= last) {
        bands.emplace_back(first, last);
        if (last - first <= 2) break;
        const int cut = std::max(int((last - first) / 2.0 * 0.2), 2);
        first += cut;
        last -= cut;
    }
    return bands;
}

}  // namespace splice
