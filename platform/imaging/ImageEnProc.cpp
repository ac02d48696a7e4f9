#include "platform/imaging/ImageEnProc.h"

#include "platform/core/Streams.h"
#include "platform/imaging/IOParams.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtCore/QMimeData>

#include <algorithm>
#include <cmath>
#include <cstring>

PICTAVO_CLASS_INFO(TImageEnProc, TComponent)

struct TImageEnProc::Entry {
    AnsiString caption;
    TIEUndoSource source = ieuUnknown;
    int layer = 0;
    std::unique_ptr<TIEBitmap> image;  // ieuImage
    TMemoryStream layers;              // ieuLayer, ieuFullLayer, ieuObjectsAndLayers
    TMemoryStream objects;             // ieuObject, ieuObjectsAndLayers
    std::vector<TPoint> polygons;      // ieuSelection
    TIEMask mask;
};

TImageEnProc::TImageEnProc(TComponent* AOwner) : TComponent(AOwner) {}
TImageEnProc::~TImageEnProc() = default;

void TImageEnProc::SetAttachedImageEnView(TImageEnView* v) { view_ = v; }

TIEBitmap* TImageEnProc::IEBitmap() {
    if (bitmap_) return bitmap_;
    if (view_) return view_->IEBitmap();
    if (!own_) own_ = std::make_unique<TIEBitmap>();
    return own_.get();
}

// ---- undo and redo --------------------------------------------------------------------------

void TImageEnProc::SetUndoLimit(int v) {
    undoLimit_ = std::max(v, 1);
    if (int(undo_.size()) > undoLimit_) undo_.resize(size_t(undoLimit_));
    if (int(redo_.size()) > undoLimit_) redo_.resize(size_t(undoLimit_));
}

namespace {
bool HasLayers(TIEUndoSource s) { return s == ieuLayer || s == ieuFullLayer || s == ieuObjectsAndLayers; }
bool HasObjects(TIEUndoSource s) { return s == ieuObject || s == ieuObjectsAndLayers; }
}  // namespace

// Without a view every entry is an image snapshot.
std::unique_ptr<TImageEnProc::Entry> TImageEnProc::Snapshot(const AnsiString& caption, TIEUndoSource source) {
    auto e = std::make_unique<Entry>();
    e->caption = caption;
    e->source = source;
    TImageEnView* v = bitmap_ ? nullptr : view_;
    bool whole = true;
    if (v && HasLayers(source)) v->LayersSaveToStream(&e->layers, ioBMP), whole = false;
    if (v && HasObjects(source)) v->SaveObjectsUndo(&e->objects), whole = false;
    if (v && source == ieuSelection) {
        e->polygons = v->PolySel();
        e->mask.Assign(v->SelectionMask());
        whole = false;
    }
    if (whole) {
        e->image = std::make_unique<TIEBitmap>();
        e->image->Assign(IEBitmap());
        e->layer = v ? v->LayersCurrent() : 0;
    }
    return e;
}

void TImageEnProc::Restore(Entry& e) {
    TImageEnView* v = bitmap_ ? nullptr : view_;
    if (e.image) {
        if (v && e.layer < v->LayersCount()) v->Layers(e.layer)->Bitmap()->Assign(e.image.get());
        else IEBitmap()->Assign(e.image.get());
        if (v) v->ImageChange();
        return;
    }
    if (!v) return;
    if (HasLayers(e.source)) {
        e.layers.SetPosition(0);
        v->LayersLoadFromStream(&e.layers);
    }
    if (HasObjects(e.source)) {
        e.objects.SetPosition(0);
        v->LoadObjectsUndo(&e.objects);
    }
    if (e.source == ieuSelection) v->SetSelection(e.polygons, &e.mask);
    v->Invalidate();
}

void TImageEnProc::Push(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e) {
    list.insert(list.begin(), std::move(e));
    if (int(list.size()) > undoLimit_) list.resize(size_t(undoLimit_));
}

void TImageEnProc::SaveUndoCaptioned(const AnsiString& caption, TIEUndoSource source) {
    Push(undo_, Snapshot(caption, source));
    if (view_ && !bitmap_) view_->DoSaveUndo(source);
}

void TImageEnProc::SaveRedoCaptioned(const AnsiString& caption, TIEUndoSource source) {
    Push(redo_, Snapshot(caption, source));
}

AnsiString TImageEnProc::Undo() {
    if (undo_.empty()) return "";
    Restore(*undo_.front());
    return undo_.front()->caption;
}

AnsiString TImageEnProc::Redo() {
    if (redo_.empty()) return "";
    Restore(*redo_.front());
    return redo_.front()->caption;
}

void TImageEnProc::UndoAt(int index) {
    if (index >= 0 && index < UndoCount()) Restore(*undo_[size_t(index)]);
}

