// The pick cursor keeps its picture's transparency: a cross-hair the user sees through, not
// a square hiding what is picked.
#include "capture/CaptureOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/qt/UiPrivate.h"

#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

namespace {

TEST(PickCursor, KeepsThePicturesAlphaAndHotSpot) {
    LoadCapturePickCursor();
    const QCursor cursor = ui_detail::CursorFor(crCapturePick);
    const QImage shown = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage(":/pictavo/cursors/CURSOR_1.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << "the PNG's HotSpot text";
    int seeThrough = 0, wrong = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            seeThrough += qAlpha(drawn.pixel(x, y)) == 0;
            const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
            // Colours only count where the pixel shows.
            wrong += qAlpha(a) != qAlpha(b) || (qAlpha(b) && (a & 0xFFFFFFu) != (b & 0xFFFFFFu));
        }
    EXPECT_GT(seeThrough, drawn.width() * drawn.height() / 2) << "the picture is mostly transparent";
    EXPECT_EQ(wrong, 0) << "pixels whose alpha or colour changed";
}

}  // namespace
