// TImageEnVect: copying objects to the clipboard in the layer's own format, and pasting them
// (or a plain image as a bitmap object) back.
#include "vector/ievect.h"

#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <climits>

unsigned IEVECTCLIPFORMAT = 0;

namespace {

UINT ObjectFormat() {
    if (IEVECTCLIPFORMAT == 0) IEVECTCLIPFORMAT = RegisterClipboardFormat(IEVECTCLIPFORMAT_NAME);
    return IEVECTCLIPFORMAT;
}

bool CarriesBitmap(const TIEVObject& o) { return o.Kind == iekBITMAP || (o.Kind == iekMEMO && o.MemoHasBitmap); }

// The smallest a record can be: the reader refuses counts the data cannot hold.
constexpr int64_t kMinRecordSize = 51;

}  // namespace

void TImageEnVect::ObjCopyToClipboard() {
    TMemoryStream data;
    const int32_t n = int32_t(selected_.size());
    data.WriteBuffer(&n, 4);
    for (int h : selected_) {
        SaveObj(&data, h);
        const TIEVObject* o = GetObj(h);
        if (!o || !CarriesBitmap(*o)) continue;
        // The reader expects an image after such a record: one pixel stands in for none.
        TIEBitmap blank(1, 1);
        TIEBitmap* bmp = GetBitmap(o->BitmapIdx);
        TImageEnIO io(bmp ? bmp : &blank);
        io.SaveToStreamPNG(&data);
    }
    TClipboard* clip = Clipboard();
    clip->Open();
    clip->Clear();
    clip->SetBuffer(ObjectFormat(), data.Memory(), int(data.Size()));
    clip->Close();
}

void TImageEnVect::ObjCutToClipboard() {
    DoObjSaveUndo();
    ObjCopyToClipboard();
    RemoveObject(IEV_SELECTED);
}

bool TImageEnVect::ObjIsClipboardAvailable(bool allowImage) {
    return Clipboard()->HasFormat(ObjectFormat()) || (allowImage && TImageEnProc::IsClipboardAvailable());
}

// The clip is read completely before anything else changes: a damaged one leaves the
// objects and the selection as they were.
bool TImageEnVect::ObjPasteFromBlock(const std::string& block, int dx, int dy) {
    if (block.size() > size_t(INT32_MAX)) return false;
    const bool offset = dx != -1 && dy != -1;
    TMemoryStream data;
    if (!block.empty()) data.WriteBuffer(block.data(), int32_t(block.size()));
    data.SetPosition(0);
    std::unique_ptr<TMemoryStream> before = UndoSnapshot();
    const size_t firstNew = objects_.size();
    std::vector<int> pasted;
    try {
        int32_t n = -1;
        if (data.Size() < 4) throw EIEVStreamError("Damaged object clip: no count");
        data.ReadBuffer(&n, 4);
        if (n < 0 || int64_t(n) * kMinRecordSize > data.Size() - 4)
            throw EIEVStreamError("Damaged object clip: bad count");
        for (int32_t i = 0; i < n; ++i) {
            const int h = ReadObj(&data, uint8_t(IEVVER), false);
            TIEVObject* o = GetObj(h);
            if (h < 0 || !o) throw EIEVStreamError("Damaged object clip: not an object");
            pasted.push_back(h);
            if (offset) TranslateObject(h, dx, dy);
            if (!CarriesBitmap(*o)) continue;
            TIEBitmap bmp;
            TImageEnIO io(&bmp);
            if (!io.LoadFromStreamPNG(&data) || io.Aborting())
                throw EIEVStreamError("Damaged object clip: unreadable bitmap");
            SetObjBitmapNU(h, &bmp);
        }
    } catch (const std::exception&) {
        // Take back whatever the damaged clip added; nothing else was touched.
        for (size_t h = objects_.size(); h-- > firstNew;) {
            if (GetIndexFromObj(int(h)) >= 0) {
                RemoveVObjData(objects_[h]);
                RemoveVObject(int(h));
            }
        }
        objects_.resize(firstNew);
        return false;
    }
    ReplaceSelectionBy(pasted, std::move(before));
    return true;
}

void TImageEnVect::ObjPasteFromClipboard(int dx, int dy) {
    TClipboard* clip = Clipboard();
    if (clip->HasFormat(ObjectFormat())) {
        ObjPasteFromBlock(clip->GetBuffer(ObjectFormat()), dx, dy);
        return;
    }
    const bool offset = dx != -1 && dy != -1;
    TIEBitmap image;
    if (!IEGetClipboardImage(&image)) return;
    std::unique_ptr<TMemoryStream> before = UndoSnapshot();
    const int h = AddVObject(template_);
    SetObjKind(h, iekBITMAP);
    TIEVObject* o = GetObj(h);
    if (!offset) {
        const int w = std::min(image.Width(), ImageWidth() / 2), hh = std::min(image.Height(), ImageHeight() / 2);
        o->x1 = (ImageWidth() - w) / 2, o->x2 = o->x1 + w;
        o->y1 = (ImageHeight() - hh) / 2, o->y2 = o->y1 + hh;
    } else {
        TranslateObject(h, dx, dy);
    }
    SetObjBitmapNU(h, &image);
    ReplaceSelectionBy({h}, std::move(before));
}

void TImageEnVect::ReplaceSelectionBy(const std::vector<int>& pasted, std::unique_ptr<TMemoryStream> before) {
    CommitUndo(std::move(before));
    const bool autoUndo = ObjAutoUndo;
    ObjAutoUndo = false;  // the step above already holds the objects before the paste
    RemoveObject(IEV_SELECTED);
    ObjAutoUndo = autoUndo;
    for (int h : pasted) AddSelObjectNS(h);
    DoVectorialChanged();
    Update();
}
