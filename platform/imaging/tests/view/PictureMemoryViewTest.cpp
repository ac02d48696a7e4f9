// The clipboard and the view when memory for a picture cannot be had, and pictures that
// another program puts on the clipboard.
#include "platform/core/Streams.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/tests/view/ViewTestUtil.h"
#include "platform/testsupport/AddressSpaceLimit.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <zlib.h>

#include <cstdlib>
#include <string>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// The picture's bytes in a file format, as another program offers them.
QByteArray Encoded(const TIEBitmap& picture, TIOFileType type) {
    TIEBitmap copy;
    copy.Assign(&picture);
    TMemoryStream out;
    TImageEnIO(&copy).SaveToStream(&out, type);
    return QByteArray(static_cast<const char*>(out.Memory()), qsizetype(out.Size()));
}

// Another program's clipboard: only the formats given, nothing of this program's own.
void Offer(const char* mimeType, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

TEST(PictureMemoryView, ACopyShortOfMemoryLeavesTheClipboardAndThePicture) {
    TIEBitmap picture;
    FillPattern(&picture, 300, 200);
    picture.SetAlpha(5, 5, 10);
    TIEBitmap before;
    before.Assign(&picture);
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    for (const bool withAlpha : {false, true}) {
        const TPictureMemoryBudget budget(64 * 1024);
        try {
            IESetClipboardImage(&picture, withAlpha, withAlpha ? &before : nullptr);
            ADD_FAILURE() << "the copy went through";
        } catch (const EPictureMemory& e) {
            EXPECT_EQ(e.Width, 300);
            EXPECT_EQ(e.Height, 200);
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
        EXPECT_TRUE(BitmapCompareXEx(&picture, &before));
    }
}

// What crashed: the copy for the clipboard was written through memory that was never had.
TEST(PictureMemoryView, ACopyBeyondTheAddressSpaceRaisesRatherThanCrashes) {
    if (!testsupport::kAddressSpaceLimitsWork) GTEST_SKIP() << testsupport::kNoAddressSpaceLimits;
    EXPECT_EXIT(
        {
            TIEBitmap picture(9000, 9000);  // 243 MB; its copy for the clipboard needs 324 MB more
            if (!testsupport::LimitAddressSpace(size_t(128) << 20)) std::exit(2);
            try {
                IESetClipboardImage(&picture, false);
            } catch (const EPictureMemory& e) {
                std::exit(e.Width == 9000 && e.Height == 9000 ? 0 : 3);
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Qt's own reader refuses pictures of more than 128 MB: this one takes 192 MB as Qt holds it.
TEST(PictureMemoryView, AnotherProgramsLargePictureIsPasted) {
    TIEBitmap picture(8000, 6000);
    picture.Fill(0x3060C0);
    picture.SetPixels(7999, 5999, TRGB{1, 2, 3});
    Offer("image/png", Encoded(picture, ioPNG));
    ASSERT_TRUE(TImageEnProc::IsClipboardAvailable());
    TIEBitmap pasted;
    ASSERT_TRUE(IEGetClipboardImage(&pasted));
    ASSERT_EQ(pasted.Width(), 8000);
    ASSERT_EQ(pasted.Height(), 6000);
    EXPECT_EQ(pasted.GetPixels(10, 10), (TRGB{0x30, 0x60, 0xC0}));
    EXPECT_EQ(pasted.GetPixels(7999, 5999), (TRGB{1, 2, 3}));
    EXPECT_FALSE(pasted.HasAlphaChannel());
}

TEST(PictureMemoryView, APictureThatCannotBePastedSaysWhyAndChangesNothing) {
    TIEBitmap small;
    FillPattern(&small, 40, 30);
    small.SetAlpha(1, 1, 0);
    struct Case {
        const char* what;
        const char* mimeType;
        QByteArray bytes;
        const char* why;
    } const cases[] = {
        {"damaged", "image/png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'), "PNG"},
        {"too large", "image/png", [] {
             // A header that promises 40000 x 40000 pixels, its checksum made again.
             TIEBitmap one(1, 1);
             QByteArray bytes = Encoded(one, ioPNG);
             const uchar size[] = {0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40};
             bytes.replace(16, 8, reinterpret_cast<const char*>(size), 8);
             const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17);
             const char sum[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
             bytes.replace(29, 4, sum, 4);
             return bytes;
         }(),
         "40000 x 40000"},
    };
    for (const Case& c : cases) {
        Offer(c.mimeType, c.bytes);
        TIEBitmap kept;
        kept.Assign(&small);
        try {
            IEGetClipboardImage(&kept);
            ADD_FAILURE() << c.what << ": pasted";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.str().find(c.why), std::string::npos) << c.what << ": " << e.Message.str();
        }
        EXPECT_TRUE(BitmapCompareXEx(&kept, &small)) << c.what;
    }
    // A picture in a format with alpha keeps it; one where every pixel is opaque has none.
    Offer("image/png", Encoded(small, ioPNG));
    TIEBitmap pasted;
    ASSERT_TRUE(IEGetClipboardImage(&pasted));
    EXPECT_EQ(pasted.GetAlpha(1, 1), 0);
    EXPECT_EQ(pasted.GetPixels(2, 3), small.GetPixels(2, 3));
}

// A view whose back buffer cannot be had keeps what it showed and says so once, after the
// paint, however often it is painted meanwhile.
TEST(PictureMemoryView, APaintShortOfMemorySaysSoOnceAfterThePaint) {
    ViewHost<> host(160, 120, true);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 300, 200);
    v->ImageChange();
    v->Update();
    uitest::ProcessEvents();
    const size_t boxes = uitest::ShownMessageBoxes().size();
    uitest::ScriptMessageBoxes({mrOk});
    {
        const TPictureMemoryBudget budget(1024);
        v->SetBounds(0, 0, 150, 110);  // a new back buffer
        for (int i = 0; i < 3; ++i) {
            v->Invalidate();
            v->Update();
            uitest::ProcessEvents();
        }
        ASSERT_TRUE(uitest::WaitUntil([&] { return uitest::ShownMessageBoxes().size() > boxes; }));
        for (int i = 0; i < 3; ++i) {
            v->Invalidate();
            v->Update();
            uitest::ProcessEvents();
        }
    }
    const auto& shown = uitest::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), boxes + 1);
    EXPECT_EQ(shown.back().Text.str().rfind("Not enough memory for a picture of 150 x 110 pixels", 0), 0u)
        << shown.back().Text.str();
    v->Invalidate();
    v->Update();
    uitest::ProcessEvents();
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1) << "painted again once the memory is there";
}
