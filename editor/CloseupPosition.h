#pragma once
// Where the magnifier scrolls to and where its crosshair goes for the editor's bitmap pixel
// (bx, by). zoomPercent is the magnifier's zoom, clientWidth and clientHeight the area it
// shows, imageWidth and imageHeight the editor's bitmap. Every conversion to an integer cuts
// toward zero. The scroll is held between -1 and one past the last position that still
// shows the image's far edge; clamped says whether that limit applied. No state, no
// display: the magnifier's handler keeps the previous results and asks CloseupNeedsRepaint.

struct TCloseupPlacement {
    int ViewX = 0, ViewY = 0;    // the scroll position to set
    int CrossX = 0, CrossY = 0;  // the crosshair in magnifier client pixels
    bool Clamped = false;
};

TCloseupPlacement PlaceCloseup(double zoomPercent, int bx, int by, int clientWidth, int clientHeight, int imageWidth,
                               int imageHeight);

// A scroll repaints the view by itself; otherwise a clamp, or a crosshair that moved while
// the scroll stayed, needs a repaint.
bool CloseupNeedsRepaint(const TCloseupPlacement& placement, int lastViewX, int lastViewY, int lastDrawnX,
                         int lastDrawnY);
