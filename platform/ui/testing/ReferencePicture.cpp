// Pictures of controls compared with reference pictures, within a tolerance.
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/testsupport/TestArtifacts.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QWindow>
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

namespace {

bool UpdatingReferences() {
    const char* update = std::getenv("PICTAVO_UPDATE_REFERENCE_PICTURES");
    return update && *update && std::string(update) != "0";
}

// Pixels of a that differ from e by more than tolerance in a channel, marked red in diff;
// -1 when the sizes differ.
int CountBadPixels(const QImage& a, const QImage& e, int tolerance, QImage* diff) {
    if (e.size() != a.size()) return -1;
    if (diff) {
        *diff = QImage(a.size(), QImage::Format_RGB32);
        diff->fill(Qt::black);
    }
    int bad = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pe = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        QRgb* pd = diff ? reinterpret_cast<QRgb*>(diff->scanLine(y)) : nullptr;
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pe[x])), std::abs(qGreen(pa[x]) - qGreen(pe[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pe[x]))});
            if (d > tolerance) {
                ++bad;
                if (pd) pd[x] = qRgb(255, 0, 0);
            }
        }
    }
    return bad;
}

QImage ReferenceImage(const std::string& referencePath) {
    QImage e(QString::fromStdString(referencePath));
    return e.isNull() ? e : e.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

::testing::AssertionResult MatchesReferencePicture(const TBitmap& actual, const std::string& referencePath,
                                                   int tolerance, int maxBadPixels) {
    const QImage a = BitmapToQImage(actual).convertToFormat(QImage::Format_RGB32);
    if (UpdatingReferences()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path(), ec);
        if (!a.save(QString::fromStdString(referencePath), "PNG"))
            return ::testing::AssertionFailure() << "cannot write the reference picture " << referencePath;
        return ::testing::AssertionSuccess();
    }
    const std::string dir = testsupport::ArtifactDir(CurrentTestName());
    const std::string base = BaseName(referencePath);
    const QImage e = ReferenceImage(referencePath);
    if (e.isNull()) {
        a.save(QString::fromStdString(dir + base + "-actual.png"), "PNG");
        return ::testing::AssertionFailure() << "no reference picture " << referencePath
                                             << " (PICTAVO_UPDATE_REFERENCE_PICTURES=1 writes it); actual picture in "
                                             << dir;
    }
    QImage diff;
    const int bad = CountBadPixels(a, e, tolerance, &diff);
    if (bad >= 0 && bad <= maxBadPixels) return ::testing::AssertionSuccess();
    a.save(QString::fromStdString(dir + base + "-actual.png"), "PNG");
    e.save(QString::fromStdString(dir + base + "-expected.png"), "PNG");
    if (!diff.isNull()) diff.save(QString::fromStdString(dir + base + "-diff.png"), "PNG");
    auto failure = ::testing::AssertionFailure();
    if (bad < 0)
        failure << "size " << a.width() << "x" << a.height() << " differs from the reference's " << e.width() << "x"
                << e.height();
    else
        failure << bad << " pixels differ by more than " << tolerance;
    return failure << "; pictures in " << dir;
}

::testing::AssertionResult ShowsReferencePicture(TControl* c, const std::string& referencePath, int tolerance,
                                                 int maxBadPixels, int timeoutMs) {
    TBitmap shot;
    const QImage e = ReferenceImage(referencePath);
    if (!UpdatingReferences() && !e.isNull()) {
        // Idle updates (enabled states, late layouts) can trail the first paints on a
        // loaded machine: judged once the picture matches, else when the time is up.
        const bool matched = WaitUntil(
            [&] {
                GrabControl(c, &shot);
                const int bad =
                    CountBadPixels(BitmapToQImage(shot).convertToFormat(QImage::Format_RGB32), e, tolerance, nullptr);
                return bad >= 0 && bad <= maxBadPixels;
            },
            timeoutMs);
        if (matched) return ::testing::AssertionSuccess();
        return MatchesReferencePicture(shot, referencePath, tolerance, maxBadPixels);
    }
    // Nothing to match: the picture kept is the one that stays the same across a round of
    // every pending event (the window exposed, layouts done, idle updates made).
    QImage last;
    const bool settled = WaitUntil(
        [&] {
            const QWindow* window = c->Widget()->window()->windowHandle();
            if (!window || !window->isExposed()) return false;
            GrabControl(c, &shot);
            const QImage now = BitmapToQImage(shot);
            const bool same = now == last;
            last = now;
            return same;
        },
        timeoutMs);
    if (!settled)
        return ::testing::AssertionFailure() << "the picture for " << referencePath << " did not settle in " << timeoutMs
                                             << " ms";
    return MatchesReferencePicture(shot, referencePath, tolerance, maxBadPixels);
}

}  // namespace uitest
