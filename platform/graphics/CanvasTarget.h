#pragma once
// What a canvas draws on. Bitmaps are one kind of target; the UI layer makes a control's
// kept image another, so a control's Canvas works at any time. A target hands out an image
// for the span of one drawing call and learns which part changed. A target without pixels
// (a printer's page) lends its painter instead: shapes in pmCopy, fills, text and copies
// go through it; what reads pixels does nothing there.

#include "platform/graphics/Geometry.h"

class QImage;
class QPainter;

class TCanvasTarget {
public:
    virtual ~TCanvasTarget() = default;

    // The image to draw on until EndDraw, or null when there is nothing to draw on now. The
    // image is one of Qt's RGB32 / ARGB32 / ARGB32_Premultiplied / BGR888 / Grayscale8
    // formats; the canvas never keeps it past EndDraw, and calls on one target never nest.
    virtual QImage* BeginDraw() = 0;
    // Ends the drawing call that BeginDraw gave an image for; changed is the touched area
    // (empty when only read).
    virtual void EndDraw(const TRect& changed) = 0;
    // Asked when BeginDraw gives no image: the painter to draw with now, or null. The canvas
    // restores its state after each call.
    virtual QPainter* Painter() { return nullptr; }
};
