#include "capture/AutoScrollSearch.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace autoscroll {

namespace {

int BytesPerPixel(const TBitmap& bmp) {
    const int bits = TBitmap::BitsPerPixel(bmp.PixelFormat());
    return bits >= 8 ? bits / 8 : 1;
}

void CheckLine(const TBitmap& bmp, int line, bool vertical) {
    const int count = vertical ? bmp.Height() : bmp.Width();
    if (line < 0 || line >= count) throw ERangeError("Line index out of range");
}

const uint8_t* PixelAt(const TBitmap& bmp, int x, int y, int bpp) { return bmp.ScanLine(y) + size_t(x) * bpp; }

}  // namespace

bool LineIsBlank(const TBitmap& bmp, int line, bool vertical) {
    CheckLine(bmp, line, vertical);
    const int bpp = BytesPerPixel(bmp);
    if (vertical) {
        const uint8_t* row = bmp.ScanLine(line);
        for (int x = 1; x < bmp.Width(); ++x)
            if (std::memcmp(row, row + size_t(x) * bpp, bpp) != 0) return false;
        return true;
    }
    const uint8_t* first = PixelAt(bmp, line, 0, bpp);
    for (int y = 1; y < bmp.Height(); ++y)
        if (std::memcmp(first, PixelAt(bmp, line, y, bpp), bpp) != 0) return false;
    return true;
}

bool LineMatch(const TBitmap& a, const TBitmap& b, int line1, int line2, bool vertical) {
    CheckLine(a, line1, vertical);
    CheckLine(b, line2, vertical);
    const int bpp = BytesPerPixel(a);
    if (vertical) {
        if (b.Width() < a.Width() || BytesPerPixel(b) != bpp) throw ERangeError("Bitmap widths differ");
        return std::memcmp(a.ScanLine(line1), b.ScanLine(line2), size_t(a.Width()) * bpp) == 0;
    }
    if (b.Height() < a.Height() || BytesPerPixel(b) != bpp) throw ERangeError("Bitmap heights differ");
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(PixelAt(a, line1, y, bpp), PixelAt(b, line2, y, bpp), bpp) != 0) return false;
    return true;
}

bool IsBlank(const TBitmap& bmp, int width, int height) {
    const int w = std::min(width, bmp.Width());
    const int h = std::min(height, bmp.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((bmp.PixelRGB(x, y) & 0xFFFFFF) != 0) return false;
    return true;
}

int LocateOverlap(const TBitmap& previous, const TBitmap& current, int width, int height, bool vertical) {
    const int n = (vertical ? height : width) - 1;
    const auto fits = [&](const TBitmap& b) {
        return b.Width() >= width && b.Height() >= height && TBitmap::BitsPerPixel(b.PixelFormat()) == 32;
    };
    // Views of another size cannot overlap line for line; this also keeps the line tests
    // inside both bitmaps.
    if (n < 0 || !fits(previous) || !fits(current)) return 0;
    int ref = n > 1 ? n - 1 : n;
    // A one-colour line matches anywhere; start from the last line that has content.
    while (ref > 10 && LineIsBlank(previous, ref, vertical)) --ref;

    int best = 0;
    int bestLen = 0;
    for (int j = ref; j >= bestLen && j >= 0; --j) {
        int count = 0;
        while (ref - count >= 0 && j - count >= 0 && LineMatch(previous, current, ref - count, j - count, vertical))
            ++count;
        // Only a run reaching (nearly) the top of the current view is a scroll overlap.
        if (count > bestLen && j - count < 8) {
            bestLen = count;
            best = j;
        }
    }
    if (best > 0 && ref < n) {
        int probe = best;
        while (ref < n) {
            ++ref;
            ++probe;
            if (probe > n || !LineMatch(previous, current, ref, probe, vertical)) break;
            ++best;
        }
    }
    if (best > 0 && best < n) ++best;
    return best;
}

void ParseDelimited(TStrings* list, const AnsiString& text, char delimiter) {
    list->Clear();
    if (text.IsEmpty()) return;
    const std::string& s = text.str();
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(delimiter, start);
        if (end == std::string::npos) {
            list->Add(AnsiString(s.substr(start)));
            return;
        }
        list->Add(AnsiString(s.substr(start, end - start)));
        start = end + 1;
    }
}

namespace {

int Cut(const AnsiString& field, int scrollBar, int fieldNumber, int lineIndex) {
    if (field == "s") return scrollBar;
    int value = 0;
    if (!TryStrToInt(field, value))
        throw EConvertError("'" + field + "' is not a valid integer value (field " + IntToStr(fieldNumber) +
                            " of auto-scroll rule line " + IntToStr(lineIndex + 1) + ")");
    return value;
}

}  // namespace

int FindRule(const AnsiString& className, const AnsiString& rules, int verticalBar, int horizontalBar, Rule& rule) {
    TStringList lines;
    lines.SetText(rules);
    TStringList fields;
    for (int i = 0; i < lines.Count(); ++i) {
        ParseDelimited(&fields, lines[i], ';');
        // The documented form keeps the four cuts in one comma group after the class.
        if (fields.Count() >= 2 && fields[1].Pos(",") > 0) {
            TStringList cuts;
            ParseDelimited(&cuts, fields[1], ',');
            if (cuts.Count() != 4) continue;
            TStringList expanded;
            expanded.Add(fields[0]);
            for (int k = 0; k < 4; ++k) expanded.Add(cuts[k].Trim());
            for (int k = 2; k < fields.Count(); ++k) expanded.Add(fields[k]);
            fields.Assign(&expanded);
        }
        if (fields.Count() < 5 || fields[0] != className) continue;

        Rule found = rule;
        found.Left = Cut(fields[1], verticalBar, 2, i);
        found.Top = Cut(fields[2], horizontalBar, 3, i);
        found.Right = Cut(fields[3], verticalBar, 4, i);
        found.Bottom = Cut(fields[4], horizontalBar, 5, i);
        if (fields.Count() > 5) {
            AnsiString flags = fields[5];
            for (int k = 6; k < fields.Count(); ++k) flags += ";" + fields[k];
            found.Flags = flags;
            if (flags.Pos("bylines") > 0) found.Method = 1;
            if (flags.Pos("sendkeys") > 0) found.Method = 2;
            if (flags.Pos("sendkeysl") > 0) found.Method = 3;
            if (flags.Pos("blankstop") > 0) found.BlankStop = true;
        }
        rule = found;
        return i;
    }
    return -1;
}

}  // namespace autoscroll
