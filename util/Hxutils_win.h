#pragma once
// Operating-system checks and process-wide switches of the start-up code. Linux answers as
// a current system: the version tests hold, and what has no counterpart does nothing.

#include <string>

bool HX_OSIsVistaOrLater();  // true
bool HX_OSIsWin10OrLater();  // true
// Nothing to register here; true.
bool HX_InitCommonControls();
// The program scales its own forms (automatic scaling is off before the application
// starts), so there is no process switch to change: no effect for any mode.
void HX_SetDpiAwareness(int mode);
// There is no machine registry: always the empty text.
std::string HX_RegReadStringHKLM(const std::string& keyPath, const std::string& valueName);
