#include "output/QorAppRunner.h"

#include "output/QorAppRunnerThreadWrapper.h"

#include "platform/core/Clock.h"
#include "platform/core/Threads.h"
#include "platform/desktop/ProcessWindows.h"
#include "platform/system/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace {

// Show commands of the system the settings come from.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_FORCEMINIMIZE = 11;

// How long the start waits before it looks for the child's window.
constexpr int kStartWaitMs = 500;

AnsiString CurrentFolder()
{
    std::string buffer(PATH_MAX, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return AnsiString();
        buffer.resize(buffer.size() * 2);
    }
    return AnsiString(buffer.c_str());
}

double WholeSecondsSince(int64_t tick)
{
    if (tick < 0) return 0;
    const int64_t elapsed = int64_t(GetTickCount64()) - tick;
    return elapsed > 0 ? double(elapsed / 1000) : 0;
}

}  // namespace

QorAppRunner::QorAppRunner() = default;

QorAppRunner::~QorAppRunner()
{
    // The worker has ended by now, and with it every watch: what is left is a child that
    // was started but never watched. It runs on; only our handle goes.
    RequestStop(true);
    std::lock_guard lock(mutex_);
    child_.Release();
}

// ---- settings ------------------------------------------------------------------------------

int QorAppRunner::NiceOfPriorityClass(int priorityClass)
{
    switch (priorityClass) {
    case 64: return 19;    // idle
    case 128: return -10;  // high
    case 256: return -20;  // real-time: the highest nice value, never a real-time class
    default: return 0;
    }
}

void QorAppRunner::SetPriorityClass(int priorityClass)
{
    priorityClass_ = priorityClass;
    if (!running_) return;
    std::lock_guard lock(mutex_);
    child_.SetNice(NiceOfPriorityClass(priorityClass));  // a refusal (lowering as a user) is ignored
}

// ---- start -----------------------------------------------------------------------------------

bool QorAppRunner::CreatePipes()
{
    if (pipesCreated_) return true;
    if (!input_.Create()) {
        AddError("Cannot create stdin pipe.");
        return false;
    }
    if (!output_.Create()) {
        input_.Close();
        AddError("Cannot create stdout pipe.");
        return false;
    }
    pipesCreated_ = true;
    return true;
}

QorAppRunner::TCommand QorAppRunner::BuildCommand() const
{
    TCommand command;
    std::vector<AnsiString> args = SplitCommandLineArgs(ComlineArgs);
    if (AppName.IsEmpty()) {
        // The first word names the program, found in PATH as a command line would be.
        command.Argv = std::move(args);
        if (!command.Argv.empty()) command.Program = command.Argv.front();
        command.SearchPath = true;
        return command;
    }
    command.Argv.push_back(AppName);
    command.Argv.insert(command.Argv.end(), args.begin(), args.end());
    // The working-folder change happens in the child before the program is opened: a
    // relative name must not be read from there.
    command.Program = AppName.str().starts_with("/") ? AppName : CurrentFolder() + "/" + AppName;
    return command;
}

std::vector<AnsiString> QorAppRunner::BuildEnvironment() const
{
    std::vector<AnsiString> entries;
    const std::string& text = EnvironmentStrings.str();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) entries.emplace_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return entries;
}

