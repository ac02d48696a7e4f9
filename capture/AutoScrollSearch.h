#pragma once
// The picture work of the auto-scroll capture, free of any window: comparing rows and
// columns of two views, finding how far the content moved between them, and reading the
// per-class rules text. TASGScreenCapture's members of the same names call these.

#include "platform/core/AnsiString.h"

class TBitmap;
class TStrings;

namespace autoscroll {

// Every pixel of row (vertical) or column `line` has the same value. A line outside the
// bitmap raises ERangeError.
bool LineIsBlank(const TBitmap& bmp, int line, bool vertical);
// Row line1 of a equals row line2 of b over a's width, or column line1 of a equals column
// line2 of b over a's height. Lines outside either bitmap raise ERangeError.
bool LineMatch(const TBitmap& a, const TBitmap& b, int line1, int line2, bool vertical);
// Every pixel inside width x height is black (the fourth byte does not count).
bool IsBlank(const TBitmap& bmp, int width, int height);

// The number of leading rows (vertical) or columns of current that previous already showed;
// 0 when no overlap was found. Both views are pf32bit of width x height.
int LocateOverlap(const TBitmap& previous, const TBitmap& current, int width, int height, bool vertical);

// Splits text at every delimiter: two delimiters in a row give an empty item, an empty
// text gives none.
void ParseDelimited(TStrings* list, const AnsiString& text, char delimiter);

struct Rule {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // pixels cut from each edge
    int Method = 1;                                // scroll method
    bool BlankStop = false;
    AnsiString Flags;  // the line from its flag fields on
};

// The first rule line for className (compared exactly). A line is either
//   class;left;top;right;bottom[;flags...]   or   class;left,top,right,bottom[;flags...]
// where a cut is an integer or "s" (verticalBar for left and right, horizontalBar for top
// and bottom). Answers the line's index and fills rule; -1 and rule untouched without a
// match. A cut of the matching line that is neither raises EConvertError naming it.
int FindRule(const AnsiString& className, const AnsiString& rules, int verticalBar, int horizontalBar, Rule& rule);

}  // namespace autoscroll
