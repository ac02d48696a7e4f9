#include "platform/ui/StatusPanels.h"

#include "platform/ui/StatusBar.h"

PICTAVO_CLASS_INFO(TStatusPanels, TCollection)

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : TCollection(TStatusPanel::StaticClassInfo()), statusBar_(StatusBar) {}

TPersistent* TStatusPanels::Owner() const { return statusBar_; }

void TStatusPanels::Update(TCollectionItem*) {
    if (statusBar_) statusBar_->Invalidate();
}
