// The object record, handles, template, accessors, store, shared bitmaps, drawing order and
// events of the annotation view.
#include "vector/tests/VectTestUtil.h"

#include "platform/imaging/ImageEnIO.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using vtest::TestView;

namespace {

std::vector<int> Order(const TImageEnVect& v) {
    std::vector<int> out;
    for (int i = 0; i < v.ObjectsCount(); ++i) out.push_back(v.GetObjFromIndex(i));
    return out;
}

}  // namespace

TEST(VectModel, NewViewHoldsOnlyTheTemplateWithItsIcon) {
    TestView v;
    EXPECT_EQ(v.ObjectsCount(), 0);
    EXPECT_EQ(v.SelObjectsCount(), 0);
    ASSERT_EQ(v.BitmapsCount(), 1);
    EXPECT_EQ(v.GetBitmapRefCount(0), 1);
    EXPECT_EQ(v.GetObjBitmap(IEV_TEMPLATE)->Width(), 64);
    EXPECT_EQ(v.GetObjKind(IEV_TEMPLATE), iekNONE);
    TRect r;
    v.GetObjRect(IEV_TEMPLATE, r);
    EXPECT_EQ(r, TRect(0, 0, 63, 63));
    EXPECT_EQ(v.GetObjFontName(IEV_TEMPLATE), "Arial");
    EXPECT_EQ(v.GetObjPenColor(IEV_TEMPLATE), TFont().Color()) << "the template takes the font's colour";
    EXPECT_FALSE(v.GetObjSoftShadow(IEV_TEMPLATE)->Enabled);
    EXPECT_EQ(v.GetObjSoftShadow(IEV_TEMPLATE)->OffsetX, 0);
}

TEST(VectModel, HandlesWithoutARecordReadZeroAndIgnoreWrites) {
    TestView v;
    EXPECT_EQ(v.GetObj(IEV_LAST), nullptr) << "-2 without objects";
    EXPECT_EQ(v.GetObj(IEV_ALL), nullptr);
    EXPECT_EQ(v.GetObj(5), nullptr);
    v.SetObjPenWidth(5, 9);
    v.SetObjText(IEV_LAST, "x");
    v.SetObjRect(-7, TRect(1, 2, 3, 4));
    EXPECT_EQ(v.GetObjPenWidth(5), 0);
    EXPECT_EQ(v.GetObjText(IEV_LAST), "");
    EXPECT_EQ(v.GetObjSoftShadow(99), nullptr);
    const int h = v.AddNewObject();
    EXPECT_EQ(v.GetObj(IEV_LAST), v.GetObj(h));
    EXPECT_EQ(v.GetObj(h + 1), nullptr);
}

TEST(VectModel, RectangleGeometry) {
    TestView v;
    const int h = v.AddNewObject(iekBOX, TRect(10, 20, 30, 40), clRed);
    v.SetObjWidth(h, 10);
    EXPECT_EQ(v.GetObjWidth(h), 10);
    v.SetObjLeft(h, 100);
    EXPECT_EQ(v.GetObjLeft(h), 100);
    EXPECT_EQ(v.GetObjWidth(h), 10) << "moving keeps the size";
    v.SetObjRect(h, TRect(50, 60, 40, 30));
    EXPECT_EQ(v.GetObjWidth(h), 11) << "stored as given, the width stays positive";
    EXPECT_EQ(v.GetObjHeight(h), 31);
    // New boxes are ordered; lines keep their direction.
    v.SetObjRect(IEV_TEMPLATE, TRect(9, 9, 1, 1));
    TRect r;
    v.SetObjKind(IEV_TEMPLATE, iekBOX);
    v.GetObjRect(v.AddNewObject(), r);
    EXPECT_EQ(r, TRect(1, 1, 9, 9));
    v.SetObjKind(IEV_TEMPLATE, iekLINE);
    v.GetObjRect(v.AddNewObject(), r);
    EXPECT_EQ(r, TRect(9, 9, 1, 1));
}

TEST(VectModel, TextDropsCarriageReturnsAndMemoFormats) {
    TestView v;
    const int h = v.AddNewObject(iekMEMO, TRect(0, 0, 50, 50), clBlack);
    TIEVObject* o = v.GetObj(h);
    o->Text = AnsiString("ab");
    o->MemoCharIndex = std::vector<int32_t>{0, 0};
    o->MemoFormats.resize(1);
    v.SetObjText(h, "a\r\nb");
    EXPECT_EQ(v.GetObjText(h), "a\nb");
    EXPECT_FALSE(o->MemoCharIndex.has_value());
    EXPECT_TRUE(o->MemoFormats.empty());
}

