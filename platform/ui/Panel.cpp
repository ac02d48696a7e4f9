#include "platform/ui/Panel.h"

PICTAVO_CLASS_INFO(TPanel, TCustomPanel)

TPanel::TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
