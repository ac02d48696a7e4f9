#include "output/TQorAppRunner.h"

#include "platform/core/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

PICTAVO_BEGIN_PROPS(TQorAppRunner, TComponent)
    PICTAVO_PROP(AppName)
    PICTAVO_PROP(ComlineArgs)
    PICTAVO_PROP(EnvironmentStrings)
    PICTAVO_PROP(CurrentDir)
    PICTAVO_PROP(TempDir)
    PICTAVO_PROP_DEFAULT(RedirectStdio, true)
    PICTAVO_PROP_DEFAULT(WindowShowState, ShowWindow_Normal)
    PICTAVO_PROP_DEFAULT(Priority, ProcessPriority_Normal)
    PICTAVO_PROP_DEFAULT(SleepTime, 50)
    PICTAVO_PROP_DEFAULT(SendInputToOutput, false)
    PICTAVO_PROP_DEFAULT(KillThreadOnExit, true)
    PICTAVO_PROP(CurrentLine)
    PICTAVO_PROP_DEFAULT(PanelCaption, false)
    PICTAVO_PROP(roRunningTime)
    PICTAVO_PROP(roTimeSinceLastOutput)
    PICTAVO_PROP(roIsRunning)
    PICTAVO_PROP(roErrorStrings)
    PICTAVO_PROP(roAnyErrors)
    PICTAVO_PROP(roExitCode)
    PICTAVO_PROP_DEFAULT(PanelClient_MinWidth, 0)
    PICTAVO_PROP_DEFAULT(PanelClient_MinHeight, 0)
    PICTAVO_PROP_DEFAULT(PanelClient_MaxWidth, 0)
    PICTAVO_PROP_DEFAULT(PanelClient_MaxHeight, 0)
    PICTAVO_PROP_DEFAULT(PanelClient_GuessSizeLimits, false)
    PICTAVO_PROP_DEFAULT(PanelClient_DisableSizing, false)
    PICTAVO_EVENT(OnTick)
    PICTAVO_EVENT(OnProcessLine)
    PICTAVO_EVENT(OnProcessLineV2)
    PICTAVO_EVENT(OnProcessBegins)
    PICTAVO_EVENT(OnProcessExits)
    PICTAVO_EVENT(OnError)
    PICTAVO_PROP(roProcessId)
PICTAVO_END_PROPS

TQorAppRunner::TQorAppRunner(TComponent* AOwner)
    : TComponent(AOwner), worker_(new QorAppRunnerThreadWrapper(this))
{
    worker_->ShowBusyMessage = [](const AnsiString& text) { ShowMessage(text); };
}

TQorAppRunner::~TQorAppRunner()
{
    // Destructors fire no events: a worker still running ends without reaching handlers.
    worker_->ClearEvents();
    StopWorker();
    delete worker_;
}

void TQorAppRunner::BeforeDestruction()
{
    StopWorker();
    TComponent::BeforeDestruction();
}

void TQorAppRunner::StopWorker()
{
    worker_->TerminateAndWake();
    // On the main thread the wait serves the worker's hand-overs meanwhile.
    if (worker_->Started()) worker_->WaitFor();
}

// ---- enumerated properties ----------------------------------------------------------------------

TQAR_WindowState TQorAppRunner::WindowShowState() const
{
    return TQAR_WindowState(IndexInValueList(kShowCommands, core().ShowCommand));
}

void TQorAppRunner::SetWindowShowState(TQAR_WindowState v) { core().ShowCommand = kShowCommands[v]; }

TQAR_Priority TQorAppRunner::Priority() const
{
    return TQAR_Priority(IndexInValueList(kPriorityClasses, core().PriorityClass()));
}

void TQorAppRunner::SetPriority(TQAR_Priority v) { core().SetPriorityClass(kPriorityClasses[v]); }

// ---- running --------------------------------------------------------------------------------------

bool TQorAppRunner::Execute(const AnsiString* replacementArgs, bool doNotWait)
{
    worker_->SetEvents(OnTick, OnProcessLine, OnProcessExits, OnProcessBegins, OnError, OnProcessLineV2);
    if (!worker_->StartRun(replacementArgs)) return false;
    if (!worker_->Started()) worker_->Start();
    if (doNotWait) {
        Sleep(100);
        return true;
    }
    // The worker queues a call when the run ends, so waiting for the next event never
    // outlasts the run.
    while (roIsRunning()) {
        if (Application && Application->Initialized() && !Application->Terminated())
            Application->HandleMessage();
        else
            CheckSynchronize(100);  // no loop that waits: the hand-overs are still served
    }
    return true;
}

void TQorAppRunner::WaitForExit()
{
    while (roIsRunning()) Sleep(100);
}

void TQorAppRunner::WaitForExitProcessingMessages()
{
    while (roIsRunning()) {
        Sleep(100);
        if (Application && Application->Initialized()) Application->ProcessMessages();
    }
}
