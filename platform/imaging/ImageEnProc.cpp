#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/IEStepStop.h"

#include "platform/core/Streams.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/IEPixelRows.h"
#include "platform/imaging/IESnapshot.h"
#include "platform/imaging/ProcArea.h"
#include "platform/imaging/codecs/Codec.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

PICTAVO_CLASS_INFO(TImageEnProc, TComponent)

struct TImageEnProc::Entry {
    AnsiString caption;
    TIEUndoSource source = ieuUnknown;
    TRect canvasChange;
    int layer = 0;
    std::unique_ptr<IEPackedBitmap> image;    // ieuImage
    std::unique_ptr<IEPackedLayers> layers;   // ieuLayer, ieuFullLayer, ieuObjectsAndLayers
    mutable TMemoryStream objects;            // ieuObject, ieuObjectsAndLayers
    std::vector<TPoint> polygons;             // ieuSelection
    std::unique_ptr<IEPackedMask> mask;
    size_t Bytes() const {
        return (image ? image->Bytes() : 0) + (layers ? layers->Bytes() : 0) + size_t(objects.Size()) +
               polygons.size() * sizeof(TPoint) + (mask ? mask->Bytes() : 0);
    }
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
    if (v && HasLayers(source)) e->layers = std::make_unique<IEPackedLayers>(*v), whole = false;
    if (v && HasObjects(source)) v->SaveObjectsUndo(&e->objects), whole = false;
    if (v && source == ieuSelection) {
        e->polygons = v->PolySel();
        e->mask = std::make_unique<IEPackedMask>(*v->SelectionMask());
        whole = false;
    }
    if (whole) {
        e->image = std::make_unique<IEPackedBitmap>(*IEBitmap());
        e->layer = v ? v->LayersCurrent() : 0;
    }
    return e;
}

void TImageEnProc::Restore(Entry& e) {
    TImageEnView* v = bitmap_ ? nullptr : view_;
    if (e.image) {
        e.image->Restore(v && e.layer < v->LayersCount() ? *v->Layers(e.layer)->Bitmap() : *IEBitmap());
        if (v) v->ImageChange();
        return;
    }
    if (!v) return;
    if (e.layers) e.layers->Restore(*v);
    if (HasObjects(e.source)) {
        e.objects.SetPosition(0);
        v->LoadObjectsUndo(&e.objects);
    }
    if (e.mask) {
        TIEMask mask;
        e.mask->Restore(mask);
        v->SetSelection(e.polygons, &mask);
    }
    v->Invalidate();
}

void TImageEnProc::Push(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e) {
    list.insert(list.begin(), std::move(e));
    if (int(list.size()) > undoLimit_) list.resize(size_t(undoLimit_));
}

void TImageEnProc::SaveUndoCaptioned(const AnsiString& caption, TIEUndoSource source, bool keepRedo) {
    Push(undo_, Snapshot(caption, source));
    if (!keepRedo) redo_.clear();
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

namespace {
template <class List>
TRect ChangeAt(const List& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)]->canvasChange : TRect();
}
}  // namespace

TRect TImageEnProc::UndoCanvasChange(int index) const { return ChangeAt(undo_, index); }
TRect TImageEnProc::RedoCanvasChange(int index) const { return ChangeAt(redo_, index); }
void TImageEnProc::SetUndoCanvasChange(int index, const TRect& change) {
    if (index >= 0 && index < UndoCount()) undo_[size_t(index)]->canvasChange = change;
}
void TImageEnProc::SetRedoCanvasChange(int index, const TRect& change) {
    if (index >= 0 && index < RedoCount()) redo_[size_t(index)]->canvasChange = change;
}
void TImageEnProc::AddUndoCanvasChange(const TRect& change) {
    // Objects have followed the canvas: the picture's copy alone no longer puts the step back.
    IEStepStopHold();
    if (undo_.empty()) return;
    TRect& c = undo_.front()->canvasChange;
    c = Rect(c.Left + change.Left, c.Top + change.Top, c.Right + change.Right, c.Bottom + change.Bottom);
}

