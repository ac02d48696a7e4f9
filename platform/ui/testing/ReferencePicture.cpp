// Pictures of controls compared with reference pictures, within a tolerance.
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/testsupport/TestArtifacts.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <filesystem>

namespace uitest {

namespace {

std::string CurrentTestName() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : "no-test";
}

std::string BaseName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

void GrabControl(TControl* c, TBitmap* out) {
    QImage image = c->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImageToBitmap(image, out, pf32bit);
}

bool WindowPixels(TControl* c, TBitmap* out) {
    QWidget* w = c->Widget();
    QBackingStore* store = w->window()->backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!image) return false;
    const QRect area(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    QImageToBitmap(image->copy(area).convertToFormat(QImage::Format_RGB32), out, pf32bit);
    return true;
}

::testing::AssertionResult MatchesReferencePicture(const TBitmap& actual, const std::string& referencePath,
                                                   int tolerance, int maxBadPixels) {
    const QImage a = BitmapToQImage(actual).convertToFormat(QImage::Format_RGB32);
    const char* update = std::getenv("PICTAVO_UPDATE_REFERENCE_PICTURES");
    if (update && *update && std::string(update) != "0") {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path(), ec);
        if (!a.save(QString::fromStdString(referencePath), "PNG"))
            return ::testing::AssertionFailure() << "cannot write the reference picture " << referencePath;
        return ::testing::AssertionSuccess();
    }
    const std::string dir = testsupport::ArtifactDir(CurrentTestName());
    const std::string base = BaseName(referencePath);
    QImage e(QString::fromStdString(referencePath));
    if (e.isNull()) {
        a.save(QString::fromStdString(dir + base + "-actual.png"), "PNG");
        return ::testing::AssertionFailure() << "no reference picture " << referencePath
                                             << " (PICTAVO_UPDATE_REFERENCE_PICTURES=1 writes it); actual picture in "
                                             << dir;
    }
    e = e.convertToFormat(QImage::Format_RGB32);
    int bad = 0;
    QImage diff;
    if (e.size() == a.size()) {
        diff = QImage(a.size(), QImage::Format_RGB32);
        diff.fill(Qt::black);
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* pe = reinterpret_cast<const QRgb*>(e.constScanLine(y));
            QRgb* pd = reinterpret_cast<QRgb*>(diff.scanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                const int d = std::max({std::abs(qRed(pa[x]) - qRed(pe[x])), std::abs(qGreen(pa[x]) - qGreen(pe[x])),
                                        std::abs(qBlue(pa[x]) - qBlue(pe[x]))});
                if (d > tolerance) {
                    ++bad;
                    pd[x] = qRgb(255, 0, 0);
                }
            }
        }
        if (bad <= maxBadPixels) return ::testing::AssertionSuccess();
    }
    a.save(QString::fromStdString(dir + base + "-actual.png"), "PNG");
    e.save(QString::fromStdString(dir + base + "-expected.png"), "PNG");
    if (!diff.isNull()) diff.save(QString::fromStdString(dir + base + "-diff.png"), "PNG");
    auto failure = ::testing::AssertionFailure();
    if (e.size() != a.size())
        failure << "size " << a.width() << "x" << a.height() << " differs from the reference's " << e.width() << "x"
                << e.height();
    else
        failure << bad << " pixels differ by more than " << tolerance;
    return failure << "; pictures in " << dir;
}

}  // namespace uitest
