// The IEV object stream: the byte layout of the newest version, streams written by hand in
// the oldest and a middle version, positions, damaged blocks, TIFF pages and the ALL
// container.
#include "vector/tests/VectTestUtil.h"

#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/TIFFHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using vtest::Bytes;
using vtest::TestView;

namespace {

std::string Save(TImageEnVect& v, int hobj = IEV_ALL) {
    TMemoryStream m;
    v.SaveToStreamIEV(&m, hobj);
    return vtest::FromStream(m);
}

// With PICTAVO_FUZZ_SEED_DIR set, the blocks of these tests seed the stream fuzzer: the
// version byte first, then the block after its magic and version.
void Seed(const char* name, const std::string& block) {
    const char* dir = std::getenv("PICTAVO_FUZZ_SEED_DIR");
    if (!dir || block.size() < 4) return;
    std::filesystem::create_directories(std::string(dir) + "/vector");
    std::ofstream out(std::string(dir) + "/vector/" + name, std::ios::binary);
    const char version = char(uint8_t(block[3]) - '1');
    out.write(&version, 1);
    out.write(block.data() + 4, std::streamsize(block.size() - 4));
}

bool Load(TImageEnVect& v, const std::string& block, bool append = false) {
    TMemoryStream m;
    return v.LoadFromStreamIEV(vtest::ToStream(m, block), append);
}

// The header up to the bitmap table, and the inflated object list.
struct Parts {
    std::string head, records;
};
Parts Split(const std::string& block, size_t headSize) {
    return {block.substr(0, headSize), vtest::Inflate(block.substr(headSize))};
}

std::string Image(TIOFileType type, int w, int h, TColor color) {
    TIEBitmap b(w, h);
    b.Fill(color);
    TImageEnIO io(&b);
    TMemoryStream m;
    io.SaveToStream(&m, type);
    return vtest::FromStream(m);
}

// The common start of a record in version 'S', with the template's values.
Bytes Head(int32_t handle, TRect r, TIEVObjectKind kind, const std::string& name, TColor pen = clBlack,
           TIEFontQuality quality = iefqAntialiased) {
    Bytes b;
    b.i32(handle).i32(r.Left).i32(r.Top).i32(r.Right).i32(r.Bottom).u8(kind);
    b.u8(0).u8(ielNormal).i32(0);                                     // aspect, blend, layer
    b.u8(0).f64(3.0).i32(0).i32(0).i32(100).u8(0).u8(0).u8(0);        // shadow
    b.str(name).i32(0);                                               // name, ID
    b.i32(pen).u8(psSolid).i32(1).i32(clWhite).u8(bsClear).u8(0x0F);
    b.i32(255).u8(0).u8(quality).i32(0);                              // opacity, highlight, quality, user data
    return b;
}

}  // namespace

TEST(VectStream, EmptyViewWritesTheBareLayout) {
    TestView v;
    v.RemoveAllObjects();
    v.SetObjBitmap(IEV_TEMPLATE, nullptr);
    const std::string s = Save(v);
    const Parts p = Split(s, 20);
    EXPECT_EQ(p.head, Bytes().raw("IEV").u8('S').i32(int32_t(s.size())).f64(1.0).i32(0).str());
    EXPECT_EQ(p.records, Bytes().i32(0).str());
    EXPECT_EQ(uint8_t(s[20]), 0x78) << "a zlib header follows";
}

