#include "app/ScannerSources.h"

namespace {

struct Marker {
    const char* Text;
    const char* Name;
};

// Looked for in this order; the first found names the interface, or the kind.
constexpr Marker kInterfaces[] = {{"||TWN", "TWAIN"}, {"||WIA", "WIA"}, {"||DCM||", "DCIM"}, {"||SNE", "SANE"}};
constexpr Marker kKinds[] = {{"||SCN", "Scanner"}, {"||CAM", "Camera"}, {"||DRV||", "Drive"}};

template <size_t N>
const char* FirstFound(const AnsiString& source, const Marker (&markers)[N], const char* none) {
    for (const Marker& m : markers)
        if (source.Pos(m.Text) > 0) return m.Name;
    return none;
}

}  // namespace

AnsiString ScannerSourceLabel(const AnsiString& source) {
    const int bar = source.Pos("|");
    const AnsiString device = bar > 0 ? source.SubString(1, bar - 1) : AnsiString("Unknown Scanner");
    return device + " (" + FirstFound(source, kInterfaces, "Unknown Interface") + " " +
           FirstFound(source, kKinds, "Device") + ")";
}

int ScannerSourceIcon(const AnsiString& source) {
    if (source.Pos("||CAM") > 0 || source.Pos("||DRV||") > 0) return 0;
    return source.Pos("||TWN") > 0 ? 1 : 2;
}
