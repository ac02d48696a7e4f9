// The in-place editors: the memo control's lossless hand-back of text, per-byte format index
// and formats, its edits and drawing; the single-line editor's undo.
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TIECharInfo Format(const char* face, int height, TFontStyles style, TColor color, TIEAlignment align) {
    TIECharInfo f;
    f.SetFontName(face);
    f.height = height;
    f.SetFontStyles(style);
    f.color = color;
    f.brushColor = clWhite;
    f.brushStyle = bsClear;
    f.align = align;
    return f;
}

bool SameBytes(const std::vector<TIECharInfo>& a, const std::vector<TIECharInfo>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TIECharInfo)) == 0;
}

struct MemoFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        memo = new TIETextControl(form);
        memo->SetParent(form);
        memo->SetBounds(0, 0, 300, 200);
        // Two lines, a two-byte character, CR LF, a format nobody uses, padding bytes as a
        // file may hold them, and a use count that is stale.
        text = "H\xC3\xA9llo\r\nworld";
        formats = {Format("Arial", 14, {}, clBlack, iejLeft), Format("Arial", 14, TFontStyles{fsBold}, clRed, iejLeft),
                   Format("Courier New", 20, {}, clBlue, iejCenter)};
        formats[2].pad1[1] = 0x5A;
        formats[0].refcount = 99;
        index = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
        ASSERT_EQ(size_t(text.Length()), index.size());
    }
    void TearDown() override { form->Free(); }
    TForm* form = nullptr;
    TIETextControl* memo = nullptr;
    AnsiString text;
    std::vector<int32_t> index;
    std::vector<TIECharInfo> formats;
};

TEST_F(MemoFixture, UneditedBuffersComeBackByteForByte) {
    const AnsiString text0 = text;
    const std::vector<int32_t> index0 = index;
    const std::vector<TIECharInfo> formats0 = formats;
    memo->SetZoom(1.5);
    memo->Attach(&text, &index, &formats);
    memo->Init();
    TBitmap canvas(200, 100, pf24bit);
    memo->PaintTo(canvas.Canvas(), 0, 0, 150, 60);
    memo->Commit();
    memo->Detach();
    EXPECT_EQ(text, text0);
    EXPECT_EQ(index, index0);
    EXPECT_TRUE(SameBytes(formats, formats0));
}

TEST_F(MemoFixture, TypedTextTakesTheFormatBeforeItAndCountsAreRedone) {
    form->Show();
    memo->Attach(&text, &index, &formats);
    memo->Init();
    memo->SetFocus();
    memo->SetCaretPos(3);  // after "Hé"
    EXPECT_EQ(memo->CaretPos(), 3);
    uitest::TypeText(memo, "xy");
    memo->Commit();
    EXPECT_EQ(text, AnsiString("H\xC3\xA9xyllo\r\nworld")) << "the line break stays CR LF";
    const std::vector<int32_t> want{0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(index, want);
    ASSERT_EQ(formats.size(), 3u) << "no format was added";
    EXPECT_EQ(formats[0].refcount, 9);
    EXPECT_EQ(formats[1].refcount, 6);
    EXPECT_EQ(formats[2].refcount, 0);
    EXPECT_EQ(formats[2].pad1[1], 0x5A) << "formats are kept as stored";

    memo->RemoveUnreferenced();
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[1].FontStyles(), TFontStyles{fsBold});
    EXPECT_EQ(index, want);
    memo->Detach();
}

TEST_F(MemoFixture, NewLookAddsAFormatAndAlignmentFollowsTheParagraph) {
    form->Show();
    memo->Attach(&text, &index, &formats);
    memo->Init();
    memo->SetCaretPos(text.Length());
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-30);
    font.SetStyle(TFontStyles{fsItalic});
    font.SetColor(clGreen);
    memo->SetXFont(&font);
    memo->InsertAlign(iejRight);
    memo->SetFocus();
    uitest::TypeText(memo, "!");
    const TIECharInfo current = memo->CurrentFormat();
    EXPECT_EQ(current.height, 30);
    EXPECT_EQ(current.FontStyles(), TFontStyles{fsItalic});
    EXPECT_EQ(memo->CurrentAlignment(), iejRight);
    memo->Detach();
    EXPECT_EQ(text, AnsiString("H\xC3\xA9llo\r\nworld!"));
    // Alignment belongs to each character's format: the second line's two formats come
    // again right-aligned, then the italic one.
    ASSERT_EQ(formats.size(), 6u);
    EXPECT_EQ(index[8], 3);
    EXPECT_EQ(index[11], 4);
    EXPECT_EQ(index.back(), 5);
    EXPECT_EQ(formats[5].color, int32_t(clGreen));
    EXPECT_EQ(formats[5].align, iejRight);
    EXPECT_TRUE(formats[4].FontStyles().Contains(fsBold));
    EXPECT_EQ(formats[index[0]].align, iejLeft) << "the first paragraph keeps its alignment";
}