bool QorAppRunner::StartProcess(const AnsiString* replacementArgs)
{
    exitCode_ = 0;
    startTick_ = -1;
    lastOutputTick_ = -1;
    processId_ = 0;
    mainWindow_ = 0;
    if (running_) {
        AddError("Unable to spawn new process because prior process is still running.");
        return false;
    }
    stopKill_ = false;
    stopDetach_ = false;
    lineEnded_ = false;
    {
        std::lock_guard lock(mutex_);
        errorText_ = AnsiString();
    }
    if (!CreatePipes()) return false;
    if (replacementArgs && !replacementArgs->IsEmpty()) ComlineArgs = *replacementArgs;

    TChildStart start;
    TCommand command = BuildCommand();
    start.Program = command.Program;
    start.SearchPath = command.SearchPath;
    start.Argv = std::move(command.Argv);
    if (!EnvironmentStrings.IsEmpty()) {
        start.OwnEnvironment = true;
        start.Environment = BuildEnvironment();
    }
    start.WorkingDir = CurrentDir;
    if (RedirectStdio) {
        start.StdIn = input_.ReadEnd();
        start.StdOut = output_.WriteEnd();
    }
    start.Nice = NiceOfPriorityClass(priorityClass_);

    int error = 0;
    bool started;
    {
        std::lock_guard lock(mutex_);
        started = child_.Start(start, &error);
    }
    if (!started) {
        AddError("Unable to create process:");
        AddError(SystemErrorText(error));
        return false;
    }
    child_.WaitForEnd(kStartWaitMs);  // returns early only when the child ends
    handlesOpen_ = true;
    startTick_ = int64_t(GetTickCount64());
    lastOutputTick_ = -1;
    running_ = true;
    FindMainWindow(uint32_t(child_.Pid()));
    ApplyShowCommand();

    DoProcessBegins();
    std::lock_guard lock(mutex_);
    beginRaised_ = true;
    return true;
}

void QorAppRunner::ApplyShowCommand()
{
    const uint32_t window = mainWindow_;
    if (!window) return;  // a window that comes up later is left as it comes
    switch (ShowCommand) {
    case SW_MAXIMIZE: desktop::MaximizeWindow(window); break;
    // No request hides another client's window in a way it respects: hidden is minimised.
    case SW_HIDE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
    case kPaneledShowCommand: desktop::MinimizeWindow(window); break;
    default: break;
    }
}

void QorAppRunner::FindMainWindow(uint32_t processId)
{
    processId_ = processId;
    mainWindow_ = processId ? desktop::FindProcessMainWindow(processId) : 0;
    if (!mainWindow_) processId_ = 0;
}

bool QorAppRunner::TakeExitOwedAfterEnd()
{
    std::lock_guard lock(mutex_);
    if (running_ || !beginRaised_) return false;
    beginRaised_ = false;
    return true;
}

void QorAppRunner::RequestStop(bool kill)
{
    if (kill)
        stopKill_ = true;
    else
        stopDetach_ = true;
}

// ---- watch -----------------------------------------------------------------------------------

void QorAppRunner::WatchUntilExit()
{
    line_.clear();
    while (running_ && !stopKill_ && !stopDetach_)
        if (!PollRound()) break;
}

bool QorAppRunner::PollRound()
{
    exitCode_ = kPlaceholderExitCode;
    int code = 0, error = 0;
    TChildProcess::TState state;
    {
        std::lock_guard lock(mutex_);
        state = child_.Poll(code, &error);
    }
    if (state == TChildProcess::csUnknown) {
        AddError("GetExitCodeProcess error:");
        AddError(SystemErrorText(error));
        return false;
    }
    exitCode_ = state == TChildProcess::csRunning ? kStillActive : uint32_t(code);
    const int waiting = output_.BytesWaiting();
    if (waiting <= 0 && exitCode_ != kStillActive) return false;  // ended, and everything read
    if (waiting <= 0) {
        exitCode_ = kStillActive;
        InputStep();
        Sleep(uint32_t(std::max(0, int(SleepTime))));
    } else {
        char buffer[kReadChunk + 1];
        for (int left = waiting; left > 0;) {
            lastOutputTick_ = int64_t(GetTickCount64());
            const int n = output_.Read(buffer, std::min(left, kReadChunk));
            if (n <= 0) break;
            left -= n;
            SplitOutput(buffer, size_t(n));
        }
        PublishPartialLine();
    }
    DoTick();
    return true;
}

void QorAppRunner::InputStep()
{
    // Input for the child would be written here; nothing of this system supplies any.
    exitCode_ = kPlaceholderExitCode;
}

