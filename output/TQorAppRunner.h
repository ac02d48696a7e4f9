#pragma once
// TQorAppRunner: the component through which the program starts an outside program and
// watches it. It owns one worker object (QorAppRunnerThreadWrapper, with the runner core)
// from its creation to its destruction, starts one child at a time and reports lines of
// its output, its start, its end and errors through events whose Sender is the worker.
//
// Calling order: write AppName, ComlineArgs and, where needed, CurrentDir, RedirectStdio and
// WindowShowState; Execute; then WaitForExit (after do-not-wait, for runs without handlers)
// or WaitForExitProcessingMessages. Handlers assigned before Execute serve that run.
//
// Destroying the component ends the worker: a child still watched is not ended, its main
// window (when the start found one) is asked to close, and OnProcessExits comes (unless the
// component's owner is being destroyed too).
//
// On Linux: no console windows, short (8.3) paths or temporary batch files exist; any
// executable file (a script with a "#!" line included) starts directly. Show states apply
// to the main window the start found; priority classes become nice values. Panel
// embedding is not built: no property sets a host panel, so the Panel* properties are stored
// only and a ShowWindow_Paneled run is a run started minimised.

#include "output/QorAppRunnerThreadWrapper.h"

#include "platform/core/Component.h"

#include <cstdint>
#include <iterator>

enum TQAR_WindowState { ShowWindow_Normal, ShowWindow_Minimized, ShowWindow_Maximized, ShowWindow_Hidden, ShowWindow_Paneled };
PICTAVO_ENUM_INFO(TQAR_WindowState, "ShowWindow_Normal", "ShowWindow_Minimized", "ShowWindow_Maximized",
                  "ShowWindow_Hidden", "ShowWindow_Paneled")

enum TQAR_Priority { ProcessPriority_Normal, ProcessPriority_Idle, ProcessPriority_High, ProcessPriority_Realtime };
PICTAVO_ENUM_INFO(TQAR_Priority, "ProcessPriority_Normal", "ProcessPriority_Idle", "ProcessPriority_High",
                  "ProcessPriority_Realtime")

class TQorAppRunner : public TComponent {
    PICTAVO_CLASS(TQorAppRunner)
public:
    // The stored values of the two enumerations, by index, each list ended by kEndMarker.
    static constexpr int kEndMarker = 31416;
    static constexpr int kShowCommands[] = {1, 7, 3, 0, QorAppRunner::kPaneledShowCommand, kEndMarker};
    static constexpr int kPriorityClasses[] = {32, 64, 128, 256, kEndMarker};
    // The index of the first entry that holds value, 0 when none does.
    static constexpr int IndexInValueList(const int* list, int value) {
        for (int i = 0; list[i] != kEndMarker; ++i)
            if (list[i] == value) return i;
        return 0;
    }
    // The window state of a show command: SW_HIDE hidden, SW_SHOWMINIMIZED and
    // SW_SHOWMINNOACTIVE minimised, SW_SHOWMAXIMIZED maximised, any other normal.
    static constexpr TQAR_WindowState ShowCmdToWindowState(int showCommand) {
        switch (showCommand) {
        case 0: return ShowWindow_Hidden;
        case 2:
        case 7: return ShowWindow_Minimized;
        case 3: return ShowWindow_Maximized;
        default: return ShowWindow_Normal;
        }
    }

    explicit TQorAppRunner(TComponent* AOwner);
    ~TQorAppRunner() override;
    void BeforeDestruction() override;

    // Starts the child (replacement arguments, when given and not empty, become ComlineArgs)
    // and lets the worker watch it. With doNotWait it returns 100 ms later; otherwise it
    // handles the application's events until the run has ended. False when the start
    // failed (the reason is in roErrorStrings) or a run is in progress (after a message box).
    bool Execute(const AnsiString* replacementArgs = nullptr, bool doNotWait = false);
    // While a run is in progress: sleeps in 100 ms steps and serves nothing, so a worker that
    // hands an event over would wait for ever: only for runs without such handlers.
    void WaitForExit();
    // The same, handling the application's events after each step.
    void WaitForExitProcessingMessages();

