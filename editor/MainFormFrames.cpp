// Frames and masks: the frame browser, the one background object that carries a frame over
// the whole image, and picture masks that cut the image's transparency (and, for a frame's
// companion mask, the frame's too). Frame and mask files are read by the reader their
// extension names, whatever they hold: the frame packs store JPEGs under their own names.
#include "app/MainForm.h"
#include "editor/ClipartBrowser.h"

#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/ComboBox.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool ExtensionIn(const AnsiString& file, std::initializer_list<const char*> extensions) {
    const AnsiString ext = ExtractFileExt(file).LowerCase();
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; });
}

constexpr std::initializer_list<const char*> kJpegNames = {".afx", ".jp1", ".jp2", ".jp3", ".jp4", ".jp5", ".jp6"};

TIOFileType FrameReader(const AnsiString& file) {
    return ExtensionIn(file, kJpegNames) ? ioJPEG : IEFileTypeOfName(file);
}

TIOFileType MaskReader(const AnsiString& file) {
    if (ExtensionIn(file, {".png", ".maskpng"})) return ioPNG;
    if (ExtensionIn(file, {".maskgif"})) return ioGIF;
    return ioJPEG;
}

bool Contains(const AnsiString& path, const char* part) {
    return path.LowerCase().str().find(part) != std::string::npos;
}

// The mask's red channel, resampled to width x height with the fast filter.
void ScaleMask(const TIEBitmap& mask, TIEBitmap& scaled, int width, int height) {
    if (scaled.Allocate(width, height))
        mask.StretchRectTo(&scaled, 0, 0, width, height, 0, 0, mask.Width(), mask.Height(), rfFastLinear);
}

}  // namespace

bool TMainForm::BackgroundObjectExists() {
    return BackgroundObjectIndex >= 0 && ImageEnWin->GetIndexFromObj(BackgroundObjectIndex) >= 0;
}

// ---- the frame browser ------------------------------------------------------------------

void TMainForm::TabSheetFrameShow(TObject*) {
    if (IsDestroying() || FrameListLoaded) return;
    ButtonRescanFrameDirClick(nullptr);
}

void TMainForm::ButtonRescanFrameDirClick(TObject*) {
    const TClipartPageWalk walk(ClipartPageWalkMs);
    ClipartTellTooLarge(this, ClipartLoadDirectories(*FrameFolderCollector, ComboBox_FrameDir,
                                                     {ProgramFolder + "Frames/", ConfigFolder + "MyFrames/"},
                                                     walk.FoldersMs()));
    FrameListLoaded = true;
    UpdateFramesView(walk.FilesMs());
}

void TMainForm::UpdateFramesView(int timeLimitMs) {
    const int index = ComboBox_FrameDir->ItemIndex();
    if (index >= 0 && index < FrameFolderCollector->GetEntryCount()) {
        FramesFolder = FrameFolderCollector->GetEntry(index)->GetFullPath();
        if (!FramesFolder.IsEmpty() && FramesFolder.str().back() != '/') FramesFolder += "/";
    }
    ClipartTellTooLarge(this, ClipartLoadFiles(*FrameFileCollector, ImageEnMViewFrames, FramesFolder, timeLimitMs));
}

void TMainForm::ComboBox_FrameDirChange(TObject*) {
    if (IsReady()) UpdateFramesView();
}

void TMainForm::ImageEnMViewFramesMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    const AnsiString path = ImageEnMViewFrames->ImageFileName(ImageEnMViewFrames->SelectedImage());
    if (!path.IsEmpty()) SetStatusText(path, 0);
}

void TMainForm::ImageEnMViewFramesDblClick(TObject*) {
    const AnsiString file = ImageEnMViewFrames->ImageFileName(ImageEnMViewFrames->SelectedImage());
    if (Contains(file, "/masks/")) ApplyPictureMask(file, nullptr);
    else if (Contains(file, "/frames/")) ApplyFrame(file);
}

// ---- frames -----------------------------------------------------------------------------

void TMainForm::ApplyFrame(const AnsiString& file) {
    TImageEnVect* v = ImageEnWin;
    v->Proc()->SaveUndoCaptioned("Object Manipulation - background frame", ieuObject);
    SetStatusText("Applying picture frame, please wait...", 0);
    if (!ivec->IO()->LoadFromFileFormat(file, FrameReader(file))) return;

    v->UnSelAllObjects();
    CurrentClipartFile = file;
    if (BackgroundObjectExists()) v->RemoveObject(BackgroundObjectIndex);
    BackgroundObjectIndex = -1;

    // Named after the file, the template takes only the page's settings: its picture is the
    // one read above.
    v->SetObjName(-1, file);
    ApplyClipartSettingsToObject(-1, false);
    v->SetObjKind(-1, iekBITMAP);
    v->SetObjBitmapBorder(-1, false);
    v->SetObjPenStyle(-1, psClear);
    v->SetObjBlendOperation(-1, ielNormal);
    v->SetObjName(-1, "_background");
    v->SetObjBitmap(-1, ivec->IEBitmap());

    const int hobj = v->AddNewObject();
    v->SetObjText(hobj, file);
    v->SetObjLeft(hobj, 0);
    v->SetObjTop(hobj, 0);
    v->SetObjWidth(hobj, v->ImageWidth());
    v->SetObjHeight(hobj, v->ImageHeight());
    v->SetObjBitmapBorder(hobj, false);
    v->SetObjPenStyle(hobj, psClear);
    v->SetObjBlendOperation(hobj, ielNormal);
    // Picked only while the frame tool is active (the tool switch sets it again).
    v->SetObjStyle(hobj, CurrentTool == 8 ? TIEVStyle{ievsSelectable, ievsVisible} : TIEVStyle{ievsVisible});
    BackgroundObjectIndex = hobj;
    v->SetObjBackTo(hobj, -1);
    SetDirty(true);
    ivec->IEBitmap()->FreeImage();

    for (const char* suffix : {".mask", ".maskpng", ".maskjpg", ".maskgif"}) {
        if (!HX_FileExists(file + suffix)) continue;
        ApplyPictureMask(file + suffix, v->GetObjBitmap(hobj));
        break;
    }
    SetObjectProps_Frame(hobj);
    v->Update();
    SetStatusText("Frame applied.", 0);
    UpdateObjectSelectButton();
}

