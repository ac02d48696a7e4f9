// The keyboard focus for the editor view, given back after commands that took it elsewhere.
#include "app/MainForm.h"

#include "vector/TImageEnVideoView.h"

// During a capture the focus belongs to the capture's own windows.
void TMainForm::FocusEditorView() {
    if (ImageEnWin->Visible() && !CaptureInProgress) ImageEnWin->SetFocus();
}
