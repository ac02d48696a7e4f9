#include "platform/ui/InputGrab.h"

#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <chrono>

namespace {

QWindow* WindowOf(TCustomForm* form) {
    if (!form || !form->Widget() || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return form->Widget()->windowHandle();
}

}  // namespace

bool GrabFormInput(TCustomForm* form, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        QWindow* w = WindowOf(form);
        if (!w || !form->Visible()) return false;
        // A grab of a window that is not viewable yet fails at the server.
        if (w->isExposed()) {
            const bool keyboard = w->setKeyboardGrabEnabled(true);
            const bool pointer = w->setMouseGrabEnabled(true);
            if (keyboard && pointer) return true;
            w->setKeyboardGrabEnabled(false);
            w->setMouseGrabEnabled(false);
        }
        if (Application) Application->ProcessMessages();
        Sleep(5);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void ReleaseFormInput(TCustomForm* form) {
    if (QWindow* w = WindowOf(form)) {
        w->setKeyboardGrabEnabled(false);
        w->setMouseGrabEnabled(false);
    }
}
