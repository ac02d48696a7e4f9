#include "platform/ui/Printer.h"

#include "platform/core/LazyLibrary.h"
#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/system/Process.h"
#include "platform/ui/print/PrintModule.h"
#include "platform/ui/qt/QtText.h"

#include <QtCore/QDir>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

using namespace ui_detail;

namespace {

struct PdfSeam {
    AnsiString fileName;
    AnsiString printerName;
};

std::optional<PdfSeam>& Seam() {
    static std::optional<PdfSeam> seam;
    return seam;
}

// PICTAVO_PRINTERS=none: no printers, without asking the system (Qt's CUPS plug-in is not
// loaded); lets the start-up benchmark measure what the query costs.
bool SystemPrintersOff() {
    static const bool off = [] {
        const char* v = std::getenv("PICTAVO_PRINTERS");
        return v && std::strcmp(v, "none") == 0;
    }();
    return off;
}

AnsiString& QueryProgramSeam() {
    static AnsiString path;
    return path;
}

// The printer query helper lies beside the program's executable; PICTAVO_PRINTER_QUERY names
// another (a stand-in for a print service that does not answer).
AnsiString QueryProgram() {
    if (!QueryProgramSeam().IsEmpty()) return QueryProgramSeam();
    if (const char* other = std::getenv("PICTAVO_PRINTER_QUERY"); other && *other) return AnsiString(other);
    const std::string folder = TLazyLibrary::ExecutableFolder();
    if (folder.empty()) return AnsiString();
    return AnsiString((folder + kPrinterQueryProgramFile).c_str());
}

struct SystemPrinters {
    std::vector<AnsiString> names;
    AnsiString byDefault;
};

// Once the print stack is in this process (a document or a printer dialog loaded it),
// asking it directly costs nothing more.
bool PrintStackLoaded() {
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (cups) ::dlclose(cups);
    return cups != nullptr;
}

SystemPrinters AskHere() {
    QStringList names;
    QString byDefault;
    PrintModule().systemPrinters(names, byDefault);
    SystemPrinters found;
    found.byDefault = Ansi(byDefault);
    for (const QString& name : names) found.names.push_back(Ansi(name));
    return found;
}

// What the helper answered: the printers, or why there are none to trust.
struct ChildAnswer {
    enum Kind { Answered, Unanswered, Cancelled } kind = Unanswered;
    SystemPrinters printers;
};

// The same question answered by the helper in a child process, so that the print stack
// (Qt's CUPS plug-in, libcups with its TLS and Kerberos libraries) is not loaded into this
// one just to name the printer; Unanswered when the helper cannot answer. A print server that
// keeps the helper waiting past the limit answers no printers, as it would here. A byte or
// the end at cancelFd (when given) ends the wait at once and the helper with it: Cancelled.
ChildAnswer AskChild(const AnsiString& program, int cancelFd = -1) {
    if (program.IsEmpty() || ::access(program.c_str(), X_OK) != 0) return {};
    TPipe out;
    if (!out.Create()) return {};
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    TChildStart start;
    start.Program = program;
    start.StdIn = devNull;
    start.StdOut = out.WriteEnd();
    TChildProcess child;
    const bool started = child.Start(start);
    if (devNull >= 0) ::close(devNull);
    if (!started) return {};
    out.CloseWriteEnd();
    // A print server that does not answer holds the child, not this program, for long.
    constexpr int kLimitMs = 30000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    auto stop = [&child](ChildAnswer::Kind kind) {
        ::kill(child.Pid(), SIGKILL);
        child.WaitForEnd(kLimitMs);
        return ChildAnswer{kind, {}};
    };
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return stop(ChildAnswer::Answered);
        pollfd p[2] = {{out.ReadEnd(), POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(p, cancelFd >= 0 ? 2 : 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        if (cancelFd >= 0 && p[1].revents != 0) return stop(ChildAnswer::Cancelled);
        char buffer[4096];
        const int got = out.Read(buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    int exitCode = -1;
    child.WaitForEnd(kLimitMs);
    if (child.Poll(exitCode) != TChildProcess::csEnded || exitCode != 0) return {};
    ChildAnswer found;
    bool complete = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "end") complete = true;
        else if (line.rfind("printer\t", 0) == 0) found.printers.names.emplace_back(line.substr(8).c_str());
        else if (line.rfind("default\t", 0) == 0) found.printers.byDefault = line.substr(8).c_str();
    }
    if (!complete) return {};
    found.kind = ChildAnswer::Answered;
    return found;
}

SystemPrinters AskSystem(bool mayAskHelper) {
    if (mayAskHelper && !PrintStackLoaded()) {
        ChildAnswer answer = AskChild(QueryProgram());
        if (answer.kind == ChildAnswer::Answered) return answer.printers;
    }
    return AskHere();
}

// Whether a PDF writer finished the file: it ends with the trailer's "%%EOF" (and a line end).
bool PdfFileComplete(const AnsiString& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char tail[16] = {};
    struct stat st{};
    ssize_t got = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const off_t from = st.st_size > off_t(sizeof tail) ? st.st_size - off_t(sizeof tail) : 0;
        got = ::pread(fd, tail, sizeof tail, from);
    }
    ::close(fd);
    return got > 0 && std::string(tail, size_t(got)).find("%%EOF") != std::string::npos;
}

// Why a file was left unfinished, in the words a user looks for.
AnsiString UnfinishedFileReason(const AnsiString& fileName) {
    struct statvfs fs{};
    if (::statvfs(fileName.c_str(), &fs) == 0 && fs.f_bavail * fs.f_frsize < 1024 * 1024) return "the disk is full";
    return "it could not be written completely";
}

}  // namespace

struct TPrinter::Impl : TCanvasTarget {
    QImage* BeginDraw() override { return nullptr; }
    void EndDraw(const TRect&) override {}
    QPainter* Painter() override { return painter.isActive() ? &painter : nullptr; }

