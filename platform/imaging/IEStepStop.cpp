#include "platform/imaging/IEStepStop.h"

#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <chrono>

thread_local int IEStepStopDepth = 0;

namespace {

thread_local bool tStopping = false;
thread_local bool tHeld = false;
thread_local std::chrono::steady_clock::time_point tLastLook{};
thread_local unsigned tRows = 0;

constexpr auto kLookEvery = std::chrono::milliseconds(50);

// Events the step's own calls send as they change a window or an action: their handlers lay
// out, they read no picture.
bool SentByTheStep(QEvent::Type t) {
    switch (t) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::DynamicPropertyChange:
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::Hide:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
    case QEvent::ModifiedChange:
    case QEvent::Move:
    case QEvent::PaletteChange:
    case QEvent::ParentAboutToChange:
    case QEvent::ParentChange:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::StatusTip:
    case QEvent::StyleChange:
    case QEvent::ToolTipChange:
    case QEvent::WindowTitleChange:
    case QEvent::ZOrderChange:
        return true;
    default:
        return false;
    }
}

// Sees every event the application delivers while a step runs on its thread: any other (a
// paint, a timer, input, a queued call) means an event loop or a handler that may read rows.
class EventWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (!SentByTheStep(e->type())) IEStepStopHold();
        return false;
    }
};

QCoreApplication* GuiApplicationHere() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() ? app : nullptr;
}

thread_local EventWatch* tWatch = nullptr;

}  // namespace

TIEStepStopScope::TIEStepStopScope() {
    if (IEStepStopDepth++ == 0) {
        tStopping = false;
        tHeld = false;
        tLastLook = {};
        tRows = 0;
        if (QCoreApplication* app = GuiApplicationHere()) {
            static EventWatch watch;
            tWatch = &watch;
            app->installEventFilter(tWatch);
        }
    }
}

TIEStepStopScope::~TIEStepStopScope() {
    if (--IEStepStopDepth == 0 && tWatch) {
        if (QCoreApplication* app = GuiApplicationHere()) app->removeEventFilter(tWatch);
        tWatch = nullptr;
    }
}

void IEStepStopHold() {
    if (IEStepStopDepth) tHeld = true;
}

bool IEStepStopping() { return tStopping; }

void IEStepStopPoint() {
    // Some loops take a row for each pixel: the clock is read at every 64th.
    if (tStopping || tHeld || (tRows++ & 63) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (tLastLook != std::chrono::steady_clock::time_point{} && now - tLastLook < kLookEvery) return;
    tLastLook = now;
    if (!WaitForTerminationSignal(0)) return;
    tStopping = true;
    throw EIEStepStopped("The step was stopped: the program is ending.");
}
