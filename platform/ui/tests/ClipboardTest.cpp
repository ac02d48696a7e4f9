// The clipboard in the process: text, pictures, the program's own formats and file lists
// go on and come back; Open and Close gather several formats into one content.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace {

struct ClipboardFixture : ::testing::Test {
    void SetUp() override { Clipboard()->Clear(); }
    void TearDown() override { Clipboard()->Clear(); }
};

TEST_F(ClipboardFixture, TextGoesOnAndComesBack) {
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    Clipboard()->SetAsText("http://example.com/\xC3\xA9");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "http://example.com/\xC3\xA9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("http://example.com/\xC3\xA9"));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST_F(ClipboardFixture, PicturesKeepTheirPixels) {
    TBitmap source(7, 5, pf24bit);  // odd width: rows are padded
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) source.SetPixel(x, y, TColor(RGB(uint8_t(x * 30), uint8_t(y * 50), 200)));
    Clipboard()->Assign(&source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT)) << "a new content, the text is gone";
    TBitmap back;
    back.Assign(Clipboard());
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) ASSERT_EQ(back.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
    Clipboard()->Clear();
    back.Assign(Clipboard());
    EXPECT_TRUE(back.Empty());
}

TEST_F(ClipboardFixture, TheProgramsFormatsTravelAsBytes) {
    const UINT objects = RegisterClipboardFormat("Pictavo Objects");
    EXPECT_GE(objects, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("pictavo objects"), objects) << "the same name, any case";
    EXPECT_NE(RegisterClipboardFormat("Other"), objects);
    const std::string bytes("\x00\x01\xFFobj", 6);
    Clipboard()->SetBuffer(objects, bytes.data(), int(bytes.size()));
    EXPECT_TRUE(Clipboard()->HasFormat(objects));
    EXPECT_EQ(Clipboard()->GetBuffer(objects), bytes);
    const UINT png = RegisterClipboardFormat("image/png");
    EXPECT_EQ(ClipboardFormatMimeType(png), "image/png") << "a MIME type stays one";
    EXPECT_THROW(Clipboard()->SetBuffer(0xBEEF, "x", 1), EConvertError);
}

TEST_F(ClipboardFixture, FileListsAreWhatFileManagersPaste) {
    Clipboard()->SetFiles({"/tmp/shots/a b.png", "/tmp/shots/\xC3\xA9.png"});
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(QString::fromUtf8(d->data("text/uri-list")),
              "file:///tmp/shots/a%20b.png\r\nfile:///tmp/shots/%C3%A9.png\r\n");
    EXPECT_EQ(QString::fromUtf8(d->data("x-special/gnome-copied-files")),
              "copy\nfile:///tmp/shots/a%20b.png\nfile:///tmp/shots/%C3%A9.png");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_HDROP));
    EXPECT_EQ(Clipboard()->Files(), (std::vector<AnsiString>{"/tmp/shots/a b.png", "/tmp/shots/\xC3\xA9.png"}));
    EXPECT_FALSE(Clipboard()->FilesCut());
    EXPECT_FALSE(d->hasFormat("application/x-kde-cutselection"));

    Clipboard()->SetFiles({"/tmp/shots/c.png"}, true);
    d = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(QString::fromUtf8(d->data("x-special/gnome-copied-files")), "cut\nfile:///tmp/shots/c.png");
    EXPECT_EQ(QString::fromUtf8(d->data("application/x-kde-cutselection")), "1");
    EXPECT_TRUE(Clipboard()->FilesCut());

    // What file managers put there for "cut": GNOME's list, or KDE's URIs with the mark.
    auto* cut = new QMimeData;
    cut->setData("x-special/gnome-copied-files", "cut\nfile:///home/u/x.jpg\nhttp://not/a/file\n");
    QGuiApplication::clipboard()->setMimeData(cut);
    EXPECT_EQ(Clipboard()->Files(), (std::vector<AnsiString>{"/home/u/x.jpg"}));
    EXPECT_TRUE(Clipboard()->FilesCut());
    auto* kde = new QMimeData;
    kde->setUrls({QUrl("file:///home/u/y.jpg")});
    kde->setData("application/x-kde-cutselection", "1");
    QGuiApplication::clipboard()->setMimeData(kde);
    EXPECT_EQ(Clipboard()->Files(), (std::vector<AnsiString>{"/home/u/y.jpg"}));
    EXPECT_TRUE(Clipboard()->FilesCut());
    Clipboard()->SetAsText("no files");
    EXPECT_FALSE(Clipboard()->FilesCut());
}

TEST_F(ClipboardFixture, OpenAndCloseGatherOneContent) {
    Clipboard()->SetAsText("old");
    const UINT objects = RegisterClipboardFormat("Pictavo Objects");
    Clipboard()->Open();
    Clipboard()->SetBuffer(objects, "obj", 3);
    Clipboard()->Open();  // nested
    Clipboard()->SetAsText("new");
    Clipboard()->Close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "old") << "published at the last Close";
    EXPECT_EQ(Clipboard()->AsText(), "new") << "reads inside see the content being made";
    Clipboard()->Close();
    EXPECT_EQ(Clipboard()->AsText(), "new");
    EXPECT_EQ(Clipboard()->GetBuffer(objects), "obj") << "both formats in one content";

    Clipboard()->Open();
    Clipboard()->SetAsText("dropped");
    Clipboard()->Clear();
    Clipboard()->Close();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    Clipboard()->Close();  // unmatched: ignored
    EXPECT_FALSE(Clipboard()->IsOpen());
}

}  // namespace
