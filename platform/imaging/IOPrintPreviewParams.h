#pragma once
// The print parameters of one image I/O object: margins, the cell of the page the image
// sits in, how it is sized, and gamma; and the page layout they give. Lengths are inches.
//
// The stream form is this layer's own: a version byte (1), then little-endian at fixed
// offsets: 1 left, 9 top, 17 right, 25 bottom margin (float64), 33 cell (int32), 37 size
// mode (int32), 41 width, 49 height, 57 gamma (float64); 65 bytes.

#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEUnits.h"

#include <cstdint>

class TStream;

enum TIESize : int32_t { iesNORMAL, iesFITTOPAGE, iesFITTOPAGESTRETCH, iesSPECIFIEDSIZE };
enum TIEVerticalPos : int32_t { ievpTOP, ievpCENTER, ievpBOTTOM };
enum TIEHorizontalPos : int32_t { iehpLEFT, iehpCENTER, iehpRIGHT };

class TIOPrintPreviewParams {
public:
    static constexpr uint8_t StreamVersion = 1;
    static constexpr int StreamSize = 65;

    double MarginLeft = 0.5, MarginTop = 0.5, MarginRight = 0.5, MarginBottom = 0.5;
    // Cell of the 3 x 3 grid: row Position / 3, column Position % 3.
    int Position = 4;
    TIESize Size = iesFITTOPAGE;
    double Width = 0, Height = 0;  // iesSPECIFIEDSIZE
    double Gamma = 1.0;

    TIEVerticalPos VerticalPos() const { return TIEVerticalPos(Position / 3); }
    TIEHorizontalPos HorizontalPos() const { return TIEHorizontalPos(Position % 3); }

    void SaveToStream(TStream* stream) const;
    // Reads the rest of the stream. Another version or length, or a value out of range,
    // changes nothing and answers false.
    bool LoadFromStream(TStream* stream);

    bool operator==(const TIOPrintPreviewParams&) const = default;
};

// Where PrintImage puts an image of imageWidth x imageHeight pixels (its resolution
// imageDpiX x imageDpiY, 96 when not positive) on a page area of pageWidth x pageHeight
// device pixels at deviceDpiX x deviceDpiY: the area less the margins, the image sized by
// the mode and placed in the cell. Width and height (inches) serve iesSPECIFIEDSIZE.
TRect IEPrintLayout(int pageWidth, int pageHeight, double deviceDpiX, double deviceDpiY, double marginLeft,
                    double marginTop, double marginRight, double marginBottom, TIEVerticalPos vertical,
                    TIEHorizontalPos horizontal, TIESize size, double width, double height, int imageWidth,
                    int imageHeight, double imageDpiX, double imageDpiY);
