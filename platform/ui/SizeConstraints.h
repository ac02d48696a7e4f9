#pragma once
// Smallest and largest size a control may take; 0 means no limit.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

class TSizeConstraints : public TPersistent {
    PICTAVO_CLASS(TSizeConstraints)
public:
    void Assign(TPersistent* Source) override;

    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int v);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int v);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int v);
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int v);

    // The size clamped to the limits.
    void Apply(int& width, int& height) const;

    TNotifyEvent OnChange;

private:
    void Changed();
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};
