#pragma once
// Every form calls ResizeControlsforHighDPI with itself once its controls exist: above 150 %
// scaling, the glyphs of bitmap and speed buttons (drawn for 16 x 16 cells) and the heights
// of colour boxes grow with the screen's DPI, which the form's own scaling leaves alone.

class TWinControl;

void ResizeControlsforHighDPI(TWinControl* control);