    TStringList names;
    AnsiString chosen;  // empty: the default printer
    // Holds the module's function: a document still open at exit is freed after the module's
    // table has gone.
    struct FreePrinter {
        void (*free)(QPrinter*);
        void operator()(QPrinter* p) const { free(p); }
    };
    std::unique_ptr<QPrinter, FreePrinter> printer;
    QPaintDevice* page = nullptr;  // the printer's
    QPainter painter;
    TCanvas canvas{this};

    // The names of the printers the system offers now, the default one's index. Only naming
    // the printer may ask the helper: the list and the choice serve a print or a printer
    // dialog, which load the print stack anyway.
    int Refresh(bool mayAskHelper = false, const SystemPrinters* answered = nullptr) {
        names.Clear();
        if (Seam()) {
            if (Seam()->printerName.IsEmpty()) return -1;
            names.Add(Seam()->printerName);
            return 0;
        }
        int byDefault = -1;
        if (!SystemPrintersOff()) {
            const SystemPrinters system = answered ? *answered : AskSystem(mayAskHelper);
            for (const AnsiString& name : system.names) {
                if (name == system.byDefault) byDefault = names.Count();
                names.Add(name);
            }
            if (byDefault < 0 && names.Count() > 0) byDefault = 0;
        }
        // The default only where nothing else can print: a print goes to a file when asked
        // to, or when no paper printer exists, as with a system's own PDF printer.
        names.Add(FilePrinterName);
        return byDefault >= 0 ? byDefault : names.Count() - 1;
    }
    AnsiString Name(bool mayAskHelper) {
        const int i = Current(mayAskHelper);
        if (i < 0) throw EPrinter("There is no default printer currently selected");
        return names[i];
    }
    int Current(bool mayAskHelper = false, const SystemPrinters* answered = nullptr) {
        const int byDefault = Refresh(mayAskHelper, answered);
        if (chosen.IsEmpty()) return byDefault;
        const int i = names.IndexOf(chosen);
        return i >= 0 ? i : byDefault;
    }
    // The name from the helper's answer, or (none) asked in this process.
    AnsiString NameOrNone(const SystemPrinters* answered) {
        try {
            const int i = Current(false, answered);
            return i >= 0 ? names[i] : AnsiString();
        } catch (const std::exception&) {
            return AnsiString();
        }
    }

    // The printer-name query off the main thread: its thread, the pipe that cancels it, and the
    // call that takes its answer.
    std::thread query;
    int cancel[2] = {-1, -1};
    std::atomic<bool> queryDone{true};
    std::function<void(const AnsiString&)> answerTo;

