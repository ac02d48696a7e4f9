#pragma once
// The keyboard and the pointer of the whole screen for one of the program's own windows:
// overlays that the window manager never manages get no focus of their own.

class TCustomForm;

// Waits (bounded, handling events) until the form's window is on the screen, then takes the
// keyboard and the pointer for it. False when they could not be had (another program holds
// them, or there is no X display, as in offscreen tests). X gives both back by itself when
// the window is unmapped.
bool GrabFormInput(TCustomForm* form, int timeoutMs = 1000);
void ReleaseFormInput(TCustomForm* form);
