// Synthetic mouse and key input to a control's widget, delivered as the platform would.
#include "platform/ui/KeyMap.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/WindowRequests.h"

#include <QtCore/QMimeData>
#include <QtGui/QCloseEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace uitest {

namespace {

QPoint PointIn(TControl* c, int x, int y) {
    QWidget* w = c->Widget();
    return QPoint(x < 0 ? w->width() / 2 : x, y < 0 ? w->height() / 2 : y);
}

Qt::MouseButton QtButton(TMouseButton b) {
    switch (b) {
        case mbRight: return Qt::RightButton;
        case mbMiddle: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers QtModifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    return m;
}

// The widget that takes the keys: the focused one inside the control, else the control's.
QWidget* KeyTarget(TControl* c) {
    QWidget* w = c->Widget();
    QWidget* f = w->focusWidget();
    return f && (f == w || w->isAncestorOf(f)) ? f : w;
}

void SendKey(TControl* c, Word vk, TShiftState shift, QEvent::Type type) {
    bool keypad = false;
    const int key = QtKeyFromVirtualKey(vk, &keypad);
    Qt::KeyboardModifiers mods = QtModifiers(shift);
    if (keypad) mods |= Qt::KeypadModifier;
    QString text;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(shift.Contains(ssShift) ? key : key - Qt::Key_A + 'a');
    else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        text = QChar(key);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) text = "\r";
    else if (key == Qt::Key_Escape) text = QChar(27);
    if (type == QEvent::KeyPress) QTest::sendKeyEvent(QTest::Press, KeyTarget(c), Qt::Key(key), text, mods);
    else QTest::sendKeyEvent(QTest::Release, KeyTarget(c), Qt::Key(key), text, mods);
}

}  // namespace

void MouseDown(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    QTest::mousePress(c->Widget(), QtButton(button), QtModifiers(shift), PointIn(c, x, y));
}

void MouseUp(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    QTest::mouseRelease(c->Widget(), QtButton(button), QtModifiers(shift), PointIn(c, x, y));
}

void MouseMove(TControl* c, int x, int y, TShiftState) { QTest::mouseMove(c->Widget(), QPoint(x, y)); }

void Click(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    QTest::mouseClick(c->Widget(), QtButton(button), QtModifiers(shift), PointIn(c, x, y));
}

// Qt's test double click is a lone double-click event; a real one is press, release, press
// (with its double-click event) and release, in quick succession.
void DblClick(TControl* c, int x, int y) {
    QWidget* w = c->Widget();
    const QPoint pos = PointIn(c, x, y), global = w->mapToGlobal(pos);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
        int dt;
    } steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, 0},     {QEvent::MouseButtonRelease, Qt::NoButton, 1},
        {QEvent::MouseButtonPress, Qt::LeftButton, 2},     {QEvent::MouseButtonDblClick, Qt::LeftButton, 2},
        {QEvent::MouseButtonRelease, Qt::NoButton, 3},
    };
    for (const auto& s : steps) {
        QMouseEvent e(s.type, pos, global, Qt::LeftButton, s.buttons, Qt::NoModifier);
        e.setTimestamp(ulong(QTest::lastMouseTimestamp + s.dt));
        QApplication::sendEvent(w, &e);
    }
    QTest::lastMouseTimestamp += 3 + QTest::mouseDoubleClickInterval;
}

namespace {
void SendWheel(TControl* c, QPoint angle, TShiftState shift) {
    QWidget* w = c->Widget();
    const QPoint local = PointIn(c, -1, -1);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), angle, Qt::NoButton, QtModifiers(shift), Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}
}  // namespace

void Wheel(TControl* c, int delta, TShiftState shift) { SendWheel(c, QPoint(0, delta), shift); }
// Qt counts a tilt to the left as positive.
void HWheel(TControl* c, int delta, TShiftState shift) { SendWheel(c, QPoint(-delta, 0), shift); }

void KeyDown(TControl* c, Word vk, TShiftState shift) { SendKey(c, vk, shift, QEvent::KeyPress); }
void KeyUp(TControl* c, Word vk, TShiftState shift) { SendKey(c, vk, shift, QEvent::KeyRelease); }

void RequestWindowClose(TCustomForm* form) {
    QCloseEvent event;
    QApplication::sendEvent(form->Widget(), &event);
}

void KeyStroke(TControl* c, Word vk, TShiftState shift) {
    KeyDown(c, vk, shift);
    KeyUp(c, vk, shift);
}

// QTest knows keys for ASCII only; any other character comes as a key event that carries it
// as its text, as an input method delivers it.
void TypeText(TControl* c, const AnsiString& text) {
    const QString all = QString::fromUtf8(text.c_str());
    QString ascii;
    for (int i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i].unicode() < 128) {
            ascii += all[i];
            continue;
        }
        if (!ascii.isEmpty()) QTest::keyClicks(KeyTarget(c), ascii);
        ascii.clear();
        if (i == all.size()) break;
        // A character beyond the basic plane comes with its low surrogate, as one text.
        const int length = all[i].isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
        const QString character = all.mid(i, length);
        i += length - 1;
        QTest::sendKeyEvent(QTest::Press, KeyTarget(c), Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, KeyTarget(c), Qt::Key_unknown, character, Qt::NoModifier);
    }
}

bool DropUris(TControl* c, const std::vector<AnsiString>& uris) {
    QMimeData data;
    QByteArray list;
    for (const AnsiString& u : uris) list += QByteArray(u.c_str()) + "\r\n";
    data.setData(QStringLiteral("text/uri-list"), list);
    // The widget under the pointer takes the drag (the viewport of a scroll area).
    QWidget* w = c->Widget();
    QPoint pos = PointIn(c, -1, -1);
    if (QWidget* child = w->childAt(pos)) {
        pos = child->mapFrom(w, pos);
        w = child;
    }
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

}  // namespace uitest