void TImageEnProc::ClearUndo() {
    if (!undo_.empty()) undo_.erase(undo_.begin());
}
void TImageEnProc::ClearRedo() {
    if (!redo_.empty()) redo_.erase(redo_.begin());
}
void TImageEnProc::ClearAllUndo() { undo_.clear(); }
void TImageEnProc::ClearAllRedo() { redo_.clear(); }
void TImageEnProc::ClearUndoAt(int index) {
    if (index >= 0 && index < UndoCount()) undo_.erase(undo_.begin() + index);
}

AnsiString TImageEnProc::UndoCaptions(int index) const {
    return index >= 0 && index < UndoCount() ? undo_[size_t(index)]->caption : AnsiString();
}
AnsiString TImageEnProc::RedoCaptions(int index) const {
    return index >= 0 && index < RedoCount() ? redo_[size_t(index)]->caption : AnsiString();
}
TIEUndoSource TImageEnProc::UndoPeekAt(int index) const {
    return index >= 0 && index < UndoCount() ? undo_[size_t(index)]->source : ieuUnknown;
}
TIEUndoSource TImageEnProc::RedoPeekAt(int index) const {
    return index >= 0 && index < RedoCount() ? redo_[size_t(index)]->source : ieuUnknown;
}
int TImageEnProc::FindUndoSource(TIEUndoSource source) const {
    for (int i = 0; i < UndoCount(); ++i)
        if (undo_[size_t(i)]->source == source) return i;
    return -1;
}

// ---- processing -----------------------------------------------------------------------------

namespace {

// Copies the colour bytes and alpha of src pixel (sx, sy) to dst pixel (dx, dy).
inline void MovePixel(const TIEBitmap& src, TIEBitmap& dst, int bpp, int sx, int sy, int dx, int dy) {
    std::memcpy(dst.Scanline(dy) + dx * bpp, src.Scanline(sy) + sx * bpp, size_t(bpp));
}

}  // namespace

void TImageEnProc::Rotate(double angle, bool antialias, TIERotateQuality quality, int32_t background) {
    (void)quality;  // every smoothed rotation samples bilinearly
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360;
    if (angle == 0) return;
    if (AutoUndo) SaveUndo(ieuImage);

    const int w = bmp->Width(), h = bmp->Height();
    const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
    const TIEBitmap* srcAlpha = bmp->AlphaChannelOrNull();
    TIEBitmap src;
    src.Assign(bmp);
    TIEBitmap out;

    const bool right = std::fmod(angle, 90.0) == 0;
    if (right) {
        const int quarter = int(angle / 90) % 4;
        const int nw = quarter % 2 ? h : w, nh = quarter % 2 ? w : h;
        out.Allocate(nw, nh, bmp->PixelFormat());
        TIEBitmap* outAlpha = srcAlpha ? out.AlphaChannel() : nullptr;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int dx = x, dy = y;
                if (quarter == 1) dx = y, dy = w - 1 - x;           // counter-clockwise
                else if (quarter == 2) dx = w - 1 - x, dy = h - 1 - y;
                else if (quarter == 3) dx = h - 1 - y, dy = x;
                MovePixel(src, out, bpp, x, y, dx, dy);
                if (outAlpha) outAlpha->Scanline(dy)[dx] = srcAlpha->Scanline(y)[x];
            }
        if (outAlpha) outAlpha->SyncFull();
    } else {
        const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
        const int nw = int(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6));
        const int nh = int(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6));
        out.Allocate(nw, nh, bmp->PixelFormat());
        const bool transparent = background == -1;
        TIEBitmap* outAlpha = transparent || srcAlpha ? out.AlphaChannel() : nullptr;
        const TColorRef bg = transparent ? 0 : ColorToRGB(TColor(background));
        const uint8_t bgc[3] = {GetBValue(bg), GetGValue(bg), GetRValue(bg)};
        const double cx = w / 2.0, cy = h / 2.0, ncx = nw / 2.0, ncy = nh / 2.0;
        for (int y = 0; y < nh; ++y) {
            uint8_t* row = out.Scanline(y);
            uint8_t* arow = outAlpha ? outAlpha->Scanline(y) : nullptr;
            for (int x = 0; x < nw; ++x) {
                // Inverse of the counter-clockwise turn (y grows downward), at pixel centres.
                const double dx = x + 0.5 - ncx, dy = y + 0.5 - ncy;
                const double sx = cx + dx * c - dy * s - 0.5, sy = cy + dx * s + dy * c - 0.5;
                double acc[4] = {0, 0, 0, 0};
                auto sample = [&](int px, int py, double wgt) {
                    if (px < 0 || py < 0 || px >= w || py >= h) {
                        if (!transparent)
                            for (int k = 0; k < bpp; ++k) acc[k] += wgt * (bpp == 1 ? bgc[2] : bgc[k]);
                        if (!transparent) acc[3] += wgt * 255;
                        return;
                    }
                    const uint8_t* p = src.Scanline(py) + px * bpp;
                    const double al = srcAlpha ? srcAlpha->Scanline(py)[px] : 255;
                    for (int k = 0; k < bpp; ++k) acc[k] += wgt * p[k] * (transparent ? al / 255.0 : 1.0);
                    acc[3] += wgt * al;
                };
                if (antialias) {
                    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
                    const double fx = sx - x0, fy = sy - y0;
                    sample(x0, y0, (1 - fx) * (1 - fy));
                    sample(x0 + 1, y0, fx * (1 - fy));
                    sample(x0, y0 + 1, (1 - fx) * fy);
                    sample(x0 + 1, y0 + 1, fx * fy);
                } else {
                    sample(int(std::lround(sx)), int(std::lround(sy)), 1);
                }
                // Colours of a transparent result were weighted by alpha; undo that.
                const double norm = transparent && acc[3] > 0 ? 255.0 / acc[3] : 1.0;
                for (int k = 0; k < bpp; ++k)
                    row[x * bpp + k] = uint8_t(std::clamp(int(std::lround(acc[k] * norm)), 0, 255));
                if (arow) arow[x] = uint8_t(std::clamp(int(std::lround(acc[3])), 0, 255));
            }
        }
        if (outAlpha) outAlpha->SyncFull();
    }
    bmp->Assign(&out);
    if (view_ && !bitmap_) view_->ImageChange();
}

