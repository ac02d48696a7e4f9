#pragma once
// The screenshot browser's shell list, as far as start-up and shutdown use it, until the
// list itself is built: an empty white panel that records enabling, sorting and the
// registration of its owner's layout handler (JamShellListPending.cpp).

#include "platform/ui/CustomPanel.h"

class TJamShellList : public TCustomPanel {
    PICTAVO_CLASS(TJamShellList)
public:
    explicit TJamShellList(TComponent* AOwner);

    void SetEnabled(bool v) override;
    // The column the list sorts by.
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int v);
    // Runs after every layout and content change, so that the owner can set the list's
    // scroll-bar policies.
    TNotifyEvent OnLayoutChange() const { return onLayoutChange_; }
    void SetOnLayoutChange(const TNotifyEvent& v);

private:
    int sortColumn_ = -1;
    TNotifyEvent onLayoutChange_;
};
