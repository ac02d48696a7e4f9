#pragma once
// The layer's process-wide state (GUI thread only).

#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace ui_detail {

class EventRouter;
class WakeTarget;

struct UiState {
    QApplication* app = nullptr;
    bool ownsApp = false;
    QWidget* parking = nullptr;
    std::vector<QWidget*> nurseries;  // go with the parking widget
    QWidget* appWindow = nullptr;
    WakeTarget* wake = nullptr;
    EventRouter* router = nullptr;
    std::unordered_map<const QObject*, TControl*> widgets;
    std::unordered_map<HWND, TWinControl*> handles;
    std::vector<TComponent*> handlerStack;
    int paintDepth = 0;
    std::vector<QPointer<QWidget>> doomedWidgets;
    QPointer<QWidget> keptOverlay;  // hidden, for the next overlay form
    std::vector<TCustomForm*> forms;  // creation order
    std::vector<TCustomForm*> modalForms;  // running modal loops, innermost last
    // The form a closed dialog gave the focus back to, until a form is activated: a dialog
    // opened right after the first comes from it too.
    TCustomForm* focusReturnedTo = nullptr;
    std::vector<TCustomForm*> pendingReleases;
    bool releaseCheckPosted = false;
    ModalLoopHook modalHook;
    TCustomForm* activeForm = nullptr;
    TCustomForm* lastActiveForm = nullptr;
};

UiState& State();
void DeleteDoomedWidgets();
// Deletes the kept overlay window (at the end of the application).
void DeleteKeptOverlay();
void PostReleaseCheck();
void ForgetRelease(TCustomForm* f);
// Deletes the message windows and the timers' host (at the end of the application).
void DestroyMessageWindows();
void DestroyTimerHost();
// Frees the cursor shapes made by LoadCursor and Screen (they hold GUI objects).
void ReleaseCursors();
// Where the widget of a new control waits for its parent: a hidden holder like the parking
// widget, holding few widgets.
QWidget* NurseryWidget();
// A new control's font: the default one, given at the designed 96 pixels per inch.
void PrepareControlFont(TFont& font);
// The Qt font of a control's font. Controls mostly share a few fonts, so the last one is kept.
QFont ControlQFont(const TFont& font);

// The application-wide filter that routes Qt events of the controls' widgets to them.
class EventRouter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

// Receives the layer's own events: wake-ups for queued thread calls, release checks and
// functions to run later.
class WakeTarget : public QObject {
public:
    bool event(QEvent* e) override;
};

}  // namespace ui_detail
