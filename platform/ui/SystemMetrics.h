#pragma once
// The system metrics that program code asks for, answered from the UI style in use.

// Indexes of GetSystemMetrics.
inline constexpr int SM_CXVSCROLL = 2;  // width of a vertical scroll bar
inline constexpr int SM_CYHSCROLL = 3;  // height of a horizontal scroll bar

// The metric in pixels; 0 for an index the layer does not know or before the application
// exists.
int GetSystemMetrics(int index);
