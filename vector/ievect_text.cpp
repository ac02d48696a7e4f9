// TImageEnVect: text objects (straight, rotated, auto-sized or along a curve), memos through
// the rich-text control, and the label boxes of line labels.
//
// Angles: a font's escapement is in tenths of a degree counter-clockwise, as the canvas's
// FontAngle (degrees) takes it; text turns about its origin.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/imaging/IETextControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The text split into UTF-8 characters, so that a curve never draws half a character.
std::vector<AnsiString> Characters(const AnsiString& text) {
    std::vector<AnsiString> out;
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<AnsiString> SplitLabel(const AnsiString& text) {
    std::vector<AnsiString> lines;
    const std::string& s = text.str();
    size_t from = 0;
    for (;;) {
        const size_t at = s.find("**NL**", from);
        if (at == std::string::npos) {
            lines.emplace_back(s.substr(from));
            return lines;
        }
        lines.emplace_back(s.substr(from, at - from));
        from = at + 6;
    }
}

}  // namespace

// A position on the canvas, at most 2^30 off it: values from damaged files may point
// anywhere, and what is added to a position must not overflow it.
static int Pixel(double v) { return std::isnan(v) ? 0 : int(std::clamp(v, -1073741824.0, 1073741824.0)); }

// Font heights from damaged files stay within what a screen can show.
static int FontHeight(double h) { return int(std::clamp(std::trunc(h), -5000.0, 5000.0)); }

// Selects the object's font at height (the stored one is kept) into the canvas.
static void SelectObjectFont(TImageEnVect& view, TIECanvas* canvas, const TIEVObject& obj, int height) {
    height = FontHeight(height);
    LOGFONTA lf = obj.Font ? *obj.Font : LOGFONTA();
    lf.lfQuality = LogFontQuality(view.DisplayConvertFontQuality(obj.FontQuality));
    FontFromLogFont(lf, height, *canvas->Font());
    canvas->Font()->SetColor(obj.PenColor);
    canvas->FontAngle = lf.lfEscapement / 10.0;
}

// The memo control takes the object's look: the painter and the in-place editor alike.
void TImageEnVect::SetupMemo(TIETextControl& memo, const TIEVObject& obj, double zoom, int penWidth) {
    memo.SetZoom(zoom);
    auto limit = [](double v) { return std::clamp(v, -10000.0, 10000.0); };
    memo.MarginLeft = limit(obj.MemoMarginLeft);
    memo.MarginTop = limit(obj.MemoMarginTop);
    memo.MarginRight = limit(obj.MemoMarginRight);
    memo.MarginBottom = limit(obj.MemoMarginBottom);
    // An auto-sized memo measures its text at the control's width.
    memo.SetWidth(std::max(1, Pixel(std::min((std::abs(double(obj.x2) - obj.x1) + 1) * zoom, 100000.0))));
    LOGFONTA lf = obj.Font ? *obj.Font : LOGFONTA();
    FontFromLogFont(lf, FontHeight(lf.lfHeight), *memo.DefaultFont());
    memo.DefaultFont()->SetColor(obj.PenColor);
    memo.CharsBrushColor = obj.BrushColor;
    memo.CharsBrushStyle = obj.MemoCharsBrushStyle;
    memo.Alignment = obj.TextAlign;
    memo.BackgroundBrush()->SetColor(obj.BrushColor);
    memo.BackgroundBrush()->SetStyle(obj.BrushStyle);
    memo.FontLocked = obj.FontLocked;
    memo.AutoSize = obj.TextAutoSize;
    memo.LineSpace = std::clamp(obj.MemoLineSpace, -10000, 10000);
    TPen* border = memo.BorderPen();
    if (obj.MemoBorderStyle == psClear) {
        if (obj.BrushStyle == bsClear) {
            border->SetColor(clNone);
            border->SetWidth(0);
        } else {
            border->SetColor(obj.BrushColor);
            border->SetStyle(psSolid);
            border->SetWidth(penWidth);
        }
    } else {
        border->SetColor(obj.MemoBorderColor);
        border->SetStyle(obj.MemoBorderStyle);
        border->SetWidth(penWidth);
    }
    memo.FixedHeight = std::clamp(obj.MemoFixedHeight, -100000, 100000);
}

