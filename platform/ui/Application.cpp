#include "platform/ui/Application.h"

#include "platform/core/AppRegistry.h"
#include "platform/core/Threads.h"
#include "platform/system/DescriptorWatch.h"
#include "platform/system/SpecialFolders.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/qt/DesktopBridge.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/HighDpi.h"
#include "platform/ui/qt/ProgramStyle.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/x11/XcbEvents.h"
#include "platform/ui/x11/XcbWindow.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <new>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TApplication, TComponent)
    PICTAVO_PROP(Title)
    PICTAVO_PROP_DEFAULT(ShowMainForm, true)
    PICTAVO_PROP(Hint)
    PICTAVO_PROP_DEFAULT(ShowHint, true)
    PICTAVO_EVENT(OnActivate)
    PICTAVO_EVENT(OnDeactivate)
    PICTAVO_EVENT(OnException)
    PICTAVO_EVENT(OnHint)
    PICTAVO_EVENT(OnIdle)
    PICTAVO_EVENT(OnMinimize)
    PICTAVO_EVENT(OnRestore)
PICTAVO_END_PROPS

namespace {

// The program's windows are found by this class name (and by their role, the form's Name).
constexpr const char* kWindowClass = "Pictavo";

// Qt's default keeps an idle pooled thread for 30 s.
constexpr int kPooledThreadIdleMs = 1000;

// What the core asks of the application: forms, the main form, placements, exceptions.
class UiApplicationServices : public IApplicationServices {
public:
    bool IsForm(const TComponent* c) const override { return dynamic_cast<const TCustomForm*>(c) != nullptr; }
    int FormCount() const override { return int(FormList().size()); }
    TComponent* Forms(int index) const override {
        const auto& list = FormList();
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    TComponent* MainForm() const override { return Application ? Application->MainForm() : nullptr; }
    bool IsMinimized() const override { return Application && Application->IsMinimized(); }
    bool GetWindowPlacement(const TComponent* form, TWindowPlacementData& wp) const override {
        auto* f = dynamic_cast<const TCustomForm*>(form);
        return f && f->GetWindowPlacement(wp);
    }
    bool SetWindowPlacement(TComponent* form, const TWindowPlacementData& wp) override {
        auto* f = dynamic_cast<TCustomForm*>(form);
        return f && f->SetWindowPlacement(wp);
    }
    void RefreshForm(TComponent* form) override {
        if (auto* f = dynamic_cast<TCustomForm*>(form)) {
            f->Realign();
            f->Repaint();
        }
    }
    bool HandleException(TObject* Sender) override {
        if (!Application) return false;
        Application->HandleException(Sender);
        return true;
    }
};

UiApplicationServices& Services() {
    static UiApplicationServices services;
    return services;
}

// The arguments as the process got them, from the kernel (so no main() has to hand them
// over); Qt gets its own copy to edit.
std::vector<std::string>& ProcessArguments() {
    static std::vector<std::string> args = [] {
        std::vector<std::string> out;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t start = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == '\0') {
                out.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        if (out.empty()) out.push_back("pictavo");
        return out;
    }();
    return args;
}

std::vector<AnsiString>* g_overrideArgs = nullptr;
bool g_sessionInteraction = true;

int g_qtArgc = 0;
std::vector<std::string> g_qtArgStore;
std::vector<char*> g_qtArgv;

void WakeMainThread(TObject*) {
    UiState& s = State();
    if (s.wake) QCoreApplication::postEvent(s.wake, new QEvent(QEvent::Type(kWakeEvent)));
}

// A new monitor layout reaches the forms as WM_DISPLAYCHANGE (bits per pixel, size of the
// primary monitor), the end of the session as WM_QUERYENDSESSION and WM_ENDSESSION to the
// main form, as on the system the program comes from.
void DisplayChanged() {
    if (!Screen) return;
    Screen->RefreshMonitors();
    const LPARAM size = LPARAM((Screen->Height() & 0xFFFF) << 16 | (Screen->Width() & 0xFFFF));
    for (TCustomForm* f : FormList()) PostMessage(f, WM_DISPLAYCHANGE, 24, size);
}

// The end of the session reaches the main form as on the system the program comes from:
// WM_QUERYENDSESSION, then WM_ENDSESSION. False when the form vetoed. An end asked for while
// one is under way (from inside its question) is that one: it asks and closes nothing more.
bool g_inEndSession = false;
// A termination signal began the end: nobody may be asked from then on.
bool g_endingBySignal = false;

bool EndSession(bool interactionAllowed) {
    if (!Application) return true;
    if (g_inEndSession) return true;
    TCustomForm* main = Application->MainForm();
    if (!main) {
        Application->Terminate();
        return true;
    }
    g_inEndSession = true;
    SetSessionInteractionAllowed(interactionAllowed);
    TMessage query{WM_QUERYENDSESSION, 0, 0, 0};
    Application->CallWindowHooks(query);
    LRESULT mayEnd = 1;
    CallProgram(main, [&] { mayEnd = main->Perform(WM_QUERYENDSESSION, 0, 0); });
    TMessage end{WM_ENDSESSION, WPARAM(mayEnd != 0), 0, 0};
    Application->CallWindowHooks(end);
    if (mayEnd && Application->MainForm() == main)
        CallProgram(main, [&] { main->Perform(WM_ENDSESSION, 1, 0); });
    SetSessionInteractionAllowed(true);
    g_inEndSession = false;
    return mayEnd != 0;
}

// An end that cannot wait: the session manager's SIGKILL follows within seconds. Nothing is
// asked (the program keeps what is not on disk instead), and a question or box that was
// open when the signal came is closed by the termination, so the end goes on at once.
void EndSessionBySignal() {
    g_endingBySignal = true;
    EndSession(false);
    if (Application) Application->Terminate();
}

// A signal ends the session now: a dialog holding typed input does not hold it, as nobody may
// be there to answer; the main form's end keeps what such a dialog holds.
void EndSessionOnSignal() {
    // One end at a time: the signal's end is under way or done.
    if (DisplayLost() || g_endingBySignal) return;
    if (g_inEndSession) {
        // The end under way (the session manager's, with its question open) becomes one that
        // cannot wait: the question closes unanswered and that end goes on without asking.
        g_endingBySignal = true;
        if (Application) Application->Terminate();
        return;
    }
    EndSessionBySignal();
}

void WatchScreen(QApplication* app, QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, app, [] { DisplayChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, app, [] {
        if (Screen) Screen->RefreshMonitors();
    });
}

void ConnectDesktopSignals(QApplication* app) {
    for (QScreen* screen : QGuiApplication::screens()) WatchScreen(app, screen);
    QObject::connect(app, &QGuiApplication::screenAdded, app, [app](QScreen* screen) {
        WatchScreen(app, screen);
        DisplayChanged();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, app, [] { DisplayChanged(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { DisplayChanged(); });
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& manager) {
        // Asked before any question; a refusal reaches the program as no interaction.
        const bool interact = manager.allowsInteraction();
        if (!EndSession(interact)) manager.cancel();
        if (interact) manager.release();
    });
}

// A thread that the end of the scope waits for.
struct JoinedThread {
    std::thread thread;
    ~JoinedThread() {
        if (thread.joinable()) thread.join();
    }
};

void OnTerminationSignal() {
    if (DrainTerminationSignals() > 0) EndSessionOnSignal();
}

// ---- the display going away ----------------------------------------------------------------

bool g_displayLost = false;
std::function<void()>& DisplayLostHandler() {
    static std::function<void()> handler;
    return handler;
}
QtMessageHandler g_previousMessageHandler = nullptr;

// Qt's X connection warns ("The X11 connection broke ...") from its event processing and then
// ends the process with exit(1): the warning is the last moment at which the program is whole.
void WatchQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && qApp && QThread::currentThread() == qApp->thread() &&
        ui_x11::ConnectionBroken())
        NoticeDisplayLost();
    if (g_previousMessageHandler) g_previousMessageHandler(type, context, text);
}

}  // namespace