void TImageEnProc::Flip(bool horizontal) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return;
    if (AutoUndo) SaveUndo(ieuImage);
    auto flip = [horizontal](TIEBitmap* b, int bpp) {
        const int w = b->Width(), h = b->Height();
        if (horizontal) {
            for (int y = 0; y < h; ++y) {
                uint8_t* row = b->Scanline(y);
                for (int x = 0; x < w / 2; ++x)
                    for (int k = 0; k < bpp; ++k) std::swap(row[x * bpp + k], row[(w - 1 - x) * bpp + k]);
            }
        } else {
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(b->Scanline(y), b->Scanline(y) + w * bpp, b->Scanline(h - 1 - y));
        }
    };
    flip(bmp, bmp->PixelFormat() == ie8g ? 1 : 3);
    if (bmp->HasAlphaChannel()) flip(bmp->AlphaChannel(), 1);
    if (view_ && !bitmap_) view_->ImageChange();
}

// ---- clipboard ------------------------------------------------------------------------------

bool IESetClipboardImage(const TIEBitmap* source, bool withAlpha) {
    if (!source || source->IsEmpty() || !QGuiApplication::instance()) return false;
    QImage img(source->Width(), source->Height(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < source->Height(); ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < source->Width(); ++x) {
            const TRGB p = source->GetPixels(x, y);
            const uint32_t a = withAlpha ? source->GetAlpha(x, y) : 255;
            dst[x] = a << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        }
    }
    QGuiApplication::clipboard()->setImage(img);
    return true;
}

bool IEGetClipboardImage(TIEBitmap* dest) {
    if (!dest || !QGuiApplication::instance()) return false;
    QImage img = QGuiApplication::clipboard()->image();
    if (img.isNull()) return false;
    img = img.convertToFormat(QImage::Format_ARGB32);
    if (!dest->Allocate(img.width(), img.height(), ie24RGB)) return false;
    bool opaque = true;
    for (int y = 0; y < img.height() && opaque; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (src[x] >> 24 != 255) {
                opaque = false;
                break;
            }
    }
    for (int y = 0; y < img.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        uint8_t* row = dest->Scanline(y);
        uint8_t* arow = opaque ? nullptr : dest->AlphaChannel()->Scanline(y);
        for (int x = 0; x < img.width(); ++x) {
            row[x * 3] = uint8_t(src[x]), row[x * 3 + 1] = uint8_t(src[x] >> 8), row[x * 3 + 2] = uint8_t(src[x] >> 16);
            if (arow) arow[x] = uint8_t(src[x] >> 24);
        }
    }
    if (!opaque) dest->AlphaChannel()->SyncFull();
    return true;
}

bool TImageEnProc::CopyToClipboard(bool withAlpha) { return IESetClipboardImage(IEBitmap(), withAlpha); }

bool TImageEnProc::SelCopyToClip(bool withAlpha) {
    if (!view_ || bitmap_ || !view_->Selected()) return CopyToClipboard(withAlpha);
    TIEBitmap part;
    view_->CopySelectionToIEBitmap(&part, true);
    return IESetClipboardImage(&part, withAlpha);
}

bool TImageEnProc::PasteFromClipboard() {
    TIEBitmap pasted;
    if (!IEGetClipboardImage(&pasted)) return false;
    if (AutoUndo) SaveUndo(ieuImage);
    IEBitmap()->Assign(&pasted);
    if (view_ && !bitmap_) view_->ImageChange();
    return true;
}

bool TImageEnProc::IsClipboardAvailable() {
    if (!QGuiApplication::instance()) return false;
    return QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasImage();
}