void TImageEnVect::DrawObjectText(TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEVObject& obj, int hobj,
                                  double zoomX, double zoomY, bool drawingAlpha, TRect& bounds, int penWidth) {
    if (obj.Kind == iekMEMO) {
        if (hobj == textEditing_) return;
        AnsiString text = obj.Text ? *obj.Text : AnsiString();
        std::vector<int32_t> index = obj.MemoCharIndex ? *obj.MemoCharIndex : std::vector<int32_t>();
        // One painter serves every memo: building its editor widget costs more than a memo.
        if (!memoPainter_) memoPainter_ = std::make_unique<TIETextControl>(nullptr);
        TIETextControl& memo = *memoPainter_;
        memo.Attach(&text, &index, &obj.MemoFormats);
        SetupMemo(memo, obj, zoomY, penWidth);
        memo.DrawingAlpha = drawingAlpha;
        memo.PaintTo(canvas, std::min(x1, x2), std::min(y1, y2), std::abs(obj.x2 - obj.x1) + 1,
                     std::abs(obj.y2 - obj.y1) + 1);
        if (hobj == formattedStringFor_) formattedString_ = memo.FormattedText();
        memo.Detach();
        if (obj.Text) *obj.Text = text;
        if (obj.MemoCharIndex || !index.empty()) obj.MemoCharIndex = std::move(index);
        return;
    }

    if (!obj.Text) return;
    if (hobj == textEditing_) {
        canvas->Brush.Style = bsClear;
        canvas->Brush.Color = clNone;
        canvas->Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
        return;
    }
    const int fontHeight = obj.Font && obj.Font->lfHeight != 0 ? FontHeight(obj.Font->lfHeight * zoomY) : FontHeight(y2 - y1);
    SelectObjectFont(*this, canvas, obj, fontHeight);
    const AnsiString& text = *obj.Text;

    if (!obj.Curve.empty()) {
        if (text.IsEmpty()) return;
        const std::vector<AnsiString> chars = Characters(text);
        const double w = std::abs(x2 - x1), h = std::abs(y2 - y1);
        const TIETextAlign alignBefore = canvas->TextAlign;
        const double angleBefore = canvas->FontAngle;
        canvas->TextAlign = ietaBaselineCenter;
        auto at = [&](size_t i) { return std::pair<double, double>(obj.Curve[i].x * w, obj.Curve[i].y * h); };
        double length = 0;
        for (size_t i = 1; i < obj.Curve.size(); ++i) {
            const auto [ax, ay] = at(i - 1);
            const auto [bx, by] = at(i);
            length += std::hypot(bx - ax, by - ay);
        }
        const double step = std::trunc(length / double(chars.size()));
        auto [cx, cy] = at(0);
        double r = 0;
        size_t next = 0;
        for (size_t i = 1; i < obj.Curve.size() && next < chars.size(); ++i) {
            const auto [ex, ey] = at(i);
            r += std::hypot(ex - cx, ey - cy);
            while (step <= r && next < chars.size()) {
                // Nothing to walk along (an empty box): the character is used up, not drawn.
                if (!(r > 1e-9)) {
                    ++next;
                    continue;
                }
                const double nx = cx + (ex - cx) * step / r, ny = cy + (ey - cy) * step / r;
                int rot = obj.TextCurveCharRot;
                if (rot == -10) {
                    const double dx = nx - cx, dy = ny - cy;
                    if (std::abs(dx) >= 0.01) {
                        double a = std::atan(-dy / dx);
                        if (cx > nx) a += std::numbers::pi;
                        rot = int(std::trunc(a * 180 / std::numbers::pi * 10 + 0.5));
                    } else {
                        rot = dy > 0 ? 2700 : 900;
                    }
                }
                canvas->FontAngle = rot / 10.0;
                const int px = Pixel(std::trunc(cx) + x1), py = Pixel(std::trunc(cy) + y1);
                canvas->TextOut(px, py, chars[next]);
                const TSize ext = canvas->TextExtent(chars[next]);
                IEVWidenBounds(bounds, px, py);
                IEVWidenBounds(bounds, px - ext.cx, py - ext.cy);
                IEVWidenBounds(bounds, px + ext.cx, py + ext.cy);
                cx = nx;
                cy = ny;
                r -= step;
                ++next;
            }
            cx = ex;
            cy = ey;
        }
        canvas->TextAlign = alignBefore;
        canvas->FontAngle = angleBefore;
        return;
    }

    const TSize ext = canvas->TextExtent(text);
    const double tw = ext.cx, th = ext.cy;
    const double a = (obj.Font ? obj.Font->lfEscapement : 0) / 10.0 * std::numbers::pi / 180;
    const double ca = std::cos(a), sa = std::sin(a);
    // Positions are worked out in doubles: the box and the pen width come from the file, and
    // their sums must not overflow before they reach the canvas.
    int right = x2, bottom = y2;
    if (obj.TextAutoSize) {
        right = Pixel(std::trunc(x1 + std::abs(ca * tw) + std::abs(sa * th)));
        bottom = Pixel(std::trunc(y1 + std::abs(sa * tw) + std::abs(ca * th)));
    }
    // The text turns about its origin: place the origin so that the turned cell sits in the
    // box as the alignment asks, whichever way it turns.
    const double cornerX[4] = {0, tw * ca, th * sa, tw * ca + th * sa};
    const double cornerY[4] = {0, -tw * sa, th * ca, th * ca - tw * sa};
    const double minX = *std::min_element(cornerX, cornerX + 4), maxX = *std::max_element(cornerX, cornerX + 4);
    const double minY = *std::min_element(cornerY, cornerY + 4), maxY = *std::max_element(cornerY, cornerY + 4);
    const double dy = std::trunc(std::trunc((double(bottom) - y1) - (minY + maxY)) / 2);
    const double penTerm =
        obj.PenStyle != psClear && zoomObjectsWidth_ ? std::nearbyint((double(obj.PenWidth) + 1) * zoomX) : 0;
    double dx;
    switch (obj.TextAlign) {
        case iejLeft: dx = std::trunc(-minX) + penTerm; break;
        case iejRight: dx = std::trunc((double(right) - x1) - maxX) - penTerm; break;
        default: dx = std::trunc(std::trunc((double(right) - x1) - (minX + maxX)) / 2); break;
    }
    if (obj.PenStyle == psClear) canvas->Pen.Color = clNone;
    if (!(obj.BrushStyle == bsClear && obj.PenStyle == psClear)) canvas->Rectangle(x1, y1, right + 1, bottom + 1);
    canvas->Brush.Style = bsClear;
    canvas->Brush.Color = clNone;
    canvas->TextRect(TRect(x1, y1, right, bottom), Pixel(x1 + dx), Pixel(y1 + dy), text);
}

