#pragma once
// The annotation object record, its handles and the enumerations of the object layer.
//
// Object coordinates are pixels of the bitmap of the object's layer; the value -1000000
// marks an unset point. Enumeration ordinals are stored in object streams: never reorder.

#include "platform/core/AnsiString.h"
#include "platform/core/Sets.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Pen.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/imaging/IECharInfo.h"
#include "platform/imaging/IEUnits.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TIEExtendedObject;

// ---- handles ---------------------------------------------------------------------------
// 0 and above: an index into the object array (not a drawing position).
inline constexpr int IEV_TEMPLATE = -1;       // the record new objects are copied from
inline constexpr int IEV_LAST = -2;           // the newest record of the array
inline constexpr int IEV_ALL = -3;            // every object, in drawing order
inline constexpr int IEV_ALL2 = -4;           // the same where an operation accepts it
inline constexpr int IEV_SELECTED = -9;       // every selected object (remove and reorder)
inline constexpr int IEV_UNSET = -1000000;    // an unset point or coordinate

// ---- enumerations ----------------------------------------------------------------------
enum TIEVObjectKind : uint8_t {
    iekNONE, iekLINE, iekBOX, iekELLIPSE, iekARC, iekBITMAP, iekTEXT, iekRULER, iekPOLYLINE, iekANGLE,
    iekMEMO, iekLINELABEL, iekEXTENDED
};
PICTAVO_ENUM_INFO(TIEVObjectKind, "iekNONE", "iekLINE", "iekBOX", "iekELLIPSE", "iekARC", "iekBITMAP", "iekTEXT",
                  "iekRULER", "iekPOLYLINE", "iekANGLE", "iekMEMO", "iekLINELABEL", "iekEXTENDED")

enum TIEShape : uint8_t { iesNONE, iesINARROW, iesOUTARROW, iesCircle };
PICTAVO_ENUM_INFO(TIEShape, "iesNONE", "iesINARROW", "iesOUTARROW", "iesCircle")

enum TIELabelPos : uint8_t { ielBegin, ielEnd };
PICTAVO_ENUM_INFO(TIELabelPos, "ielBegin", "ielEnd")

enum TIELabelBorder : uint8_t { ielNone, ielRectangle, ielRoundRect, ielEllipse };
PICTAVO_ENUM_INFO(TIELabelBorder, "ielNone", "ielRectangle", "ielRoundRect", "ielEllipse")

// The names measures show, by TIEUnits.
extern const char* const ieMeasureUnits[11];

enum TIEVRulerType : uint8_t { iertRULER, iertQUOTEBEGIN, iertQUOTECENTER, iertQUOTEEND };
PICTAVO_ENUM_INFO(TIEVRulerType, "iertRULER", "iertQUOTEBEGIN", "iertQUOTECENTER", "iertQUOTEEND")

enum TIEFontQuality : uint8_t {
    iefqAntialiased, iefqClearType, iefqClearTypeNatural, iefqDefault, iefqDraft, iefqNonAntialiased, iefqProof
};
PICTAVO_ENUM_INFO(TIEFontQuality, "iefqAntialiased", "iefqClearType", "iefqClearTypeNatural", "iefqDefault",
                  "iefqDraft", "iefqNonAntialiased", "iefqProof")

enum TIEVStyleItem : uint8_t { ievsSelectable, ievsMoveable, ievsSizeable, ievsVisible, ievsHideGrips };
PICTAVO_ENUM_INFO(TIEVStyleItem, "ievsSelectable", "ievsMoveable", "ievsSizeable", "ievsVisible", "ievsHideGrips")
using TIEVStyle = Set<TIEVStyleItem, ievsSelectable, ievsHideGrips>;
PICTAVO_SET_INFO(TIEVStyle)

