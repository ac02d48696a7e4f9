#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// 16 x 16 cells side by side, each filled with its colour, with a fuchsia top-left pixel.
void Strip(TBitmap& b, std::initializer_list<TColor> colours) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(int(colours.size()) * 16, 16);
    int i = 0;
    for (TColor c : colours) {
        b.Canvas()->Brush()->SetColor(c);
        b.Canvas()->FillRect(Bounds(16 * i, 0, 16, 16));
        b.SetPixel(16 * i, 0, clFuchsia);
        ++i;
    }
}

}  // namespace

TEST(Picture, LoadsByExtensionAndLeavesItselfAloneOnFailure) {
    TBitmap b(5, 3, pf24bit);
    b.SetPixel(4, 2, clRed);
    const std::string path = TempPath("picture.BMP");
    b.SaveToFile(path);

    TPicture pic;
    int changes = 0;
    pic.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    pic.LoadFromFile(path);
    EXPECT_EQ(changes, 1);
    ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Width(), 5);
    EXPECT_EQ(pic.Bitmap()->GetPixel(4, 2), clRed);

    try {
        pic.LoadFromFile(TempPath("picture.xyz"));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message, "Unknown picture file extension (.xyz)");
    }
    EXPECT_THROW(pic.LoadFromFile(TempPath("missing.bmp")), EFOpenError);
    EXPECT_EQ(pic.Width(), 5);

    // Changes of the graphic reach the picture's listeners.
    pic.Bitmap()->SetPixel(0, 0, clBlue);
    EXPECT_EQ(changes, 2);
    std::remove(path.c_str());
}

TEST(Picture, AssignCopiesAndBitmapReplacesOtherContent) {
    TPicture a, b;
    EXPECT_EQ(a.Graphic(), nullptr);
    EXPECT_EQ(a.Width(), 0);
    a.Bitmap()->SetSize(4, 4);
    a.Bitmap()->SetPixel(1, 1, clLime);
    b.Assign(&a);
    a.Bitmap()->SetPixel(1, 1, clRed);
    EXPECT_EQ(b.Bitmap()->GetPixel(1, 1), clLime);
    b.Assign(nullptr);
    EXPECT_EQ(b.Graphic(), nullptr);

    TBitmap loose(2, 2, pf32bit);
    b.Assign(&loose);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_NE(b.Graphic(), &loose);
}

TEST(ImageList, AddCutsStripsAndDrawsThroughTheMask) {
    TImageList list(nullptr);
    TBitmap strip;
    Strip(strip, {clRed, clLime, clBlue});
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);

    TBitmap canvas(20, 20, pf24bit);
    canvas.Canvas()->Brush()->SetColor(clWhite);
    canvas.Canvas()->FillRect(Rect(0, 0, 20, 20));
    list.Draw(canvas.Canvas(), 2, 2, 1);
    EXPECT_EQ(canvas.GetPixel(2, 2), clWhite) << "masked pixel";
    EXPECT_EQ(canvas.GetPixel(3, 2), clLime);
    EXPECT_EQ(canvas.GetPixel(17, 17), clLime);
    EXPECT_EQ(canvas.GetPixel(18, 18), clWhite);

    list.Draw(canvas.Canvas(), 2, 2, 0, false);  // disabled: grey, lighter than the colour
    const TColorRef grey = ColorToRGB(canvas.GetPixel(5, 5));
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_GT(GetGValue(grey), 128);

    list.Draw(canvas.Canvas(), 0, 0, 7);  // no such image: nothing happens
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    TBitmap out;
    EXPECT_TRUE(list.GetBitmap(0, &out));
    EXPECT_EQ(out.Width(), 16);
    EXPECT_EQ(out.GetPixel(5, 5), clLime);
    EXPECT_FALSE(list.GetBitmap(5, &out));
    EXPECT_THROW(list.Delete(5), EInvalidOperation);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, MasksAndSizes) {
    TImageList list(nullptr);
    list.SetSize(4, 4);
    TBitmap image(4, 4, pf24bit);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(Rect(0, 0, 4, 4));
    TBitmap mask(4, 4, pf1bit);  // black: opaque
    mask.SetPixel(0, 0, clWhite);
    EXPECT_EQ(list.Add(&image, &mask), 0);
    EXPECT_EQ(list.Add(&image, nullptr), 1);

    TBitmap target(4, 4, pf24bit);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 4, 4));
    list.Draw(target.Canvas(), 0, 0, 0, dsNormal, itMask);
    EXPECT_EQ(target.GetPixel(0, 0), clWhite);
    EXPECT_EQ(target.GetPixel(1, 0), clBlack);
    list.Draw(target.Canvas(), 0, 0, 1);
    EXPECT_EQ(target.GetPixel(0, 0), clRed);

    list.SetWidth(8);  // a new size empties the list
    EXPECT_EQ(list.Count(), 0);
    TBitmap empty;
    EXPECT_EQ(list.Add(&empty, nullptr), -1);
}

