// The clip-art browser: the folder list from the program's, the user's and the configured
// clip-art folders, the grid of the chosen folder, and clip-art objects placed from it by a
// double-click or a drag onto the editor. Files dropped on the grid are copied into the
// folder; the Delete key removes the selected file.
#include "app/MainForm.h"
#include "editor/ClipartBrowser.h"

#include "app/OptionsForm.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/FileOps.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Dropper.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

constexpr int kFolderListWidth = 283;

AnsiString WithSlash(const AnsiString& folder) {
    if (folder.IsEmpty() || folder.str().back() == '/') return folder;
    return folder + "/";
}

// Where the template or an object of width x height goes with its corner at (x, y): pulled
// back so that it ends at the image's right and bottom edges, then held at 0.
TPoint PlaceInside(int x, int y, int width, int height, int imageWidth, int imageHeight) {
    if (x + width > imageWidth) x = imageWidth - width;
    if (y + height > imageHeight) y = imageHeight - height;
    return TPoint{std::max(x, 0), std::max(y, 0)};
}

void ShowGridPath(TMainForm* f, TImageEnMView* grid, const AnsiString& folder) {
    const AnsiString path = grid->ImageFileName(grid->SelectedImage());
    if (path.IsEmpty()) return;
    const bool inside = !folder.IsEmpty() && path.str().starts_with(folder.str());
    f->SetStatusText(inside ? "./" + AnsiString(path.str().substr(folder.Length())) : path, 0);
}

}  // namespace

void TMainForm::BuildClipartBrowsers() {
    DropFileSource = CreateComponent<TDropFileSource>(this);
    DropFileSource->SetName("DropFileSource");
    DropFileSource->SetDragTypes(TDragTypes{dtCopy});
    for (TImageEnMView* grid : {ImageEnMViewClipart, ImageEnMViewFrames}) grid->SetDragSource(DropFileSource);
    ImageEnMViewClipart->OnMouseDown = TMouseEvent(this, &TMainForm::ImageEnMViewClipartMouseDown);
    ImageEnMViewClipart->OnDblClick = TNotifyEvent(this, &TMainForm::ImageEnMViewClipartDblClick);
    ImageEnMViewClipart->OnKeyDown = TKeyEvent(this, &TMainForm::ImageEnMViewClipartKeyDown);
    ImageEnMViewClipart->OnMouseUp = TMouseEvent(this, &TMainForm::ImageEnMViewClipartMouseUp);
    ImageEnMViewFrames->OnMouseDown = TMouseEvent(this, &TMainForm::ImageEnMViewFramesMouseDown);
    ImageEnMViewFrames->OnDblClick = TNotifyEvent(this, &TMainForm::ImageEnMViewFramesDblClick);
    ImageEnMViewFrames->OnKeyDown = TKeyEvent(this, &TMainForm::ImageEnMViewFramesKeyDown);
    ImageEnMViewFrames->OnMouseUp = TMouseEvent(this, &TMainForm::ImageEnMViewFramesMouseUp);
    FileDropperToClipart = CreateComponent<TFileDropper>(this);
    FileDropperToClipart->SetName("FileDropperToClipart");
    FileDropperToClipart->SetDropSite(ImageEnMViewClipart);
    FileDropperToClipart->OnDrop = TDropEvent(this, &TMainForm::FileDropperToClipartDrop);

    TabSheetClipart->OnShow = TNotifyEvent(this, &TMainForm::TabSheetClipartShow);
    TabSheetFrame->OnShow = TNotifyEvent(this, &TMainForm::TabSheetFrameShow);
    ComboBox_ClipartDir->OnChange = TNotifyEvent(this, &TMainForm::ComboBox_ClipartDirChange);
    ComboBox_FrameDir->OnChange = TNotifyEvent(this, &TMainForm::ComboBox_FrameDirChange);
    // Long folder labels need a wider list than the narrow panel gives the box.
    for (TComboBox* combo : {ComboBox_ClipartDir, ComboBox_FrameDir})
        combo->OnDropDown = TNotifyEvent(this, &TMainForm::FolderComboDropDown);
}

void TMainForm::FolderComboDropDown(TObject* Sender) {
    if (auto* combo = dynamic_cast<TComboBox*>(Sender)) combo->SetDropDownWidth(kFolderListWidth);
}

// ---- the folder list and the grid -------------------------------------------------------

void TMainForm::TabSheetClipartShow(TObject*) {
    if (IsDestroying() || ClipartListLoaded) return;
    ButtonRescanClipartDirsClick(nullptr);
}

void TMainForm::ButtonRescanClipartDirsClick(TObject*) {
    const TClipartPageWalk walk(ClipartPageWalkMs);
    ClipartTellTooLarge(this, ClipartLoadDirectories(*ClipartFolderCollector, ComboBox_ClipartDir,
                                                     {ProgramFolder + "Clipart/",
                                                      WithSlash(OptionsForm->UserClipartDirEdit->Text()),
                                                      ConfigFolder + "MyClipart/"},
                                                     walk.FoldersMs()));
    ClipartListLoaded = true;
    Hxb_ComboSelectByText(ComboBox_ClipartDir, LastManualClipartDir, 0);
    UpdateClipartArtView(walk.FilesMs());
}

