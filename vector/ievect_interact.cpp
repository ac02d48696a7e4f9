// TImageEnVect: what removals and loads need of the interaction and undo machinery.
#include "vector/ievect.h"

#include "platform/imaging/ImageEnProc.h"

void TImageEnVect::CancelInteracts() {
    textEditing_ = -1;
    insertingKind_ = 0;
    currentGrip_ = iegrNone;
    moving_ = false;
}

void TImageEnVect::DoObjSaveUndo() {
    undoSaved_ = ObjAutoUndo;
    if (!ObjAutoUndo) return;
    if (ObjUndoMode == ieumShared) Proc()->SaveUndo(ieuObject);
    else ObjSaveUndo();
}

void TImageEnVect::ObjSaveUndo() {
    if (ObjUndoLimit <= 0) return;
    auto snapshot = std::make_unique<TMemoryStream>();
    SaveToStreamIEV(snapshot.get(), IEV_ALL);
    while (!objUndo_.empty() && int(objUndo_.size()) >= ObjUndoLimit) objUndo_.erase(objUndo_.begin());
    objUndo_.push_back(std::move(snapshot));
    if (OnSaveUndo) OnSaveUndo(this, ieuObject);
}
