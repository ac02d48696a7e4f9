// What other programs write on the X server and the desktop layer reads: the docks' strut
// properties, turned into per-monitor work areas, and the resource database text.
#include "platform/desktop/ServerResources.h"
#include "platform/desktop/WorkAreas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int dpi = desktop::XftDpiFromResources(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(dpi >= 0 && dpi < 10000);

    // The first bytes choose a screen and up to three monitors on it; the rest are struts.
    if (size < 8) return 0;
    const int width = 1 + (data[0] | data[1] << 8) % 8192, height = 1 + (data[2] | data[3] << 8) % 8192;
    const TRect screen(0, 0, width, height);
    std::vector<desktop::MonitorInfo> monitors;
    const int count = 1 + data[4] % 3;
    for (int i = 0; i < count; ++i) {
        const int left = width * i / count, right = width * (i + 1) / count;
        if (right > left) monitors.push_back(desktop::MonitorInfo{TRect(left, 0, right, height), {}, i == 0, ""});
    }
    std::vector<desktop::Strut> struts;
    const bool partial = data[5] & 1;
    const size_t words = partial ? 12 : 4;
    for (size_t at = 8; at + 4 * words <= size; at += 4 * words) {
        uint32_t values[12];
        for (size_t k = 0; k < words; ++k) values[k] = Word(data + at + 4 * k);
        struts.push_back(desktop::StrutFromProperty(values, int(words), screen));
    }
    desktop::ApplyStruts(monitors, screen, struts);
    for (const desktop::MonitorInfo& m : monitors) {
        const TRect& w = m.WorkArea;
        Check(!IsRectEmpty(w));
        Check(w.Left >= m.Bounds.Left && w.Top >= m.Bounds.Top && w.Right <= m.Bounds.Right &&
              w.Bottom <= m.Bounds.Bottom);
    }
    return 0;
}
