#pragma once
// The lines, circles and arcs of an ASCII DXF drawing, fitted into an image of a given size.
// The reader stands alone (no view), so that it can be fuzzed on its own.

#include "platform/core/AnsiString.h"
#include "vector/IEVObject.h"

#include <string_view>
#include <vector>

struct TIEDXFEntity {
    TIEVObjectKind Kind = iekLINE;          // iekLINE, iekELLIPSE or iekARC
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // image pixels; circles and arcs unordered
    double StartAngle = 0, EndAngle = 0;    // arcs: radians, clockwise on screen
};

struct TIEDXFResult {
    std::vector<TIEDXFEntity> Entities;     // those read before any error
    bool Ok = true;
    AnsiString Error;                       // why not, with the line number
};

// Extents ($EXTMIN, $EXTMAX) that are missing, inverted or empty fall back to
// (0, 0)-(1000, 1000). Numbers that are not plain decimals with '.', not finite, or that map
// outside the 32-bit range end the reading with an error.
TIEDXFResult IEReadDXF(std::string_view text, int width, int height);