enum TIEMouseInteractVtItems : uint8_t {
    miArea, miLineLen, miPutLine, miPutBox, miPutEllipse, miPutBitmap, miPutText, miObjectSelect, miDragLen,
    miPutRuler, miPutPolyLine, miPutAngle, miPutMemo, miPutLineLabel, miEditPolyline, miUnStampMode,
    miPutExtendedObject
};
PICTAVO_ENUM_INFO(TIEMouseInteractVtItems, "miArea", "miLineLen", "miPutLine", "miPutBox", "miPutEllipse",
                  "miPutBitmap", "miPutText", "miObjectSelect", "miDragLen", "miPutRuler", "miPutPolyLine",
                  "miPutAngle", "miPutMemo", "miPutLineLabel", "miEditPolyline", "miUnStampMode",
                  "miPutExtendedObject")
using TIEMouseInteractVt = Set<TIEMouseInteractVtItems, miArea, miPutExtendedObject>;
PICTAVO_SET_INFO(TIEMouseInteractVt)

enum TIEVGripping : uint8_t {
    iegrNone, iegrTopLeft, iegrBottomRight, iegrTranslation, iegrTopRight, iegrBottomLeft, iegrLeft, iegrRight,
    iegrUpper, iegrBottom, iegrAngle0, iegrAngle1, iegrAngle2
};
PICTAVO_ENUM_INFO(TIEVGripping, "iegrNone", "iegrTopLeft", "iegrBottomRight", "iegrTranslation", "iegrTopRight",
                  "iegrBottomLeft", "iegrLeft", "iegrRight", "iegrUpper", "iegrBottom", "iegrAngle0", "iegrAngle1",
                  "iegrAngle2")

enum TIEVUndoMode : uint8_t { ieumSeparated, ieumShared };
PICTAVO_ENUM_INFO(TIEVUndoMode, "ieumSeparated", "ieumShared")

enum TIEVValType : uint8_t { ievtAREA, ievtLENGTH };
PICTAVO_ENUM_INFO(TIEVValType, "ievtAREA", "ievtLENGTH")

enum TIEPolylineEndingMode : uint8_t { ieemDoubleClick, ieemManual, ieemMouseUp };
PICTAVO_ENUM_INFO(TIEPolylineEndingMode, "ieemDoubleClick", "ieemManual", "ieemMouseUp")

enum TIEPolylineClosingMode : uint8_t { iecmManual, iecmOnNearFinish, iecmAlways };
PICTAVO_ENUM_INFO(TIEPolylineClosingMode, "iecmManual", "iecmOnNearFinish", "iecmAlways")

enum TIEMemoShortCut : uint8_t {
    iesLEFTALIGN, iesCENTERALIGN, iesRIGHTALIGN, iesJUSTIFIED, iesCOPY, iesCUT, iesPASTE, iesFONTSELECT, iesBOLD,
    iesITALIC, iesUNDERLINE, iesBACKCOLORSELECT
};
PICTAVO_ENUM_INFO(TIEMemoShortCut, "iesLEFTALIGN", "iesCENTERALIGN", "iesRIGHTALIGN", "iesJUSTIFIED", "iesCOPY",
                  "iesCUT", "iesPASTE", "iesFONTSELECT", "iesBOLD", "iesITALIC", "iesUNDERLINE",
                  "iesBACKCOLORSELECT")

// ---- the Windows font description that objects and streams carry (60 bytes) -----------
// lfHeight < 0: the character height; > 0: the cell height. lfEscapement: tenths of a
// degree, counter-clockwise.
struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is stored as 60 bytes");

// A point of a text curve: fractions of the object's box (0 = left or top, 1 = right or bottom).
struct TIEVCurvePoint {
    double x = 0;
    double y = 0;
};

// Widens a bounds rectangle (all four edges inclusive) to hold (x, y).
inline void IEVWidenBounds(TRect& b, int x, int y) {
    if (x < b.Left) b.Left = x;
    if (y < b.Top) b.Top = y;
    if (x > b.Right) b.Right = x;
    if (y > b.Bottom) b.Bottom = y;
}

// A computed coordinate rounded to a pixel (halves to even), held within the range drawing
// can take: mapped points of damaged objects may lie anywhere.
inline int IEVRoundCoord(double v) {
    if (!(v == v)) return 0;
    v = v < -1073741824.0 ? -1073741824.0 : v > 1073741824.0 ? 1073741824.0 : v;
    return int(__builtin_nearbyint(v));
}