TEST(VectModel, KindGivesTextKindsAFontAndAText) {
    TestView v;
    const int h = v.AddNewObject();
    ASSERT_EQ(v.GetObj(h)->Font, nullptr) << "iekNONE copies no font";
    v.SetObjKind(h, iekRULER);
    EXPECT_NE(v.GetObj(h)->Font, nullptr);
    EXPECT_FALSE(v.GetObj(h)->Text.has_value()) << "rulers get no text";
    const int t = v.AddNewObject();
    v.SetObjKind(t, iekTEXT);
    EXPECT_EQ(v.GetObjFontName(t), "Arial");
    EXPECT_TRUE(v.GetObj(t)->Text.has_value());
}

TEST(VectModel, FontAccessors) {
    TestView v;
    const int h = v.AddNewObject(iekTEXT, TRect(0, 0, 10, 10), clBlack);
    v.SetObjFontName(h, std::string(40, 'n'));
    EXPECT_EQ(v.GetObjFontName(h), std::string(31, 'n'));
    // 30 bytes and a two-byte character: the character does not fit whole and is left out.
    std::string name(30, 'x');
    name.append("\xC3\xA9");
    v.SetObjFontName(h, name);
    EXPECT_EQ(v.GetObjFontName(h), std::string(30, 'x'));
    v.SetObjFontStyles(h, TFontStyles{fsBold, fsUnderline});
    EXPECT_EQ(v.GetObj(h)->Font->lfWeight, 700);
    EXPECT_EQ(v.GetObjFontStyles(h), (TFontStyles{fsBold, fsUnderline}));
    v.SetObjFontAngle(h, -12.37);
    EXPECT_EQ(v.GetObj(h)->Font->lfEscapement, -123) << "tenths, truncated toward zero";
    v.SetObjTextCurveCharRot(h, 4.56);
    EXPECT_EQ(v.GetObj(h)->TextCurveCharRot, 45);
    TFont f;
    f.SetColor(clRed);
    f.SetHeight(-20);
    v.SetObjFont(h, &f);
    EXPECT_EQ(v.GetObjPenColor(h), clRed);
    EXPECT_EQ(v.GetObjFontHeight(h), -20);
    // Without a font block.
    const int b = v.AddNewObject(iekBOX, TRect(0, 0, 1, 1), clBlack);
    v.SetObjFontHeight(b, 30);
    v.SetObjFontName(b, "Z");
    EXPECT_EQ(v.GetObjFontHeight(b), 0);
    EXPECT_EQ(v.GetObjFontName(b), "");
    EXPECT_TRUE(v.GetObjFontStyles(b).Empty());
}

TEST(VectModel, TemplateSettingsReachNewObjects) {
    TestView v;
    v.SetObjPenWidth(IEV_TEMPLATE, 7);
    v.SetObjTransparency(IEV_TEMPLATE, 99);
    v.GetObjSoftShadow(IEV_TEMPLATE)->Enabled = true;
    const int h = v.AddNewObject();
    EXPECT_EQ(v.GetObjPenWidth(h), 7);
    EXPECT_EQ(v.GetObjTransparency(h), 99);
    EXPECT_TRUE(v.GetObjSoftShadow(h)->Enabled);
    EXPECT_NE(v.GetObjSoftShadow(h), v.GetObjSoftShadow(IEV_TEMPLATE)) << "each object has its own shadow";
}

TEST(VectModel, StyleWithoutSelectableLeavesTheSelection) {
    TestView v;
    const int h = v.AddNewObject();
    v.Select(h);
    int selectEvents = 0;
    v.OnSelectObject = TNotifyEvent::FromFunction([&](TObject*) { ++selectEvents; });
    v.SetObjStyle(h, TIEVStyle{ievsVisible});
    EXPECT_FALSE(v.IsSelObject(h));
    EXPECT_EQ(selectEvents, 1);
    EXPECT_EQ(v.GetSelObjects(0), 0) << "out of range answers 0";
}

