// The printer named through the helper process: its answer gives the default printer (else the
// first one, else the file destination), the print stack stays out of this process, and a
// helper that cannot answer leaves the question to this process. Each case runs in a process
// of its own (cmake/PictavoTest.cmake), which has not loaded the print stack yet.
#include "platform/core/Strings.h"
#include "platform/ui/Printer.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtPrintSupport/QPrinterInfo>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

namespace {

bool PrintStackInProcess() {
    void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (cups) ::dlclose(cups);
    return cups != nullptr;
}

std::vector<std::string> Names(TPrinter* printer) {
    std::vector<std::string> names;
    TStrings* list = printer->Printers();
    for (int i = 0; i < list->Count(); ++i) names.push_back((*list)[i].c_str());
    return names;
}

// A helper script with this body, in the temporary folder.
AnsiString FakeHelper(const char* name, const std::string& body) {
    const QString path = QDir::temp().filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("#!/bin/sh\n" + body).c_str());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path.toUtf8().constData();
}

class PrinterQuery : public ::testing::Test {
protected:
    void TearDown() override {
        Printer()->CancelPrinterQuery();
        Printer()->SetPrinterIndex(-1);
        SetPrinterQueryProgram("");
    }
};

TEST_F(PrinterQuery, TheHelpersAnswerNamesThePrintersAndTheDefaultOne) {
    ASSERT_FALSE(PrintStackInProcess()) << "nothing before loaded the print stack";
    SetPrinterQueryProgram(FakeHelper("printers-two.sh",
                                      "echo 'a warning on the way'\n"
                                      "printf 'printer\\tOffice\\nprinter\\tLab/duplex\\ndefault\\tLab/duplex\\nend\\n'\n"));
    TPrinter* printer = Printer();
    EXPECT_EQ(printer->PrinterName(), "Lab/duplex");

    // Without a default the first printer stands in; without printers the file destination
    // does, as a system's own PDF printer would.
    SetPrinterQueryProgram(FakeHelper("printers-nodefault.sh", "printf 'printer\\tOffice\\nprinter\\tLab\\nend\\n'\n"));
    EXPECT_EQ(printer->PrinterName(), "Office");
    SetPrinterQueryProgram(FakeHelper("printers-none.sh", "printf 'end\\n'\n"));
    EXPECT_EQ(printer->PrinterName(), FilePrinterName);
    EXPECT_FALSE(PrintStackInProcess());
}

// A helper's process id, once its script wrote it to pidFile.
pid_t HelperPid(const std::string& pidFile) {
    pid_t pid = 0;
    EXPECT_TRUE(uitest::WaitUntil([&] { return (std::ifstream(pidFile) >> pid) && pid > 0; }));
    return pid;
}

// Asked off the calling thread: a helper that never answers holds nothing, and a cancel ends
// the wait and the helper at once, its answer never coming.
TEST_F(PrinterQuery, AQueryThatNeverAnswersWaitsOffTheCallersThreadUntilCancelled) {
    const std::string pidFile = QDir::temp().filePath("printers-hung.pid").toStdString();
    std::remove(pidFile.c_str());
    SetPrinterQueryProgram(FakeHelper("printers-hung.sh", "echo $$ > '" + pidFile + ".tmp'\nmv '" + pidFile + ".tmp' '" +
                                                             pidFile + "'\nexec sleep 600\n"));
    TPrinter* printer = Printer();
    int answers = 0;
    printer->RequestPrinterName([&](const AnsiString&) { ++answers; });
    EXPECT_TRUE(printer->PrinterQueryRunning());
    const pid_t helper = HelperPid(pidFile);
    ASSERT_GT(helper, 0);
    EXPECT_EQ(::kill(helper, 0), 0) << "the helper still waits";
    printer->CancelPrinterQuery();
    EXPECT_FALSE(printer->PrinterQueryRunning());
    EXPECT_NE(::kill(helper, 0), 0) << "ended and reaped with the query";
    uitest::ProcessEvents();
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(PrintStackInProcess());
}

// Requests while a query runs start no second one: the answer goes once, to the latest caller,
// on the main thread.
TEST_F(PrinterQuery, RequestsDuringAQueryShareItsAnswer) {
    const QString go = QDir::temp().filePath("printers-go"), runs = QDir::temp().filePath("printers-runs");
    QFile::remove(go);
    QFile::remove(runs);
    SetPrinterQueryProgram(FakeHelper("printers-later.sh", "echo run >> '" + runs.toStdString() + "'\nwhile [ ! -e '" +
                                                               go.toStdString() + "' ]; do sleep 0.05; done\n"
                                                               "printf 'printer\\tOffice\\ndefault\\tOffice\\nend\\n'\n"));
    TPrinter* printer = Printer();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> first, latest;
    printer->RequestPrinterName([&](const AnsiString& name) { first.push_back(name.c_str()); });
    printer->RequestPrinterName([&](const AnsiString& name) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        latest.push_back(name.c_str());
    });
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !printer->PrinterQueryRunning(); }));
    EXPECT_EQ(latest, std::vector<std::string>{"Office"});
    EXPECT_TRUE(first.empty());
    QFile count(runs);
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    EXPECT_EQ(count.readAll(), "run\n") << "one helper for both";
    EXPECT_FALSE(PrintStackInProcess());
}

// The name, or "" when there is none.
std::string NameOrNone() {
    try {
        return Printer()->PrinterName().c_str();
    } catch (const EPrinter&) {
        return "";
    }
}

TEST_F(PrinterQuery, TheRealHelperAnswersWithoutLoadingThePrintStackHere) {
    SetPrinterQueryProgram(PICTAVO_PRINTER_QUERY);
    const std::string viaHelper = NameOrNone();
    EXPECT_FALSE(PrintStackInProcess());
    // The same stack asked here names the same printer.
    const std::vector<std::string> here = Names(Printer());
    EXPECT_TRUE(PrintStackInProcess());
    const QString fallback = QPrinterInfo::defaultPrinterName();
    const std::string expected = !fallback.isEmpty() ? fallback.toStdString() : here.front();
    EXPECT_EQ(viaHelper, expected);
}

// Cut short (no "end"), failing, or missing: each is asked here instead of trusted.
struct Unanswered {
    const char* name;
    const char* body;  // null: no such helper
};
void PrintTo(const Unanswered& c, std::ostream* os) { *os << c.name; }

class PrinterQueryUnanswered : public PrinterQuery, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(PrinterQueryUnanswered, LeavesTheQuestionToThisProcess) {
    ASSERT_FALSE(PrintStackInProcess());
    const Unanswered c = GetParam();
    SetPrinterQueryProgram(c.body ? FakeHelper((std::string("printers-") + c.name + ".sh").c_str(), c.body) : AnsiString("/nonexistent/pictavo-printers"));
    EXPECT_NE(NameOrNone(), "Ghost");
    EXPECT_TRUE(PrintStackInProcess()) << "asked here";
}

INSTANTIATE_TEST_SUITE_P(Helpers, PrinterQueryUnanswered,
                         ::testing::Values(Unanswered{"cut", "printf 'printer\\tGhost\\ndefault\\tGhost\\n'\n"},
                                           Unanswered{"fails", "printf 'printer\\tGhost\\nend\\n'; exit 3\n"},
                                           Unanswered{"missing", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