void TMainForm::UpdateClipartArtView(int timeLimitMs) {
    const int index = ComboBox_ClipartDir->ItemIndex();
    if (index < 0 || index >= ClipartFolderCollector->GetEntryCount()) return;
    ClipartFolder = WithSlash(ClipartFolderCollector->GetEntry(index)->GetFullPath());
    ClipartTellTooLarge(this, ClipartLoadFiles(*ClipartFileCollector, ImageEnMViewClipart, ClipartFolder, timeLimitMs));
}

void TMainForm::ComboBox_ClipartDirChange(TObject*) {
    if (!IsReady()) return;
    LastManualClipartDir = ComboBox_ClipartDir->Text();
    UpdateClipartArtView();
}

void TMainForm::ImageEnMViewClipartMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    ShowGridPath(this, ImageEnMViewClipart, ClipartFolder);
}

void TMainForm::ImageEnMViewClipartDblClick(TObject*) {
    const AnsiString file = ImageEnMViewClipart->ImageFileName(ImageEnMViewClipart->SelectedImage());
    if (!file.IsEmpty()) InsertOrReplaceClipart(file);
}

void TMainForm::ImageEnMViewClipartKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (HandleCtrlC(Key, Shift)) return;
    if (Key != desktop::VK_DELETE) return;
    const AnsiString file = ImageEnMViewClipart->ImageFileName(ImageEnMViewClipart->SelectedImage());
    if (file.IsEmpty()) return;
    // Read now: the question below takes the keys' state with it.
    const bool recycle = UseRecycleBinForDelete();
    if (Application->MessageBox("Are you sure you want to permanently delete this clipart image file?",
                                "Confirmation Request..", MB_YESNO) != IDYES)
        return;
    Hxb_DeleteFileOrRecycle(file, recycle);
    ClipartTellTooLarge(this, ClipartLoadFiles(*ClipartFileCollector, ImageEnMViewClipart, ClipartFolder,
                                              ClipartPageWalkMs));
}

// A copy never replaces a file of the same name: the target is created exclusively.
void TMainForm::FileDropperToClipartDrop(TObject*, const AnsiString& FileName) {
    if (ClipartFolder.IsEmpty() || !FolderExistsOrUnc(ClipartFolder, false)) return;
    CopyFile(FileName, ClipartFolder + ExtractFileName(FileName), true);
    ClipartTellTooLarge(this, ClipartLoadFiles(*ClipartFileCollector, ImageEnMViewClipart, ClipartFolder,
                                              ClipartPageWalkMs));
}

// ---- placing clip-art -------------------------------------------------------------------

void TMainForm::InsertOrReplaceClipart(const AnsiString& file) {
    TImageEnVect* v = ImageEnWin;
    if (v->SelObjectsCount() > 0 && v->GetObjKind(v->GetSelObjects(0)) == iekBITMAP) {
        const int hobj = v->GetSelObjects(0);
        v->SetObjName(hobj, "");
        CurrentClipartFile = file;
        ApplyClipartSettingsToObject(hobj, false);
        v->Update();
        SetDirty(true);
        return;
    }
    int x = 0, y = 0;
    ScreenToBitmapClamped(v->OffsetX(), v->OffsetY(), x, y);
    InsertClipartObject(file, x, y, false);
}

void TMainForm::InsertClipartObject(const AnsiString& file, int x, int y, bool centre) {
    TImageEnVect* v = ImageEnWin;
    v->Proc()->SaveUndoCaptioned("Object Manipulation - bitmap", ieuObject);
    v->UnSelAllObjects();
    CurrentClipartFile = file;
    v->SetObjName(-1, "");
    ApplyClipartSettingsToObject(-1, false);
    v->SetObjKind(-1, iekBITMAP);
    v->SetObjBitmapBorder(-1, false);
    v->SetObjPenStyle(-1, psClear);
    v->SetObjName(-1, "_new");
    const int width = v->GetObjWidth(-1), height = v->GetObjHeight(-1);
    if (centre) {
        x -= width / 2;
        y -= height / 2;
    }
    const TPoint at = PlaceInside(x, y, width, height, v->ImageWidth(), v->ImageHeight());
    v->SetObjLeft(-1, at.x);
    v->SetObjTop(-1, at.y);

    const int hobj = v->AddNewObject();
    SetDirty(true);
    v->AddSelObject(hobj);
    TBItem_CursorObject->SetChecked(true);
    TBItem_CursorObjectClick(TBItem_CursorObject);

    v->SetObjName(hobj, file);
    v->SetObjText(hobj, v->GetObjText(-1));
    v->SetObjBitmapBorder(hobj, false);
    v->SetObjPenStyle(hobj, psClear);
    const TPoint again = PlaceInside(v->GetObjLeft(hobj), v->GetObjTop(hobj), v->GetObjWidth(hobj),
                                     v->GetObjHeight(hobj), v->ImageWidth(), v->ImageHeight());
    v->SetObjLeft(hobj, again.x);
    v->SetObjTop(hobj, again.y);
    v->Update();
    UpdateObjectSelectButton();
}

void TMainForm::ShowFirstClipartTip() {
    TCheckBox* first = OptionsForm->CheckBoxFirstClipart;
    if (!first->Checked()) return;
    first->SetChecked(false);
    ShowTrayBalloon("Pictavo Tip",
                    "Download extra clipart addon packs from the Pictavo website!\r\n\r\nPress the globe button near the "
                    "bottom of the clipart panel to visit.",
                    10, false);
}
