#pragma once
// A control without a window of its own: it paints on its parent's area through Canvas and
// has no Handle.

#include "platform/ui/Control.h"

class TGraphicControl : public TControl {
    PICTAVO_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    // Draws into the control's kept image at any time; Paint draws there too.
    TCanvas* Canvas() const;

    void Invalidate() override;

protected:
    TGraphicControl(TComponent* AOwner, QWidget* widget);
    // Called when the control needs painting, with Canvas clipped to the invalid part.
    virtual void Paint() {}
    // The control paints its enabled state itself (a label greys its text).
    void EnabledChanged() override;

private:
    friend struct ui_detail::ControlAccess;
    std::unique_ptr<ui_detail::PaintSurface> surface_;
};
