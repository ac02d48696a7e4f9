// The object file beside each screenshot: the editor's objects and paint written next to the
// image file and read back onto it (the layout is in editor/ObjectFile.h).
#include "app/MainForm.h"
#include "editor/ObjectFile.h"

#include "platform/imaging/SafeFile.h"
#include "platform/system/FileTime.h"
#include "platform/ui/ComboBox.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

#include <exception>

namespace {

// The editor of the main form as the object file sees it.
TObjectFileEditor EditorOf(TMainForm* form) {
    TObjectFileEditor e;
    e.View = form->ImageEnWin;
    e.Scratch = form->ivec;
    e.PaintLayer = form->PaintLayerIndex;
    e.AdjustSaveParams = [form](TIOParams& params) { form->EnsureMinimumBitDepthForSave(params); };
    e.ObjectsRead = [form] { form->FindBackgroundObject(); };
    e.PaintModeRead = [form](int mode) {
        if (form->ComboBox_PaintMode) form->ComboBox_PaintMode->SetItemIndex(mode);
    };
    return e;
}

}  // namespace

// The bytes go to a hidden temporary in the same folder (matched by neither the browser's
// mask nor "*.objects") that replaces the object file only once complete, so a failing
// write keeps the previous object file and its annotations. The name is the program's: a
// link at it is replaced, never written through.
bool TMainForm::SaveObjectFile(const AnsiString& objectPath) {
    TObjectFileEditor editor = EditorOf(this);
    try {
        IESafeWriteFile(objectPath, [&](TStream& stream) { WriteObjectStream(stream, editor); },
                        ReplaceRules{.OwnerOnly = IsProgramTempFile(objectPath)});
        return true;
    } catch (const std::exception&) {
        ImageEnWin->SetLayersCurrent(0);
        return false;
    }
}

bool TMainForm::LoadObjectFile(const AnsiString& imagePath, const AnsiString& objectPath, bool useAgeRule) {
    if (!HX_FileExists(objectPath)) return false;
    // An image changed outside the program after its objects were saved keeps its pixels;
    // ages compare in two-second steps, so files of the same slot use the stored image.
    const bool useBase = !(useAgeRule && HX_FileExists(imagePath) && FileAge(objectPath) < FileAge(imagePath));
    if (!useBase) SetDirty(true);
    TObjectFileEditor editor = EditorOf(this);
    bool ok = false;
    try {
        TFileStream stream(objectPath, fmOpenRead | fmShareDenyWrite);
        ok = ReadObjectStream(stream, editor, useBase);
    } catch (const std::exception&) {
        ok = false;
    }
    PaintLayerIndex = editor.PaintLayer;
    return ok;
}

void TMainForm::WriteObjectTrailer(TStream& stream) {
    TObjectFileEditor editor = EditorOf(this);
    ::WriteObjectTrailer(stream, editor);
}

bool TMainForm::ReadObjectTrailer(TStream& stream) {
    TObjectFileEditor editor = EditorOf(this);
    const bool ok = ::ReadObjectTrailer(stream, editor);
    PaintLayerIndex = editor.PaintLayer;
    return ok;
}

void TMainForm::WriteObjectTrailerTag(TStream& stream) { ::WriteObjectTrailerTag(stream); }

int TMainForm::ReadObjectTrailerTag(TStream& stream) { return ::ReadObjectTrailerTag(stream); }
