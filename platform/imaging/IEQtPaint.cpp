#include "platform/imaging/IEQtPaint.h"

#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QPainter>

void IEPaintOnCanvas(TCanvas* canvas, const TRect& changed, const std::function<void(QPainter&)>& paint) {
    if (!canvas || !canvas->Target()) return;
    TCanvasTarget* target = canvas->Target();
    // Asked first: the canvas opens its own drawing call on the target for it.
    const TRect clip = canvas->ClipRect();
    QImage* image = target->BeginDraw();
    if (!image) return;
    TRect touched;
    {
        QPainter p(image);
        p.setClipRect(ToQRect(clip));
        paint(p);
        IntersectRect(touched, changed, clip);
    }
    target->EndDraw(touched);
}
