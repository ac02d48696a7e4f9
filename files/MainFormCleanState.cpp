// The clean state of the open document. Whenever the document is declared clean (loaded,
// saved, a capture left unsaved on purpose) a digest of what a save would write is kept;
// undo and redo that bring the document back to exactly that make it clean again, so that
// nothing asks to save a file that has not changed.
#include "app/MainForm.h"

#include "editor/ObjectFile.h"
#include "platform/core/Streams.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichEdit.h"
#include "vector/TImageEnVideoView.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

class TDigest {
public:
    void Add(const void* data, size_t size) {
        Mix(std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size)));
        Mix(size);
    }
    void Add(int64_t value) { Mix(uint64_t(value)); }
    void Add(const AnsiString& text) { Add(text.c_str(), size_t(text.Length())); }
    void Add(const TIEBitmap& bitmap) {
        Add(bitmap.Width());
        Add(bitmap.Height());
        Add(int64_t(bitmap.PixelFormat()));
        // The pixels only: the bytes that pad a row out to its stride carry nothing.
        const size_t row = size_t(bitmap.Width()) * size_t(bitmap.BitCount() / 8);
        for (int y = 0; y < bitmap.Height(); ++y) Add(bitmap.Scanline(y), row);
    }
    uint64_t Value() const { return value_; }

private:
    // splitmix64's finaliser over the running value.
    void Mix(uint64_t v) {
        uint64_t z = value_ ^ (v + 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        value_ = z ^ (z >> 31);
    }
    uint64_t value_ = 0xCBF29CE484222325ull;
};

bool FullyOpaque(const TIEBitmap& alpha) {
    const size_t row = size_t(alpha.Width()) * size_t(alpha.BitCount() / 8);
    for (int y = 0; y < alpha.Height(); ++y) {
        const auto* p = static_cast<const unsigned char*>(alpha.Scanline(y));
        for (size_t i = 0; i < row; ++i)
            if (p[i] != 255) return false;
    }
    return true;
}

}  // namespace

uint64_t TMainForm::DocumentDigest() {
    TDigest digest;
    TImageEnVect* v = ImageEnWin;
    if (!v) return 0;
    // A paint layer without paint (the paint tool makes one, an undone stroke leaves it empty)
    // is saved as none: it is not part of what a save writes.
    const auto shown = [&](int i) { return i != PaintLayerIndex || PaintLayerHasPaint(v, i); };
    int layers = 0;
    for (int i = 0; i < v->LayersCount(); ++i) layers += shown(i);
    digest.Add(layers);
    for (int i = 0; i < v->LayersCount(); ++i) {
        if (!shown(i)) continue;
        const TIELayer* layer = v->Layers(i);
        digest.Add(layer->PosX);
        digest.Add(layer->PosY);
        digest.Add(layer->Visible);
        digest.Add(*layer->Bitmap());
        // An alpha channel that is opaque everywhere (an effect switches one on before it
        // stores its undo step) shows nothing that no channel would not.
        const TIEBitmap* alpha = layer->Bitmap()->AlphaChannelOrNull();
        const bool seeThrough = alpha && !FullyOpaque(*alpha);
        digest.Add(seeThrough);
        if (seeThrough) digest.Add(*alpha);
    }
    // The text smoothing of objects is the editor's drawing mode (it draws fast while the
    // view moves) and a save sets it from the options: it is no change of the document.
    std::vector<std::pair<TIEVObject*, TIEFontQuality>> qualities;
    for (int i = 0; i < v->ObjectsCount(); ++i)
        if (TIEVObject* o = v->GetObj(v->GetObjFromIndex(i))) {
            qualities.emplace_back(o, o->FontQuality);
            o->FontQuality = iefqDefault;
        }
    TMemoryStream objects;
    try {
        v->SaveToStreamIEV(&objects);
    } catch (...) {
        for (auto& [o, quality] : qualities) o->FontQuality = quality;
        throw;
    }
    for (auto& [o, quality] : qualities) o->FontQuality = quality;
    digest.Add(objects.Memory(), size_t(objects.Size()));
    for (const int edge : ActiveRegion) digest.Add(edge);
    if (NameEdit) digest.Add(NameEdit->Text());
    if (RichEdit) digest.Add(GetFileMemoText());
    return digest.Value();
}

void TMainForm::ClearDirtyIfBackToClean() {
    if (!Modified || !CleanStateKnown || DocumentDigest() != CleanStateDigest) return;
    const bool pending = CleanPendingSave;
    // Coming back clean is still the undo or redo that did it: its report stays.
    const AnsiString report = UndoStatusReport;
    UndoStatusReport = "";
    SetDirty(false);
    UndoStatusReport = report;
    PendingSave = pending;
}
