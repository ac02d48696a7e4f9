#include "files/BrowserRules.h"

namespace browser {

namespace {

std::string_view NameAfterLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

unsigned char AsciiLower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

int CompareNamesNoCase(std::string_view x, std::string_view y) {
    for (size_t i = 0;; ++i) {
        const int cx = i < x.size() ? AsciiLower(x[i]) : 0;
        const int cy = i < y.size() ? AsciiLower(y[i]) : 0;
        if (cx != cy || cx == 0) return cx - cy;
    }
}

int CompareForOrder(const TOrderItem& a, const TOrderItem& b, int mode, int direction) {
    if (a.Folder && !b.Folder) return -1;
    if (b.Folder && !a.Folder) return 1;
    int result;
    if (mode == 0 || mode == 1)
        result = a.Time < b.Time ? -1 : a.Time > b.Time ? 1 : 0;
    else
        result = CompareNamesNoCase(NameAfterLastSlash(a.Path), NameAfterLastSlash(b.Path));
    return direction == -1 ? -result : result;
}

TThumbnailSize AutoThumbnailSize(int listWidth, int scrollBarWidth, bool listFillsWindow) {
    int w = listWidth - (scrollBarWidth + 50);
    if (!listFillsWindow && w > 640) w = 640;
    if (listFillsWindow) {
        w /= 7;
        if (w < 96) w = 96;
    }
    if (w < 32) w = 32;
    return {w, w * 3 / 4};
}

void SortFromOption(int option, int& mode, int& direction) {
    if (option < 3) {
        mode = option;
        direction = 1;
    } else {
        mode = option - 3;
        direction = -1;
    }
}

}  // namespace browser
