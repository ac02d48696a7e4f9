#include "platform/ui/testing/PdfPages.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

namespace uitest {

std::string PdfInfo(const std::string& pdfFile) {
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdfFile)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

QImage RenderPdfPage(const std::string& pdfFile, int dpi) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString base = dir.filePath("page");
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", "-png",
                         QString::fromStdString(pdfFile), base});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

PdfPageSize PdfPageSizeOf(const std::string& pdfFile) {
    const std::string info = PdfInfo(pdfFile);
    const size_t at = info.find("Page size:");
    PdfPageSize size;
    if (at == std::string::npos) return size;
    // "Page size:       595.276 x 841.89 pts (A4)"
    const QString line = QString::fromStdString(info.substr(at + 10, info.find('\n', at) - at - 10)).trimmed();
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    if (parts.size() >= 3 && parts[1] == "x") {
        size.width = parts[0].toDouble();
        size.height = parts[2].toDouble();
    }
    return size;
}

}  // namespace uitest
