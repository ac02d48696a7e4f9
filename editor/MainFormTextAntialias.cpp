// Smoothing of the text objects' letters: the memos and arrow labels follow the view's
// anti-aliasing, and after a zoom or scroll the editor decides it anew once.
#include "app/MainForm.h"

#include "vector/TImageEnVideoView.h"

void TMainForm::SetTextObjectsAntialias(TImageEnVect* view, bool on) {
    const TIEFontQuality quality = on ? iefqDefault : iefqNonAntialiased;
    view->ObjLockPaint();
    for (int i = 0; i < view->ObjectsCount(); ++i) {
        const int hobj = view->GetObjFromIndex(i);
        const TIEVObjectKind kind = view->GetObjKind(hobj);
        if (kind == iekMEMO || kind == iekLINELABEL) view->SetObjFontQuality(hobj, quality);
    }
    view->ObjUnLockPaint();
    view->Update();
    if (view == ImageEnWin) ObjectsAntialiased = false;
}

void TMainForm::ApplyTextAntialiasToEditor(bool on) { SetTextObjectsAntialias(ImageEnWin, on); }

void TMainForm::EnsureTextAntialiasForObjects() {
    if (!HasObjectsOrPaint() || ObjectsAntialiased) return;
    UpdateObjectAntiAliasSetting(false);
    ObjectsAntialiased = true;
    ScheduleUpdateSmoothing();
}
