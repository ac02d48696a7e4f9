#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace ui_detail {

namespace {
// Where the image sits in the widget: a form's client area starts below its menu bar.
int ImageTop(const TControl* owner) {
    const auto* form = dynamic_cast<const TCustomForm*>(owner);
    return form ? form->MenuHeight() : 0;
}
}  // namespace

PaintSurface::PaintSurface(TControl* owner, bool transparent)
    : Owner(owner), Transparent(transparent), ppi_(ScreenPixelsPerInch()) {
    QWidget* w = owner->Widget();
    // The image covers every pixel, so Qt need not clear the background first.
    if (!transparent) w->setAttribute(Qt::WA_OpaquePaintEvent);
}

PaintSurface::~PaintSurface() = default;

TCanvas* PaintSurface::Canvas() {
    if (!Painting && !usedOutsidePaint_) {
        usedOutsidePaint_ = true;
        // What is drawn from now on stays as drawn: the picture it lands on is kept whole.
        if (repaint_ && Image.isNull() && !size_.isValid()) {
            EnsureSize(true);
            PaintInvalid(repaint_);
        }
        repaint_ = nullptr;
    }
    if (canvas_) return canvas_.get();
    canvas_ = std::make_unique<TCanvas>(this);
    if (TFont* font = canvas_->Font(); font->PixelsPerInch() != ppi_) {
        font->SetPixelsPerInch(ppi_);
        font->SetHeight(-MulDiv(8, ppi_, 72));
    }
    if (Painting) {
        TRegion clip;
        SetQRegion(clip, paintRegion_);
        canvas_->SetClipRegion(&clip);
    }
    return canvas_.get();
}

void PaintSurface::EnsureSize(bool pixels) {
    const QSize size(std::max(Owner->ClientWidth(), 0), std::max(Owner->ClientHeight(), 0));
    if (size == size_ && (Image.size() == size || !pixels)) return;
    // A new size is a new picture: where lines wrap, where a right or centred text and the
    // edges lie all follow the size, so the paint makes all of it again, never just the strip
    // the owner grew by. Nothing of the old picture is kept for it to start from.
    if (size != size_) {
        Invalid = QRegion(0, 0, size.width(), size.height());
        size_ = size;
    }
    // An owner that shows its own picture gets pixels here only once something draws on
    // or reads them: until then its picture lives in its own buffer alone.
    if (Image.isNull() && !pixels) return;
    Image = KeptImage(size.width(), size.height(),
                      Transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    Image.fill(Transparent ? QColor(Qt::transparent) : ToQColor(Owner->Color()));
    // The parts the owner's picture holds come from it.
    SyncStale();
}

QImage* PaintSurface::BeginDraw() {
    EnsureSize(true);
    SyncStale();
    return Image.isNull() ? nullptr : &Image;
}

void PaintSurface::SyncStale(const QRegion& keep) {
    // Without pixels there is nothing to bring up to date: the marks wait for them.
    if (Stale.isEmpty() || Image.isNull()) return;
    const QRegion r = (Stale - keep) & QRegion(Image.rect());
    Stale &= keep;
    if (Refresh && !r.isEmpty()) Refresh(Image, r);
}

void PaintSurface::EndDraw(const TRect& changed) {
    if (Painting || IsRectEmpty(changed)) return;
    if (QWidget* w = Owner->Widget()) w->update(ToQRect(changed).translated(0, ImageTop(Owner)));
}

void PaintSurface::InvalidateAll() {
    Invalid = QRegion(0, 0, std::max(Owner->ClientWidth(), 0), std::max(Owner->ClientHeight(), 0));
    if (QWidget* w = Owner->Widget()) w->update();
}

void PaintSurface::Erase(TColor color) {
    if (!Painting || Image.isNull()) return;
    QImage view = PaintView(Image);
    QPainter p(&view);
    p.setClipRegion(paintRegion_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(Image.rect(), color == clNone ? QColor(Qt::transparent) : ToQColor(color));
}

void PaintSurface::HandlePaint(QPaintEvent* e, const std::function<void()>& paint) {
    // Only an opaque owner shows its own picture; a transparent one always needs the image.
    const bool ownPicture = Present && !Transparent;
    EnsureSize(!ownPicture);
    PaintInvalid(paint);
    if (ReleaseAfterPaint && !usedOutsidePaint_ && !repaint_) repaint_ = paint;
    QWidget* w = Owner->Widget();
    const QRegion shown = e->region();
    // Parts the owner's picture does not cover come from the kept image.
    if (ownPicture && Image.isNull() && !(shown - Stale).isEmpty()) EnsureSize(true);
    QPainter p(w);
    const QRegion own = ownPicture ? (Stale & shown).translated(0, ImageTop(Owner)) : QRegion();
    if (Transparent) p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (own.isEmpty()) {
        if (!Present) SyncStale();
        p.setClipRegion(shown);
        p.drawImage(0, ImageTop(Owner), Image);
        p.end();
        ReleaseShownImage();
        return;
    }
    if (const QRegion kept = shown - own; !kept.isEmpty()) {
        p.setClipRegion(kept);
        p.drawImage(0, ImageTop(Owner), Image);
    }
    p.setClipping(false);
    p.translate(0, ImageTop(Owner));
    Present(p, own.translated(0, -ImageTop(Owner)));
}

void PaintSurface::PaintInvalid(const std::function<void()>& paint) {
    if (Invalid.isEmpty() || size_.isEmpty()) return;
    paintRegion_ = Invalid & QRegion(0, 0, size_.width(), size_.height());
    Invalid = QRegion();
    if (canvas_) {
        TRegion clip;
        SetQRegion(clip, paintRegion_);
        canvas_->SetClipRegion(&clip);
    }
    Painting = true;
    {
        PaintScope scope;
        paint();
    }
    Painting = false;
    if (canvas_) canvas_->SetClipRegion(nullptr);
    paintRegion_ = QRegion();
}

void PaintSurface::ReleaseShownImage() {
    if (!repaint_ || usedOutsidePaint_ || Present || Refresh || Image.isNull()) return;
    Image = QImage();
    // The next paint makes the whole picture again.
    size_ = QSize();
}

}  // namespace ui_detail
