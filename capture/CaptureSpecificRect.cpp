#include "capture/CaptureSpecificRect.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Dialogs.h"

PICTAVO_CLASS_INFO(TCaptureSpecificRectForm, TCaptureFrameForm)

TCaptureSpecificRectForm* CaptureSpecificRectForm = nullptr;

namespace CaptureSpecificRect {
int ForceMonitorNum = -1;
uint8_t Counter = 0;
uint8_t CounterStart = 128;
}  // namespace CaptureSpecificRect

TCaptureSpecificRectForm::TCaptureSpecificRectForm(TComponent* AOwner)
    : TCaptureFrameForm(AOwner, "CaptureSpecificRectForm", true, CaptureSpecificRect::Counter,
                        CaptureSpecificRect::CounterStart) {
    OnKeyDown = TKeyEvent(this, &TCaptureSpecificRectForm::FormKeyDown);
}

TCaptureSpecificRectForm::~TCaptureSpecificRectForm() {
    if (CaptureSpecificRectForm == this) CaptureSpecificRectForm = nullptr;
}

void TCaptureSpecificRectForm::SetRectCoords(int x, int y, int w, int h) {
    FixedWidth = w;
    FixedHeight = h;
    SetFrame(TRect(x, y, x + w, y + h));
}

TRect TCaptureSpecificRectForm::RegionToScreenRect() const {
    const TRect r = RegionRect();
    return TRect(r.Left + Left(), r.Top + Top(), r.Right + Left(), r.Bottom + Top());
}

void TCaptureSpecificRectForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != desktop::VK_ESCAPE) return;
    Beep();
    SetModalResult(mrCancel);
    Close();
}
