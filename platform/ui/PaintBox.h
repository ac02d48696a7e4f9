#pragma once
// A surface the program paints in OnPaint through Canvas.

#include "platform/ui/GraphicControl.h"

class TPaintBox : public TGraphicControl {
    PICTAVO_CLASS(TPaintBox)
public:
    explicit TPaintBox(TComponent* AOwner);

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