// Objects made through the accessors write exactly the bytes of the layout, and reading the
// hand-written bytes back gives the same objects.
TEST(VectStream, NewestVersionByteLayout) {
    TestView v;
    const int line = v.AddNewObject(iekLINE, TRect(1, 2, 30, 40), clRed);
    v.SetObjBeginShape(line, iesINARROW);
    v.SetObjEndShape(line, iesCircle);
    v.SetObjAspectRatio(line, true);
    v.SetObjBlendOperation(line, ielMul);
    v.SetObjLayer(line, 1);
    TIEVSoftShadow* sh = v.GetObjSoftShadow(line);
    sh->Enabled = true;
    sh->Radius = 5.5;
    sh->OffsetX = 3;
    sh->OffsetY = -4;
    sh->Intensity = 70;
    sh->ShadowColor = TRGB{1, 2, 3};
    v.SetObjName(line, "\xff\xfe raw");  // 8-bit names are kept as bytes
    v.SetObjID(line, 9);
    void* ud = std::malloc(2);
    std::memcpy(ud, "UD", 2);
    v.SetObjUserData(line, ud);
    v.SetObjUserDataLength(line, 2);

    const int text = v.AddNewObject(iekTEXT, TRect(5, 5, 50, 20), clBlue);
    v.SetObjText(text, "Hi");
    v.SetObjTextAlign(text, iejCenter);
    v.SetObjTextAutoSize(text, true);
    v.GetObj(text)->Curve = {{0, 0.5}, {1, 0.25}};
    v.SetObjTextCurveCharRot(text, 4.5);
    v.SetObjFontQuality(text, iefqDraft);
    v.SetObjTextEditable(text, false);

    const int arc = v.AddNewObject(iekARC, TRect(0, 0, 9, 9), clBlack);
    v.SetObjArcStartingAngle(arc, 0.5);
    v.SetObjArcEndingAngle(arc, 2.5);

    const int memo = v.AddNewObject(iekMEMO, TRect(0, 0, 80, 40), clBlack);
    TIEVObject* mo = v.GetObj(memo);
    mo->Text = AnsiString("ab");
    mo->MemoCharIndex = std::vector<int32_t>{0, 0};
    TIECharInfo ci;
    ci.refcount = 2;
    ci.SetFontName("Arial");
    ci.height = 12;
    ci.style = 3;
    ci.color = clRed;
    ci.brushColor = clYellow;
    ci.brushStyle = bsClear;
    ci.align = iejRight;
    mo->MemoFormats = {ci};
    v.SetObjMemoMarginLeft(memo, 1.5);
    v.SetObjMemoMarginBottom(memo, 2.5);
    v.SetObjMemoCharsBrushStyle(memo, bsClear);
    v.SetObjMemoLineSpace(memo, 3);
    v.SetObjMemoBorderColor(memo, clGreen);
    v.SetObjMemoBorderStyle(memo, psDot);
    v.SetObjMemoFixedHeight(memo, 44);
    v.SetObjFontLocked(memo, false);

    const int poly = v.AddNewObject(iekPOLYLINE, TRect(), clBlack);
    const TPoint pts[] = {{0, 0}, {10, 5}, {3, 9}};
    v.SetObjPolylinePoints(poly, pts);
    v.SetObjPolylineClosed(poly, true);

    const int label = v.AddNewObject(iekLINELABEL, TRect(9, 8, 7, 6), clBlack);
    v.SetObjText(label, "L");
    v.SetObjLabelBorder(label, ielEllipse);
    v.SetObjLabelPos(label, ielBegin);
    v.SetObjLabelBrushColor(label, clAqua);

    const std::string written = Save(v);
    Seed("newest", written);

    const LOGFONTA& tf = *v.GetObj(IEV_TEMPLATE)->Font;
    auto font = [&](Bytes& b) {
        b.u8(1).i32(tf.lfHeight).i32(0).i32(0).i32(0).i32(400);
        b.u8(0).u8(0).u8(0).u8(tf.lfCharSet).u8(0).u8(0).u8(tf.lfQuality).u8(tf.lfPitchAndFamily);
        std::string face = "Arial";
        face.resize(32, '\0');
        b.raw(face);
    };
    Bytes r;
    // line
    r.i32(line).i32(1).i32(2).i32(30).i32(40).u8(iekLINE).u8(1).u8(ielMul).i32(1);
    r.u8(1).f64(5.5).i32(3).i32(-4).i32(70).u8(1).u8(2).u8(3);
    r.str("\xff\xfe raw").i32(9).i32(clRed).u8(psSolid).i32(1).i32(clWhite).u8(bsClear).u8(0x0F);
    r.i32(255).u8(0).u8(iefqAntialiased).i32(2).raw("UD");
    r.u8(iesINARROW).u8(iesCircle).i32(10).i32(20);
    r.u8(1);
    // text
    r.raw(Head(text, TRect(5, 5, 50, 20), iekTEXT, "", clBlue, iefqDraft).str());
    r.u8(iejCenter).u8(1).str("Hi");
    font(r);
    r.i32(2).f64(0).f64(0.5).f64(1).f64(0.25).i32(45);
    r.u8(0);
    // arc
    r.raw(Head(arc, TRect(0, 0, 9, 9), iekARC, "").str()).f64(0.5).f64(2.5).u8(1);
    // memo
    r.raw(Head(memo, TRect(0, 0, 80, 40), iekMEMO, "").str());
    r.str("ab");
    font(r);
    r.u8(1).i32(0).i32(0).i32(1);
    r.i32(2).u8(5).raw("Arial").raw(std::string(250, '\0')).i32(12).u8(3).raw(std::string(3, '\0'));
    r.i32(clRed).i32(clYellow).u8(bsClear).u8(iejRight).raw(std::string(2, '\0'));
    r.u8(0).u8(0).i32(3).i32(clGreen).u8(psDot).u8(iejLeft).i32(44).u8(0);
    r.f64(1.5).f64(0).f64(0).f64(2.5).u8(bsClear);
    r.u8(1);
    // polyline
    r.raw(Head(poly, TRect(0, 0, 10, 9), iekPOLYLINE, "").str());
    r.u8(1).i32(3).i32(0).i32(0).i32(10).i32(5).i32(3).i32(9).i32(0).i32(0).i32(10).i32(9).u8(1);
    // line label
    r.raw(Head(label, TRect(9, 8, 7, 6), iekLINELABEL, "").str());
    r.i32(clAqua).u8(bsSolid).u8(ielBegin).u8(ielEllipse);
    r.u8(iesNONE).u8(iesNONE).i32(10).i32(20);
    r.u8(iejLeft).u8(0).str("L");
    font(r);
    r.i32(0).u8(1);

    const std::string expected = r.str();
    const Parts p = Split(written, 20);
    ASSERT_EQ(p.head.substr(0, 4), "IEVS");
    EXPECT_EQ(p.head.substr(8), Bytes().f64(1.0).i32(1).str());
    EXPECT_EQ(written.substr(20, 4), Bytes().i32(0).str()) << "the template's icon has no other user";
    const Parts q = Split(written, 24);
    EXPECT_EQ(q.records, Bytes().i32(6).raw(expected).str());

    // Reading the bytes gives the objects back; writing them again gives the same bytes.
    TestView w;
    ASSERT_TRUE(Load(w, written));
    ASSERT_EQ(w.ObjectsCount(), 6);
    EXPECT_EQ(w.GetObjName(0), "\xff\xfe raw");
    EXPECT_EQ(w.GetObjUserDataLength(0), 2);
    EXPECT_EQ(std::memcmp(w.GetObjUserData(0), "UD", 2), 0);
    EXPECT_EQ(w.GetObjSoftShadow(0)->OffsetY, -4);
    EXPECT_EQ(w.GetObjSoftShadow(0)->ShadowColor, (TRGB{1, 2, 3}));
    EXPECT_EQ(w.GetObjBlendOperation(0), ielMul);
    EXPECT_EQ(w.GetObjLayer(0), 1);
    EXPECT_EQ(w.GetObj(1)->Curve.size(), 2u);
    EXPECT_EQ(w.GetObjTextCurveCharRot(1), 4.5);
    EXPECT_FALSE(w.GetObjTextEditable(1));
    EXPECT_EQ(w.GetObjArcEndingAngle(2), 2.5);
    EXPECT_EQ(w.GetObj(3)->MemoFormats.at(0).FontName(), "Arial");
    EXPECT_EQ(w.GetObjMemoMarginBottom(3), 2.5);
    EXPECT_EQ(w.GetObjPolylinePoints(4, 1), TPoint(10, 5));
    EXPECT_EQ(w.GetObjLabelBorder(5), ielEllipse);
    EXPECT_EQ(Split(Save(w), 24).records, q.records);
}