    AnsiString AppName() const { return core().AppName; }
    void SetAppName(const AnsiString& v) { core().AppName = v; }
    AnsiString ComlineArgs() const { return core().ComlineArgs; }
    void SetComlineArgs(const AnsiString& v) { core().ComlineArgs = v; }
    AnsiString EnvironmentStrings() const { return core().EnvironmentStrings; }
    void SetEnvironmentStrings(const AnsiString& v) { core().EnvironmentStrings = v; }
    AnsiString CurrentDir() const { return core().CurrentDir; }
    void SetCurrentDir(const AnsiString& v) { core().CurrentDir = v; }
    AnsiString TempDir() const { return core().TempDir; }
    void SetTempDir(const AnsiString& v) { core().TempDir = v; }
    bool RedirectStdio() const { return core().RedirectStdio; }
    void SetRedirectStdio(bool v) { core().RedirectStdio = v; }
    TQAR_WindowState WindowShowState() const;
    void SetWindowShowState(TQAR_WindowState v);
    void SetRawWindowShowState(int showCommand) { core().ShowCommand = showCommand; }  // write only
    TQAR_Priority Priority() const;
    // A change reaches a running child at once.
    void SetPriority(TQAR_Priority v);
    void SetRawPriority(int priorityClass) { core().SetPriorityClass(priorityClass); }  // write only
    int SleepTime() const { return core().SleepTime; }
    void SetSleepTime(int v) { core().SleepTime = v; }
    bool SendInputToOutput() const { return core().SendInputToOutput; }
    void SetSendInputToOutput(bool v) { core().SendInputToOutput = v; }
    bool KillThreadOnExit() const { return worker_->KillThreadOnExit; }
    void SetKillThreadOnExit(bool v) { worker_->KillThreadOnExit = v; }
    // During OnProcessLine the line being delivered. Writes are ignored.
    AnsiString CurrentLine() const { return core().CurrentLine(); }
    void SetCurrentLine(const AnsiString&) {}
    bool PanelCaption() const { return panelCaption_; }
    void SetPanelCaption(bool v) { panelCaption_ = v; }

    // Read-only figures of the run; writes are ignored.
    double roRunningTime() const { return core().RunningTime(); }
    void SetroRunningTime(double) {}
    double roTimeSinceLastOutput() const { return core().TimeSinceLastOutput(); }
    void SetroTimeSinceLastOutput(double) {}
    bool roIsRunning() const { return worker_->IsBusy(); }
    void SetroIsRunning(bool) {}
    // Takes the pending error text: a second read gives "".
    AnsiString roErrorStrings() { return core().TakeErrorText(); }
    void SetroErrorStrings(const AnsiString&) {}
    bool roAnyErrors() const { return core().AnyErrors(); }
    void SetroAnyErrors(bool) {}
    // 259 or the placeholder 4294967287 (-9) while a child runs; its exit code, or 128 + the
    // signal that ended it, afterwards.
    uint32_t roExitCode() const { return core().ExitCode(); }
    void SetroExitCode(uint32_t) {}
    // The child's process id when the start found a visible top-level window of it, else 0;
    // a write stores the value.
    uint32_t roProcessId() const { return core().ProcessId(); }
    void SetroProcessId(uint32_t v) { core().SetProcessId(v); }

    int PanelClient_MinWidth() const { return panelMinWidth_; }
    void SetPanelClient_MinWidth(int v) { panelMinWidth_ = v; }
    int PanelClient_MinHeight() const { return panelMinHeight_; }
    void SetPanelClient_MinHeight(int v) { panelMinHeight_ = v; }
    int PanelClient_MaxWidth() const { return panelMaxWidth_; }
    void SetPanelClient_MaxWidth(int v) { panelMaxWidth_ = v; }
    int PanelClient_MaxHeight() const { return panelMaxHeight_; }
    void SetPanelClient_MaxHeight(int v) { panelMaxHeight_ = v; }
    bool PanelClient_GuessSizeLimits() const { return panelGuessSizeLimits_; }
    void SetPanelClient_GuessSizeLimits(bool v) { panelGuessSizeLimits_ = v; }
    bool PanelClient_DisableSizing() const { return panelDisableSizing_; }
    void SetPanelClient_DisableSizing(bool v) { panelDisableSizing_ = v; }

    TNotifyEvent OnTick;                   // after every poll round while the child runs
    TNotifyEvent OnProcessLine;            // one complete line, read from CurrentLine
    TQorProcessLineEvent OnProcessLineV2;  // the same line, on the worker thread
    TNotifyEvent OnProcessBegins;
    TNotifyEvent OnProcessExits;
    TNotifyEvent OnError;

    QorAppRunnerThreadWrapper* Worker() const { return worker_; }

private:
    QorAppRunnerWrapper& core() const { return worker_->Core(); }
    void StopWorker();

    QorAppRunnerThreadWrapper* worker_;  // owned
    bool panelCaption_ = false;
    int panelMinWidth_ = 0, panelMinHeight_ = 0, panelMaxWidth_ = 0, panelMaxHeight_ = 0;
    bool panelGuessSizeLimits_ = false;
    bool panelDisableSizing_ = false;
};
