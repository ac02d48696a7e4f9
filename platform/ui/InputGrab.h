#pragma once
// The keyboard and the pointer of the whole screen for one of the program's own windows:
// overlays that the window manager never manages get no focus of their own.

class TCustomForm;

enum class TInputGrab {
    Grabbed,
    NotYet,   // the window is not on the screen yet, or another program holds the input
    Refused,  // there is no X display (offscreen) or the form has no window
};

// Takes the keyboard and the pointer for the form's window, without handling events: the
// caller tries again later on NotYet. X gives both back by itself when the window is
// unmapped.
TInputGrab GrabFormInput(TCustomForm* form);
void ReleaseFormInput(TCustomForm* form);

// One of the program's menus or drop-down lists is open. It holds the keyboard and the
// pointer meanwhile: synthetic input goes to it, not to the window under the pointer.
bool ProgramMenuOpen();
