#include "platform/ui/CustomControl.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QWidget>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TCustomControl, TWinControl)

TCustomControl::TCustomControl(TComponent* AOwner) : TCustomControl(AOwner, nullptr) {}

TCustomControl::TCustomControl(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    surface_ = std::make_unique<PaintSurface>(this, false);
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const { return surface_->Canvas(); }

void TCustomControl::Invalidate() { surface_->InvalidateAll(); }