TEST(VectStream, OldestVersionWrittenByHand) {
    const std::string bmp = Image(ioBMP, 3, 2, clRed);
    Bytes recs;
    auto head = [&](TRect r, TIEVObjectKind k, const std::string& name, int32_t id) {
        recs.i32(r.Left).i32(r.Top).i32(r.Right).i32(r.Bottom).u8(k).str(name).i32(id);
        recs.i32(clBlue).u8(psDash).i32(3).i32(clLime).u8(bsSolid).u8(0x0F);
    };
    head(TRect(10, 20, 30, 40), iekBOX, "box", 7);
    head(TRect(0, 0, 5, 5), iekBITMAP, "bmp", 0);
    recs.i32(0);
    head(TRect(1, 1, 60, 20), iekTEXT, "t", 0);
    recs.str("old text").font(-13, 700, 1, "Courier New");
    head(TRect(0, 0, 99, 0), iekRULER, "r", 0);
    const std::string block =
        vtest::Block('1', Bytes().i32(2).str(), Bytes().i32(1).raw(bmp).str(), 1, recs.str(), 4);
    Seed("oldest", block);

    TestView v;
    ASSERT_TRUE(Load(v, block));
    ASSERT_EQ(v.ObjectsCount(), 4);
    EXPECT_EQ(v.Scale(), 2.0);
    EXPECT_EQ(v.GetObjName(0), "box");
    EXPECT_EQ(v.GetObjID(0), 7);
    EXPECT_EQ(v.GetObjPenStyle(0), psDash);
    EXPECT_EQ(v.GetObjPenWidth(0), 3);
    EXPECT_EQ(v.GetObjBrushColor(0), clLime);
    EXPECT_EQ(v.GetObjTransparency(0), 255);
    EXPECT_TRUE(v.GetObjTextEditable(0));
    EXPECT_EQ(v.GetObjSoftShadow(0)->OffsetX, 2) << "old streams' shadow offsets";
    EXPECT_EQ(v.GetObjSoftShadow(0)->Intensity, 100);
    ASSERT_NE(v.GetObjBitmap(1), nullptr);
    EXPECT_EQ(v.GetObjBitmap(1)->Width(), 3);
    EXPECT_EQ(v.GetObjBitmap(1)->GetPixels(2, 1), (TRGB{0, 0, 255}));
    EXPECT_EQ(v.GetObjText(1), "") << "bitmaps of old streams carry no text";
    EXPECT_EQ(v.GetObjText(2), "old text");
    EXPECT_EQ(v.GetObjFontName(2), "Courier New");
    EXPECT_EQ(v.GetObjFontStyles(2), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(v.GetObj(2)->TextCurveCharRot, -10);
    EXPECT_EQ(v.GetObj(3)->Font, nullptr) << "rulers before version 5 have no font";
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(1)->BitmapIdx), 1);
}