void TMainForm::ApplyPictureMask(const AnsiString& file, TIEBitmap* bitmap) {
    TImageEnVect* v = ImageEnWin;
    v->SetLayersCurrent(0);
    v->Proc()->SaveUndoCaptioned("Frame Mask Object", ieuImage);
    SetStatusText("Applying picture mask, please wait...", 0);
    ResetAlphaMask();
    if (!ivec->IO()->LoadFromFileFormat(file, MaskReader(file))) return;
    TIEBitmap mask;
    mask.Assign(ivec->IEBitmap());

    TIEBitmap* image = v->IEBitmap();
    TIEBitmap scaled;
    ScaleMask(mask, scaled, image->Width(), image->Height());
    TIEBitmap* alpha = image->AlphaChannel();
    for (int y = 0; y < scaled.Height(); ++y) {
        const uint8_t* m = scaled.Scanline(y);
        uint8_t* a = alpha->Scanline(y);
        for (int x = 0; x < scaled.Width(); ++x) a[x] = m[3 * x + 2];
    }
    alpha->SyncFull();

    if (bitmap && !bitmap->IsEmpty()) {
        TIEBitmap fitted;
        ScaleMask(mask, fitted, bitmap->Width(), bitmap->Height());
        TIEBitmap* own = bitmap->AlphaChannel();
        for (int y = 0; y < fitted.Height(); ++y) {
            const uint8_t* m = fitted.Scanline(y);
            uint8_t* a = own->Scanline(y);
            for (int x = 0; x < fitted.Width(); ++x) a[x] = std::min(a[x], m[3 * x + 2]);
        }
        own->SyncFull();
    }
    ivec->IEBitmap()->FreeImage();
    v->Update();
    SetDirty(true);
    TransparencyEffectPending = true;
    SetStatusText("Mask applied.", 0);
}

void TMainForm::ResetAlphaMask() {
    TIEBitmap* image = ImageEnWin->Layers(0)->Bitmap();
    if (image->IsEmpty()) return;
    TIEBitmap* alpha = image->AlphaChannel();
    alpha->Fill(255);
    alpha->Full = true;
    ImageEnWin->Update();
}

void TMainForm::ClearFrame() {
    TImageEnVect* v = ImageEnWin;
    if (!ObjectUndoSuppressed(true)) v->Proc()->SaveUndoCaptioned("Object Deletion", ieuObject);
    if (BackgroundObjectExists()) v->RemoveObject(BackgroundObjectIndex);
    BackgroundObjectIndex = -1;
    UpdateObjectSelectButton();
}

void TMainForm::ButtonClearFrameClick(TObject*) {
    ClearFrame();
    SetDirty(true);
}

void TMainForm::ButtonClearMaskClick(TObject*) {
    ResetAlphaMask();
    SetDirty(true);
}

void TMainForm::FindBackgroundObject() {
    TImageEnVect* v = ImageEnWin;
    BackgroundObjectIndex = -1;
    for (int hobj = 0; hobj < v->ObjectsArrayCount(); ++hobj) {
        if (v->GetIndexFromObj(hobj) < 0) continue;
        const AnsiString name = v->GetObjName(hobj);
        if (name == "background" || name == "_background") {
            BackgroundObjectIndex = hobj;
            return;
        }
    }
}

bool TMainForm::CheckBackgroundObject() {
    TImageEnVect* v = ImageEnWin;
    auto frameLike = [v](int hobj) {
        return v->GetIndexFromObj(hobj) >= 0 && v->GetObjKind(hobj) == iekBITMAP && v->GetObjLeft(hobj) == 0 &&
               v->GetObjTop(hobj) == 0 && v->GetObjWidth(hobj) == v->ImageWidth() &&
               v->GetObjHeight(hobj) == v->ImageHeight() && !v->GetObjText(hobj).IsEmpty();
    };
    if (BackgroundObjectIndex >= 0 && frameLike(BackgroundObjectIndex)) return true;
    BackgroundObjectIndex = -1;
    for (int hobj = 0; hobj < v->ObjectsArrayCount(); ++hobj) {
        if (frameLike(hobj)) {
            BackgroundObjectIndex = hobj;
            return true;
        }
    }
    return false;
}
