#pragma once
// Before the GUI application object exists: Qt's own scaling is switched off, so a form
// pixel is a screen pixel, and the scale factors the environment asked Qt for are kept to
// be folded into the pixels per inch.

namespace ui_detail {

// Reads QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS (the first factor), unsets them and
// the other scaling variables, sets QT_ENABLE_HIGHDPI_SCALING=0; the product of the factors.
double PrepareScaleEnvironment();
// The factor of a QT_SCREEN_SCALE_FACTORS text ("1.5", "1.5;1", "HDMI-1=2;DP-1=1"): the first
// one; 1 when there is none or it is not a positive number.
double FirstScreenScaleFactor(const char* text);
// After the application object exists: the X server's DPI as the desktop layer reads it
// (Xft.dpi, else 96) times the folded factor; warns on stderr when a screen still scales.
int ComputePixelsPerInch(double factor);

}  // namespace ui_detail