TEST(VectStream, MiddleVersionWrittenByHand) {
    // Version '<': records start with their handle, carry no shadow and no opacity yet; bitmaps
    // carry their alpha rows (here padded to four bytes) after the picture.
    const std::string png = Image(ioPNG, 3, 2, clWhite);
    Bytes alphaRows;
    alphaRows.u8(10).u8(20).u8(30).u8(0xEE).u8(40).u8(50).u8(60).u8(0xEE);  // bottom row first
    const std::string packed = vtest::Deflate(alphaRows.str());
    const std::string bitmaps = Bytes().i32(1).raw(png).i32(int32_t(packed.size())).raw(packed).str();

    Bytes r;
    auto head = [&](int32_t handle, TRect rc, TIEVObjectKind k) {
        r.i32(handle).i32(rc.Left).i32(rc.Top).i32(rc.Right).i32(rc.Bottom).u8(k);
        r.str("").i32(0).i32(clBlack).u8(psSolid).i32(2).i32(clWhite).u8(bsClear).u8(0x0F);
    };
    head(17, TRect(0, 0, 40, 10), iekLINELABEL);
    r.i32(clYellow).u8(bsSolid).u8(ielBegin).u8(iesOUTARROW).u8(iesNONE).i32(11).i32(22);
    r.u8(iejRight).u8(1).str("a**NL**b").font(-12, 400, 0, "Arial");
    head(3, TRect(0, 0, 60, 30), iekMEMO);
    r.str("xy").font(-14, 400, 0, "Arial").i32(0).i32(0).i32(1);
    TIECharInfo ci;
    ci.SetFontName("Arial");
    ci.height = 14;
    r.raw(std::string(reinterpret_cast<const char*>(&ci), sizeof ci));
    r.u8(1).u8(0).i32(2).i32(clRed).u8(psDash).u8(iejCenter).i32(0);
    head(4, TRect(0, 0, 10, 10), iekPOLYLINE);
    r.i32(2).i32(0).i32(0).i32(10).i32(10).i32(0).i32(0).i32(10).i32(10).u8(1);
    head(5, TRect(0, 0, 10, 10), iekANGLE);
    r.i32(0).i32(0).i32(5).i32(5).i32(10).i32(0);
    head(6, TRect(0, 0, 10, 0), iekRULER);
    r.u8(ieuINCHES).u8(iertQUOTEEND);
    head(7, TRect(0, 0, 2, 1), iekBITMAP);
    r.i32(0);
    const std::string block = vtest::Block('<', Bytes().f64(1.5).str(), bitmaps, 1, r.str(), 6);
    Seed("middle", block);

    TestView v;
    ASSERT_TRUE(Load(v, block));
    ASSERT_EQ(v.ObjectsCount(), 6);
    EXPECT_EQ(v.GetObjTransparency(0), 255);
    EXPECT_EQ(v.GetObjPenWidth(0), 2);
    EXPECT_EQ(v.GetObjSoftShadow(0)->OffsetX, 2);
    EXPECT_EQ(v.GetObjSoftShadow(0)->OffsetY, 2);
    EXPECT_EQ(v.GetObjSoftShadow(0)->Radius, 3.0);
    EXPECT_FALSE(v.GetObjSoftShadow(0)->Enabled);
    EXPECT_EQ(v.GetObjLabelBorder(0), ielRectangle) << "before labels had borders";
    EXPECT_EQ(v.GetObjBeginShape(0), iesOUTARROW);
    EXPECT_EQ(v.GetObjTextAlign(0), iejRight);
    EXPECT_EQ(v.GetObjText(0), "a**NL**b");
    EXPECT_EQ(v.GetObj(1)->MemoCharIndex, (std::vector<int32_t>{0, 0})) << "an index without its flag byte";
    EXPECT_EQ(v.GetObjMemoBorderStyle(1), psDash);
    EXPECT_EQ(v.GetObjMemoCharsBrushStyle(1), bsSolid);
    EXPECT_TRUE(v.GetObjPolylineClosed(2));
    EXPECT_EQ(v.GetObjAnglePoints(3, 1), TPoint(5, 5));
    EXPECT_EQ(v.GetObjFontHeight(3), 10) << "angles get the template font at height 10";
    EXPECT_EQ(v.GetObjFontName(3), "Arial");
    EXPECT_EQ(v.GetObjRulerUnit(4), ieuINCHES);
    EXPECT_EQ(v.GetObjFontHeight(4), 12);
    TIEBitmap* a = v.GetObjBitmapAlpha(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetPixels(0, 1).r, 10) << "alpha rows run bottom to top";
    EXPECT_EQ(a->GetPixels(2, 0).r, 60);
}

TEST(VectStream, SharedBitmapsAndAppending) {
    TestView v;
    TIEBitmap red(5, 4);
    red.Fill(clRed);
    const int a = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    const int b = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    v.SetObjBitmap(a, &red);
    v.SetObjBitmap(b, &red);
    const int none = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    v.SetObjBitmap(none, nullptr);
    const std::string s = Save(v);
    Seed("bitmaps", s);
    EXPECT_EQ(s.substr(16, 8), Bytes().i32(2).i32(0).str()) << "the template's icon entry, written empty";

    TestView w;
    ASSERT_TRUE(Load(w, s));
    EXPECT_EQ(w.GetObj(0)->BitmapIdx, w.GetObj(1)->BitmapIdx);
    EXPECT_EQ(w.GetBitmapRefCount(w.GetObj(0)->BitmapIdx), 2);
    EXPECT_EQ(w.GetObj(2)->BitmapIdx, -1);
    EXPECT_TRUE(BitmapCompareXEx(w.GetObjBitmap(0), &red));

    // Appending to a view with three bitmaps: new entries from 3 up, and -1 stays -1.
    TestView x;
    TIEBitmap blue(2, 2), green(3, 3);
    blue.Fill(clBlue);
    green.Fill(clGreen);
    x.SetObjBitmap(x.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack), &blue);
    x.SetObjBitmap(x.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack), &green);
    ASSERT_EQ(x.BitmapsCount(), 3);
    ASSERT_TRUE(Load(x, s, true));
    EXPECT_EQ(x.ObjectsCount(), 5);
    EXPECT_GE(x.GetObj(2)->BitmapIdx, 3);
    EXPECT_TRUE(BitmapCompareXEx(x.GetObjBitmap(2), &red));
    EXPECT_EQ(x.GetObj(4)->BitmapIdx, -1) << "no bitmap stays no bitmap";
    EXPECT_EQ(x.GetBitmapRefCount(0), 1);
    EXPECT_EQ(x.GetBitmapRefCount(1), 1);
    EXPECT_EQ(x.GetBitmapRefCount(2), 1);
    EXPECT_TRUE(x.ShareBitmaps);
}

