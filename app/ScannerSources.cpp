#include "app/ScannerSources.h"

#include "platform/core/Strings.h"

#include <string>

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

AnsiString Label(const AnsiString& source, const AnsiString& deviceId) {
    const int bar = source.Pos("|");
    AnsiString device = bar > 0 ? source.SubString(1, bar - 1) : AnsiString("Unknown Scanner");
    if (!deviceId.IsEmpty()) device += " [" + deviceId + "]";
    return device + " (" + FirstFound(source, kInterfaces, "Unknown Interface") + " " +
           FirstFound(source, kKinds, "Device") + ")";
}

// What the system calls the device: the text after the first "|", up to the markers.
AnsiString DeviceId(const AnsiString& source) {
    const std::string& s = source.str();
    const size_t bar = s.find('|');
    // The markers right after the name: there is no device name.
    if (bar == std::string::npos || s.compare(bar, 2, "||") == 0) return AnsiString();
    const size_t end = s.find("||", bar + 1);
    return AnsiString(s.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1));
}

}  // namespace

AnsiString ScannerSourceLabel(const AnsiString& source) { return Label(source, AnsiString()); }

AnsiString ScannerSourceLabel(const AnsiString& source, const TStrings& sources) {
    const AnsiString label = ScannerSourceLabel(source);
    for (int i = 0; i < sources.Count(); ++i)
        if (sources[i] != source && ScannerSourceLabel(sources[i]) == label) return Label(source, DeviceId(source));
    return label;
}

int ScannerSourceIcon(const AnsiString& source) {
    if (source.Pos("||CAM") > 0 || source.Pos("||DRV||") > 0) return 0;
    return source.Pos("||TWN") > 0 ? 1 : 2;
}
