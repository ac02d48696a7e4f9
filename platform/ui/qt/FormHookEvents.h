#pragma once
// The Qt side of a form hook (platform/ui/AcFormHook.h): the form's window events as system
// messages, the hit test with its cursor shapes, and the move and size loop.

#include "platform/ui/AcFormHook.h"

#include <QtCore/QObject>
#include <QtGui/QCursor>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QMouseEvent;

namespace ui_detail {

// The time stamp of the last mouse press handed to a control; 0 before the first.
quint64 LastMousePressTime();

class FormHookEvents : public QObject {
public:
    FormHookEvents(TacFormHookComponent* hook, TCustomForm* form);
    ~FormHookEvents() override;

    // The loop of the system commands SC_MOVE and SC_SIZE (code: HTCAPTION or a sizing
    // code), from the pointer where it is.
    void StartTrack(int code);
    bool Tracking() const { return track_.has_value(); }
    std::optional<TPoint> MessagePos() const { return messagePos_; }
    std::optional<bool> PrimaryHeld() const { return primaryHeld_; }
    // Runs f while no window event reaches the hook (the window is withdrawn and mapped
    // again for a new type).
    void Quietly(const std::function<void()>& f);

    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    class WindowEvents;
    struct Track {
        int Code = HTCAPTION;
        TPoint Last;   // the pointer at the last step
        TRect Rect;    // the window's rectangle after the last step
        TPoint Grab;   // sizing: the pointer's offset from the dragged edges
        bool Moving = false;
        MINMAXINFO Limits{};
    };
    // Sends a message through the form's road with the message position p; false when the
    // form went away meanwhile.
    bool Send(UINT msg, WPARAM wParam, LPARAM lParam, const TPoint& p, LRESULT* result = nullptr);
    bool MouseEvent(QMouseEvent* e);
    // pressTime: the time stamp of the press that begins the loop.
    void BeginTrack(int code, const TPoint& p, quint64 pressTime);
    void Motion(const TPoint& p);
    // False when the form went away meanwhile.
    bool EndTrack(const TPoint& p);
    void ShowCursorFor(LRESULT code);
    void WindowEvent(QEvent* e);

    TacFormHookComponent* hook_;
    TCustomForm* form_;
    std::unique_ptr<WindowEvents> windowEvents_;
    std::optional<Track> track_;
    std::optional<TPoint> messagePos_;
    std::optional<bool> primaryHeld_;
    // The last press that began a loop: a second one soon after at the same place is a
    // double-click. Measured between the presses' own time stamps, so that a busy program
    // that gets to the second press late still sees the double-click the user made.
    quint64 lastDownTime_ = 0;
    std::optional<TPoint> lastDown_;
    bool swallowPress_ = false;  // the rest of a click whose press was taken here
    quint64 lastPressTime_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool cursorSet_ = false;
    bool hadCursor_ = false;
    QCursor savedCursor_;
    int quiet_ = 0;
};

}  // namespace ui_detail
