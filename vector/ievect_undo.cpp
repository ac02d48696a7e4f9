// TImageEnVect: undo of object changes, as snapshots of all objects in the view's own list or
// in the processor's undo list.
#include "vector/ievect.h"

#include "platform/imaging/ImageEnProc.h"

void TImageEnVect::DoObjSaveUndo() {
    undoSaved_ = ObjAutoUndo;
    CommitUndo(UndoSnapshot());
}

void TImageEnVect::ObjSaveUndo() {
    if (ObjUndoLimit <= 0) return;
    auto snapshot = std::make_unique<TMemoryStream>();
    SaveToStreamIEV(snapshot.get(), IEV_ALL);
    PushObjUndo(std::move(snapshot));
}

void TImageEnVect::PushObjUndo(std::unique_ptr<TMemoryStream> snapshot) {
    while (!objUndo_.empty() && int(objUndo_.size()) >= ObjUndoLimit) objUndo_.erase(objUndo_.begin());
    objUndo_.push_back(std::move(snapshot));
    if (OnSaveUndo) OnSaveUndo(this, ieuObject);
}

void TImageEnVect::ObjUndoAt(int index) {
    if (index < 0 || index >= int(objUndo_.size())) return;
    TMemoryStream* s = objUndo_[objUndo_.size() - 1 - size_t(index)].get();
    s->SetPosition(0);
    LoadFromStreamIEV(s, false);
}

void TImageEnVect::ObjClearUndo() {
    if (!objUndo_.empty()) objUndo_.pop_back();
}

void TImageEnVect::ObjClearAllUndo() { objUndo_.clear(); }

std::unique_ptr<TMemoryStream> TImageEnVect::UndoSnapshot() {
    if (!ObjAutoUndo || (ObjUndoMode == ieumSeparated && ObjUndoLimit <= 0)) return nullptr;
    auto snapshot = std::make_unique<TMemoryStream>();
    SaveToStreamIEV(snapshot.get(), IEV_ALL);
    return snapshot;
}

void TImageEnVect::CommitUndo(std::unique_ptr<TMemoryStream> snapshot) {
    if (!snapshot) return;
    if (ObjUndoMode == ieumShared) {
        undoSource_ = snapshot.get();
        Proc()->SaveUndo(ieuObject);
        undoSource_ = nullptr;
        return;
    }
    PushObjUndo(std::move(snapshot));
}

// A gesture's snapshot waits until its release: a click that changed nothing must not push
// an entry, which would drop the oldest one from a full list.
void TImageEnVect::BeginGestureUndo() {
    undoSaved_ = ObjAutoUndo;
    gestureUndo_ = UndoSnapshot();
}

void TImageEnVect::EndGestureUndo() {
    std::unique_ptr<TMemoryStream> snapshot = std::move(gestureUndo_);
    if (changed_) CommitUndo(std::move(snapshot));
}

void TImageEnVect::DoSaveUndo(TIEUndoSource source) {
    if (source == ieuObject && !undoSource_) gestureUndo_.reset();
    TImageEnView::DoSaveUndo(source);
}

void TImageEnVect::SaveObjectsUndo(TStream* stream) {
    if (undoSource_) stream->WriteBuffer(undoSource_->Memory(), int32_t(undoSource_->Size()));
    else SaveToStreamIEV(stream, IEV_ALL);
}

void TImageEnVect::LoadObjectsUndo(TStream* stream) { LoadFromStreamIEV(stream, false); }
