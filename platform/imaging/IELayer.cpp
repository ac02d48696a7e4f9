#include "platform/imaging/IELayer.h"

#include "platform/imaging/ImageEnView.h"

#include <cmath>

TIELayer::TIELayer(TImageEnView* owner) : TIELayer(owner, nullptr) {}

TIELayer::TIELayer(TImageEnView* owner, TIEBitmap* bitmap)
    : owner_(owner), bitmap_(bitmap ? bitmap : new TIEBitmap) {}

TIELayer::TIELayer(TImageEnView* owner, std::shared_ptr<TIEBitmap> bitmap)
    : owner_(owner), bitmap_(bitmap ? std::move(bitmap) : std::make_shared<TIEBitmap>()) {}

TIELayer::~TIELayer() = default;

void TIELayer::SetBitmap(TIEBitmap* bitmap) {
    if (bitmap && bitmap != bitmap_.get()) bitmap_.reset(bitmap);
}

int TIELayer::Width() const { return width_ >= 0 ? width_ : bitmap_->Width(); }
int TIELayer::Height() const { return height_ >= 0 ? height_ : bitmap_->Height(); }

double TIELayer::ScaleX() const {
    const int w = bitmap_->Width();
    return w > 0 ? double(Width()) / w : 1.0;
}
double TIELayer::ScaleY() const {
    const int h = bitmap_->Height();
    return h > 0 ? double(Height()) / h : 1.0;
}

// Screen pixel s shows bitmap pixel floor(s / zoom): a bitmap pixel starts at the first
// screen pixel at or right of its left edge. A resized layer's pixels first become (fractional)
// layer-0 pixels.
namespace {
int ToScreen(double b, double zoom) { return int(std::ceil(b * zoom - 1e-9)); }
}  // namespace

int TIELayer::ConvXBmp2Scr(int x) const {
    return ToScreen(PosX + x * ScaleX(), owner_->ZoomX() / 100.0) - owner_->ViewX() + owner_->OffsetX();
}
int TIELayer::ConvYBmp2Scr(int y) const {
    return ToScreen(PosY + y * ScaleY(), owner_->ZoomY() / 100.0) - owner_->ViewY() + owner_->OffsetY();
}
int TIELayer::ConvXScr2Bmp(int x) const {
    int b;
    ConvXScr2BmpRun(x, 1, &b);
    return b;
}
int TIELayer::ConvYScr2Bmp(int y) const {
    int b;
    ConvYScr2BmpRun(y, 1, &b);
    return b;
}

namespace {
void Scr2BmpRun(int s, int count, int shift, double zoom, int pos, double scale, int* out) {
    for (int i = 0; i < count; ++i) out[i] = int(std::floor(((s + i + shift) / zoom - pos) / scale + 1e-9));
}
}  // namespace

void TIELayer::ConvXScr2BmpRun(int x, int count, int* out) const {
    Scr2BmpRun(x, count, owner_->ViewX() - owner_->OffsetX(), owner_->ZoomX() / 100.0, PosX, ScaleX(), out);
}
void TIELayer::ConvYScr2BmpRun(int y, int count, int* out) const {
    Scr2BmpRun(y, count, owner_->ViewY() - owner_->OffsetY(), owner_->ZoomY() / 100.0, PosY, ScaleY(), out);
}

TRect TIELayer::ClientAreaBox() const {
    const double zx = owner_->ZoomX() / 100.0, zy = owner_->ZoomY() / 100.0;
    const int dx = owner_->OffsetX() - owner_->ViewX(), dy = owner_->OffsetY() - owner_->ViewY();
    return Rect(ToScreen(PosX, zx) + dx, ToScreen(PosY, zy) + dy, ToScreen(PosX + Width(), zx) + dx,
                ToScreen(PosY + Height(), zy) + dy);
}
