#pragma once
// The panel of forms: a TCustomPanel as it is.

#include "platform/ui/CustomPanel.h"

class TPanel : public TCustomPanel {
    PICTAVO_CLASS(TPanel)
public:
    explicit TPanel(TComponent* AOwner);
};
