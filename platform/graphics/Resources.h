#pragma once
// Named bitmaps and cursors compiled into the program. A library carries its pictures as Qt
// resources below ":/pictavo/bitmaps/<NAME>.png" (or .bmp) and cursors below
// ":/pictavo/cursors/<NAME>.png", the hot spot given as the PNG text "HotSpot" = "x,y".

#include "platform/core/AnsiString.h"
#include "platform/graphics/Geometry.h"

class TBitmap;

// Loads the bitmap resource name into bitmap (pf32bit); false when there is none.
bool FindResourceBitmap(const AnsiString& name, TBitmap* bitmap);
bool ResourceBitmapExists(const AnsiString& name);
// Loads the cursor picture and its hot spot; false when there is none.
bool FindResourceCursor(const AnsiString& name, TBitmap* image, TPoint* hotSpot);
