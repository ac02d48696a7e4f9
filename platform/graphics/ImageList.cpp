#include "platform/graphics/ImageList.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <mutex>

PICTAVO_BEGIN_PROPS(TImageList, TComponent)
    PICTAVO_PROP_DEFAULT(Width, 16)
    PICTAVO_PROP_DEFAULT(Height, 16)
PICTAVO_END_PROPS

struct TImageList::Entry {
    explicit Entry(QImage i) : image(std::move(i)) {}
    QImage image;  // ARGB32: alpha 0 where the mask is transparent
    // The drawn form, made on first want; lists may be drawn from worker threads.
    mutable std::once_flag drawnOnce;
    mutable QImage drawn;
};

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}
TImageList::~TImageList() = default;

void TImageList::Changed() { OnChange(this); }

void TImageList::SetWidth(int v) { SetSize(v, height_); }
void TImageList::SetHeight(int v) { SetSize(width_, v); }

void TImageList::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    images_.clear();
    Changed();
}

namespace {

// The cells of image, cut at the list's width; transparent(x, y) tells masked pixels.
template <class F>
std::vector<QImage> Cut(const TBitmap& image, int cellW, int cellH, F transparent) {
    std::vector<QImage> cells;
    const int count = std::max(1, image.Width() / cellW);
    for (int i = 0; i < count; ++i) {
        QImage cell(cellW, cellH, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        for (int y = 0; y < std::min(cellH, image.Height()); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cell.scanLine(y));
            for (int x = 0; x < cellW; ++x) {
                const int sx = i * cellW + x;
                if (sx >= image.Width() || transparent(sx, y)) continue;
                row[x] = 0xFF000000u | image.PixelRGB(sx, y);
            }
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

}  // namespace

int TImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->Empty()) return -1;
    const int first = Count();
    for (QImage& cell : Cut(*image, width_, height_, [mask](int x, int y) {
             // Mask pixels that are white (light) are transparent.
             return mask && (mask->PixelRGB(x, y) & 0xFFFFFF) >= 0x808080 && (mask->PixelRGB(x, y) & 0xFF) >= 0x80;
         }))
        images_.push_back(std::make_shared<const Entry>(std::move(cell)));
    Changed();
    return first;
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    const TColorRef key = ColorToRGB(maskColor);
    const uint32_t keyRgb = (uint32_t(GetRValue(key)) << 16) | (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
    const int first = Count();
    for (QImage& cell : Cut(*image, width_, height_, [&](int x, int y) {
             return maskColor != clNone && image->PixelRGB(x, y) == keyRgb;
         }))
        images_.push_back(std::make_shared<const Entry>(std::move(cell)));
    Changed();
    return first;
}

int TImageList::AddAlpha(TBitmap* image) {
    if (!image || image->Empty()) return -1;
    TBitmap argb;
    argb.Assign(image);
    argb.SetPixelFormat(pf32bit);
    const int first = Count();
    const int count = std::max(1, argb.Width() / width_);
    for (int i = 0; i < count; ++i) {
        QImage cell(width_, height_, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        for (int y = 0; y < std::min(height_, argb.Height()); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(argb.ScanLine(y));
            auto* row = reinterpret_cast<uint32_t*>(cell.scanLine(y));
            for (int x = 0; x < width_ && i * width_ + x < argb.Width(); ++x) row[x] = src[i * width_ + x];
        }
        images_.push_back(std::make_shared<const Entry>(std::move(cell)));
    }
    Changed();
    return first;
}

int TImageList::AddFrom(TImageList* source, int index, const TRect& rect) {
    if (!source || index < 0 || index >= source->Count()) return -1;
    std::shared_ptr<const Entry> entry = source->images_[index];  // the source may be this list
    const QImage& from = entry->image;
    if (from.size() == QSize(width_, height_) && rect.Left == 0 && rect.Top == 0 && rect.Width() == width_ &&
        rect.Height() == height_) {
        images_.push_back(std::move(entry));
        Changed();
        return Count() - 1;
    }
    QImage cell(width_, height_, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    {
        QImage view = PaintView(cell);
        QPainter p(&view);
        p.drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), from);
    }
    images_.push_back(std::make_shared<const Entry>(cell.convertToFormat(QImage::Format_ARGB32)));
    Changed();
    return Count() - 1;
}

void TImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
    const int added = Add(image, mask);
    if (added < 0) return;
    images_[index] = std::move(images_[added]);
    images_.resize(size_t(added));
    Changed();
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
    images_.erase(images_.begin() + index);
    Changed();
}

void TImageList::Clear() {
    images_.clear();
    Changed();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    Draw(canvas, x, y, index, dsNormal, itImage, enabled);
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    QImage img = images_[index]->image;
    if (type == itMask) {
        // Black where the image covers, white where it is transparent.
        for (int yy = 0; yy < img.height(); ++yy) {
            auto* row = reinterpret_cast<uint32_t*>(img.scanLine(yy));
            for (int xx = 0; xx < img.width(); ++xx) row[xx] = (row[xx] >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        }
    } else if (!enabled) {
        for (int yy = 0; yy < img.height(); ++yy) {
            auto* row = reinterpret_cast<uint32_t*>(img.scanLine(yy));
            for (int xx = 0; xx < img.width(); ++xx) {
                if (!(row[xx] >> 24)) continue;
                const uint32_t g = (uint32_t(qGray(row[xx])) + 2 * 255) / 3;
                row[xx] = (row[xx] & 0xFF000000u) | (g << 16) | (g << 8) | g;
            }
        }
    }
    if (style == dsNormal && bkColor_ != clNone && type == itImage) {
        QImage withBack(img.size(), QImage::Format_RGB32);
        withBack.fill(ToQColor(bkColor_));
        for (int yy = 0; yy < img.height(); ++yy) {
            const auto* src = reinterpret_cast<const uint32_t*>(img.constScanLine(yy));
            auto* dst = reinterpret_cast<uint32_t*>(withBack.scanLine(yy));
            for (int xx = 0; xx < img.width(); ++xx)
                if (src[xx] >> 24) dst[xx] = src[xx];
        }
        img = withBack;
    }
    DrawQImage(canvas, Bounds(x, y, width_, height_), img);
}

QImage TImageList::Picture(int index) const {
    if (index < 0 || index >= Count()) return QImage();
    const Entry& e = *images_[index];
    // Drawing on transparent pixels is exactly the premultiplied form.
    std::call_once(e.drawnOnce, [&e] { e.drawn = e.image.convertToFormat(QImage::Format_ARGB32_Premultiplied); });
    return e.drawn;
}

bool TImageList::GetBitmap(int index, TBitmap* image) {
    if (!image || index < 0 || index >= Count()) return false;
    image->SetSize(width_, height_);
    if (bkColor_ != clNone) {
        image->Canvas()->Brush()->SetColor(bkColor_);
        image->Canvas()->FillRect(Rect(0, 0, width_, height_));
    }
    Draw(image->Canvas(), 0, 0, index, dsTransparent, itImage, true);
    return true;
}
