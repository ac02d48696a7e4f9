#pragma once
// What the desktop layer needs of Qt's X connection: a round trip before it looks at the
// program's own windows, and the window messages of other processes, which arrive there
// as ClientMessage events of the layer's message type. Without X11 (offscreen) both do
// nothing.

#include "platform/desktop/WindowMessage.h"

#include <cstdint>
#include <functional>

namespace ui_x11 {

// Every request sent on Qt's connection so far has reached the server.
void Sync();
// Sends what waits in the output buffer of Qt's connection, without waiting: Qt writes some
// requests (a window's shape) only into the buffer, and flushes it only when events come in.
void Flush();

// Claims the layer's messages on Qt's connection and hands each to deliver instead of Qt.
using TMessageDelivery = std::function<void(uint32_t window, const desktop::WindowMessage& message)>;
void InstallMessageFilter(TMessageDelivery deliver);
void RemoveMessageFilter();

// Calls arrived, from the event loop, each time a system tray takes the _NET_SYSTEM_TRAY_S<n>
// selection of Qt's default screen (the MANAGER message it sends to the root window), and
// gone each time the window of the tray there ends (the tray ended). The events stay Qt's
// too. A later call replaces the callbacks; empty ones stop the watch.
void WatchTrayManager(std::function<void()> arrived, std::function<void()> gone);
// Shows the window manager's notices of a window's state (a change of its _NET_WM_STATE or
// WM_STATE, which wmState tells) to isStale before Qt reads them; one it calls stale never
// reaches Qt.
using TStateNoticeCheck = std::function<bool(uint32_t window, bool wmState)>;
void InstallStateNoticeFilter(TStateNoticeCheck isStale);
void RemoveStateNoticeFilter();

}  // namespace ui_x11
