#pragma once
// The panels of a status bar, left to right; a change repaints the bar.

#include "platform/ui/StatusPanel.h"

class TStatusBar;

class TStatusPanels : public TCollection {
    PICTAVO_CLASS(TStatusPanels)
public:
    explicit TStatusPanels(TStatusBar* StatusBar);

    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int Index) const { return Item<TStatusPanel>(Index); }
    TPersistent* Owner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* statusBar_;
};
