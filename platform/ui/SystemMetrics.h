#pragma once
// The system metrics and system parameters that program code asks for, answered from the UI
// style in use and the desktop.

#include <cstdint>

// Indexes of GetSystemMetrics.
inline constexpr int SM_CXVSCROLL = 2;     // width of a vertical scroll bar
inline constexpr int SM_CYHSCROLL = 3;     // height of a horizontal scroll bar
inline constexpr int SM_SWAPBUTTON = 23;   // 1 while the left and right buttons are swapped
inline constexpr int SM_CXDOUBLECLK = 36;  // how far apart (pixels) the clicks of a double-click may lie
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CYSMICON = 50;     // height of a small icon

// The metric in pixels; 0 for an index the layer does not know or before the application
// exists.
int GetSystemMetrics(int index);

// Actions of SystemParametersInfo.
inline constexpr unsigned SPI_GETDRAGFULLWINDOWS = 0x0026;  // a moved window shows its contents: int (BOOL)

// Fills pvParam for a "get" action; false for an action the layer does not know.
bool SystemParametersInfo(unsigned uiAction, unsigned uiParam, void* pvParam, unsigned fWinIni);
