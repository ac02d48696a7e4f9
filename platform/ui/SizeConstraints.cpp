#include "platform/ui/SizeConstraints.h"

#include "platform/core/Component.h"

#include <algorithm>

PICTAVO_BEGIN_PROPS(TSizeConstraints, TPersistent)
    PICTAVO_PROP_DEFAULT(MaxHeight, 0)
    PICTAVO_PROP_DEFAULT(MaxWidth, 0)
    PICTAVO_PROP_DEFAULT(MinHeight, 0)
    PICTAVO_PROP_DEFAULT(MinWidth, 0)
PICTAVO_END_PROPS

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TSizeConstraints*>(Source);
    if (!src) return TPersistent::Assign(Source);
    minWidth_ = src->minWidth_;
    minHeight_ = src->minHeight_;
    maxWidth_ = src->maxWidth_;
    maxHeight_ = src->maxHeight_;
    Changed();
}

// A new minimum above the maximum lifts the maximum, and the other way round, as the class
// library does.
void TSizeConstraints::SetMinWidth(int v) {
    if (v == minWidth_) return;
    minWidth_ = std::max(v, 0);
    if (maxWidth_ > 0 && maxWidth_ < minWidth_) maxWidth_ = minWidth_;
    Changed();
}

void TSizeConstraints::SetMinHeight(int v) {
    if (v == minHeight_) return;
    minHeight_ = std::max(v, 0);
    if (maxHeight_ > 0 && maxHeight_ < minHeight_) maxHeight_ = minHeight_;
    Changed();
}

void TSizeConstraints::SetMaxWidth(int v) {
    if (v == maxWidth_) return;
    maxWidth_ = std::max(v, 0);
    if (maxWidth_ > 0 && minWidth_ > maxWidth_) minWidth_ = maxWidth_;
    Changed();
}

void TSizeConstraints::SetMaxHeight(int v) {
    if (v == maxHeight_) return;
    maxHeight_ = std::max(v, 0);
    if (maxHeight_ > 0 && minHeight_ > maxHeight_) minHeight_ = maxHeight_;
    Changed();
}

void TSizeConstraints::Apply(int& width, int& height) const {
    if (maxWidth_ > 0 && width > maxWidth_) width = maxWidth_;
    if (minWidth_ > 0 && width < minWidth_) width = minWidth_;
    if (maxHeight_ > 0 && height > maxHeight_) height = maxHeight_;
    if (minHeight_ > 0 && height < minHeight_) height = minHeight_;
}

void TSizeConstraints::Changed() { CallEvent(this, OnChange, this); }
