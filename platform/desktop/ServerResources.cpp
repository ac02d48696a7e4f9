#include "platform/desktop/ServerResources.h"

#include <charconv>
#include <cmath>

namespace desktop {

int XftDpiFromResources(std::string_view text) {
    constexpr std::string_view key = "Xft.dpi:";
    int dpi = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        double value = 0;
        const auto r = std::from_chars(line.data(), line.data() + line.size(), value);
        // The database keeps the last of repeated entries.
        dpi = r.ec == std::errc() && value > 0 && value < 10000 ? int(std::lround(value)) : 0;
    }
    return dpi;
}

}  // namespace desktop
