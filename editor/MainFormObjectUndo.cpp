// Undo steps for object changes. A drag or a run of panel changes reports every small step;
// steps of one caption on one object within a second fold into the first, so one undo takes
// back the whole gesture. The tick count is monotonic: the C clock of Linux counts CPU time.
#include "app/MainForm.h"

#include "platform/core/Clock.h"
#include "platform/imaging/ImageEnProc.h"
#include "vector/TImageEnVideoView.h"

namespace {

constexpr uint64_t kFoldMs = 1000;

}  // namespace

bool TMainForm::ObjectUndoSuppressed(bool alsoDuringPanelChanges) {
    if (!IsInitialized() || LoadingFile) return true;
    return alsoDuringPanelChanges && (LoadingObjectPanel || ApplyingPanelChange);
}

void TMainForm::ResetObjectUndoMemory() {
    LastObjectUndoCaption = "";
    LastObjectUndoObject = -99;
    LastObjectUndoTime = 0;
}

// Without honourSuppression a panel change may store its step (it runs with the
// change-applying flag set); start-up and loading still store nothing.
bool TMainForm::ConditionallySaveUndoForObjectManipulation(int hobj, const AnsiString& caption,
                                                           bool honourSuppression, bool followSelection) {
    if (ObjectUndoSuppressed(honourSuppression)) return false;
    bool repeat = hobj == LastObjectUndoObject;
    // A drag of several objects reports each of them: they follow the first selected one.
    if (!repeat && followSelection && ImageEnWin->SelObjectsCount() > 1) {
        const int first = ImageEnWin->GetSelObjects(0);
        repeat = hobj != first && first == LastObjectUndoObject;
    }
    const uint64_t now = GetTickCount64();
    if (repeat && caption == LastObjectUndoCaption && now - LastObjectUndoTime < kFoldMs) return false;
    ImageEnWin->Proc()->SaveUndoCaptioned(caption, ieuObject);
    LastObjectUndoCaption = caption;
    LastObjectUndoObject = hobj;
    LastObjectUndoTime = now;
    return true;
}
