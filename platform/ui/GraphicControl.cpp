#include "platform/ui/GraphicControl.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QWidget>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TGraphicControl, TControl)

TGraphicControl::TGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner, nullptr) {}

TGraphicControl::TGraphicControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {
    surface_ = std::make_unique<PaintSurface>(this, true);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const { return surface_->Canvas(); }

void TGraphicControl::Invalidate() { surface_->InvalidateAll(); }

void TGraphicControl::EnabledChanged() {
    TControl::EnabledChanged();
    Invalidate();
}
