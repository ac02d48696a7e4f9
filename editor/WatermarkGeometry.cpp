#include "editor/WatermarkGeometry.h"

WatermarkPlacement PlaceWatermark(int imageWidth, int imageHeight, int markWidth, int markHeight, int percentSize,
                                  int maxScalePercent, int position) {
    WatermarkPlacement p;
    if (markWidth < 1 || markHeight < 1) return p;
    const int W = imageWidth, H = imageHeight;
    const int margin = W <= 30 || H <= 30 ? 0 : 10;
    const double f = percentSize * 0.01, m = maxScalePercent * 0.01, a = double(markWidth) / markHeight;
    int ww = int((W - 2 * margin) * f), wh = int((H - 2 * margin) * f);
    if (ww < 1 || wh < 1) return p;
    if (double(ww) / wh > a)
        ww = int(wh * a);
    else
        wh = int(ww / a);
    if (double(ww) / markWidth > m || double(wh) / markHeight > m) {
        ww = int(markWidth * m);
        wh = int(markHeight * m);
    }
    if (ww < 1 || wh < 1) return p;
    p.Width = ww;
    p.Height = wh;
    const int right = W - margin - ww, bottom = H - margin - wh, midX = (W - ww) / 2, midY = (H - wh) / 2;
    switch (position) {
        case 0: p.Positions = {{margin, margin}}; break;
        case 1: p.Positions = {{right, margin}}; break;
        case 2: p.Positions = {{margin, bottom}}; break;
        case 3: p.Positions = {{right, bottom}}; break;
        case 4: p.Positions = {{margin, midY}}; break;
        case 5: p.Positions = {{midX, margin}}; break;
        case 6: p.Positions = {{right, midY}}; break;
        case 7: p.Positions = {{midX, bottom}}; break;
        case 8: p.Positions = {{midX, midY}}; break;
        case 9:
            for (int x = margin; x <= W; x += ww + margin)
                for (int y = margin; y <= H; y += wh + margin) p.Positions.push_back({x, y});
            break;
        default: break;
    }
    return p;
}