TEST(VectStream, ThePositionEndsBehindTheAnnouncedLength) {
    TestView v;
    v.SetObjText(v.AddNewObject(iekTEXT, TRect(0, 0, 9, 9), clBlack), "abc");
    const std::string block = Save(v);
    for (const bool goodLength : {true, false}) {
        std::string b = block;
        if (!goodLength) std::memset(b.data() + 4, 0, 4);  // a length no reader can use
        TMemoryStream m;
        vtest::ToStream(m, "xx" + b + "TRAILER");
        m.SetPosition(2);
        TestView w;
        ASSERT_TRUE(w.LoadFromStreamIEV(&m, false));
        EXPECT_EQ(m.Position(), int64_t(2 + block.size())) << goodLength;
        char tail[7];
        m.ReadBuffer(tail, 7);
        EXPECT_EQ(std::string(tail, 7), "TRAILER");
    }
}

TEST(VectStream, UnknownVersionsAreRefused) {
    TestView v;
    v.AddNewObject();
    for (const char version : {'T', '0', 'x'}) {
        std::string s = Save(v);
        s[3] = version;
        TMemoryStream m;
        EXPECT_FALSE(IETryIEV(vtest::ToStream(m, s)));
        EXPECT_EQ(m.Position(), 0);
        EXPECT_FALSE(v.LoadFromStreamIEV(&m, false)) << version;
        EXPECT_EQ(m.Position(), 4);
        EXPECT_EQ(v.ObjectsCount(), 1) << "nothing changes";
    }
    TMemoryStream m;
    EXPECT_TRUE(IETryIEV(vtest::ToStream(m, Save(v))));
    EXPECT_FALSE(v.LoadFromStreamIEV(vtest::ToStream(m, "IE"), false));
}

TEST(VectStream, DamagedBlocksRaiseAndKeepWhatWasRead) {
    const std::string one = Head(0, TRect(0, 0, 9, 9), iekBOX, "").u8(1).str();
    const Bytes bmpHead = Bytes().f64(1);
    struct Case {
        const char* what;
        std::string block;
        int objectsKept;
    };
    const Case cases[] = {
        {"unknown kind", vtest::Block('S', bmpHead.str(), "", 0,
                                       one + one + Head(0, TRect(), TIEVObjectKind(40), "").str(), 3), 2},
        {"more bitmaps than data", Bytes().raw("IEVS").i32(0).f64(1).i32(0x7FFFFFFF).str(), 0},
        {"more records than data", vtest::Block('S', bmpHead.str(), "", 0, one, 0x7FFFFFFF), 1},
        {"a string longer than the data",
         vtest::Block('S', bmpHead.str(), "", 0, one + one.substr(0, 51) + Bytes().i32(0x7FFFFFF0).str(), 2), 1},
        {"a negative count", vtest::Block('S', bmpHead.str(), "", 0, one, -5), 0},
        {"an unreadable bitmap", vtest::Block('S', bmpHead.str(), Bytes().i32(1).raw("not a png").str(), 1, one, 1),
         0},
        {"a broken zlib stream", Bytes().raw("IEVS").i32(40).f64(1).i32(0).raw("\x78\x9c garbage").str(), 0},
    };
    for (const Case& c : cases) {
        TestView v;
        v.ShareBitmaps = false;
        TMemoryStream m;
        EXPECT_THROW(v.LoadFromStreamIEV(vtest::ToStream(m, c.block), false), EIEVStreamError) << c.what;
        EXPECT_EQ(v.ObjectsCount(), c.objectsKept) << c.what;
        EXPECT_FALSE(v.ShareBitmaps) << c.what;
        EXPECT_NE(v.GetObjBitmap(IEV_TEMPLATE), nullptr) << c.what << ": the template keeps its icon";
        EXPECT_EQ(v.BitmapsCount(), 1) << c.what;
    }

    // Groups nested deeper than any writer made them.
    std::string nested = one;
    for (int i = 0; i < 40; ++i) {
        Bytes g;
        g.i32(0).i32(0).i32(0).i32(0).u8(iekNONE).str("").i32(0).i32(0).u8(0).i32(0).i32(0).u8(0).u8(0).i32(1);
        nested = g.str() + nested;
    }
    TestView v;
    TMemoryStream m;
    EXPECT_THROW(v.LoadFromStreamIEV(vtest::ToStream(m, vtest::Block('1', Bytes().i32(1).str(), "", 0, nested, 1)),
                                     false),
                 EIEVStreamError);
}

TEST(VectStream, EveryCutOfABlockFailsCleanly) {
    TestView v;
    v.SetObjBitmap(v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack), v.GetObjBitmap(IEV_TEMPLATE));
    v.SetObjText(v.AddNewObject(iekMEMO, TRect(0, 0, 9, 9), clBlack), "memo");
    const int p = v.AddNewObject();
    v.SetObjKind(p, iekPOLYLINE);
    const TPoint pts[] = {{0, 0}, {4, 4}};
    v.SetObjPolylinePoints(p, pts);
    const std::string s = Save(v);
    for (size_t n = 4; n < s.size(); n += 3) {
        TestView w;
        TMemoryStream m;
        try {
            w.LoadFromStreamIEV(vtest::ToStream(m, s.substr(0, n)), false);
        } catch (const EIEVStreamError&) {
        }
        EXPECT_LE(w.ObjectsCount(), 3);
    }
}