TEST(VectStore, SharedBitmapsAreCounted) {
    TestView v;
    v.SetObjKind(IEV_TEMPLATE, iekBITMAP);
    v.AddNewObject();
    v.AddNewObject();
    ASSERT_EQ(v.BitmapsCount(), 1);
    EXPECT_EQ(v.GetBitmapRefCount(0), 3) << "the template and both objects";

    v.SetObjKind(IEV_TEMPLATE, iekBOX);
    const int box = v.AddNewObject();
    EXPECT_EQ(v.GetObj(box)->BitmapIdx, -1);
    EXPECT_EQ(v.GetBitmapRefCount(0), 3);

    v.RemoveObject(0);
    EXPECT_EQ(v.GetBitmapRefCount(0), 2);

    TestView own;
    own.ShareBitmaps = false;
    own.SetObjKind(IEV_TEMPLATE, iekBITMAP);
    const int a = own.AddNewObject(), b = own.AddNewObject();
    EXPECT_EQ(own.BitmapsCount(), 3);
    EXPECT_NE(own.GetObj(a)->BitmapIdx, own.GetObj(b)->BitmapIdx);
    EXPECT_TRUE(BitmapCompareXEx(own.GetObjBitmap(a), own.GetObjBitmap(IEV_TEMPLATE)));

    // Setting an equal bitmap joins the entry; a different one gets its own.
    TIEBitmap red(4, 4);
    red.Fill(clRed);
    const int c = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    const int d = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    v.SetObjBitmap(c, &red);
    v.SetObjBitmap(d, &red);
    EXPECT_EQ(v.GetObj(c)->BitmapIdx, v.GetObj(d)->BitmapIdx);
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(c)->BitmapIdx), 2);
    v.SetObjBitmap(d, nullptr);
    EXPECT_EQ(v.GetObj(d)->BitmapIdx, -1);
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(c)->BitmapIdx), 1);
}

TEST(VectStore, RemovingTheNewestHandsItsHandleOut) {
    TestView v;
    for (int i = 0; i < 3; ++i) v.AddNewObject();
    v.RemoveObject(2);
    EXPECT_EQ(v.AddNewObject(), 2);
    v.RemoveObject(0);
    EXPECT_EQ(v.AddNewObject(), 3) << "a dead slot in the middle stays unused";
    EXPECT_EQ(Order(v), (std::vector<int>{1, 2, 3}));
    EXPECT_NE(v.GetObj(0), nullptr) << "the dead slot still resolves";
}

TEST(VectStore, RemoveSelectedAndRemoveAll) {
    TestView v;
    v.SetObjKind(IEV_TEMPLATE, iekBITMAP);
    for (int i = 0; i < 4; ++i) v.AddNewObject();
    v.Select(1);
    v.Select(3);
    int changes = 0;
    v.OnVectorialChanged = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    v.RemoveObject(IEV_SELECTED);
    EXPECT_EQ(Order(v), (std::vector<int>{0, 2}));
    EXPECT_EQ(v.SelObjectsCount(), 0);
    EXPECT_EQ(changes, 2);
    v.RemoveAllObjects();
    EXPECT_EQ(v.ObjectsCount(), 0);
    EXPECT_EQ(v.ObjectsArrayCount(), 0);
    ASSERT_EQ(v.BitmapsCount(), 1) << "the template keeps its bitmap in a fresh table";
    EXPECT_EQ(v.GetBitmapRefCount(0), 1);
    EXPECT_EQ(v.GetObj(IEV_TEMPLATE)->BitmapIdx, 0);
}

