#pragma once
// The icon overlay: a 32 x 32 frame over a frozen picture of the primary monitor. It has no
// key handler: a left-button release is the only way out.

#include "capture/CaptureFrameForm.h"

class TCaptureIconForm : public TCaptureFrameForm {
    PICTAVO_CLASS(TCaptureIconForm)
public:
    explicit TCaptureIconForm(TComponent* AOwner);
    ~TCaptureIconForm() override;

protected:
    int FrameWidth() const override { return 32; }
    int FrameHeight() const override { return 32; }
};

extern TCaptureIconForm* CaptureIconForm;

namespace CaptureIcon {
extern uint8_t Counter;
extern uint8_t CounterStart;
}  // namespace CaptureIcon
