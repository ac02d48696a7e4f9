#include "editor/CloseupPosition.h"

TCloseupPlacement PlaceCloseup(double zoomPercent, int bx, int by, int clientWidth, int clientHeight, int imageWidth,
                               int imageHeight) {
    const double s = zoomPercent * 0.01;
    int vx = int(bx * s - clientWidth * 0.5);
    int vy = int(by * s - clientHeight * 0.5);
    TCloseupPlacement p;
    if (vx < -1) vx = -1, p.Clamped = true;
    if (vy < -1) vy = -1, p.Clamped = true;
    const int mx = int((imageWidth - 1) * s - clientWidth);
    const int my = int((imageHeight - 1) * s - clientHeight);
    if (vx > mx + 1) vx = mx + 1, p.Clamped = true;
    if (vy > my + 1) vy = my + 1, p.Clamped = true;
    p.ViewX = int(vx + s);
    p.ViewY = int(vy + s);
    p.CrossX = int(int(bx - vx / s) * s);
    p.CrossY = int(int(by - vy / s) * s);
    return p;
}

bool CloseupNeedsRepaint(const TCloseupPlacement& placement, int lastViewX, int lastViewY, int lastDrawnX,
                         int lastDrawnY) {
    if (placement.Clamped) return true;
    const bool sameScroll = placement.ViewX == lastViewX && placement.ViewY == lastViewY;
    const bool crossMoved = placement.CrossX != lastDrawnX || placement.CrossY != lastDrawnY;
    return sameScroll && crossMoved;
}
