#include "platform/ui/Image.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Picture.h"

PICTAVO_BEGIN_PROPS(TImage, TGraphicControl)
    PICTAVO_PROP_DEFAULT(AutoSize, false)
    PICTAVO_PROP_DEFAULT(Center, false)
    PICTAVO_PROP(Picture)
    PICTAVO_PROP_DEFAULT(Proportional, false)
    PICTAVO_PROP_DEFAULT(Stretch, false)
    PICTAVO_PROP_DEFAULT(Transparent, false)
PICTAVO_END_PROPS

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    picture_ = std::make_unique<TPicture>();
    picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetPicture(TPicture* v) { picture_->Assign(v); }

void TImage::PictureChanged(TObject*) {
    // The graphic takes the image's transparency, as in the class library (the change
    // comes back here once and stops).
    if (TGraphic* g = picture_->Graphic(); g && g->Transparent() != transparent_) g->SetTransparent(transparent_);
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    PictureChanged(nullptr);
}

void TImage::SetCenter(bool v) {
    center_ = v;
    Invalidate();
}

void TImage::SetProportional(bool v) {
    proportional_ = v;
    Invalidate();
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    Invalidate();
}

void TImage::SetTransparent(bool v) {
    transparent_ = v;
    PictureChanged(nullptr);
}

TRect TImage::DestRect() const {
    int w = picture_->Width(), h = picture_->Height();
    const int cw = ClientWidth(), ch = ClientHeight();
    if (w <= 0 || h <= 0) return TRect();
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_) {
            // The side that must shrink more decides; the other follows the aspect.
            if (int64_t(cw) * h < int64_t(ch) * w) {
                h = MulDiv(h, cw, w);
                w = cw;
            } else {
                w = MulDiv(w, ch, h);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r = Bounds(0, 0, w, h);
    if (center_) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint() {
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty()) return;
    Canvas()->StretchDraw(DestRect(), g);
}
