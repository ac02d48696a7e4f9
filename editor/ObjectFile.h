#pragma once
// The object file beside every screenshot ("shot.png" + ".objects"): what keeps annotation
// objects and paint editable after the image was saved flattened. Three sections back to
// back, no header and no lengths of its own; integers are int32 little-endian:
//   1. the base image as a complete PNG stream (zlib level 1, with alpha when it has one);
//   2. the IEV stream of every object in drawing order, with their shared bitmaps;
//   3. the trailer: "PvObj", a zero byte, the version (written as 3), the paint flag (-1 none,
//      else the paint layer's index; readers use only the sign), and with a paint layer its
//      pixels as an RGBA PNG stream (level 1) and its blend operation (0..37).
// Files of earlier versions keep loading: no tag at all (version 0) is base image and
// objects only, version 1 has no paint section even when bytes follow.
//
// Each section is read in place and leaves the position right behind itself: the PNG reader
// stops behind IEND's CRC, the IEV reader behind the length its header announces.
//
// These functions know the layout; TMainForm::SaveObjectFile and TMainForm::LoadObjectFile
// (editor/MainFormObjectFile.cpp) bind them to the editor view and the files.

#include "platform/core/Streams.h"

#include <cstdint>
#include <functional>

class TImageEnView;
class TImageEnVect;
class TIOParams;

inline constexpr char ObjectFileTag[] = "PvObj";
inline constexpr int32_t ObjectFileVersion = 3;
// Blend operations a paint layer can have: the entries of the brush panel's blend list.
inline constexpr int32_t ObjectFilePaintModes = 38;

// The editor state the object file stores and restores.
struct TObjectFileEditor {
    TImageEnVect* View = nullptr;     // the editor: layer 0 is the image, objects on top
    TImageEnView* Scratch = nullptr;  // reads a base image that is not used, to move past it
    int PaintLayer = -1;              // the paint layer's index in View's layers, -1 none
    // The save-parameter adjustment, applied around the paint layer's PNG (may be empty).
    std::function<void(TIOParams&)> AdjustSaveParams;
    // Runs once the objects are read, before the trailer (finds the background object).
    std::function<void()> ObjectsRead;
    // Told the blend mode read for a paint layer (the brush panel shows it; may be empty).
    std::function<void(int)> PaintModeRead;
};

// Whether the paint layer holds anything: some alpha byte above zero. Paint in pure black
// counts; unpainted and erased pixels have alpha 0.
bool PaintLayerHasPaint(TImageEnView* view, int paintLayer);

// Writes the whole file at the stream's position. Raises on a write error or an I/O abort.
void WriteObjectStream(TStream& stream, TObjectFileEditor& editor);
// Reads the whole file from the stream's position into the editor. useBase: the stored base
// image replaces the editor's image, once every section decoded completely; else it is
// skipped. A base image of another size than the editor's image counts as a section that could
// not be read. False when a section could not be read: then nothing of the file stays (no object,
// no paint layer of it) and the editor keeps its image, the image file with the objects drawn
// in, so that a save cannot drop them.
bool ReadObjectStream(TStream& stream, TObjectFileEditor& editor, bool useBase);

// "PvObj", a zero byte and the version.
void WriteObjectTrailerTag(TStream& stream);
// The version behind the tag, -1 when the file ends before it; 0 with the position restored
// when the next six bytes are not the tag.
int32_t ReadObjectTrailerTag(TStream& stream);
// The tag and the paint section.
void WriteObjectTrailer(TStream& stream, TObjectFileEditor& editor);
// The trailer after the objects; false when the paint PNG could not be read.
bool ReadObjectTrailer(TStream& stream, TObjectFileEditor& editor);