TApplication* Application = new TApplication(nullptr);

void FlushWindowSystem() { ui_x11::Sync(); }

void RepaintProgramWindows() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        // A window's own repaint leaves its children's pictures as the backing store holds
        // them, which is not what the screen lost: every shown widget is marked.
        top->update();
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->isVisible()) child->update();
    }
    // The paint requests alone, not the program's other posted work.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The free top of the main heap, taken as blocks of its own so that nothing else can use
// those pages meanwhile: their pages go back, and the freed blocks join the top again.
void ui_detail::ReleaseHeapTop() {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Below malloc's mapping threshold (128 KB or more), so the blocks come from the heap.
    constexpr size_t kBlock = 64 * 1024;
    const size_t top = mallinfo2().keepcost;
    if (top < 2 * kBlock) return;
    std::vector<void*> blocks;
    blocks.reserve(top / kBlock);
    for (size_t taken = kBlock; taken < top; taken += kBlock) {
        void* p = std::malloc(kBlock);
        if (!p) break;
        blocks.push_back(p);
        // malloc's own words at either end of a block stay as they are.
        const uintptr_t from = (uintptr_t(p) + 64 + page - 1) & ~(page - 1);
        const uintptr_t to = (uintptr_t(p) + kBlock) & ~(page - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

void ReturnFreeHeap() {
    malloc_trim(0);
    ReleaseHeapTop();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { SetApplicationServices(&Services()); }

TApplication::~TApplication() {
    if (&ApplicationServices() == &Services()) SetApplicationServices(nullptr);
}

bool TApplication::Initialized() const { return State().app != nullptr; }

void TApplication::Initialize() {
    UiState& s = State();
    if (s.app) return;
    JoinedThread fontSetUp;
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        s.app = existing;
    } else {
        const double factor = PrepareScaleEnvironment();
        // fontconfig reads its configuration and font caches on the first font use, some ten
        // milliseconds; begun here it overlaps the making of the application object and ends
        // with this function, so Qt's own FcInit finds it done. It starts once the environment
        // is final: fontconfig reads it.
        fontSetUp.thread = std::thread([] { FcInit(); });
        g_qtArgStore = ProcessArguments();
        g_qtArgv.clear();
        for (std::string& a : g_qtArgStore) g_qtArgv.push_back(a.data());
        g_qtArgv.push_back(nullptr);
        g_qtArgc = int(g_qtArgStore.size());
        // The class part of every window's WM_CLASS; Qt reads it when the first window is made.
        QCoreApplication::setApplicationName(kWindowClass);
        s.app = new QApplication(g_qtArgc, g_qtArgv.data());
        s.ownsApp = true;
        if (Screen) Screen->SetPixelsPerInch(ComputePixelsPerInch(factor));
    }
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt splits large image draws and conversions over its shared pool, one thread per core;
    // idle, they would hold their stacks and heaps for half a minute after each such draw.
    QThreadPool::globalInstance()->setExpiryTimeout(kPooledThreadIdleMs);
    InstallProgramStyle();
    s.wake = new WakeTarget;
    s.router = new EventRouter;
    s.app->installEventFilter(s.router);
    ConnectFocusTracking(s.app);
    SetWakeMainThread(TNotifyEvent::FromFunction(&WakeMainThread));
    // The group leader: a window that is never shown.
    s.appWindow = new QWidget(nullptr, Qt::Tool);
    s.appWindow->setAttribute(Qt::WA_QuitOnClose, false);
    s.appWindow->setWindowTitle(QString::fromUtf8(title_.c_str()));
    (void)s.appWindow->winId();
    ConnectDesktopSignals(s.app);
    ConnectDesktop(s.app);
    // The server's end shows first on Qt's xcb connection (a warning before Qt ends the
    // process) or in an Xlib call (of Qt, or of the layer's own connection).
    if (ui_x11::Available() && !g_previousMessageHandler) {
        g_previousMessageHandler = qInstallMessageHandler(&WatchQtMessages);
        ui_x11::WatchForLostServer(&NoticeDisplayLost);
    }
    // No exit-time DoneApplication: after exit() Qt destroys its own caches first (the
    // hatch patterns of a brush once painted) and the application object's end then reads
    // them. Whoever ends the program normally calls DoneApplication.
}

HWND TApplication::Handle() const {
    QWidget* w = State().appWindow;
    return w ? HWND(w->winId()) : 0;
}

void SetDisplayLostHandler(std::function<void()> handler) { DisplayLostHandler() = std::move(handler); }

bool DisplayLost() { return g_displayLost; }

void NoticeDisplayLost() {
    if (g_displayLost) return;
    g_displayLost = true;
    ui_x11::OutliveLostServer();
    SetSessionInteractionAllowed(false);
    if (Application) {
        Application->Terminate();
        if (DisplayLostHandler()) CallProgram(Application, [] { DisplayLostHandler()(); });
    }
    // Nothing can be shown any more, and Xlib would not outlive further calls: the end Qt's
    // connection would bring, once the files are written.
    std::fputs("pictavo: the X server went away; the program ends\n", stderr);
    std::exit(1);
}

std::vector<TCustomForm*> FormsHoldingTypedInput() {
    std::vector<TCustomForm*> holding;
    for (TCustomForm* f : FormList()) {
        if (!f->Modal() || !f->HoldsTypedInput) continue;
        bool holds = false;
        CallProgram(f, [&] { holds = f->HoldsTypedInput(); });
        if (holds) holding.push_back(f);
    }
    return holding;
}

bool ProgramEnding() {
    return (Application && Application->Terminated()) || g_displayLost || WaitForTerminationSignal(0);
}

bool SleepUnlessEnding(int ms) {
    if (ProgramEnding()) return false;
    if (WaitForTerminationSignal(ms)) return false;
    return !ProgramEnding();
}

void EndSessionOnSignals() {
    const int fd = InstallTerminationSignals();
    if (fd < 0) return;
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Watch(fd, [] { OnTerminationSignal(); });
}

bool SessionInteractionAllowed() { return g_sessionInteraction && !g_endingBySignal && !g_displayLost; }

bool EndingBySignal() { return g_endingBySignal; }

void SetSessionInteractionAllowed(bool allowed) { g_sessionInteraction = allowed; }

TWindowState StateBeforeMinimize(const TCustomForm* form) { return FormWindowAccess::StateBeforeMinimize(form); }

void TApplication::SetTitle(const AnsiString& v) {
    title_ = v;
    if (QWidget* w = State().appWindow) w->setWindowTitle(QString::fromUtf8(v.c_str()));
}

AnsiString TApplication::ExeName() const { return ParamStr(0); }

void TApplication::SetHint(const AnsiString& v) {
    if (v == hint_) return;
    hint_ = v;
    FireEvent(this, OnHint, this);
}

void TApplication::SetShowHint(bool v) { showHint_ = v; }

bool TApplication::Active() const { return State().app && QApplication::activeWindow() != nullptr; }

// ---- forms ------------------------------------------------------------------------------

void TApplication::FormCreated(TCustomForm*) {}

void TApplication::FormDestroyed(TCustomForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
    for (size_t i = 0; i < references_.size();) {
        if (references_[i].Form == form) {
            references_[i].Clear();
            references_.erase(references_.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void TApplication::AddFormReference(TComponent* form, std::function<void()> clear) {
    references_.push_back({form, std::move(clear)});
}

void TApplication::FormConstructed(TComponent* form) {
    if (!mainForm_)
        if (auto* f = dynamic_cast<TCustomForm*>(form)) mainForm_ = f;
}

// ---- the loop ---------------------------------------------------------------------------

bool TApplication::HandleOneBatch(bool wait) {
    UiState& s = State();
    if (!s.app || g_displayLost) return false;
    bool any = false;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        any = d->processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    DispatchDesktopEvents();
    if (!InPaint()) {
        try {
            any = CheckSynchronize() || any;
        } catch (...) {
            HandleCaughtException(this);
        }
    }
    return any;
}

void TApplication::Idle() {
    bool done = true;
    FireEvent(this, OnIdle, this, done);
    if (!done) idleBusy_ = true;
}

void TApplication::HandleMessage() {
    RequireApplication();
    if (HandleOneBatch(false)) return;
    idleBusy_ = false;
    Idle();
    if (!terminated_ && !idleBusy_) HandleOneBatch(true);
}

void TApplication::ProcessMessages() {
    if (terminated_ || InPaint() || !State().app) return;
    // Until nothing is pending, but never forever: something may post itself again.
    for (int i = 0; i < 1000 && !terminated_; ++i)
        if (!HandleOneBatch(false)) break;
}

void TApplication::Run() {
    RequireApplication();
    if (showMainForm_ && mainForm_) {
        if (mainForm_->WindowState() == wsMinimized) Minimize();
        else mainForm_->Show();
    }
    // Building the forms leaves free heap behind, and pictures read for them: once the
    // start's backlog has run, well after the first map, they go back.
    static bool heapReturned = false;
    if (!std::exchange(heapReturned, true))
        QTimer::singleShot(1500, [] {
            ForgetThemePictures();
            ReturnFreeHeap();
        });
    while (!terminated_) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
}

void ui_detail::ResetTerminated() {
    if (Application) Application->terminated_ = false;
    g_endingBySignal = false;
}

void TApplication::Terminate() {
    terminated_ = true;
    WakeMainThread(nullptr);
}

// ---- minimise and restore ---------------------------------------------------------------
// The application as a whole: the main form is minimised (it keeps its taskbar entry),
// the other shown forms are hidden without changing their Visible, and come back on Restore.

int TApplication::HookMainWindow(TWindowHook hook) {
    windowHooks_.emplace_back(++lastWindowHook_, std::move(hook));
    return lastWindowHook_;
}

void TApplication::UnhookMainWindow(int id) {
    std::erase_if(windowHooks_, [id](const auto& h) { return h.first == id; });
}

bool TApplication::CallWindowHooks(TMessage& Message) {
    // A hook may unhook itself or another one.
    const auto hooks = windowHooks_;
    for (const auto& entry : hooks) {
        const int id = entry.first;
        if (std::none_of(windowHooks_.begin(), windowHooks_.end(), [id](const auto& h) { return h.first == id; }))
            continue;
        bool handled = false;
        CallProgram(this, [&] { handled = entry.second(Message); });
        if (handled) return true;
    }
    return false;
}

void TApplication::Minimize() {
    if (minimized_) return;
    TMessage request{WM_SYSCOMMAND, SC_MINIMIZE, 0, 0};
    if (CallWindowHooks(request)) {
        // Swallowed: a main form the window manager iconified already comes back.
        if (mainForm_ && mainForm_->WindowState() == wsMinimized)
            mainForm_->SetWindowState(FormWindowAccess::StateBeforeMinimize(mainForm_));
        return;
    }
    minimized_ = true;
    for (TCustomForm* f : FormList()) {
        if (f == mainForm_ || !f->Visible() || !f->Widget()->isVisible()) continue;
        f->Widget()->hide();
        FormWindowAccess::SetAppHidden(f, true);
    }
    if (mainForm_ && mainForm_->Visible()) mainForm_->SetWindowState(wsMinimized);
    FireEvent(this, OnMinimize, this);
    // A tray icon that minimises to the tray hides the main form now.
    TTrayIcon::ApplicationMinimized();
}

void TApplication::Restore() {
    if (!minimized_) return;
    minimized_ = false;
    if (mainForm_ && mainForm_->WindowState() == wsMinimized)
        mainForm_->SetWindowState(FormWindowAccess::StateBeforeMinimize(mainForm_));
    for (TCustomForm* f : FormList())
        if (FormWindowAccess::AppHidden(f)) {
            FormWindowAccess::SetAppHidden(f, false);
            if (f->Visible()) f->Widget()->show();
        }
    if (mainForm_ && mainForm_->Visible()) mainForm_->BringToFront();
    FireEvent(this, OnRestore, this);
}

void TApplication::BringToFront() {
    TCustomForm* f = State().lastActiveForm;
    if (!f || !f->Visible()) f = mainForm_;
    if (f && f->Visible()) f->BringToFront();
}

void TApplication::NormalizeAllTopMosts() {
    if (topMostLevel_++ > 0) return;
    normalizedTopMosts_.clear();
    if (!Screen) return;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->FormStyle() != fsStayOnTop || !f->Visible() || !f->HandleAllocated() || f->OverrideRedirect()) continue;
        if (ui_x11::SetStaysOnTop(uint32_t(f->Handle()), false)) normalizedTopMosts_.push_back(f->Handle());
    }
}

void TApplication::RestoreTopMosts() {
    if (topMostLevel_ == 0 || --topMostLevel_ > 0) return;
    // Only windows that still belong to a shown stay-on-top form get the state back.
    for (HWND h : normalizedTopMosts_)
        for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
            TCustomForm* f = Screen->Forms(i);
            if (f->HandleAllocated() && f->Handle() == h && f->FormStyle() == fsStayOnTop && f->Visible())
                ui_x11::SetStaysOnTop(uint32_t(h), true);
        }
    normalizedTopMosts_.clear();
}

// ---- exceptions and message boxes -------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr ep = std::current_exception();
    if (!ep) return;
    auto report = [&](Exception& e) {
        // An end that asks nobody (a signal, a lost display, a session manager that allows
        // no questions) has nobody to read a box either: the log has it.
        if (!SessionInteractionAllowed()) {
            std::fprintf(stderr, "pictavo: %s\n", e.Message.c_str());
        } else if (OnException) {
            try {
                OnException(Sender, &e);
            } catch (...) {
                std::fprintf(stderr, "pictavo: OnException raised while handling: %s\n", e.Message.c_str());
            }
        } else {
            ShowException(&e);
        }
    };
    try {
        std::rethrow_exception(ep);
    } catch (EAbort&) {
    } catch (Exception& e) {
        report(e);
    } catch (std::bad_alloc&) {
        // Steps on pictures name the picture (EPictureMemory); this is any other.
        EOutOfMemory wrapped("Not enough memory to finish this step.");
        report(wrapped);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void TApplication::ShowException(Exception* E) {
    AnsiString msg = E ? E->Message : AnsiString();
    if (!msg.IsEmpty() && msg[msg.Length()] > '.') msg += ".";
    MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags) {
    return MessageBoxA(0, Text.c_str(), Caption.c_str(), UINT(Flags));
}

// ---- the end ----------------------------------------------------------------------------

void DoneApplication() {
    UiState& s = State();
    if (!s.app || !Application) return;
    // What the application owns goes newest first (forms and data modules made by
    // CreateForm), then forms owned by nobody or by something else.
    while (Application->ComponentCount() > 0) {
        TComponent* c = Application->Components(Application->ComponentCount() - 1);
        try {
            c->Free();
        } catch (...) {
            std::fputs("pictavo: freeing a component at exit raised\n", stderr);
        }
        if (Application->ComponentCount() > 0 && Application->Components(Application->ComponentCount() - 1) == c)
            Application->RemoveComponent(c);
    }
    while (!s.forms.empty()) {
        TCustomForm* f = s.forms.back();
        try {
            f->Free();
        } catch (...) {
            std::fputs("pictavo: freeing a form at exit raised\n", stderr);
        }
        if (!s.forms.empty() && s.forms.back() == f) s.forms.pop_back();
    }
    TMessage destroy{WM_DESTROY, 0, 0, 0};
    Application->CallWindowHooks(destroy);
    Application->windowHooks_.clear();
    for (auto& ref : Application->references_) ref.Clear();
    Application->references_.clear();
    Application->mainForm_ = nullptr;
    s.pendingReleases.clear();
    s.handlerStack.clear();
    s.paintDepth = 0;
    DeleteDoomedWidgets();
    DeleteKeptOverlay();
    ReleaseCursors();
    DestroyMessageWindows();
    DestroyTimerHost();
    DisconnectDesktop();
    SetWakeMainThread(nullptr);
    if (s.router) s.app->removeEventFilter(s.router);
    delete s.router;
    s.router = nullptr;
    delete s.wake;
    s.wake = nullptr;
    delete s.appWindow;
    s.appWindow = nullptr;
    delete s.parking;
    s.parking = nullptr;
    if (s.ownsApp) delete s.app;
    s.app = nullptr;
    s.ownsApp = false;
}

// ---- arguments --------------------------------------------------------------------------

int ParamCount() {
    if (g_overrideArgs) return int(g_overrideArgs->size());
    return int(ProcessArguments().size()) - 1;
}

AnsiString ParamStr(int index) {
    if (index == 0) {
        const AnsiString path = GetProgramPath();
        return !path.IsEmpty() ? path : AnsiString(ProcessArguments()[0].c_str());
    }
    if (index < 0 || index > ParamCount()) return AnsiString();
    if (g_overrideArgs) return (*g_overrideArgs)[size_t(index - 1)];
    return AnsiString(ProcessArguments()[size_t(index)].c_str());
}

void SetCommandLineArguments(const std::vector<AnsiString>& args) {
    static std::vector<AnsiString> stored;
    stored = args;
    g_overrideArgs = &stored;
}