size_t TImageEnProc::UndoBytes() const {
    size_t n = 0;
    for (const auto* list : {&undo_, &redo_})
        for (const auto& e : *list) n += sizeof(Entry) + e->Bytes();
    return n;
}

int TImageEnProc::FindUndoSource(TIEUndoSource source) const {
    for (int i = 0; i < UndoCount(); ++i)
        if (undo_[size_t(i)]->source == source) return i;
    return -1;
}

// ---- shared steps of the operations ----------------------------------------------------------

const TIEMask* TImageEnProc::Selection() const {
    TImageEnView* v = View();
    return v && v->Selected() ? v->SelectionMask() : nullptr;
}

void TImageEnProc::StoreUndo(const char* caption) {
    if (AutoUndo) SaveUndoCaptioned(caption, ieuImage);
}

TImageEnProc::UndoStep::UndoStep(TImageEnProc& proc, const char* caption)
    : proc_(proc), exceptions_(std::uncaught_exceptions()), stored_(proc.AutoUndo) {
    proc.StoreUndo(caption);
    // Only a step that can be put back may give way to the end of the program: stopped part
    // way without its copy, the picture the end keeps would be half changed.
    if (stored_) stop_ = std::make_unique<TIEStepStopScope>();
}

TImageEnProc::UndoStep::~UndoStep() {
    if (stored_ && std::uncaught_exceptions() > exceptions_) {
        // A step stopped part way has written pixels: its copy puts them back.
        if (IEStepStopping()) {
            try {
                proc_.Undo();
            } catch (...) {
            }
        }
        proc_.ClearUndo();
    }
}

void TImageEnProc::PixelOp(const char* caption, const std::function<void(TIEBitmap*, const IEProcArea&)>& op) {
    TIEBitmap* bmp = IEBitmap();
    const IEProcArea area(*bmp, Selection());
    if (area.Empty()) return;
    const UndoStep undo(*this, caption);
    // The operations ask for their buffers before they write a pixel.
    WithPictureMemory(bmp->Width(), bmp->Height(), [&] { op(bmp, area); });
    Changed();
}

void TImageEnProc::Changed() {
    if (TImageEnView* v = View()) v->ImageChange();
}

namespace {
// Scales the other layers' places and shown sizes by layer 0's change from old size.
void IESyncLayers(TImageEnView& v, int oldWidth, int oldHeight) {
    const double fx = double(v.ImageWidth()) / oldWidth, fy = double(v.ImageHeight()) / oldHeight;
    if (fx == 1 && fy == 1) return;
    for (int i = 1; i < v.LayersCount(); ++i) {
        TIELayer* l = v.Layers(i);
        const int w = l->Width(), h = l->Height();
        l->PosX = int(std::lround(l->PosX * fx)), l->PosY = int(std::lround(l->PosY * fy));
        l->SetWidth(std::max(1, int(std::lround(w * fx))));
        l->SetHeight(std::max(1, int(std::lround(h * fy))));
    }
}
}  // namespace

void TImageEnProc::Reshaped(int oldWidth, int oldHeight) {
    if (TImageEnView* v = View()) {
        v->DeSelect();
        if (oldWidth > 0 && oldHeight > 0 && v->LayersSync && v->LayersCurrent() == 0)
            IESyncLayers(*v, oldWidth, oldHeight);
    }
    Changed();
}

TColorRef TImageEnProc::FillColor() const {
    TImageEnView* v = View();
    return ColorToRGB(v ? v->Background() : clWhite);
}

// ---- clipboard ------------------------------------------------------------------------------