TEST(ImageList, APictureTakenWholeStaysApartFromChangesToEitherList) {
    TBitmap strip;
    Strip(strip, {clRed, clLime});
    TImageList menus(nullptr), toolbar(nullptr);
    menus.AddMasked(&strip, clFuchsia);
    ASSERT_EQ(toolbar.AddFrom(&menus, 0, Rect(0, 0, 16, 16)), 0);
    ASSERT_EQ(toolbar.AddFrom(&menus, 1, Rect(0, 0, 16, 16)), 1);
    const auto pixelOf = [](TImageList& list, int index, int x, int y) {
        TBitmap out;
        list.GetBitmap(index, &out);
        return out.GetPixel(x, y);
    };
    const auto maskOf = [](TImageList& list, int index, int x, int y) {
        TBitmap target(16, 16, pf24bit);
        list.Draw(target.Canvas(), 0, 0, index, dsNormal, itMask);
        return target.GetPixel(x, y);
    };
    EXPECT_EQ(pixelOf(toolbar, 0, 5, 5), clRed);
    EXPECT_EQ(maskOf(toolbar, 0, 0, 0), clWhite) << "the masked corner came along";

    // Drawing a list's mask or its greyed form works on a copy.
    EXPECT_EQ(maskOf(menus, 0, 5, 5), clBlack);
    TBitmap canvas(16, 16, pf24bit);
    menus.Draw(canvas.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(pixelOf(toolbar, 0, 5, 5), clRed);

    TBitmap blue;
    Strip(blue, {clBlue});
    menus.Replace(0, &blue, nullptr);
    EXPECT_EQ(pixelOf(menus, 0, 5, 5), clBlue);
    EXPECT_EQ(pixelOf(toolbar, 0, 5, 5), clRed) << "the other list keeps its picture";
    EXPECT_EQ(maskOf(toolbar, 0, 0, 0), clWhite);
    toolbar.Replace(1, &blue, nullptr);
    EXPECT_EQ(pixelOf(menus, 1, 5, 5), clLime);
    menus.Delete(1);
    menus.Clear();
    EXPECT_EQ(pixelOf(toolbar, 0, 5, 5), clRed);
    EXPECT_EQ(pixelOf(toolbar, 1, 5, 5), clBlue);

    // Taken from itself, as a rescale in place does.
    EXPECT_EQ(toolbar.AddFrom(&toolbar, 0, Rect(0, 0, 16, 16)), 2);
    toolbar.Delete(0);
    EXPECT_EQ(pixelOf(toolbar, 1, 5, 5), clRed);
}

TEST(Resources, NamedBitmapsAndCursorsComeFromTheProgram) {
    TBitmap b;
    ASSERT_TRUE(FindResourceBitmap("TESTBITMAP", &b));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(b.GetPixel(0, 0), clRed);
    EXPECT_EQ(b.GetPixel(3, 1), clLime);
    EXPECT_EQ(b.GetPixel(2, 2), clBlue);
    EXPECT_TRUE(ResourceBitmapExists("TESTBITMAP"));
    EXPECT_FALSE(FindResourceBitmap("ICOMISSING", &b));
    EXPECT_FALSE(FindResourceBitmap("", &b));
    EXPECT_EQ(b.Width(), 4);

    TBitmap cursor;
    TPoint hot;
    ASSERT_TRUE(FindResourceCursor("TESTCURSOR", &cursor, &hot));
    EXPECT_EQ(hot, Point(3, 5));
    EXPECT_EQ(cursor.Width(), 8);
    EXPECT_EQ(cursor.GetPixel(2, 2), clBlack);
    EXPECT_EQ(cursor.GetPixel(3, 2), clWhite);
    EXPECT_FALSE(FindResourceCursor("TESTBITMAP", &cursor, &hot));
}
