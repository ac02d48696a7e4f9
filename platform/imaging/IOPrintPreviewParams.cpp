#include "platform/imaging/IOPrintPreviewParams.h"

#include "platform/core/Streams.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
    return v;
}
void PutF64(uint8_t* at, double d) {
    const uint64_t v = std::bit_cast<uint64_t>(d);
    for (int i = 0; i < 8; ++i) at[i] = uint8_t(v >> (8 * i));
}
double GetF64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(at[i]) << (8 * i);
    return std::bit_cast<double>(v);
}

bool Length(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

void TIOPrintPreviewParams::SaveToStream(TStream* stream) const {
    uint8_t b[StreamSize] = {};
    b[0] = StreamVersion;
    PutF64(b + 1, MarginLeft);
    PutF64(b + 9, MarginTop);
    PutF64(b + 17, MarginRight);
    PutF64(b + 25, MarginBottom);
    PutU32(b + 33, uint32_t(Position));
    PutU32(b + 37, uint32_t(Size));
    PutF64(b + 41, Width);
    PutF64(b + 49, Height);
    PutF64(b + 57, Gamma);
    stream->WriteBuffer(b, StreamSize);
}

bool TIOPrintPreviewParams::LoadFromStream(TStream* stream) {
    if (!stream || stream->Size() - stream->Position() != StreamSize) return false;
    uint8_t b[StreamSize];
    if (stream->Read(b, StreamSize) != StreamSize || b[0] != StreamVersion) return false;
    TIOPrintPreviewParams p;
    p.MarginLeft = GetF64(b + 1);
    p.MarginTop = GetF64(b + 9);
    p.MarginRight = GetF64(b + 17);
    p.MarginBottom = GetF64(b + 25);
    const auto position = int32_t(GetU32(b + 33)), size = int32_t(GetU32(b + 37));
    p.Width = GetF64(b + 41);
    p.Height = GetF64(b + 49);
    p.Gamma = GetF64(b + 57);
    if (!Length(p.MarginLeft) || !Length(p.MarginTop) || !Length(p.MarginRight) || !Length(p.MarginBottom) ||
        !Length(p.Width) || !Length(p.Height) || !std::isfinite(p.Gamma) || p.Gamma <= 0 || position < 0 ||
        position > 8 || size < iesNORMAL || size > iesSPECIFIEDSIZE)
        return false;
    p.Position = position;
    p.Size = TIESize(size);
    *this = p;
    return true;
}

TRect IEPrintLayout(int pageWidth, int pageHeight, double deviceDpiX, double deviceDpiY, double marginLeft,
                    double marginTop, double marginRight, double marginBottom, TIEVerticalPos vertical,
                    TIEHorizontalPos horizontal, TIESize size, double width, double height, int imageWidth,
                    int imageHeight, double imageDpiX, double imageDpiY) {
    const double left = marginLeft * deviceDpiX, top = marginTop * deviceDpiY;
    const double areaW = std::max(0.0, pageWidth - left - marginRight * deviceDpiX);
    const double areaH = std::max(0.0, pageHeight - top - marginBottom * deviceDpiY);
    if (imageDpiX <= 0) imageDpiX = 96;
    if (imageDpiY <= 0) imageDpiY = 96;
    double w = 0, h = 0;
    switch (size) {
    case iesNORMAL:
        w = imageWidth / imageDpiX * deviceDpiX;
        h = imageHeight / imageDpiY * deviceDpiY;
        break;
    case iesFITTOPAGE:
        if (imageWidth > 0 && imageHeight > 0) {
            const double s = std::min(areaW / imageWidth, areaH / imageHeight);
            w = imageWidth * s;
            h = imageHeight * s;
        }
        break;
    case iesFITTOPAGESTRETCH:
        w = areaW;
        h = areaH;
        break;
    case iesSPECIFIEDSIZE:
        w = width * deviceDpiX;
        h = height * deviceDpiY;
        break;
    }
    const double x = left + (areaW - w) * int(horizontal) / 2.0;
    const double y = top + (areaH - h) * int(vertical) / 2.0;
    const int l = int(std::lround(x)), t = int(std::lround(y));
    return TRect(l, t, l + int(std::lround(w)), t + int(std::lround(h)));
}
