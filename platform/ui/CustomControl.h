#pragma once
// A windowed control that paints itself: Paint draws on Canvas, which always reaches the
// control's kept image (outside Paint too); the window shows that image.

#include "platform/ui/WinControl.h"

class TCustomControl : public TWinControl {
    PICTAVO_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas* Canvas() const;
    void Invalidate() override;

protected:
    TCustomControl(TComponent* AOwner, QWidget* widget);
    // Called when the control needs painting, with Canvas clipped to the invalid part.
    // The invalid part is first filled with Color unless csOpaque is in ControlStyle.
    virtual void Paint() {}

private:
    friend struct ui_detail::ControlAccess;
    std::unique_ptr<ui_detail::PaintSurface> surface_;
};
