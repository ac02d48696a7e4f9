#include "editor/CombineLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// A factor num / den; a zero den leaves the size as it is.
struct Ratio {
    int64_t num = 1, den = 1;
    double Value() const { return double(num) / double(den); }
    int Of(int size) const { return int(int64_t(size) * num / den); }
};

Ratio RatioOf(int target, int size) { return size > 0 ? Ratio{target, size} : Ratio{}; }

}  // namespace

TCombineLayout ComputeLayout(int currentWidth, int currentHeight, int droppedWidth, int droppedHeight,
                             TCombineSide side, TCombineResize resize, int gap) {
    TCombineLayout l;
    l.CurrentWidth = currentWidth;
    l.CurrentHeight = currentHeight;
    l.DroppedWidth = droppedWidth;
    l.DroppedHeight = droppedHeight;
    l.Gap = gap;

    // Next to each other the heights are joined, one above the other the widths.
    const bool sideBySide = side == TCombineSide::Left || side == TCombineSide::Right;
    const int currentEdge = sideBySide ? currentHeight : currentWidth;
    const int droppedEdge = sideBySide ? droppedHeight : droppedWidth;
    Ratio current, dropped;
    int target = std::max(currentEdge, droppedEdge);
    if (resize == TCombineResize::Current) {
        target = droppedEdge;
        current = RatioOf(droppedEdge, currentEdge);
    } else if (resize == TCombineResize::Dropped) {
        target = currentEdge;
        dropped = RatioOf(currentEdge, droppedEdge);
    }
    l.CurrentFactor = current.Value();
    l.DroppedFactor = dropped.Value();
    l.CurrentScaledWidth = current.Of(currentWidth);
    l.CurrentScaledHeight = current.Of(currentHeight);
    l.DroppedScaledWidth = dropped.Of(droppedWidth);
    l.DroppedScaledHeight = dropped.Of(droppedHeight);

    // Along the joining axis: the first image at 0, the second after it and the gap.
    const bool droppedFirst = side == TCombineSide::Left || side == TCombineSide::Above;
    const int currentAlong = sideBySide ? l.CurrentScaledWidth : l.CurrentScaledHeight;
    const int droppedAlong = sideBySide ? l.DroppedScaledWidth : l.DroppedScaledHeight;
    const int currentAt = droppedFirst ? droppedAlong + gap : 0;
    const int droppedAt = droppedFirst ? 0 : currentAlong + gap;
    const int along = currentAlong + gap + droppedAlong;

    // Across it: without resizing the smaller image is centred in the larger one.
    const int currentAcross = sideBySide ? l.CurrentScaledHeight : l.CurrentScaledWidth;
    const int droppedAcross = sideBySide ? l.DroppedScaledHeight : l.DroppedScaledWidth;
    int across = target, currentOffset = 0, droppedOffset = 0;
    if (resize == TCombineResize::None) {
        across = std::max(currentAcross, droppedAcross);
        currentOffset = (across - currentAcross) / 2;
        droppedOffset = (across - droppedAcross) / 2;
    }

    if (sideBySide) {
        l.CurrentX = currentAt, l.CurrentY = currentOffset;
        l.DroppedX = droppedAt, l.DroppedY = droppedOffset;
        l.CombinedWidth = along, l.CombinedHeight = across;
    } else {
        l.CurrentX = currentOffset, l.CurrentY = currentAt;
        l.DroppedX = droppedOffset, l.DroppedY = droppedAt;
        l.CombinedWidth = across, l.CombinedHeight = along;
    }
    return l;
}