namespace {

QImage ToQImage(const TIEBitmap* source, bool withAlpha) {
    const int w = source->Width(), h = source->Height();
    QImage img = NewPictureImage(w, h, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    uchar* const bits = img.bits();
    const qsizetype pitch = img.bytesPerLine();
    const TIEBitmap* alpha = withAlpha ? source->AlphaChannelOrNull() : nullptr;
    std::vector<uint8_t> grey;
    if (source->PixelFormat() == ie8g) grey.resize(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(bits + y * pitch);
        const uint8_t* row = source->Scanline(y);
        if (!grey.empty()) {
            for (int x = 0; x < w; ++x) grey[size_t(x) * 3] = grey[size_t(x) * 3 + 1] = grey[size_t(x) * 3 + 2] = row[x];
            row = grey.data();
        }
        IEBgrToXrgb(row, dst, w);
        if (alpha) {
            const uint8_t* a = alpha->Scanline(y);
            for (int x = 0; x < w; ++x) dst[x] = (dst[x] & 0xFFFFFFu) | uint32_t(a[x]) << 24;
        }
    }
    return img;
}

// The image with its alpha, whose targets in formats without alpha (BMP, JPEG, ...) carry
// a picture of their own: their writers would drop the alpha and show the bare colours.
class TOpaqueTargetsMimeData : public QMimeData {
public:
    explicit TOpaqueTargetsMimeData(QImage opaque) : opaque_(std::move(opaque)) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        const QString format = mimeType.mid(mimeType.indexOf(u'/') + 1).toUpper();
        if (type.id() != QMetaType::QByteArray || !mimeType.startsWith(QLatin1String("image/")) || KeepsAlpha(format))
            return QMimeData::retrieveData(mimeType, type);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!opaque_.save(&buffer, format.toLatin1().constData())) return QMimeData::retrieveData(mimeType, type);
        return bytes;
    }

private:
    static bool KeepsAlpha(const QString& format) {
        for (const char* f : {"PNG", "TIFF", "WEBP", "ICO", "CUR"})
            if (format == QLatin1String(f)) return true;
        return false;
    }
    QImage opaque_;
};

// The bytes another program offers, read where they lie.
class TBytesStream : public TStream {
public:
    explicit TBytesStream(const QByteArray& bytes) : bytes_(bytes) {}
    int32_t Read(void* buffer, int32_t count) override {
        const int64_t n = std::clamp<int64_t>(bytes_.size() - position_, 0, std::max(count, 0));
        if (n > 0) std::memcpy(buffer, bytes_.constData() + position_, size_t(n));
        position_ += n;
        return int32_t(n);
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : bytes_.size();
        position_ = std::max<int64_t>(base + offset, 0);
        return position_;
    }
    int64_t Size() override { return bytes_.size(); }

private:
    const QByteArray& bytes_;
    int64_t position_ = 0;
};

// The picture of image-file bytes, read by the codecs: their size limit and this layer's
// memory apply, not those of Qt's image reader (which refuses pictures of more than 128 MB).
// False when no codec knows the bytes.
bool ReadPictureBytes(const QByteArray& bytes, TIEBitmap& out) {
    const IECodec* codec = IEDetectCodec(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         std::min(size_t(bytes.size()), ieDetectBytes));
    if (!codec || !codec->read) return false;
    TBytesStream stream(bytes);
    TIOParams params;
    codec->read(stream, out, params);
    return !out.IsEmpty();
}

// A picture Qt holds (this program's own copy), with an alpha channel only where some pixel
// is not opaque.
void FromQImage(const QImage& image, TIEBitmap& out) {
    const int w = image.width(), h = image.height();
    const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                            ? image
                            : CheckedPictureImage(image.convertToFormat(QImage::Format_ARGB32), w, h);
    const bool hasAlpha = argb.format() == QImage::Format_ARGB32;
    bool opaque = true;
    for (int y = 0; y < h && opaque && hasAlpha; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (src[x] >> 24 != 255) {
                opaque = false;
                break;
            }
    }
    TIEBitmap result;
    result.Allocate(w, h, ie24RGB);
    TIEBitmap* alpha = opaque ? nullptr : result.AlphaChannel();
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        IEXrgbToBgr(src, result.Scanline(y), w);
        if (alpha) {
            uint8_t* a = alpha->Scanline(y);
            for (int x = 0; x < w; ++x) a[x] = uint8_t(src[x] >> 24);
        }
    }
    if (alpha) alpha->SyncFull();
    out.TakeOver(result);
}

