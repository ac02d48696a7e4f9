#pragma once
// Where the combine dialog puts the current image and the dropped one: the side of the
// current image the dropped one joins, which of the two is scaled so that the joined edges
// match (or neither, the smaller one then centred across), and the gap between them. Sizes
// and positions are pixels of the result; scaled sizes are truncated toward zero, computed
// from whole numbers so that the scaled edge is exactly the target edge. No state, no display.

enum class TCombineSide { Above, Left, Right, Below };
enum class TCombineResize { Current, Dropped, None };

struct TCombineLayout {
    int CurrentWidth = 0, CurrentHeight = 0;  // before combining
    int DroppedWidth = 0, DroppedHeight = 0;
    double CurrentFactor = 1.0, DroppedFactor = 1.0;
    int CurrentScaledWidth = 0, CurrentScaledHeight = 0;
    int DroppedScaledWidth = 0, DroppedScaledHeight = 0;
    int Gap = 0;
    int CurrentX = 0, CurrentY = 0;  // top-left corners in the result
    int DroppedX = 0, DroppedY = 0;
    int CombinedWidth = 0, CombinedHeight = 0;
};

// Sizes of 0 give factors of 1 for that image.
TCombineLayout ComputeLayout(int currentWidth, int currentHeight, int droppedWidth, int droppedHeight,
                             TCombineSide side, TCombineResize resize, int gap);
