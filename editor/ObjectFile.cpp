#include "editor/ObjectFile.h"

#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnIO.h"
#include "vector/ievect.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

void WriteInt32(TStream& stream, int32_t v) {
    const uint32_t u = uint32_t(v);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    stream.WriteBuffer(bytes, 4);
}

// False, with the position behind what was there, when the stream ends first.
bool ReadInt32(TStream& stream, int32_t& v) {
    uint8_t b[4];
    if (stream.Read(b, 4) != 4) return false;
    v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// Writes the current layer of view as PNG at level 1; raises when the writer gave up.
void WritePng(TStream& stream, TImageEnView* view) {
    TImageEnIO* io = view->IO();
    io->Params.PNG_Compression = 1;
    io->SetAborting(false);
    io->SaveToStreamPNG(&stream);
    if (io->Aborting()) throw Exception("The image could not be written");
}

}  // namespace

bool PaintLayerHasPaint(TImageEnView* view, int paintLayer) {
    if (paintLayer < 0 || paintLayer >= view->LayersCount()) return false;
    const TIEBitmap* bitmap = view->Layers(paintLayer)->Bitmap();
    const TIEBitmap* alpha = bitmap->AlphaChannelOrNull();
    if (!alpha) return !bitmap->IsEmpty();  // no channel: opaque everywhere
    const int width = alpha->Width();
    for (int y = 0; y < alpha->Height(); ++y) {
        const uint8_t* row = alpha->Scanline(y);
        for (int x = 0; x < width; ++x)
            if (row[x]) return true;
    }
    return false;
}

void WriteObjectTrailerTag(TStream& stream) {
    stream.WriteBuffer(ObjectFileTag, 6);  // the five characters and their zero byte
    WriteInt32(stream, ObjectFileVersion);
}

int32_t ReadObjectTrailerTag(TStream& stream) {
    const int64_t start = stream.Position();
    char tag[6];
    if (stream.Read(tag, 6) != 6 || std::memcmp(tag, ObjectFileTag, 6) != 0) {
        stream.SetPosition(start);
        return 0;
    }
    int32_t version = -1;
    if (!ReadInt32(stream, version)) return -1;
    return version;
}

void WriteObjectTrailer(TStream& stream, TObjectFileEditor& editor) {
    TImageEnVect* view = editor.View;
    WriteObjectTrailerTag(stream);
    if (!PaintLayerHasPaint(view, editor.PaintLayer)) {
        WriteInt32(stream, -1);
        return;
    }
    WriteInt32(stream, editor.PaintLayer);
    view->SetLayersCurrent(editor.PaintLayer);
    try {
        TImageEnIO* io = view->IO();
        io->Params.PNG_Compression = 1;
        if (editor.AdjustSaveParams) editor.AdjustSaveParams(io->Params);
        WritePng(stream, view);
    } catch (...) {
        view->SetLayersCurrent(0);
        throw;
    }
    view->SetLayersCurrent(0);
    WriteInt32(stream, int32_t(view->Layers(editor.PaintLayer)->Operation));
}

bool ReadObjectTrailer(TStream& stream, TObjectFileEditor& editor) {
    TImageEnVect* view = editor.View;
    const int32_t version = ReadObjectTrailerTag(stream);
    if (version < 2) return true;
    int32_t flag = -1;
    if (!ReadInt32(stream, flag) || flag < 0) return true;

    // Whatever index the writer had, the paint layer is appended.
    const int layer = view->LayersAdd();
    editor.PaintLayer = layer;
    view->SetLayersCurrent(layer);
    view->Layers(layer)->Bitmap()->AlphaChannel()->Fill(0);
    TImageEnIO* io = view->IO();
    const bool loaded = io->LoadFromStreamPNG(&stream) && !io->Aborting();
    if (editor.AdjustSaveParams) editor.AdjustSaveParams(io->Params);
    view->SetLayersCurrent(0);
    if (!loaded) return false;

    // A blend mode the list does not know (a damaged or foreign file) reads as "Normal".
    int32_t mode = 0;
    if (!ReadInt32(stream, mode) || mode < 0 || mode >= ObjectFilePaintModes) mode = 0;
    if (editor.PaintModeRead) editor.PaintModeRead(mode);
    view->Layers(layer)->Operation = TIERenderOperation(mode);
    return true;
}

void WriteObjectStream(TStream& stream, TObjectFileEditor& editor) {
    TImageEnVect* view = editor.View;
    view->SetLayersCurrent(0);
    WritePng(stream, view);
    view->SaveToStreamIEV(&stream, IEV_ALL);
    WriteObjectTrailer(stream, editor);
}

namespace {

// What a failed read leaves: no object and no layer of the file; the editor shows the image
// it showed before, in which a save keeps the annotations drawn into the image file.
void DropPartialRead(TObjectFileEditor& editor, int layersBefore, int paintBefore) {
    TImageEnVect* view = editor.View;
    const bool autoUndo = view->ObjAutoUndo;
    view->ObjAutoUndo = false;
    view->RemoveAllObjects();
    view->ObjAutoUndo = autoUndo;
    for (int i = view->LayersCount() - 1; i >= std::max(layersBefore, 1); --i) view->LayersRemove(i);
    editor.PaintLayer = paintBefore;
    view->SetLayersCurrent(0);
    if (editor.ObjectsRead) editor.ObjectsRead();
}

}  // namespace

bool ReadObjectStream(TStream& stream, TObjectFileEditor& editor, bool useBase) {
    TImageEnVect* view = editor.View;
    TImageEnIO* baseIO = editor.Scratch->IO();
    const int layersBefore = view->LayersCount(), paintBefore = editor.PaintLayer;
    // The base image is decoded aside: it replaces the editor's image only once every section
    // behind it was read, since the image file shows the objects drawn in and the base does not.
    bool ok = false;
    try {
        view->SetLayersCurrent(0);
        ok = baseIO->LoadFromStreamPNG(&stream) && !baseIO->Aborting();
        // A base of another size is no base of this image: the object file of another picture
        // (copied beside it under its name) would put that picture in its place.
        if (ok && useBase) {
            const TIEBitmap* base = editor.Scratch->IEBitmap();
            const TIEBitmap* image = view->IEBitmap();
            ok = base->Width() == image->Width() && base->Height() == image->Height();
        }
        if (!useBase) editor.Scratch->IEBitmap()->FreeImage();
        if (ok) ok = view->LoadFromStreamIEV(&stream, false);
        if (ok) {
            if (editor.ObjectsRead) editor.ObjectsRead();
            ok = ReadObjectTrailer(stream, editor);
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        editor.Scratch->IEBitmap()->FreeImage();
        DropPartialRead(editor, layersBefore, paintBefore);
        return false;
    }
    if (useBase) {
        // The layers the editor had beside the image give way to the file's paint layer.
        for (int i = layersBefore - 1; i >= 1; --i) view->LayersRemove(i);
        if (editor.PaintLayer >= layersBefore) editor.PaintLayer -= layersBefore - 1;
        else editor.PaintLayer = -1;
        view->SetLayersCurrent(0);
        TIEBitmap* image = view->IEBitmap();
        const TIEDataLocation location = image->Location();
        image->Assign(editor.Scratch->IEBitmap());
        if (location == ieTBitmap) image->SetLocation(ieTBitmap);
        view->IO()->Params.Assign(baseIO->Params);
        editor.Scratch->IEBitmap()->FreeImage();
        view->ImageChange();
    }
    return true;
}