void QorAppRunner::SplitOutput(const char* chunk, size_t length)
{
    if (!pipesCreated_) return;
    for (size_t i = 0; i < length && chunk[i] != '\0'; ++i) {
        const char c = chunk[i];
        if (c == '\r' || c == '\n') {
            if (c == '\n' && lineEnded_) continue;  // the LF of CR LF, or of a run of LFs
            lineEnded_ = true;
            DeliverLine(line_);
            line_.clear();
        } else if (line_.size() < kMaxLine) {
            lineEnded_ = false;
            line_ += c;
        } else {
            // A full line goes out as if a break had come; this character is lost.
            lineEnded_ = true;
            DeliverLine(line_);
            line_.clear();
        }
    }
}

void QorAppRunner::DeliverLine(const std::string& line)
{
    const AnsiString text(line);
    {
        std::lock_guard lock(mutex_);
        currentLine_ = text;
    }
    DoProcessLine(text);
    std::lock_guard lock(mutex_);
    currentLine_ = AnsiString();
}

void QorAppRunner::DeliverPartialLine()
{
    if (line_.empty()) return;
    DeliverLine(line_);
    line_.clear();
}

void QorAppRunner::PublishPartialLine()
{
    std::lock_guard lock(mutex_);
    currentLine_ = AnsiString(line_);
}

// ---- stop ------------------------------------------------------------------------------------

void QorAppRunner::StopProcess()
{
    if (!stopDetach_ && mainWindow_) {
        desktop::RequestWindowClose(mainWindow_);
        Sleep(100);
        FindMainWindow(processId_);  // forgets the window when it is gone
    }
    if (handlesOpen_) {
        DeliverPartialLine();
        int code = 0;
        std::lock_guard lock(mutex_);
        const TChildProcess::TState state = child_.Poll(code);
        if (state == TChildProcess::csEnded) exitCode_ = uint32_t(code);
        else if (state == TChildProcess::csRunning) exitCode_ = kStillActive;
        child_.Release();  // a child still running goes on without us
        handlesOpen_ = false;
    }
    bool exitOwed;
    {
        // One step with the start's check of the same mark: the end hook comes once.
        std::lock_guard lock(mutex_);
        running_ = false;
        exitOwed = beginRaised_;
        beginRaised_ = false;
    }
    if (exitOwed) DoProcessExits();
}

// ---- errors and numbers ----------------------------------------------------------------------

void QorAppRunner::AddError(const AnsiString& message)
{
    {
        std::lock_guard lock(mutex_);
        const size_t separator = errorText_.IsEmpty() ? 0 : 2;
        if (errorText_.str().size() + separator + message.str().size() < kErrorCapacity) {
            if (separator) errorText_ += "\r\n";
            errorText_ += message;
        }
    }
    DoError();
}

AnsiString QorAppRunner::TakeErrorText()
{
    std::lock_guard lock(mutex_);
    AnsiString text = errorText_;
    errorText_ = AnsiString();
    return text;
}

bool QorAppRunner::AnyErrors() const
{
    std::lock_guard lock(mutex_);
    return !errorText_.IsEmpty();
}

AnsiString QorAppRunner::CurrentLine() const
{
    std::lock_guard lock(mutex_);
    return currentLine_;
}

double QorAppRunner::RunningTime() const { return WholeSecondsSince(startTick_); }

double QorAppRunner::TimeSinceLastOutput() const { return WholeSecondsSince(lastOutputTick_); }

// ---- the hooks that reach the worker ---------------------------------------------------------

void QorAppRunnerWrapper::DoProcessLine(const AnsiString& line) { worker_->DeliverLine(line); }

void QorAppRunnerWrapper::DoProcessBegins() { worker_->RaiseProcessBegins(); }

void QorAppRunnerWrapper::DoProcessExits() { worker_->RaiseProcessExits(); }

void QorAppRunnerWrapper::DoTick()
{
    if (worker_->Terminated()) MarkNotRunning();
    if (AnyErrors())
        DeliverLine(TakeErrorText().str());
    else if (Running())
        worker_->RaiseTick();
}

void QorAppRunnerWrapper::DoError() { worker_->RaiseError(); }
