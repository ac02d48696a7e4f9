#pragma once
// A frame with a caption around other controls. Aligned children stay inside the frame,
// below the caption.

#include "platform/ui/WinControl.h"

class TGroupBox : public TWinControl {
    PICTAVO_CLASS(TGroupBox)
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    TGroupBox(TComponent* AOwner, QWidget* widget);
    void TextChanged() override;
    void AdjustClientRect(TRect& Rect) override;
    // Height of the caption line in the control's font.
    int CaptionHeight() const;
};
