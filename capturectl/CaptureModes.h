#pragma once
// The capture modes (TCaptureMode) that every trigger reduces its request to. The numbers
// are stored (the last capture type repeats across runs), so they never change.

namespace capmode {

constexpr int workspace = 0;     // all monitors
constexpr int screen = 1;        // the monitor under the pointer
constexpr int activewindow = 2;
constexpr int region = 3;
constexpr int object = 4;        // the object-capture wizard
constexpr int fixedregion = 5;
constexpr int unknown = 6;       // refused
constexpr int repeatregion = 7;
constexpr int self = 8;          // the main window
constexpr int scanner = 9;
constexpr int directx = 10;      // the external capture program
constexpr int webcam = 11;
constexpr int external = 12;     // recorded for images of the external capture program

}  // namespace capmode