TEST(VectStream, ObjectsInATiffPage) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string tif = dir + "/objects.tif";
    TIEBitmap img(16, 8);
    img.Fill(clWhite);
    TImageEnIO(&img).SaveToFile(tif.c_str());

    TestView v;
    TestView w;
    w.AddNewObject();
    EXPECT_FALSE(w.LoadObjectsFromTIFF(tif.c_str(), 0)) << "no tag yet";
    EXPECT_EQ(w.ObjectsCount(), 1) << "objects stay without the tag";
    EXPECT_TRUE(w.LastObjectsError().IsEmpty());

    v.SaveObjectsToTIFF(tif.c_str(), 0);
    ASSERT_TRUE(w.LoadObjectsFromTIFF(tif.c_str(), 0));
    EXPECT_EQ(w.ObjectsCount(), 0) << "a page saved without objects clears the view";

    v.SetObjText(v.AddNewObject(iekTEXT, TRect(1, 2, 3, 4), clRed), "in tiff");
    v.SaveObjectsToTIFF(tif.c_str(), 0);
    ASSERT_TRUE(w.LoadObjectsFromTIFF(tif.c_str(), 0));
    ASSERT_EQ(w.ObjectsCount(), 1);
    EXPECT_EQ(w.GetObjText(0), "in tiff");
    TIEBitmap back;
    EXPECT_TRUE(TImageEnIO(&back).LoadFromFile(tif.c_str())) << "the image is untouched";
    EXPECT_TRUE(BitmapCompareXEx(&back, &img, false));

    // A damaged tag is reported, not raised.
    TIETIFFHandler h;
    ASSERT_TRUE(h.ReadFile(tif.c_str()));
    const std::string bad = Bytes().raw("IEVS").i32(100).f64(1).i32(0x7FFFFFFF).str();
    h.SetValueRAW(0, iegObjectsTIFFTag, ttByte, uint32_t(bad.size()), bad.data());
    h.WriteFile(tif.c_str());
    EXPECT_FALSE(w.LoadObjectsFromTIFF(tif.c_str(), 0));
    EXPECT_FALSE(w.LastObjectsError().IsEmpty());
    EXPECT_FALSE(w.LoadObjectsFromTIFF((dir + "/missing.tif").c_str(), 0));

    // The same block as a file of its own.
    const std::string iev = dir + "/objects.iev";
    v.SaveToFileIEV(iev.c_str());
    TestView x;
    ASSERT_TRUE(x.LoadFromFileIEV(iev.c_str()));
    EXPECT_EQ(x.GetObjText(0), "in tiff");
    EXPECT_FALSE(x.LoadFromFileIEV(""));
}

TEST(VectStream, AllContainer) {
    TestView v;
    v.IEBitmap()->Allocate(6, 5);
    v.IEBitmap()->Fill(clRed);
    v.SetObjText(v.AddNewObject(iekTEXT, TRect(1, 2, 3, 4), clRed), "all");
    TMemoryStream m;
    v.SaveToStreamAll(&m, -1);
    m.SetPosition(0);
    EXPECT_TRUE(IETryALL(&m));
    EXPECT_EQ(m.Position(), 0);
    TestView w;
    ASSERT_TRUE(w.LoadFromStreamAll(&m));
    EXPECT_EQ(w.GetObjText(0), "all");
    EXPECT_EQ(w.ImageWidth(), 6);

    TMemoryStream bad;
    vtest::ToStream(bad, Bytes().i32(1000).raw("IEVS").str());
    EXPECT_FALSE(IETryALL(&bad));
    EXPECT_EQ(bad.Position(), 0);
}

// Every version from '1' to 'S', written by hand field by field after the layout: one record of
// every kind and a group, and a bitmap used by a bitmap object and a memo. A field the version
// carries reads back as written, one it lacks as its default, and every later field still
// lands right, so a gate placed one version off shows.
class EveryVersion : public ::testing::TestWithParam<char> {};

