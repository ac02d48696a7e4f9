// TImageEnVect: objects in a TIFF page (tag 40101) and in the ALL container (the view's
// layers followed by the IEV block).
#include "vector/ievect.h"

#include "platform/imaging/TIFFHandler.h"

#include <vector>

void TImageEnVect::SaveObjectsToTIFF(const AnsiString& fileName, int page) {
    TMemoryStream block;
    SaveToStreamIEV(&block, IEV_ALL);
    TIETIFFHandler tiff;
    if (!tiff.ReadFile(fileName)) throw Exception("Cannot read the TIFF file \"" + fileName + "\".");
    tiff.SetValueRAW(page, iegObjectsTIFFTag, ttByte, uint32_t(block.Size()), block.Memory());
    tiff.WriteFile(fileName);
}

bool TImageEnVect::LoadObjectsFromTIFF(const AnsiString& fileName, int page) {
    lastObjectsError_ = AnsiString();
    TIETIFFHandler tiff;
    std::vector<uint8_t> raw;
    if (!tiff.ReadFile(fileName)) {
        lastObjectsError_ = "Cannot read the TIFF file \"" + fileName + "\".";
        return false;
    }
    if (!tiff.GetValueRAW(page, iegObjectsTIFFTag, raw)) return false;
    TMemoryStream block;
    if (!raw.empty()) block.WriteBuffer(raw.data(), int32_t(raw.size()));
    block.SetPosition(0);
    // Any TIFF the user opens reaches this reader: a damaged tag is reported, not raised,
    // and the objects read before the damage stay.
    try {
        if (LoadFromStreamIEV(&block, false)) return true;
        lastObjectsError_ = "The objects of \"" + fileName + "\" are not in a known format.";
    } catch (const Exception& e) {
        lastObjectsError_ = e.Message;
        Update();
    }
    return false;
}

void TImageEnVect::SaveToStreamAll(TStream* stream, int layersFormat) {
    const int64_t start = stream->Position();
    const int32_t zero = 0;
    stream->WriteBuffer(&zero, 4);
    LayersSaveToStream(stream, layersFormat);
    const int64_t o = stream->Position();
    stream->SetPosition(start);
    const uint8_t b[4] = {uint8_t(o), uint8_t(o >> 8), uint8_t(o >> 16), uint8_t(o >> 24)};
    stream->WriteBuffer(b, 4);
    stream->SetPosition(o);
    SaveToStreamIEV(stream, IEV_ALL);
}

namespace {
bool ReadOffset(TStream* stream, int64_t& o) {
    uint8_t b[4];
    if (stream->Read(b, 4) != 4) return false;
    o = int64_t(int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24));
    return true;
}
}  // namespace

bool TImageEnVect::LoadFromStreamAll(TStream* stream) {
    int64_t o = 0;
    if (!ReadOffset(stream, o)) return false;
    if (!LayersLoadFromStream(stream)) return false;
    if (o < 4 || o > stream->Size()) return false;
    stream->SetPosition(o);
    return LoadFromStreamIEV(stream, false);
}

bool IETryALL(TStream* stream) {
    const int64_t pos = stream->Position();
    int64_t o = 0;
    bool ok = ReadOffset(stream, o) && o >= 4 && o <= stream->Size();
    if (ok) ok = IETryLYR(stream);
    if (ok) {
        stream->SetPosition(o);
        ok = IETryIEV(stream);
    }
    stream->SetPosition(pos);
    return ok;
}

void TImageEnVect::SaveToFileAll(const AnsiString& fileName, int layersFormat) {
    if (fileName.IsEmpty()) return;
    TFileStream f(fileName, fmCreate);
    SaveToStreamAll(&f, layersFormat);
}

bool TImageEnVect::LoadFromFileAll(const AnsiString& fileName) {
    if (fileName.IsEmpty()) return false;
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    return LoadFromStreamAll(&f);
}
