#include "platform/ui/InputGrab.h"

#include "platform/ui/Form.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

namespace {

QWindow* WindowOf(TCustomForm* form) {
    if (!form || !form->Widget() || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return form->Widget()->window()->windowHandle();
}

}  // namespace

TInputGrab GrabFormInput(TCustomForm* form) {
    QWindow* w = WindowOf(form);
    if (!w || !form->Visible()) return TInputGrab::Refused;
    // A grab of a window that is not viewable yet fails at the server.
    if (!w->isExposed()) return TInputGrab::NotYet;
    const bool keyboard = w->setKeyboardGrabEnabled(true);
    const bool pointer = w->setMouseGrabEnabled(true);
    if (keyboard && pointer) return TInputGrab::Grabbed;
    w->setKeyboardGrabEnabled(false);
    w->setMouseGrabEnabled(false);
    return TInputGrab::NotYet;
}

void ReleaseFormInput(TCustomForm* form) {
    if (QWindow* w = WindowOf(form)) {
        w->setKeyboardGrabEnabled(false);
        w->setMouseGrabEnabled(false);
    }
}

bool ProgramMenuOpen() { return QApplication::activePopupWidget() != nullptr; }
