// The printers' names asked through the helper process: what it answers is the list and the
// default, the print stack stays out of this process, and a helper that cannot answer leaves
// the question to this process. The cases run in order: the last one loads the print stack.
#include "platform/core/Strings.h"
#include "platform/ui/Printer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtPrintSupport/QPrinterInfo>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
    EXPECT_EQ(Names(printer), (std::vector<std::string>{"Office", "Lab/duplex", FilePrinterName}));
    EXPECT_EQ(printer->PrinterIndex(), 1);
    EXPECT_EQ(printer->PrinterName(), "Lab/duplex");

    // Without a default the first printer stands in; without printers there is none.
    SetPrinterQueryProgram(FakeHelper("printers-nodefault.sh", "printf 'printer\\tOffice\\nprinter\\tLab\\nend\\n'\n"));
    EXPECT_EQ(printer->PrinterName(), "Office");
    SetPrinterQueryProgram(FakeHelper("printers-none.sh", "printf 'end\\n'\n"));
    EXPECT_EQ(Names(printer), (std::vector<std::string>{FilePrinterName}));
    EXPECT_THROW(printer->PrinterName(), EPrinter);
    EXPECT_FALSE(PrintStackInProcess());
}

TEST_F(PrinterQuery, TheRealHelperAnswersWithoutLoadingThePrintStackHere) {
    SetPrinterQueryProgram(PICTAVO_PRINTER_QUERY);
    const std::vector<std::string> viaHelper = Names(Printer());
    EXPECT_FALSE(PrintStackInProcess());
    // The same stack asked here gives the same names.
    std::vector<std::string> here;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) here.push_back(name.toStdString());
    here.push_back(FilePrinterName);
    EXPECT_EQ(viaHelper, here);
}

TEST_F(PrinterQuery, AHelperThatCannotAnswerLeavesTheQuestionToThisProcess) {
    // Cut short (no "end"), failing, or missing: each is asked here instead of trusted.
    for (const AnsiString& helper : {FakeHelper("printers-cut.sh", "printf 'printer\\tGhost\\n'\n"),
                                     FakeHelper("printers-fails.sh", "printf 'printer\\tGhost\\nend\\n'; exit 3\n"),
                                     AnsiString("/nonexistent/pictavo-printers")}) {
        SetPrinterQueryProgram(helper);
        const std::vector<std::string> names = Names(Printer());
        EXPECT_EQ(std::count(names.begin(), names.end(), "Ghost"), 0) << helper.c_str();
        EXPECT_EQ(names.back(), FilePrinterName);
    }
    EXPECT_TRUE(PrintStackInProcess()) << "asked here";
}

}  // namespace
