#include "platform/ui/qt/HighDpi.h"

#include "platform/desktop/Desktop.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ui_detail {

namespace {

double ParseFactor(const char* begin, const char* end) {
    while (begin < end && *begin == ' ') ++begin;
    double v = 0;
    const auto r = std::from_chars(begin, end, v);
    if (r.ec != std::errc() || !(v > 0) || !std::isfinite(v)) return 1.0;
    return v;
}

}  // namespace

double FirstScreenScaleFactor(const char* text) {
    if (!text || !*text) return 1.0;
    const char* end = text + std::strcspn(text, ";");
    const char* eq = static_cast<const char*>(std::memchr(text, '=', size_t(end - text)));
    return ParseFactor(eq ? eq + 1 : text, end);
}

double PrepareScaleEnvironment() {
    double factor = 1.0;
    if (const char* s = std::getenv("QT_SCALE_FACTOR")) factor *= ParseFactor(s, s + std::strlen(s));
    factor *= FirstScreenScaleFactor(std::getenv("QT_SCREEN_SCALE_FACTORS"));
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        unsetenv(name);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    return factor;
}

int ComputePixelsPerInch(double factor) {
    const double base = desktop::Desktop::Current().ScreenDpi();
    for (QScreen* s : QGuiApplication::screens())
        if (s->devicePixelRatio() != 1.0)
            std::fprintf(stderr, "pictavo: screen %s scales by %g; forms will look too large\n",
                         s->name().toUtf8().constData(), s->devicePixelRatio());
    const int ppi = int(std::lround(base * factor));
    return ppi > 0 ? ppi : 96;
}

}  // namespace ui_detail
