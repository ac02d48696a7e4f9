#include "platform/desktop/WorkAreas.h"

#include <algorithm>

namespace desktop {

Strut StrutFromProperty(const uint32_t* values, int count, const TRect& screen) {
    Strut s;
    if (count < 4) return s;
    const uint32_t width = uint32_t(std::max(0, screen.Width())), height = uint32_t(std::max(0, screen.Height()));
    const uint32_t lastX = width ? width - 1 : 0, lastY = height ? height - 1 : 0;
    s.Left = std::min(values[0], width);
    s.Right = std::min(values[1], width);
    s.Top = std::min(values[2], height);
    s.Bottom = std::min(values[3], height);
    if (count >= 12) {
        s.LeftStartY = std::min(values[4], lastY);
        s.LeftEndY = std::min(values[5], lastY);
        s.RightStartY = std::min(values[6], lastY);
        s.RightEndY = std::min(values[7], lastY);
        s.TopStartX = std::min(values[8], lastX);
        s.TopEndX = std::min(values[9], lastX);
        s.BottomStartX = std::min(values[10], lastX);
        s.BottomEndX = std::min(values[11], lastX);
    } else {
        s.LeftEndY = s.RightEndY = lastY;
        s.TopEndX = s.BottomEndX = lastX;
    }
    return s;
}

namespace {

enum class Edge { Left, Right, Top, Bottom };

struct Strip {
    Edge Side;
    TRect Area;
};

// Struts count from the root window's edges; the root's origin is 0,0.
std::vector<Strip> StripsOf(const Strut& s, const TRect& screen) {
    std::vector<Strip> strips;
    const int w = screen.Width(), h = screen.Height();
    auto span = [](uint32_t start, uint32_t end) { return std::pair<int, int>(int(start), int(end) + 1); };
    if (s.Left) {
        auto [y0, y1] = span(s.LeftStartY, s.LeftEndY);
        strips.push_back({Edge::Left, TRect(0, y0, int(s.Left), y1)});
    }
    if (s.Right) {
        auto [y0, y1] = span(s.RightStartY, s.RightEndY);
        strips.push_back({Edge::Right, TRect(w - int(s.Right), y0, w, y1)});
    }
    if (s.Top) {
        auto [x0, x1] = span(s.TopStartX, s.TopEndX);
        strips.push_back({Edge::Top, TRect(x0, 0, x1, int(s.Top))});
    }
    if (s.Bottom) {
        auto [x0, x1] = span(s.BottomStartX, s.BottomEndX);
        strips.push_back({Edge::Bottom, TRect(x0, h - int(s.Bottom), x1, h)});
    }
    return strips;
}

}  // namespace

void ApplyStruts(std::vector<MonitorInfo>& monitors, const TRect& screen, const std::vector<Strut>& struts) {
    for (MonitorInfo& m : monitors) {
        TRect work = m.Bounds;
        for (const Strut& s : struts) {
            for (const Strip& strip : StripsOf(s, screen)) {
                TRect in;
                if (!IntersectRect(in, strip.Area, m.Bounds)) continue;
                switch (strip.Side) {
                    case Edge::Left:
                        if (in.Right < m.Bounds.Right) work.Left = std::max(work.Left, in.Right);
                        break;
                    case Edge::Right:
                        if (in.Left > m.Bounds.Left) work.Right = std::min(work.Right, in.Left);
                        break;
                    case Edge::Top:
                        if (in.Bottom < m.Bounds.Bottom) work.Top = std::max(work.Top, in.Bottom);
                        break;
                    case Edge::Bottom:
                        if (in.Top > m.Bounds.Top) work.Bottom = std::min(work.Bottom, in.Top);
                        break;
                }
            }
        }
        m.WorkArea = IsRectEmpty(work) ? m.Bounds : work;
    }
}

}  // namespace desktop