TEST(VectStore, DrawingOrderCommands) {
    struct Case {
        const char* what;
        bool front;
        int hobj, ref;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"front of another", true, 0, 2, {1, 2, 0, 3}},
        {"one step forward", true, 1, IEV_LAST, {0, 2, 1, 3}},
        {"one step forward at the front", true, 3, IEV_LAST, {0, 1, 2, 3}},
        {"to the very front", true, 0, -1, {1, 2, 3, 0}},
        {"behind another", false, 3, 1, {0, 3, 1, 2}},
        {"one step back", false, 2, IEV_LAST, {0, 2, 1, 3}},
        {"one step back at the back", false, 0, IEV_LAST, {0, 1, 2, 3}},
        {"to the very back", false, 2, -1, {2, 0, 1, 3}},
        {"selected to the front, in selection order", true, IEV_SELECTED, -1, {0, 2, 1, 3}},
        {"selected to the back", false, IEV_SELECTED, -1, {3, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        TestView v;
        for (int i = 0; i < 4; ++i) v.AddNewObject();
        v.Select(1);
        v.Select(3);
        if (c.front) v.SetObjFrontOf(c.hobj, c.ref);
        else v.SetObjBackTo(c.hobj, c.ref);
        EXPECT_EQ(Order(v), c.expected) << c.what;
    }
    TestView v;
    v.AddNewObject();
    EXPECT_EQ(v.GetObjFromIndex(1), -1);
    EXPECT_EQ(v.GetIndexFromObj(7), -1);
}

TEST(VectStore, LookupByNameIdAndExtents) {
    TestView v;
    const int a = v.AddNewObject(iekBOX, TRect(5, 5, 10, 20), clBlack);
    const int b = v.AddNewObject(iekLINE, TRect(40, 3, -2, 8), clBlack);
    v.SetObjName(a, "x");
    v.SetObjName(b, "x");
    v.SetObjID(a, 4);
    EXPECT_EQ(v.GetObjFromName("x"), b) << "the one drawn later";
    EXPECT_EQ(v.GetObjFromName("X"), -1);
    EXPECT_EQ(v.GetObjFromID(4), a);
    v.SetObjBackTo(b, -1);
    EXPECT_EQ(v.GetObjFromName("x"), a);
    EXPECT_EQ(v.GetObjectsExtents(), TRect(0, 0, 41, 21));
    EXPECT_EQ(TestView().GetObjectsExtents(), TRect());
}

TEST(VectStore, PolylinePoints) {
    TestView v;
    const int h = v.AddNewObject();
    v.SetObjKind(h, iekPOLYLINE);
    const TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {10, 10}, {5, 5}};
    v.SetObjPolylinePoints(h, pts);
    EXPECT_EQ(v.GetObjPolylinePointsCount(h), 4) << "a repeated point is stored once";
    EXPECT_EQ(v.GetObj(h)->PolyBaseRect, TRect(0, 0, 10, 10));
    v.SetObjRect(h, TRect(0, 0, 20, 20));
    EXPECT_EQ(v.GetObjPolylinePoints(h, 3), TPoint(10, 10)) << "points follow the rectangle";
    EXPECT_EQ(v.GetObjPolylinePoints(h, 4), TPoint(-1, -1));
    v.AddPolyLinePoint(h, 30, 2);
    EXPECT_EQ(v.GetObj(h)->PolyBaseRect, TRect(0, 0, 30, 20)) << "a new point makes the rectangle the base";
}

TEST(VectStore, AnglePoints) {
    TestView v;
    const int h = v.AddNewObject();
    const TPoint two[] = {{0, 0}, {1, 1}};
    EXPECT_THROW(v.SetObjAnglePoints(h, two), Exception);
    EXPECT_EQ(v.GetObjAnglePoints(h, 1), TPoint(50, 0)) << "unchanged";
    const TPoint three[] = {{10, 50}, {30, 40}, {60, 20}};
    v.SetObjAnglePoints(h, three);
    TRect r;
    v.GetObjRect(h, r);
    EXPECT_EQ(r, TRect(0, 30, 60, 50));
    EXPECT_THROW(v.GetObjAnglePoints(h, 3), Exception);
    const TPoint partial[] = {{1, 1}, {2, 2}, {IEV_UNSET, 0}};
    EXPECT_EQ(TImageEnVect::CountAnglePoints(partial), 2);
}

TEST(VectEvents, ChangeNotifications) {
    TestView v;
    int changes = 0;
    v.OnVectorialChanged = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    v.DoBeforeVectorialChange();
    v.DoBeforeVectorialChange();
    EXPECT_EQ(changes, 1) << "a series is announced once";
    v.SetObjChanged(false);
    v.DoVectorialChanged();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(v.ObjChanged());
    v.DoBeforeVectorialChange();
    EXPECT_EQ(changes, 3) << "the next series is announced again";

    int grip = -1, dx = 0;
    v.OnObjectMoveResize = TIEVObjectMoveResizeEvent::FromFunction(
        [&](TObject*, int, int g, int& ox, int&) {
            grip = g;
            ox = 42;
        });
    int oy = 0;
    v.DoObjectMoveResize(3, iegrRight, dx, oy);
    EXPECT_EQ(grip, int(iegrRight));
    EXPECT_EQ(dx, 42) << "the handler changes the move";
}

namespace {
class ExtA : public TIEExtendedObject {
public:
    int value = 0;
    void SaveToStream(TStream* s) override { s->WriteBuffer(&value, 4); }
    bool LoadFromStream(TStream* s) override {
        s->ReadBuffer(&value, 4);
        return true;
    }
};
class ExtB : public TIEExtendedObject {};
}  // namespace