TEST_F(MemoFixture, PaintToWrapsInTheBoxAndReportsTheLaidOutLines) {
    AnsiString words = "alpha beta gamma delta";
    std::vector<int32_t> noIndex;
    std::vector<TIECharInfo> none;
    memo->DefaultFont()->SetHeight(-16);
    memo->DefaultFont()->SetColor(clBlack);
    memo->BackgroundBrush()->SetColor(clYellow);
    memo->BorderPen()->SetColor(clBlue);
    memo->BorderPen()->SetWidth(2);
    memo->Attach(&words, &noIndex, &none);
    TBitmap b(120, 120, pf24bit);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 120, 120));
    memo->PaintTo(b.Canvas(), 10, 10, 60, 90);
    const AnsiString laid = memo->FormattedText();
    EXPECT_GE(laid.Pos("\r\n"), 1) << "the words wrap";
    EXPECT_EQ(b.GetPixel(10, 50), clBlue) << "the border";
    EXPECT_EQ(b.GetPixel(65, 94), clYellow) << "the box";
    EXPECT_EQ(b.GetPixel(75, 50), clWhite) << "nothing outside the box";
    int ink = 0;
    for (int y = 12; y < 98; ++y)
        for (int x = 12; x < 68; ++x) ink += b.GetPixel(x, y) != clYellow;
    EXPECT_GT(ink, 40) << "the text is drawn";

    memo->SetZoom(2);
    TBitmap big(200, 220, pf24bit);
    memo->PaintTo(big.Canvas(), 0, 0, 60, 90);
    EXPECT_EQ(big.GetPixel(115, 175), clYellow) << "the zoom scales the box";
    memo->Detach();
    EXPECT_TRUE(none.empty()) << "drawing alone changes nothing";
}

// A damaged file's negative margins count as none: the text still wraps inside its box
// (a right margin of -10000 made it 10036 pixels wide, and its layout ran for minutes).
TEST_F(MemoFixture, NegativeMarginsCountAsNone) {
    AnsiString words = "alpha beta gamma delta";
    std::vector<int32_t> noIndex;
    std::vector<TIECharInfo> none;
    memo->DefaultFont()->SetHeight(-16);
    memo->MarginLeft = -10000;
    memo->MarginRight = -10000;
    memo->LineSpace = 10000;
    memo->Attach(&words, &noIndex, &none);
    TBitmap b(64, 64, pf24bit);
    memo->PaintTo(b.Canvas(), 2, 2, 60, 25);
    EXPECT_GE(memo->FormattedText().Pos("\r\n"), 1) << "the words wrap in the box";
    memo->Detach();
}

// A memo from a damaged file: fonts of any stored height and lines spaced far apart. One
// character per line would make a document taller than Qt can lay out in reasonable time.
TEST_F(MemoFixture, AMemoTooTallToLayOutIsDrawnAndMeasuredAsFarAsItCanBe) {
    AnsiString tall(std::string(2500, 'a').c_str());
    std::vector<int32_t> tallIndex(2500, 0);
    tallIndex[1] = 1;
    std::vector<TIECharInfo> tallFormats = {Format("Arial", INT32_MIN, {}, clBlack, iejLeft),
                                            Format("Arial", 1 << 30, {}, clBlack, iejLeft)};
    const AnsiString tall0 = tall;
    memo->LineSpace = 10000;
    memo->AutoSize = true;
    memo->Attach(&tall, &tallIndex, &tallFormats);
    TBitmap b(64, 64, pf24bit);
    memo->PaintTo(b.Canvas(), 2, 2, 36, 25);
    const int height = memo->ClientHeightOfText();
    EXPECT_GT(height, 10000);
    EXPECT_LT(height, 1 << 25);
    const std::string laid = memo->FormattedText().str();
    const auto shown = std::count(laid.begin(), laid.end(), 'a');
    EXPECT_GT(shown, 100) << "the text is laid out from its start";
    EXPECT_LT(shown, 2500) << "as far as it can be";
    memo->Detach();
    EXPECT_EQ(tall, tall0) << "drawing alone changes nothing";
    EXPECT_EQ(tallFormats[0].height, INT32_MIN);
}

TEST(IEEdit, UndoReturnsToTheTextTheProgramSet) {
    TForm* form = CreateComponent<TForm>(Application);
    auto* edit = new TIEEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 120, 24);
    form->Show();
    edit->SetText("label");
    edit->SetFocus();
    edit->SetSelStart(5);
    uitest::TypeText(edit, " two");
    EXPECT_EQ(edit->Text(), AnsiString("label two"));
    EXPECT_TRUE(edit->CanUndo());
    edit->Perform(0x0304);  // the platform's undo message
    EXPECT_EQ(edit->Text(), AnsiString("label"));
    EXPECT_FALSE(edit->CanUndo());
    edit->SetBorder(false);
    EXPECT_TRUE(edit->BorderStyleNone());
    form->Free();
}

}  // namespace
