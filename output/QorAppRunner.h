#pragma once
// The process runner's core: one outside program at a time, started with an argument vector
// (never through a shell), its standard input and output (errors included) on two pipes
// that are made once and kept for the core's life, watched in poll rounds until it has
// ended and its output pipe is empty (never until end of file: the runner keeps the child's
// ends open). Output is cut into lines; lines, start, end, ticks and errors leave through
// five hooks that do nothing here. QorAppRunnerWrapper hands them to the worker object's
// events.
//
// Threads: StartProcess runs on the caller's thread while no child is watched; the poll
// rounds, the line splitter and the stop step on the worker. Flags and numbers are atomics,
// the texts the two threads share (pending errors, the current line) sit behind the core's
// mutex, and the settings are written on the caller's thread between runs.
//
// Program and arguments: with AppName set, the program is AppName itself (a relative one
// from the caller's current folder, never searched in PATH) and argv is AppName followed by
// ComlineArgs split with the Windows rules of SplitCommandLineArgs; with AppName empty, argv
// is ComlineArgs split and its first word is searched in PATH. Show commands apply to the
// main window the start finds; priority classes become nice values.

#include "platform/core/AnsiString.h"
#include "platform/system/Process.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class QorAppRunnerThreadWrapper;

class QorAppRunner {
public:
    // The system's answers while a child runs: "still active", and the placeholder a poll
    // round writes before it reads the code again.
    static constexpr uint32_t kStillActive = 259;
    static constexpr uint32_t kPlaceholderExitCode = uint32_t(-9);
    // Longest line kept; the next character is dropped and the line delivered.
    static constexpr size_t kMaxLine = 2000;
    // Pending error text stays below this many characters.
    static constexpr size_t kErrorCapacity = 1000;
    // Bytes one read takes at most.
    static constexpr int kReadChunk = 999;
    // A show command that marks a window meant for a host panel; the child gets
    // SW_SHOWMINIMIZED.
    static constexpr int kPaneledShowCommand = 9872;

    QorAppRunner();
    QorAppRunner(const QorAppRunner&) = delete;
    QorAppRunner& operator=(const QorAppRunner&) = delete;
    // Closes the handles and the pipes; a child still running is not ended. The worker that
    // watched it has ended before.
    virtual ~QorAppRunner();

    // ---- settings (the caller's thread, between runs) ----
    AnsiString AppName;
    AnsiString ComlineArgs;
    AnsiString EnvironmentStrings;  // the child's whole environment, one entry per line
    AnsiString CurrentDir;
    AnsiString TempDir;             // stored only
    bool RedirectStdio = true;
    std::atomic<int> ShowCommand{1};
    std::atomic<int> SleepTime{50};
    std::atomic<bool> SendInputToOutput{false};

    int PriorityClass() const { return priorityClass_; }
    // Stores the class and applies it to a child that is marked running.
    void SetPriorityClass(int priorityClass);
    // The nice value of a priority class: idle 19, high -10, real-time -20 (never a
    // real-time scheduling class), anything else 0.
    static int NiceOfPriorityClass(int priorityClass);

    // ---- a run ----
    bool CreatePipes();
    bool PipesCreated() const { return pipesCreated_; }
    // Starts the child (replacement arguments, when given and not empty, become ComlineArgs);
    // false with the reason in the error text.
    bool StartProcess(const AnsiString* replacementArgs = nullptr);
    // Poll rounds while the child is marked running and no stop is requested.
    void WatchUntilExit();
    // After a watch: the close request to the main window, the last partial line, the exit
    // code, the end hook once per begun run.
    void StopProcess();
    // Remembers the process and finds its main window; forgets both when there is none.
    void FindMainWindow(uint32_t processId);
    // Asks for a stop: with kill, or with detach (no close request to the main window).
    void RequestStop(bool kill);

    bool Running() const { return running_; }
    void MarkNotRunning() { running_ = false; }
    bool HandlesOpen() const { return handlesOpen_; }
    // A run whose start raised the begin hook has ended without the stop step raising the
    // end hook (the child ended before the start marked it): true once, and the caller
    // raises the end hook.
    bool TakeExitOwedAfterEnd();

    // The argument vector, the program file and whether PATH is searched for it.
    struct TCommand {
        AnsiString Program;
        bool SearchPath = false;
        std::vector<AnsiString> Argv;
    };
    TCommand BuildCommand() const;
    // EnvironmentStrings cut at CR, LF or CR LF; empty lines are skipped.
    std::vector<AnsiString> BuildEnvironment() const;

    // ---- what the run shows ----
    void AddError(const AnsiString& message);
    AnsiString TakeErrorText();  // the pending text, which is then empty
    bool AnyErrors() const;
    // The line being delivered while the line hooks run; otherwise the partial line as of the
    // last read.
    AnsiString CurrentLine() const;
    uint32_t ExitCode() const { return exitCode_; }
    uint32_t ProcessId() const { return processId_; }
    void SetProcessId(uint32_t pid) { processId_ = pid; }
    uint32_t MainWindow() const { return mainWindow_; }
    // Whole seconds since the last successful start (0 before any), and since output was
    // last read in this run (0 while none was).
    double RunningTime() const;
    double TimeSinceLastOutput() const;

protected:
    // The five hooks, in slot order.
    virtual void DoProcessLine(const AnsiString& line) { (void)line; }
    virtual void DoProcessBegins() {}
    virtual void DoProcessExits() {}
    virtual void DoTick() {}
    virtual void DoError() {}

    // Cuts one read chunk into lines, up to its first NUL: CR LF ends one line, CR CR gives
    // an empty one, LF LF only one break; a line is delivered at kMaxLine characters and the
    // character after them dropped.
    void SplitOutput(const char* chunk, size_t length);
    // Delivers a line through DoProcessLine with CurrentLine showing it.
    void DeliverLine(const std::string& line);
    // The end of the output: a partial line goes out as a line.
    void DeliverPartialLine();

private:
    // One poll round; false when the child is gone.
    bool PollRound();
    void InputStep();
    void ApplyShowCommand();
    void PublishPartialLine();

    TPipe input_;   // the child's standard input
    TPipe output_;  // its standard output and error
    TChildProcess child_;
    mutable std::mutex mutex_;  // the texts below, the child's handle, the run's end

    std::atomic<bool> pipesCreated_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> handlesOpen_{false};
    std::atomic<bool> stopKill_{false};
    std::atomic<bool> stopDetach_{false};
    bool beginRaised_ = false;  // the end hook is owed (mutex_)
    bool lineEnded_ = false;    // the splitter's: the last character ended a line
    std::string line_;          // the line being built (worker)

    std::atomic<int> priorityClass_{32};
    std::atomic<uint32_t> exitCode_{0};
    std::atomic<uint32_t> processId_{0};
    std::atomic<uint32_t> mainWindow_{0};
    std::atomic<int64_t> startTick_{-1};       // -1: none
    std::atomic<int64_t> lastOutputTick_{-1};

    AnsiString errorText_;    // mutex_
    AnsiString currentLine_;  // mutex_
};

// The core whose hooks reach the worker object's events.
class QorAppRunnerWrapper : public QorAppRunner {
public:
    explicit QorAppRunnerWrapper(QorAppRunnerThreadWrapper* worker) : worker_(worker) {}

protected:
    void DoProcessLine(const AnsiString& line) override;
    void DoProcessBegins() override;
    void DoProcessExits() override;
    // Marks the child not running once the worker was told to terminate; then delivers
    // pending error text as an output line, or else raises OnTick while the child runs.
    void DoTick() override;
    void DoError() override;

private:
    QorAppRunnerThreadWrapper* worker_;
};