// The image formats another program offers, PNG first: it keeps the alpha and is the one
// every program writes.
QStringList OfferedImageFormats(const QMimeData& data) {
    QStringList formats;
    for (const QString& f : data.formats())
        if (f.startsWith(QLatin1String("image/"))) formats += f;
    std::stable_partition(formats.begin(), formats.end(), [](const QString& f) { return f == QLatin1String("image/png"); });
    return formats;
}

}  // namespace

bool IESetClipboardImage(const TIEBitmap* source, bool withAlpha, const TIEBitmap* opaque) {
    if (!source || source->IsEmpty() || !QGuiApplication::instance()) return false;
    // Both pictures are made before the clipboard is touched: one that cannot be had leaves
    // the clipboard as it was.
    const QImage img = ToQImage(source, withAlpha);
    if (!withAlpha || !opaque || opaque->Width() != source->Width() || opaque->Height() != source->Height()) {
        QGuiApplication::clipboard()->setImage(img);
        return true;
    }
    auto data = std::make_unique<TOpaqueTargetsMimeData>(ToQImage(opaque, false));
    data->setImageData(img);
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool IEGetClipboardImage(TIEBitmap* dest) {
    if (!dest || !QGuiApplication::instance()) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    TIEBitmap pasted;
    std::exception_ptr damaged;
    for (const QString& format : OfferedImageFormats(*data)) {
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty()) continue;
        try {
            if (ReadPictureBytes(bytes, pasted)) break;
        } catch (const EIEException&) {
            // Another format may carry the picture intact.
            damaged = std::current_exception();
            pasted.FreeImage();
        }
    }
    if (pasted.IsEmpty() && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) FromQImage(image, pasted);
    }
    if (pasted.IsEmpty()) {
        if (damaged) std::rethrow_exception(damaged);
        return false;
    }
    if (pasted.HasAlphaChannel() && pasted.AlphaChannel()->Full) pasted.RemoveAlphaChannel();
    dest->TakeOver(pasted);
    return true;
}

bool TImageEnProc::CopyToClipboard(bool withAlpha, const TIEBitmap* opaque) {
    return IESetClipboardImage(IEBitmap(), withAlpha, opaque);
}

bool TImageEnProc::SelCopyToClip(bool withAlpha, const TIEBitmap* opaque) {
    if (!view_ || bitmap_ || !view_->Selected()) return CopyToClipboard(withAlpha, opaque);
    TIEBitmap part;
    view_->CopySelectionToIEBitmap(&part, true);
    TIEBitmap opaquePart;
    if (opaque && opaque->Width() == IEBitmap()->Width() && opaque->Height() == IEBitmap()->Height()) {
        opaquePart.Allocate(part.Width(), part.Height(), opaque->PixelFormat());
        opaque->CopyRectTo(&opaquePart, view_->SelX1(), view_->SelY1(), 0, 0, part.Width(), part.Height(), false);
    }
    return IESetClipboardImage(&part, withAlpha, opaquePart.IsEmpty() ? nullptr : &opaquePart);
}

bool TImageEnProc::PasteFromClipboard() {
    TIEBitmap pasted;
    if (!IEGetClipboardImage(&pasted)) return false;
    if (AutoUndo) SaveUndo(ieuImage);
    IEBitmap()->TakeOver(pasted);
    if (view_ && !bitmap_) view_->ImageChange();
    return true;
}

bool TImageEnProc::IsClipboardAvailable() {
    if (!QGuiApplication::instance()) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasImage() || !OfferedImageFormats(*data).isEmpty());
}