    // Wakes and waits for a query under way; its helper is killed.
    void StopQuery() {
        if (cancel[1] >= 0) {
            const char stop = 1;
            if (::write(cancel[1], &stop, 1) < 0) {
                // The read end is open until the thread is joined: a write cannot fail for want of it.
            }
        }
        if (query.joinable()) query.join();
        for (int& fd : cancel) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
};

TPrinter::TPrinter() : impl_(std::make_unique<Impl>()) {}

TPrinter::~TPrinter() {
    // Queued calls are not dropped here: at the program's end nothing runs them any more.
    impl_->StopQuery();
    if (impl_->painter.isActive()) impl_->painter.end();
}

TStrings* TPrinter::Printers() {
    impl_->Refresh();
    return &impl_->names;
}

int TPrinter::PrinterIndex() { return impl_->Current(); }

void TPrinter::SetPrinterIndex(int index) {
    if (index == -1) {
        impl_->chosen = AnsiString();
        return;
    }
    impl_->Refresh();
    if (index < 0 || index >= impl_->names.Count()) throw EPrinter("Printer selected is not valid");
    impl_->chosen = impl_->names[index];
}

AnsiString TPrinter::PrinterName() { return impl_->Name(true); }

void TPrinter::RequestPrinterName(std::function<void(const AnsiString&)> done) {
    const AnsiString program = QueryProgram();
    // Nothing to wait for: the test's printer, no system printers, or no helper to ask (the
    // question is then this process's own, as a print asks it).
    if (Seam() || SystemPrintersOff() || program.IsEmpty() || ::access(program.c_str(), X_OK) != 0) {
        done(impl_->NameOrNone(nullptr));
        return;
    }
    impl_->answerTo = std::move(done);
    if (!impl_->queryDone) return;  // the query under way answers the latest caller
    impl_->StopQuery();
    if (::pipe2(impl_->cancel, O_CLOEXEC) != 0) {
        impl_->cancel[0] = impl_->cancel[1] = -1;
        std::function<void(const AnsiString&)> answer = std::move(impl_->answerTo);
        answer(impl_->NameOrNone(nullptr));
        return;
    }
    impl_->queryDone = false;
    const int cancelFd = impl_->cancel[0];
    impl_->query = std::thread([this, program, cancelFd] {
        ChildAnswer answer = AskChild(program, cancelFd);
        if (answer.kind != ChildAnswer::Cancelled) {
            TThread::Queue(nullptr, [this, answer] {
                impl_->StopQuery();
                impl_->queryDone = true;
                std::function<void(const AnsiString&)> done = std::move(impl_->answerTo);
                impl_->answerTo = nullptr;
                // A helper that cannot answer leaves the question to this process.
                const AnsiString name =
                    impl_->NameOrNone(answer.kind == ChildAnswer::Answered ? &answer.printers : nullptr);
                if (done) done(name);
            }, this);
        }
    });
}

void TPrinter::CancelPrinterQuery() {
    impl_->StopQuery();
    RemoveQueuedEvents(this);
    impl_->queryDone = true;
    impl_->answerTo = nullptr;
}

bool TPrinter::PrinterQueryRunning() const { return !impl_->queryDone; }

AnsiString TPrinter::ChosenPrinter() const { return impl_->chosen; }

void TPrinter::SetChosenPrinter(const AnsiString& name) { impl_->chosen = name; }

void TPrinter::BeginDoc() {
    if (Printing()) throw EPrinter("Printing in progress");
    const AnsiString name = impl_->Name(false);
    TPrintSettings settings;
    AnsiString file;
    if (Seam()) {
        settings.toFile = true;
        settings.fileName = QStr(Seam()->fileName);
    } else if (name == FilePrinterName) {
        file = ReserveFreeName(PdfFileName());
        if (file.IsEmpty()) throw EPrinter("Cannot write the file \"" + PdfFileName() + "\": " + strerror(errno));
        settings.toFile = true;
        settings.fileName = QStr(file);
    } else {
        settings.printerName = QStr(name);
    }
    settings.landscape = orientation_ == poLandscape;
    settings.copies = copies_;
    // The reserved name goes again when no document comes into it.
    auto unreserve = [&file] {
        if (!file.IsEmpty()) ::unlink(file.c_str());
    };
    const TPrintModule& module = PrintModule();
    std::unique_ptr<QPrinter, Impl::FreePrinter> printer(module.newDocumentPrinter(settings, QStr(title_)),
                                                         Impl::FreePrinter{module.freePrinter});
    if (!printer) {
        unreserve();
        throw EPrinter("The printer \"" + name + "\" is not available");
    }
    QPaintDevice* page = module.device(printer.get());
    if (!impl_->painter.begin(page)) {
        unreserve();
        throw EPrinter(Seam() || name == FilePrinterName
                           ? "Cannot write the file \"" + (Seam() ? Seam()->fileName : file) + "\""
                           : "The printer \"" + name + "\" cannot start a document");
    }
    impl_->printer = std::move(printer);
    impl_->page = page;
    documentFile_ = file;
}

void TPrinter::EndDoc() {
    if (!Printing()) throw EPrinter("Printer is not currently printing");
    impl_->painter.end();
    impl_->printer.reset();
    impl_->page = nullptr;
    // The PDF writer reports no failed write (a full disk leaves a file cut short, or empty):
    // the file itself tells whether it was finished.
    const AnsiString file = Seam() ? Seam()->fileName : documentFile_;
    if (!file.IsEmpty() && !PdfFileComplete(file)) {
        const AnsiString reason = UnfinishedFileReason(file);
        if (!documentFile_.IsEmpty()) ::unlink(documentFile_.c_str());
        documentFile_ = AnsiString();
        throw EPrinter("Cannot write the file \"" + file + "\": " + reason);
    }
    lastDocumentFile_ = documentFile_;
    // A printer makes the copies; a PDF file holds one.
    lastDocumentCopies_ = documentFile_.IsEmpty() ? copies_ : 1;
    ++endedDocuments_;
}

void TPrinter::Abort() {
    if (!Printing()) return;
    PrintModule().abort(impl_->printer.get());
    impl_->painter.end();
    impl_->printer.reset();
    impl_->page = nullptr;
}

bool TPrinter::Printing() const { return impl_->painter.isActive(); }

namespace {

// An earlier printout is never replaced: "print.pdf", then "print 002.pdf", "print 003.pdf"
// (as saved names are numbered); the i-th name of that series, from 1.
std::string PrintoutName(const std::string& path, int i) {
    if (i == 1) return path;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    char number[8];
    std::snprintf(number, sizeof number, " %03d", i);
    return hasExt ? path.substr(0, dot) + number + path.substr(dot) : path + number;
}

constexpr int kPrintoutNames = 9999;

}  // namespace

AnsiString TPrinter::NextPrintoutFile(const AnsiString& wanted) {
    for (int i = 1; i <= kPrintoutNames; ++i) {
        const std::string candidate = PrintoutName(wanted.str(), i);
        struct stat st{};
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) return candidate.c_str();
    }
    return AnsiString();
}

AnsiString TPrinter::ReserveFreeName(const AnsiString& wanted) {
    // The name is taken by creating it, so that a file or a link that appears at the name
    // meanwhile is passed over, never written through.
    for (int i = 1; i <= kPrintoutNames; ++i) {
        const std::string candidate = PrintoutName(wanted.str(), i);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate.c_str();
        }
        if (errno != EEXIST) return AnsiString();
    }
    errno = EEXIST;
    return AnsiString();
}

AnsiString TPrinter::PdfFileName() const {
    if (!outputFileName_.IsEmpty()) return outputFileName_;
    return Ansi(QDir::home().filePath("print.pdf"));
}

int TPrinter::PageWidth() const { return Printing() ? impl_->page->width() : 0; }
int TPrinter::PageHeight() const { return Printing() ? impl_->page->height() : 0; }
int TPrinter::DpiX() const { return Printing() ? impl_->page->logicalDpiX() : 0; }
int TPrinter::DpiY() const { return Printing() ? impl_->page->logicalDpiY() : 0; }

TCanvas* TPrinter::Canvas() { return &impl_->canvas; }

TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

void SetPrinterQueryProgram(const AnsiString& path) { QueryProgramSeam() = path; }

void SetPrinterOutputFile(const AnsiString& fileName, const AnsiString& printerName) {
    if (fileName.IsEmpty()) Seam().reset();
    else Seam() = PdfSeam{fileName, printerName};
}
