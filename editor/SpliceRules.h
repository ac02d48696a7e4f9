#pragma once
// The rules of splicing a strip out of an image: which way a selection is spliced, how far the
// gap effect may reach, the walk of the ragged edge, the fade's levels and the blur's bands.
// Pure arithmetic; positions are pixels along the axis across the join (rows for a horizontal
// splice, columns for a vertical one). Direction 0 removes rows, 1 removes columns.

#include <functional>
#include <utility>
#include <vector>

namespace splice {

// A strip sw x sh of a W x H image: 0 or 1 when the strip's shape says so, -1 when the user is
// to be asked. Ratios are compared as real numbers.
int PlainDirection(int sw, int sh, int width, int height);

struct TGuess {
    int Direction = 0;
    bool Uncertain = false;  // taken by the larger relative size only
};
TGuess DeluxeDirection(int sw, int sh, int width, int height);

// The strip from first to last (last as the selection reports it) across an image of size
// lines, with the gap of the dialog and its intrusion mode (shrink or grow).
struct TGapStrip {
    int First = 0, Last = 0;  // what is removed: lines First .. Last - 1
    int Gap = 0;
    bool Shrink = false;
};
// A strip at an image edge always shrinks; with an effect the gap is limited (grow: half the
// strip; shrink: the distances to the edges when they are above 1) and grow narrows the strip
// by the gap at both ends.
TGapStrip LimitGap(int first, int last, int size, int gap, bool shrink, bool effect);

// Random whole numbers from a to b, both inclusive.
using TRandom = std::function<int(int a, int b)>;

// The ragged edge's running offset at each of steps positions along the join at line centre:
// it starts at centre - gap / 2 in a random direction, steps 0 to 2 lines, and after a run of
// more than 2 steps one way turns with chance 30 in 100; it turns back below centre - 2
// (centre itself when the join is at or past lastLine) and above the band's start.
std::vector<int> RaggedEdgeOffsets(int steps, int centre, int gap, int lastLine, const TRandom& random);

// The fade's alpha for each line of the band centre - gap .. centre + gap: falling by
// 255 / gap a line toward the join (0 on the lines on either side of it) and rising after it.
std::vector<int> FadeLevels(int gap);

// The bands the blur goes over, first .. last inclusive, narrowing from both ends (by a fifth
// of half the band, at least 2) until one is 2 lines or thinner.
std::vector<std::pair<int, int>> BlurBands(int first, int last);

}  // namespace splice
