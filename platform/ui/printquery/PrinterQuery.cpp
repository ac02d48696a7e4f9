// pictavo-printers: the system's printers as the print stack names them, for a program that
// wants the names without loading that stack (Qt's CUPS plug-in, libcups and its TLS and
// Kerberos libraries stay resident once loaded). One line per printer, "printer\t<name>",
// then "default\t<name>" when there is a default one, then "end". Other output (library
// warnings) is no answer line and the reader skips it.
#include <QtCore/QCoreApplication>
#include <QtPrintSupport/QPrinterInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const QString fallback = QPrinterInfo::defaultPrinterName();
    for (const QString& name : names) std::printf("printer\t%s\n", name.toUtf8().constData());
    if (!fallback.isEmpty()) std::printf("default\t%s\n", fallback.toUtf8().constData());
    std::printf("end\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
