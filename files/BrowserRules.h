#pragma once
// The browser panel's rules that need no list: the own order of two items, the automatic
// thumbnail size and the sort option's meaning.

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <string_view>

namespace browser {

// One side of a comparison: whether it is a folder, its file time (0 when unreadable) and
// its full path. The path is only looked at, never copied: a sort compares a folder's items
// about n log n times.
struct TOrderItem {
    bool Folder = false;
    uint64_t Time = 0;
    std::string_view Path;
};

// Folders before files in both directions; otherwise mode 0 and 1 compare the times, any
// other mode the names after the last "/" ignoring ASCII case; direction -1 reverses that
// second step. Negative puts a first.
int CompareForOrder(const TOrderItem& a, const TOrderItem& b, int mode, int direction);
// Byte by byte with ASCII letters folded to lower case; the difference of the first
// differing bytes.
int CompareNamesNoCase(std::string_view a, std::string_view b);

struct TThumbnailSize {
    int Width = 0;
    int Height = 0;
};
// From the list's width and the vertical scroll bar's: at most 640 in the side bar, a
// seventh (at least 96) when the list fills the window, never below 32; three quarters high.
TThumbnailSize AutoThumbnailSize(int listWidth, int scrollBarWidth, bool listFillsWindow);

// The sort option (0..4) as the own order's mode and direction.
void SortFromOption(int option, int& mode, int& direction);

}  // namespace browser