TEST_P(EveryVersion, ReadsEachFieldItCarriesAndDefaultsTheRest) {
    const unsigned char ver = uint8_t(GetParam());
    auto at = [ver](char from) { return ver >= uint8_t(from); };

    Bytes r;
    auto head = [&](TIEVObjectKind k, const std::string& name) {
        if (at('<')) r.i32(77);
        r.i32(3).i32(4).i32(50).i32(60).u8(k);
        if (at('M')) r.u8(1);
        if (at('R')) r.u8(ielMul);
        if (at('S')) r.i32(2);
        if (at('=')) r.u8(1).f64(6.5).i32(5).i32(-3);
        if (at('O')) r.i32(60).u8(10).u8(20).u8(30);
        r.str(name).i32(42).i32(clRed).u8(psDash).i32(4).i32(clYellow).u8(bsCross).u8(0x0F);
        if (at('=')) r.i32(200);
        if (at('@')) r.u8(1);
        if (at('Q')) r.u8(iefqDraft);
        if (at('I')) r.i32(2).raw("UD");
    };
    auto textPart = [&] {
        if (at('4')) r.u8(iejCenter);
        if (at('9')) r.u8(1);
        r.str("tx").font(-20, 700, 0, "Tahoma");
        if (at('?')) r.i32(2).f64(0).f64(0.5).f64(1).f64(0.25).i32(30);
    };
    auto editable = [&] {
        if (at('J')) r.u8(0);
    };
    head(iekBOX, "box");
    editable();
    head(iekLINE, "line");
    r.u8(iesINARROW).u8(iesCircle).i32(11).i32(12);
    editable();
    head(iekLINELABEL, "label");
    r.i32(clAqua).u8(bsClear).u8(ielBegin);
    if (at('P')) r.u8(ielEllipse);
    r.u8(iesOUTARROW).u8(iesCircle).i32(13).i32(14);
    textPart();
    editable();
    head(iekARC, "arc");
    r.f64(0.5).f64(1.5);
    editable();
    head(iekBITMAP, "bitmap");
    r.i32(0);
    if (at('B')) r.u8(1);
    if (at('F')) r.str("bt");
    editable();
    head(iekTEXT, "text");
    textPart();
    editable();
    head(iekMEMO, "memo");
    r.str("mm").font(-14, 400, 1, "Courier New");
    if (at('C')) r.u8(1);
    r.i32(0).i32(0).i32(1);
    r.i32(2).u8(5).raw("Arial").raw(std::string(250, '\0')).i32(14).u8(1).raw(std::string(3, '\0'));
    r.i32(clRed).i32(clWhite).u8(bsSolid).u8(iejLeft).raw(std::string(2, '\0'));
    r.u8(0).u8(1).i32(3).i32(clGreen).u8(psDot).u8(iejRight).i32(44);
    if (at('I')) {
        r.u8(1).i32(0);
        if (at('B')) r.u8(1);
    }
    if (at('H')) r.f64(1).f64(2).f64(3).f64(4);
    if (at('L')) r.u8(bsClear);
    editable();
    head(iekRULER, "ruler");
    editable();
    if (at('5')) {
        r.u8(ieuINCHES).u8(iertQUOTEEND);
        if (at('A')) r.font(-16, 400, 0, "Tahoma");
    }
    head(iekPOLYLINE, "poly");
    editable();
    if (at('8')) {
        r.i32(2).i32(0).i32(0).i32(10).i32(5).i32(0).i32(0).i32(10).i32(5);
        if (at(';')) r.u8(1);
    }
    head(iekANGLE, "angle");
    editable();
    if (at(':')) r.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
    if (at('K')) r.font(-18, 400, 0, "Tahoma");
    head(iekEXTENDED, "extended");
    textPart();
    editable();
    if (at('N')) r.u8(0);
    head(iekNONE, "group");
    r.i32(1);
    editable();
    head(iekBOX, "inner");
    editable();

    Bytes bitmaps;
    bitmaps.i32(2).raw(Image(at('3') ? ioPNG : ioBMP, 3, 2, clBlue));
    const bool alphaRows = at('7') && !at('=');
    if (alphaRows) {
        const std::string packed = vtest::Deflate(Bytes().u8(10).u8(20).u8(30).u8(0).u8(40).u8(50).u8(60).u8(0).str());
        bitmaps.i32(int32_t(packed.size())).raw(packed);
    }
    const std::string scale = ver == '1' ? Bytes().i32(2).str() : Bytes().f64(2.5).str();
    const std::string block = vtest::Block(char(ver), scale, bitmaps.str(), 1, r.str(), 12);
    Seed((std::string("version-") + char(ver)).c_str(), block);

    TestView v;
    TMemoryStream m;
    vtest::ToStream(m, block + "TAIL");
    ASSERT_TRUE(v.LoadFromStreamIEV(&m, false));
    EXPECT_EQ(m.Position(), int64_t(block.size())) << "the position ends behind the block";
    EXPECT_EQ(v.Scale(), ver == '1' ? 2.0 : 2.5);
    ASSERT_EQ(v.ObjectsCount(), 12);

    for (int h = 0; h < 12; ++h) {
        SCOPED_TRACE(v.GetObjName(h).c_str());
        TRect rect;
        v.GetObjRect(h, rect);
        EXPECT_EQ(rect, TRect(3, 4, 50, 60));
        EXPECT_EQ(v.GetObjID(h), 42);
        EXPECT_EQ(v.GetObjPenColor(h), clRed);
        EXPECT_EQ(v.GetObjPenStyle(h), psDash);
        EXPECT_EQ(v.GetObjPenWidth(h), 4);
        EXPECT_EQ(v.GetObjBrushColor(h), clYellow);
        EXPECT_EQ(v.GetObjBrushStyle(h), bsCross);
        EXPECT_EQ(v.GetObjAspectRatio(h), at('M'));
        EXPECT_EQ(v.GetObjBlendOperation(h), at('R') ? ielMul : ielNormal);
        EXPECT_EQ(v.GetObjLayer(h), at('S') ? 2 : 0);
        const TIEVSoftShadow* sh = v.GetObjSoftShadow(h);
        EXPECT_EQ(sh->Enabled, at('='));
        EXPECT_EQ(sh->Radius, at('=') ? 6.5 : 3.0);
        EXPECT_EQ(sh->OffsetX, at('=') ? 5 : 2);
        EXPECT_EQ(sh->OffsetY, at('=') ? -3 : 2);
        EXPECT_EQ(sh->Intensity, at('O') ? 60 : 100);
        EXPECT_EQ(sh->ShadowColor, at('O') ? (TRGB{10, 20, 30}) : (TRGB{0, 0, 0}));
        EXPECT_EQ(v.GetObjTransparency(h), at('=') ? 200 : 255);
        EXPECT_EQ(v.GetObjBoxHighLight(h), at('@'));
        EXPECT_EQ(v.GetObjFontQuality(h), at('Q') ? iefqDraft : iefqAntialiased);
        EXPECT_EQ(v.GetObjUserDataLength(h), at('I') ? 2 : 0);
        EXPECT_EQ(v.GetObjTextEditable(h), !at('J'));
    }
    const int box = 0, line = 1, label = 2, arc = 3, bmp = 4, text = 5, memo = 6, ruler = 7, poly = 8, angle = 9,
              ext = 10, inner = 11;
    EXPECT_EQ(v.GetObjName(box), "box");
    EXPECT_EQ(v.GetObjEndShape(line), iesCircle);
    EXPECT_EQ(v.GetObjShapeHeight(line), 12);
    EXPECT_EQ(v.GetObjLabelBrushColor(label), clAqua);
    EXPECT_EQ(v.GetObjLabelPos(label), ielBegin);
    if (at('P')) {
        EXPECT_EQ(v.GetObjLabelBorder(label), ielEllipse);
    }
    EXPECT_EQ(v.GetObjBeginShape(label), iesOUTARROW);
    EXPECT_EQ(v.GetObjShapeWidth(label), 13);
    EXPECT_EQ(v.GetObjArcEndingAngle(arc), 1.5);
    for (const int t : {label, text, ext}) {
        EXPECT_EQ(v.GetObjTextAlign(t), at('4') ? iejCenter : iejLeft);
        EXPECT_EQ(v.GetObjTextAutoSize(t), at('9'));
        EXPECT_EQ(v.GetObjText(t), "tx");
        EXPECT_EQ(v.GetObjFontName(t), "Tahoma");
        EXPECT_EQ(v.GetObj(t)->Curve.size(), at('?') ? 2u : 0u);
        EXPECT_EQ(v.GetObj(t)->TextCurveCharRot, at('?') ? 30 : -10);
    }

    TIEBitmap* picture = v.GetObjBitmap(bmp);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPixels(2, 1), (TRGB{255, 0, 0}));
    EXPECT_EQ(v.GetObjBitmapBorder(bmp), at('B'));
    EXPECT_EQ(v.GetObjText(bmp), at('F') ? "bt" : "");
    if (alphaRows) {
        ASSERT_TRUE(picture->HasAlphaChannel());
        EXPECT_EQ(picture->AlphaChannel()->GetPixels(0, 1).r, 10);
        EXPECT_EQ(picture->AlphaChannel()->GetPixels(2, 0).r, 60);
    } else {
        EXPECT_TRUE(!picture->HasAlphaChannel() || picture->AlphaChannelOrNull()->Full);
    }

    EXPECT_EQ(v.GetObjText(memo), "mm");
    EXPECT_EQ(v.GetObjFontName(memo), "Courier New");
    EXPECT_EQ(v.GetObj(memo)->MemoCharIndex, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(v.GetObj(memo)->MemoFormats.size(), 1u);
    EXPECT_EQ(v.GetObj(memo)->MemoFormats[0].FontName(), "Arial");
    EXPECT_FALSE(v.GetObjFontLocked(memo));
    EXPECT_TRUE(v.GetObjTextAutoSize(memo));
    EXPECT_EQ(v.GetObjMemoLineSpace(memo), 3);
    EXPECT_EQ(v.GetObjMemoBorderColor(memo), clGreen);
    EXPECT_EQ(v.GetObjMemoBorderStyle(memo), psDot);
    EXPECT_EQ(v.GetObjTextAlign(memo), iejRight);
    EXPECT_EQ(v.GetObjMemoFixedHeight(memo), 44);
    EXPECT_EQ(v.GetObjMemoHasBitmap(memo), at('I'));
    if (at('I')) {
        EXPECT_EQ(v.GetObj(memo)->BitmapIdx, v.GetObj(bmp)->BitmapIdx);
        EXPECT_EQ(v.GetObjBitmapBorder(memo), at('B'));
    }
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(bmp)->BitmapIdx), at('I') ? 2 : 1);
    EXPECT_EQ(v.GetObjMemoMarginLeft(memo), at('H') ? 1.0 : 0.0);
    EXPECT_EQ(v.GetObjMemoMarginBottom(memo), at('H') ? 4.0 : 0.0);
    EXPECT_EQ(v.GetObjMemoCharsBrushStyle(memo), at('L') ? bsClear : bsSolid);

    if (at('5')) {
        EXPECT_EQ(v.GetObjRulerUnit(ruler), ieuINCHES);
        EXPECT_EQ(v.GetObjRulerType(ruler), iertQUOTEEND);
        EXPECT_EQ(v.GetObjFontName(ruler), at('A') ? "Tahoma" : "Arial");
        EXPECT_EQ(v.GetObjFontHeight(ruler), at('A') ? -16 : 12);
    } else {
        EXPECT_EQ(v.GetObj(ruler)->Font, nullptr);
    }
    EXPECT_EQ(v.GetObjPolylinePointsCount(poly), at('8') ? 2 : 0);
    if (at('8')) {
        EXPECT_EQ(v.GetObj(poly)->PolyPoints[1], TPoint(10, 5));
        EXPECT_EQ(v.GetObj(poly)->PolyBaseRect, TRect(0, 0, 10, 5));
    }
    EXPECT_EQ(v.GetObjPolylineClosed(poly), at(';'));
    EXPECT_EQ(v.GetObjAnglePoints(angle, 2), at(':') ? TPoint(5, 6) : TPoint(IEV_UNSET, IEV_UNSET));
    EXPECT_EQ(v.GetObjFontName(angle), at('K') ? "Tahoma" : "Arial");
    EXPECT_EQ(v.GetObjFontHeight(angle), at('K') ? -18 : 10);
    EXPECT_EQ(v.GetObjKind(ext), iekEXTENDED);
    EXPECT_EQ(v.GetObjName(inner), "inner") << "the group's nested record follows its editable byte";
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, ::testing::Range('1', char('S' + 1)), [](const auto& info) {
    return std::string("v") + std::to_string(int(info.param)) + "_" +
           (std::isalnum(uint8_t(info.param)) ? std::string(1, info.param) : std::string());
});
