#pragma once
// Ties the desktop layer to the application: the desktop layer makes its round trip on
// Qt's connection before it looks at the program's own windows, prints the program's own
// windows through Qt, sends the program's messages to other processes, and the program's
// windows receive theirs; hotkeys and other events of the desktop layer's connection are
// dispatched from the event loop.

class QApplication;

namespace ui_detail {

void ConnectDesktop(QApplication* app);
void DisconnectDesktop();
// Handles what arrived on the desktop layer's connection; called after every batch of
// the event loop, because its events may wait in Xlib's queue rather than on the socket.
void DispatchDesktopEvents();

}  // namespace ui_detail
