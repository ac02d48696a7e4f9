// The keyboard focus for the editor view, given back after commands that took it elsewhere.
#include "app/MainForm.h"

#include "vector/TImageEnVideoView.h"

// During a capture the focus belongs to the capture's own windows; a view whose window is
// hidden cannot take it.
void TMainForm::FocusEditorView() {
    if (ImageEnWin->Visible() && !CaptureInProgress && ImageEnWin->CanFocus()) ImageEnWin->SetFocus();
}
