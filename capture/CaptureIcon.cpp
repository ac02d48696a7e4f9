#include "capture/CaptureIcon.h"

PICTAVO_CLASS_INFO(TCaptureIconForm, TCaptureFrameForm)

TCaptureIconForm* CaptureIconForm = nullptr;

namespace CaptureIcon {
uint8_t Counter = 0;
uint8_t CounterStart = 128;
}  // namespace CaptureIcon

TCaptureIconForm::TCaptureIconForm(TComponent* AOwner)
    : TCaptureFrameForm(AOwner, "CaptureIconForm", false, CaptureIcon::Counter, CaptureIcon::CounterStart) {}

TCaptureIconForm::~TCaptureIconForm() {
    if (CaptureIconForm == this) CaptureIconForm = nullptr;
}