TEST(VectEvents, ExtendedObjectRegistry) {
    IEVRegisterExtendedObject<ExtA>("shape");
    IEVRegisterExtendedObject<ExtB>("shape");
    EXPECT_NE(dynamic_cast<ExtA*>(IEVCreateExtendedObject("shape").get()), nullptr) << "the first registration wins";
    EXPECT_EQ(IEVCreateExtendedObject("Shape"), nullptr);
    EXPECT_EQ(IEVGetExtendedObjectName(typeid(ExtB)), "shape");

    TestView v;
    v.SetExtendedObjectToPut("shape");
    v.SetObjKind(IEV_TEMPLATE, iekEXTENDED);
    const int h = v.AddNewObject();
    TIEExtendedObject* e = v.GetObjExtendedObject(h);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e, v.GetObjExtendedObject(IEV_TEMPLATE));
    EXPECT_EQ(e->hobj, h);
    EXPECT_EQ(e->Owner, &v);
    IEVRemoveExtendedObjects();
    EXPECT_EQ(IEVCreateExtendedObject("shape"), nullptr);
}

TEST(VectStore, BitmapsFromFilesAndAlpha) {
    const std::string png = std::filesystem::temp_directory_path().string() + "/object.png";
    TIEBitmap pic(7, 5);
    pic.Fill(clGreen);
    TImageEnIO(&pic).SaveToFile(png.c_str());
    TestView v;
    const int h = v.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    EXPECT_TRUE(v.SetObjBitmapFromFile(h, png.c_str()));
    EXPECT_TRUE(BitmapCompareXEx(v.GetObjBitmap(h), &pic, false));
    EXPECT_FALSE(v.SetObjBitmapFromFile(h, (png + ".missing").c_str()));
    EXPECT_TRUE(BitmapCompareXEx(v.GetObjBitmap(h), &pic, false)) << "a failed load keeps the bitmap";

    TIEBitmap alpha(7, 5, ie8g);
    alpha.Fill(40);
    v.SetObjBitmapAlpha(h, &alpha);
    EXPECT_EQ(v.GetObjBitmapAlpha(h)->GetPixels(3, 3).r, 40);
    std::filesystem::remove(png);
}

TEST(VectStore, CopyingBetweenViews) {
    TestView a, b;
    TIEBitmap red(3, 3);
    red.Fill(clRed);
    const int bmp = a.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack);
    a.SetObjBitmap(bmp, &red);
    a.SetObjText(a.AddNewObject(iekTEXT, TRect(1, 1, 5, 5), clBlue), "copied");
    a.SetScale(2.5);
    b.SetObjBitmap(b.AddNewObject(iekBITMAP, TRect(0, 0, 9, 9), clBlack), &red);

    const int h = a.CopyObjectTo(bmp, &b);
    EXPECT_NE(b.GetObj(h)->BitmapIdx, b.GetObj(0)->BitmapIdx) << "the copy gets its own entry";
    EXPECT_EQ(b.GetBitmapRefCount(b.GetObj(h)->BitmapIdx), 1);
    EXPECT_TRUE(BitmapCompareXEx(b.GetObjBitmap(h), &red));

    b.Assign(&a);
    EXPECT_EQ(b.ObjectsCount(), 2) << "assigning replaces the objects";
    EXPECT_EQ(b.GetObjText(1), "copied");
    EXPECT_EQ(b.Scale(), 2.5);
    TImageEnView plain(nullptr);
    b.Assign(&plain);
    EXPECT_EQ(b.ObjectsCount(), 2) << "a view without objects leaves them";
}

// The editor's view class is an annotation view: the class chain the property saver walks
// runs through TImageEnVect, and its objects travel in the object stream like any view's.
TEST(VectModel, VideoViewIsAnAnnotationView) {
    TImageEnVideoView video(nullptr);
    EXPECT_EQ(video.ClassName(), "TImageEnVideoView");
    EXPECT_TRUE(video.InheritsFrom(TImageEnVect::StaticClassInfo()));
    EXPECT_TRUE(video.InheritsFrom(TImageEnView::StaticClassInfo()));
    video.SetObjText(video.AddNewObject(iekTEXT, TRect(1, 2, 30, 20), clRed), "video");
    TMemoryStream m;
    video.SaveToStreamIEV(&m);
    m.SetPosition(0);
    TestView v;
    ASSERT_TRUE(v.LoadFromStreamIEV(&m, false));
    EXPECT_EQ(v.GetObjText(0), "video");
}
