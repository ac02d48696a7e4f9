// Modal loops and message boxes under the test's control, and the checks at each test's end.
#include "platform/ui/Application.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <deque>

namespace uitest {

namespace {

struct ModalAction {
    std::function<void(TCustomForm*)> action;
    int timeoutMs;
};

struct TestState {
    std::deque<ModalAction> modal;
    std::deque<int> answers;
    std::vector<TMessageBoxRequest> shown;
};

TestState& S() {
    static TestState s;
    return s;
}

AnsiString Describe(const TMessageBoxRequest& r) { return "\"" + r.Caption + "\": \"" + r.Text + "\""; }

int ScriptedMessageBox(const TMessageBoxRequest& r) {
    TestState& s = S();
    s.shown.push_back(r);
    if (s.answers.empty()) {
        ADD_FAILURE() << "unscripted message box " << Describe(r);
        return r.CancelResult ? r.CancelResult : r.DefaultResult ? r.DefaultResult : mrCancel;
    }
    const int answer = s.answers.front();
    s.answers.pop_front();
    if (std::find(r.Buttons.begin(), r.Buttons.end(), answer) == r.Buttons.end())
        ADD_FAILURE() << "scripted answer " << answer << " is no button of message box " << Describe(r);
    return answer;
}

// Ends a modal loop that the test did not end: first as a cancel, then (when OnCloseQuery
// refuses) by terminating; the next test starts with a running application again.
void Rescue(std::weak_ptr<bool> alive, TCustomForm* form, int stage) {
    if (alive.expired() || !form->Modal()) return;
    if (stage == 0) {
        form->SetModalResult(mrCancel);
        QTimer::singleShot(1000, QApplication::instance(), [alive, form] { Rescue(alive, form, 1); });
    } else {
        Application->Terminate();
    }
}

void OnModalLoop(TCustomForm* form) {
    TestState& s = S();
    const auto alive = ui_detail::AliveToken(form);
    if (s.modal.empty()) {
        ADD_FAILURE() << "modal form " << form->ClassName() << " (\"" << form->Caption()
                      << "\") shown without a queued action (uitest::WhenModal)";
        ui_detail::InvokeLater([alive, form] { Rescue(alive, form, 0); });
        return;
    }
    ModalAction a = std::move(s.modal.front());
    s.modal.pop_front();
    ui_detail::InvokeLater([alive, form, action = std::move(a.action)] {
        if (!alive.expired()) action(form);
    });
    QTimer::singleShot(a.timeoutMs, QApplication::instance(), [alive, form, timeout = a.timeoutMs] {
        if (alive.expired() || !form->Modal()) return;
        ADD_FAILURE() << "modal form " << form->ClassName() << " still open after " << timeout << " ms";
        Rescue(alive, form, 0);
    });
}

class Checks : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        TestState& s = S();
        s.modal.clear();
        s.answers.clear();
        s.shown.clear();
        ui_detail::ResetTerminated();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        TestState& s = S();
        if (!s.answers.empty()) ADD_FAILURE() << s.answers.size() << " scripted message box answer(s) not used";
        if (!s.modal.empty()) ADD_FAILURE() << s.modal.size() << " modal action(s) never ran";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                ADD_FAILURE() << "a window is still shown after the test: \"" << w->windowTitle().toStdString() << "\"";
                w->hide();
            }
        if (QWidget* g = QWidget::mouseGrabber()) {
            ADD_FAILURE() << "the mouse is still grabbed after the test";
            g->releaseMouse();
        }
        s.modal.clear();
        s.answers.clear();
        ui_detail::ResetTerminated();
    }
};

}  // namespace

void WhenModal(std::function<void(TCustomForm* form)> action, int timeoutMs) {
    S().modal.push_back({std::move(action), timeoutMs});
}

TModalResult ShowModalAndDo(TCustomForm* form, std::function<void(TCustomForm* form)> action, int timeoutMs) {
    WhenModal(std::move(action), timeoutMs);
    return form->ShowModal();
}

void ScriptMessageBoxes(std::vector<int> answers) {
    for (int a : answers) S().answers.push_back(a);
}

const std::vector<TMessageBoxRequest>& ShownMessageBoxes() { return S().shown; }

void ProcessEvents() {
    if (Application->Terminated()) {
        QApplication::processEvents();
        return;
    }
    Application->ProcessMessages();
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        ProcessEvents();
        if (pred()) return true;
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

void InstallTestHooks() {
    SetMessageBoxHandler(&ScriptedMessageBox);
    ui_detail::SetModalLoopHook(&OnModalLoop);
    // Ahead of the result printer, so failures added at a test's end are printed with it.
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new Checks);
    InstallDialogScript(listeners);
    if (printer) listeners.Append(printer);
}

}  // namespace uitest
