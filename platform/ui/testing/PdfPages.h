#pragma once
// Reading back what a test printed into a PDF file (Printer()'s test output), with
// poppler's command-line tools.

#include <QtGui/QImage>

#include <string>

namespace uitest {

// pdfinfo's report ("Pages:", "Page size:", "Title:" ...); empty when it failed.
std::string PdfInfo(const std::string& pdfFile);
// Page 1 of the PDF rendered at dpi; null when it failed.
QImage RenderPdfPage(const std::string& pdfFile, int dpi);
// The page size in points from pdfinfo (0 x 0 when unknown).
struct PdfPageSize {
    double width = 0, height = 0;
};
PdfPageSize PdfPageSizeOf(const std::string& pdfFile);

}  // namespace uitest
