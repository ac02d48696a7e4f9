#pragma once
// The application object: the event loop, the forms it owns, minimise and restore, and the
// exception handler that every call into program code ends in.
//
//   int main() {
//       Application->Initialize();
//       Application->SetTitle("Pictavo");
//       Application->CreateForm(MainForm);
//       Application->Run();
//       DoneApplication();
//   }

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <new>
#include <vector>

class TCustomForm;
namespace ui_detail {
void ResetTerminated();  // test support: a new test starts with a running application
void ReleaseHeapTop();   // test support: the second half of ReturnFreeHeap
}

using TExceptionEvent = TClosure<void(TObject* Sender, Exception* E)>;
using TIdleEvent = TClosure<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
    PICTAVO_CLASS(TApplication)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Creates the GUI application object once: folds the X server's and Qt's scale settings
    // into Screen->PixelsPerInch and switches Qt's own scaling off, so form pixels are screen
    // pixels. The program lives on with every window hidden (no quit on last window).
    void Initialize();
    bool Initialized() const;

    // Allocates the form, stores it in Reference, constructs it (Reference is already set
    // while its constructor runs), then runs OnCreate. The first form becomes MainForm. At
    // exit (and when the form is freed) Reference is cleared.
    template <class T>
    void CreateForm(T*& Reference);

    // Shows the main form (unless ShowMainForm is off) and handles messages until
    // Terminate.
    void Run();
    // Handles every pending event, posted message and queued thread call, then returns.
    // Does nothing while terminating or inside a paint handler.
    void ProcessMessages();
    // Handles pending messages, or waits for the next one when there are none (running the
    // idle handler first).
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }

    void Minimize();
    void Restore();
    bool IsMinimized() const { return minimized_; }
    // Brings the active (else the main) form to the front.
    void BringToFront();
    // True while one of the application's windows is the active window.
    bool Active() const;
    // Takes the "above" state from the shown stay-on-top forms, so that an overlay of the
    // program comes above them, and gives it back; nested calls count, the outermost
    // restores. Each form's FormStyle stays as it is.
    void NormalizeAllTopMosts();
    void RestoreTopMosts();

    // Hooks on what the application's own window would receive: WM_SYSCOMMAND with
    // SC_MINIMIZE at the start of Minimize (a hook that answers true swallows it),
    // WM_QUERYENDSESSION and WM_ENDSESSION at the end of the session before the main form
    // hears of it, WM_DESTROY when the application ends. The program's own events stay as
    // they are. HookMainWindow answers the hook's id.
    using TWindowHook = std::function<bool(TMessage& Message)>;
    int HookMainWindow(TWindowHook hook);
    void UnhookMainWindow(int id);
    // Runs the hooks in the order they came until one answers true.
    bool CallWindowHooks(TMessage& Message);

    TCustomForm* MainForm() const { return mainForm_; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v);
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool v) { showMainForm_ = v; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool v) { mainFormOnTaskBar_ = v; }
    AnsiString ExeName() const;
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& v);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    // The never-mapped window that leads the group of the application's windows.
    HWND Handle() const;
    // Nesting depth of modal loops.
    int ModalLevel() const { return modalLevel_; }

    // Call inside a catch block: OnException when assigned, else ShowException. EAbort is
    // silent.
    void HandleException(TObject* Sender);
    // A message box with the exception's message.
    void ShowException(Exception* E);

    // The system's message box: MB_* flags, ID* result.
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags = 0);

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnHint;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;

    // For the layer: modal loops count themselves; form bookkeeping.
    void EnterModal() { ++modalLevel_; }
    void LeaveModal() { --modalLevel_; }
    void FormCreated(TCustomForm* form);
    void FormDestroyed(TCustomForm* form);
    void SetMainFormForLayer(TCustomForm* form) { mainForm_ = form; }
    void MarkMinimized(bool v) { minimized_ = v; }

private:
    friend void DoneApplication();
    friend void ui_detail::ResetTerminated();
    void AddFormReference(TComponent* form, std::function<void()> clear);
    void FormConstructed(TComponent* form);  // the first form becomes MainForm
    void Idle();
    bool HandleOneBatch(bool wait);

    AnsiString title_;
    AnsiString hint_;
    bool showHint_ = true;
    bool showMainForm_ = true;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    bool minimized_ = false;
    bool idleBusy_ = false;  // the idle handler asked to be called again at once
    int modalLevel_ = 0;
    int topMostLevel_ = 0;
    std::vector<HWND> normalizedTopMosts_;
    std::vector<std::pair<int, TWindowHook>> windowHooks_;
    int lastWindowHook_ = 0;
    TCustomForm* mainForm_ = nullptr;
    struct FormReference {
        TComponent* Form;
        std::function<void()> Clear;
    };
    std::vector<FormReference> references_;
};

extern TApplication* Application;

// Frees the remaining forms in reverse creation order, clears their global pointers, then
// ends the GUI application object. Safe to call twice. Not run at exit(): a program that
// ends that way leaves the forms and Qt's application object to the system.
void DoneApplication();

// Everything the program has asked of the window system so far has reached the X server
// and been handled (a round trip on the program's connection), so that a window hidden or
// minimised, or a menu closed, is gone before the program waits or looks at the screen.
// Nothing without X11.
void FlushWindowSystem();
// Every shown window of the program paints itself now, every widget of it, handling no
// event but its paint requests: without a compositing manager a closed menu leaves its
// pixels on the program's windows until they paint again, and a grab must not see them.
void RepaintProgramWindows();

// Gives the heap's free pages back to the system, the free top of the main heap included
// (which glibc trims only in whole huge pages when the heap uses them). Run calls it once,
// when the start has settled.
void ReturnFreeHeap();

// The program's arguments (0: the executable's path), read from the process itself.
int ParamCount();
AnsiString ParamStr(int index);
// Replaces the arguments ParamStr answers (0 excluded).
void SetCommandLineArguments(const std::vector<AnsiString>& args);

// ---- inline ---------------------------------------------------------------------------
template <class T>
void TApplication::CreateForm(T*& Reference) {
    void* memory = ::operator new(sizeof(T));
    Reference = static_cast<T*>(memory);
    T* form;
    try {
        form = new (memory) T(this);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    T** ref = &Reference;
    AddFormReference(form, [ref, form] {
        if (*ref == form) *ref = nullptr;
    });
    try {
        typinfo_detail::AfterConstruct(form);  // frees the form when OnCreate raises
    } catch (...) {
        if (Reference == form) Reference = nullptr;
        throw;
    }
    FormConstructed(form);
}