void TImageEnVect::DrawObjectLineLabel(TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEVObject& obj,
                                       double zoomX, double zoomY, TRect& bounds) {
    (void)zoomX;
    if (!obj.Text || obj.Text->IsEmpty()) return;
    if (obj.LabelPos == ielEnd) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int lfHeight = obj.Font ? obj.Font->lfHeight : 0;
    SelectObjectFont(*this, canvas, obj, FontHeight(lfHeight * zoomY));

    // Sizes add up in 64 bits and positions reach the canvas clamped: the ends come from the
    // file, and a long text at a large font measures wide.
    const std::vector<AnsiString> lines = SplitLabel(*obj.Text);
    const int64_t n = int64_t(lines.size());
    int64_t W = 0, L = 10;
    std::vector<int> heights;
    for (const AnsiString& line : lines) {
        const TSize e = canvas->TextExtent(line);
        W = std::max<int64_t>(W, e.cx);
        heights.push_back(e.cy);
        L += e.cy;
    }
    int64_t left = x1 < x2 ? x1 - W : x1;
    int64_t top = y1 < y2 ? y1 - L : y1;
    const double a = (obj.Font ? obj.Font->lfEscapement : 0) / 10.0 * std::numbers::pi / 180;
    const int64_t dy = int64_t(std::trunc(L - std::cos(a) * L + std::sin(a) * W)) / 2;
    int64_t dx = 0;
    switch (obj.TextAlign) {
        case iejLeft:
            top = y1 - L / 2;
            dx = std::abs(int64_t(std::trunc(std::sin(a) * L)));
            break;
        case iejRight:
            dx = int64_t(std::trunc(W - std::cos(a) * W));
            left = x1 - W / 2;
            break;
        case iejCenter:
            left = x1 - W / 2;
            top = y1 - L / 2;
            dx = std::abs(int64_t(std::trunc(std::sin(a) * L)));
            break;
        case iejJustify:
            break;
    }
    const int64_t right = left + W, bottom = top + L;

    canvas->Brush.Style = obj.LabelBrushStyle;
    canvas->Brush.Color = obj.LabelBrushStyle == bsClear ? clNone : obj.LabelBrushColor;
    canvas->Pen.Color = obj.PenStyle == psClear ? clNone : obj.PenColor;
    switch (obj.LabelBorder) {
        case ielRectangle: canvas->Rectangle(Pixel(left), Pixel(top), Pixel(right + 1), Pixel(bottom + 1)); break;
        case ielRoundRect: canvas->RoundRect(Pixel(left), Pixel(top), Pixel(right + 1), Pixel(bottom + 1), 10, 10); break;
        case ielEllipse: {
            const int64_t grow = n * 10 - 10;
            const int64_t e = std::min(W / 15, L) + grow;
            canvas->Ellipse(Pixel(left - grow), Pixel(top - e), Pixel(right + grow + 1), Pixel(bottom + 1 + e));
            IEVWidenBounds(bounds, Pixel(left - grow), Pixel(top - e));
            IEVWidenBounds(bounds, Pixel(right + grow + 1), Pixel(bottom + 1 + e));
            break;
        }
        case ielNone: break;
    }
    IEVWidenBounds(bounds, Pixel(left), Pixel(top));
    IEVWidenBounds(bounds, Pixel(right + 1), Pixel(bottom + 1));

    canvas->Brush.Style = bsClear;
    canvas->Brush.Color = clNone;
    int64_t lineTop = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        canvas->TextRect(TRect(Pixel(left), Pixel(lineTop), Pixel(right), Pixel(bottom)), Pixel(left + dx), Pixel(dy + lineTop + 4), lines[i]);
        lineTop += heights[i];
    }

    const int layer = obj.Layer;
    const int m = std::max(drawMultiplier_, 1);
    if (drawToScreen_) {
        obj.LabelRect = TRect(VXScr2Bmp(Pixel(left / m), layer), VYScr2Bmp(Pixel(top / m), layer),
                              VXScr2Bmp(Pixel(right / m), layer), VYScr2Bmp(Pixel(bottom / m), layer));
    } else {
        obj.LabelRect = TRect(Pixel(left / m), Pixel(top / m) + bandTop_, Pixel(right / m), Pixel(bottom / m) + bandTop_);
    }
}

AnsiString TImageEnVect::GetMemoFormattedString(int hobj) {
    TIEVObject* o = GetObj(hobj);
    if (!o || o->Kind != iekMEMO) return AnsiString();
    formattedStringFor_ = hobj;
    formattedString_ = AnsiString();
    // The layout does not depend on where the memo lies: a small scratch bitmap will do.
    TBitmap scratch(1, 1, pf24bit);
    {
        TIECanvas canvas(scratch.Canvas(), objAntialias_);
        TRect bounds;
        DrawObjectText(&canvas, 0, 0, std::abs(o->x2 - o->x1), std::abs(o->y2 - o->y1), *o, hobj, 1, 1, false, bounds,
                       o->PenWidth);
    }
    formattedStringFor_ = -1;
    return formattedString_;
}
