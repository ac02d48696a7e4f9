#include "platform/graphics/Color.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>

namespace {

struct ColorName {
    TColor value;
    const char* name;
};

// The class library's colour names, in its order; the first name of a value wins.
const ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

struct SystemColor {
    uint32_t classic;  // 0xRRGGBB when no application palette exists
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// By system colour index.
const SystemColor kSystemColors[] = {
    {0xC8C8C8, QPalette::Active, QPalette::Button},           // scroll bar
    {0x000000, QPalette::Active, QPalette::Shadow},           // desktop background
    {0x99B4D1, QPalette::Active, QPalette::Highlight},        // active caption
    {0xBFCDDB, QPalette::Inactive, QPalette::Mid},            // inactive caption
    {0xF0F0F0, QPalette::Active, QPalette::Window},           // menu
    {0xFFFFFF, QPalette::Active, QPalette::Base},             // window
    {0x646464, QPalette::Active, QPalette::Dark},             // window frame
    {0x000000, QPalette::Active, QPalette::WindowText},       // menu text
    {0x000000, QPalette::Active, QPalette::Text},             // window text
    {0x000000, QPalette::Active, QPalette::HighlightedText},  // caption text
    {0xB4B4B4, QPalette::Active, QPalette::Mid},              // active border
    {0xF4F7FC, QPalette::Active, QPalette::Window},           // inactive border
    {0xABABAB, QPalette::Active, QPalette::Dark},             // application workspace
    {0x3399FF, QPalette::Active, QPalette::Highlight},        // highlight
    {0xFFFFFF, QPalette::Active, QPalette::HighlightedText},  // highlight text
    {0xF0F0F0, QPalette::Active, QPalette::Button},           // button face
    {0xA0A0A0, QPalette::Active, QPalette::Dark},             // button shadow
    {0x6D6D6D, QPalette::Disabled, QPalette::Text},           // grey text
    {0x000000, QPalette::Active, QPalette::ButtonText},       // button text
    {0x434E54, QPalette::Disabled, QPalette::WindowText},     // inactive caption text
    {0xFFFFFF, QPalette::Active, QPalette::Light},            // button highlight
    {0x696969, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {0xE3E3E3, QPalette::Active, QPalette::Midlight},         // 3D light
    {0x000000, QPalette::Active, QPalette::ToolTipText},      // info text
    {0xFFFFE1, QPalette::Active, QPalette::ToolTipBase},      // info background
    {0x000000, QPalette::Active, QPalette::NoRole},           // unused index
    {0x0066CC, QPalette::Active, QPalette::Link},             // hot light
    {0xB9D1EA, QPalette::Active, QPalette::Highlight},        // gradient active caption
    {0xD7E4F2, QPalette::Inactive, QPalette::Mid},            // gradient inactive caption
    {0x3399FF, QPalette::Active, QPalette::Highlight},        // menu highlight
    {0xF0F0F0, QPalette::Active, QPalette::Window},           // menu bar
};

TColorRef FromRgbHex(uint32_t rgb) { return RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

}  // namespace

int SystemColorIndex(TColor color) {
    if ((uint32_t(color) & 0xFF000000u) != 0xFF000000u) return -1;
    return int(uint32_t(color) & 0xFFu);  // the platform reads only the low byte
}

TColorRef ColorToRGB(TColor color) {
    const int index = SystemColorIndex(color);
    if (index < 0) return TColorRef(color) & 0xFFFFFFu;
    if (index >= int(std::size(kSystemColors))) return 0;
    const SystemColor& sc = kSystemColors[index];
    if (sc.role == QPalette::NoRole || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FromRgbHex(sc.classic);
    const QColor c = QGuiApplication::palette().color(sc.group, sc.role);
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

bool ColorToIdent(TColor color, AnsiString& ident) {
    for (const ColorName& n : kColorNames)
        if (n.value == color) {
            ident = n.name;
            return true;
        }
    return false;
}

bool IdentToColor(const AnsiString& ident, TColor& color) {
    for (const ColorName& n : kColorNames)
        if (ident.AnsiCompareIC(n.name) == 0) {
            color = n.value;
            return true;
        }
    return false;
}

AnsiString ColorToString(TColor color) {
    AnsiString ident;
    if (ColorToIdent(color, ident)) return ident;
    return "$" + IntToHex(int(color), 8);
}

TColor StringToColor(const AnsiString& text) {
    TColor color;
    if (IdentToColor(text, color)) return color;
    int value;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}