// ---- the record ------------------------------------------------------------------------
// The plain values of an object; copying them copies no owned data.
struct TIEVObjectFields {
    int32_t x1 = 0, y1 = 0, x2 = 63, y2 = 63;
    TIEVObjectKind Kind = iekNONE;
    int32_t Transparency = 255;     // 0 invisible .. 255 opaque
    void* UserData = nullptr;       // malloc'ed block, owned while UserDataLength > 0
    int32_t UserDataLength = 0;
    bool AspectRatio = false;
    TIERenderOperation BlendOperation = ielNormal;
    int32_t Layer = 0;
    TIEShape BeginShape = iesNONE;
    TIEShape EndShape = iesNONE;
    int32_t ShapeWidth = 10;
    int32_t ShapeHeight = 20;
    TColor LabelBrushColor = clWhite;
    TBrushStyle LabelBrushStyle = bsSolid;
    TIELabelPos LabelPos = ielEnd;
    TIELabelBorder LabelBorder = ielRectangle;
    TRect LabelRect;                // the label box as last drawn (bitmap coordinates)
    TColor PenColor = clBlack;      // outline, and the text colour of every text kind
    TPenStyle PenStyle = psSolid;
    int32_t PenWidth = 1;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsClear;
    bool BoxHighLight = false;
    double ArcStartingAngle = 0;
    double ArcEndingAngle = 6.283185307179586;
    int32_t BitmapIdx = -1;         // counted reference into the shared bitmaps, -1 none
    bool BitmapBorder = false;
    TIEFontQuality FontQuality = iefqAntialiased;
    TIEAlignment TextAlign = iejLeft;
    bool TextAutoSize = false;
    bool FontLocked = true;
    int32_t TextCurveCharRot = -10; // tenths of a degree; -10 follows the curve
    bool TextEditable = true;
    int32_t MemoLineSpace = 0;
    TColor MemoBorderColor = clWhite;
    TPenStyle MemoBorderStyle = psSolid;
    int32_t MemoFixedHeight = 0;
    bool MemoHasBitmap = false;
    double MemoMarginLeft = 0, MemoMarginTop = 0, MemoMarginRight = 0, MemoMarginBottom = 0;
    TBrushStyle MemoCharsBrushStyle = bsSolid;
    int32_t ID = 0;
    TIEVStyle Style{ievsSelectable, ievsMoveable, ievsSizeable, ievsVisible};
    TIEUnits RulerUnit = ieuPIXELS;
    TIEVRulerType RulerType = iertQUOTECENTER;
    TRect PolyBaseRect;             // the rectangle the polyline points were given in
    bool PolylineClosed = false;
    TPoint AnglePoints[3] = {{0, 0}, {50, 0}, {50, 50}};  // the vertex second
    TRect GripStartRect;
    TRect DrawnBounds;              // extent of the last drawing
    int32_t DrawnPenWidth = 0;
};

// One annotation object. The view owns everything the record points to.
struct TIEVObject : TIEVObjectFields {
    TIEVObject() = default;
    TIEVObject(const TIEVObject&) = delete;
    TIEVObject& operator=(const TIEVObject&) = delete;
    ~TIEVObject();
    // Frees the user data block when the record owns it.
    void FreeUserData();

    std::optional<AnsiString> Text;          // none differs from empty for text objects
    AnsiString Name;
    std::unique_ptr<LOGFONTA> Font;          // text kinds, rulers and angles
    std::vector<TIEVCurvePoint> Curve;
    // Per byte of a memo's text, the index of its format in MemoFormats; none when absent.
    std::optional<std::vector<int32_t>> MemoCharIndex;
    std::vector<TIECharInfo> MemoFormats;
    std::vector<TPoint> PolyPoints;          // in PolyBaseRect's coordinates
    std::vector<TPoint> ScreenPolyPoints;    // as last drawn, screen coordinates
    std::unique_ptr<TIEVSoftShadow> SoftShadow;
    std::unique_ptr<TIEExtendedObject> ExtendedObject;
};
