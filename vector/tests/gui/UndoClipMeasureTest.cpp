// Object undo around gestures and removals, the object clipboard, and measuring with the hint.
#include "vector/tests/VectInteractUtil.h"

#include "platform/imaging/IEEdit.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using vtest::InteractHost;
using vtest::InteractView;

namespace {

int Box(TImageEnVect& v, TRect r) {
    const int h = v.AddNewObject(iekBOX, r, clBlack);
    v.SetObjBrushStyle(h, bsSolid);
    return h;
}

std::vector<TRect> Rects(const InteractView& v) {
    std::vector<TRect> out;
    for (int i = 0; i < v.ObjectsCount(); ++i) out.push_back(v.Rect(v.GetObjFromIndex(i)));
    return out;
}

std::vector<int> Selection(const TImageEnVect& v) {
    std::vector<int> out;
    for (int i = 0; i < v.SelObjectsCount(); ++i) out.push_back(v.GetSelObjects(i));
    return out;
}

// With PICTAVO_FUZZ_SEED_DIR set, clips of these tests seed the clip fuzzer.
void Seed(const char* name, const std::string& clip) {
    const char* dir = std::getenv("PICTAVO_FUZZ_SEED_DIR");
    if (!dir) return;
    std::filesystem::create_directories(std::string(dir) + "/vector-clip");
    std::ofstream(std::string(dir) + "/vector-clip/" + name, std::ios::binary) << clip;
}

}  // namespace

TEST(VectUndo, OwnListKeepsTheNewestSnapshots) {
    InteractHost host;
    InteractView& v = *host.view;
    v.ObjSaveUndo();
    Box(v, TRect(0, 0, 10, 10));
    v.ObjSaveUndo();
    EXPECT_EQ(v.GetObjUndoCount(), 1) << "limit 1 keeps the latest";

    v.ObjUndoLimit = 3;
    v.ObjClearAllUndo();
    for (int i = 0; i < 5; ++i) {
        Box(v, TRect(i * 20, 0, i * 20 + 10, 10));
        v.ObjSaveUndo();  // holds 2 .. 6 boxes
    }
    EXPECT_EQ(v.GetObjUndoCount(), 3);
    v.ObjUndoAt(2);
    EXPECT_EQ(v.ObjectsCount(), 4) << "the oldest kept snapshot";
    v.ObjUndo();
    v.ObjUndo();
    EXPECT_EQ(v.ObjectsCount(), 6) << "undo does not use up its entry";
    v.ObjClearUndo();
    EXPECT_EQ(v.GetObjUndoCount(), 2);
    EXPECT_TRUE(v.GetObjCanUndo());
}

// Each change of the objects is one step that brings back the objects before it; a gesture
// that changed nothing stores none, so a full list keeps its oldest step.
TEST(VectUndo, GesturesInBothModes) {
    struct Step {
        const char* name;
        std::function<void(InteractView&)> act;
        bool changes;
    };
    const Step steps[] = {
        {"move", [](InteractView& v) { v.Drag(TPoint(30, 30), TPoint(60, 50)); }, true},
        {"resize", [](InteractView& v) { v.Drag(TPoint(40, 40), TPoint(70, 60)); }, true},
        {"click on the object", [](InteractView& v) { v.Click(30, 30); }, false},
        {"click on empty space", [](InteractView& v) { v.Click(150, 120); }, false},
        {"press on a grip without moving", [](InteractView& v) { v.Click(40, 40); }, false},
        {"create", [](InteractView& v) {
             v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox});
             v.Drag(TPoint(100, 100), TPoint(140, 130));
         }, true},
        {"remove", [](InteractView& v) { v.RemoveObject(0); }, true},
    };
    for (TIEVUndoMode mode : {ieumSeparated, ieumShared}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.name) + (mode == ieumShared ? " shared" : " separated"));
            InteractHost host;
            InteractView& v = *host.view;
            v.SelectDistanceLimit = 4;
            v.ObjAutoUndo = true;
            v.ObjUndoMode = mode;
            v.ObjUndoLimit = 2;
            v.Proc()->SetUndoLimit(2);
            v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
            const int box = Box(v, TRect(20, 20, 40, 40));
            v.AddSelObject(box);
            // A full list: two steps of the same objects.
            auto count = [&] { return mode == ieumShared ? v.Proc()->UndoCount() : v.GetObjUndoCount(); };
            if (mode == ieumShared) {
                v.Proc()->SaveUndoCaptioned("first", ieuObject);
                v.Proc()->SaveUndoCaptioned("second", ieuObject);
            } else {
                v.ObjSaveUndo();
                v.ObjSaveUndo();
            }
            const std::vector<TRect> before = Rects(v);
            s.act(v);
            EXPECT_EQ(count(), 2);
            if (mode == ieumShared) {
                EXPECT_EQ(v.Proc()->UndoCaptions(0), s.changes ? "" : "second");
                EXPECT_EQ(v.Proc()->UndoCaptions(1), s.changes ? "second" : "first") << "the oldest step stays";
                EXPECT_EQ(v.Proc()->UndoPeekAt(0), ieuObject);
            }
            if (!s.changes) {
                EXPECT_EQ(Rects(v), before);
                continue;
            }
            EXPECT_NE(Rects(v), before);
            if (mode == ieumShared) v.Proc()->Undo();
            else v.ObjUndo();
            EXPECT_EQ(Rects(v), before) << "the step holds the objects before the change";
        }
    }
}

TEST(VectUndo, TextEditIsOneStepWhenTheTextChanged) {
    InteractHost host;
    InteractView& v = *host.view;
    v.ObjAutoUndo = true;
    v.ObjUndoLimit = 5;
    const int h = v.AddNewObject(iekTEXT, TRect(10, 10, 100, 30), clBlack);
    v.SetObjText(h, "a");
    v.SetObjTextEditMode(h);
    v.CancelInteracts();
    EXPECT_EQ(v.GetObjUndoCount(), 0) << "nothing typed";
    v.SetObjTextEditMode(h);
    v.TextEditor()->SetText("b");
    v.CancelInteracts();
    ASSERT_EQ(v.GetObjUndoCount(), 1);
    v.ObjUndo();
    EXPECT_EQ(v.GetObjText(0), "a");
}

TEST(VectClipboard, CopyAndPasteInProcess) {
    InteractHost host;
    InteractView& v = *host.view;
    const int a = Box(v, TRect(10, 10, 30, 30));
    const int b = v.AddNewObject(iekLINE, TRect(50, 60, 90, 20), clRed);
    const int keep = Box(v, TRect(150, 100, 160, 110));
    v.AddSelObject(a);
    v.AddSelObject(b);
    v.ObjCopyToClipboard();
    EXPECT_TRUE(v.ObjIsClipboardAvailable(false));

    int selectEvents = 0;
    v.OnSelectObject = TNotifyEvent::FromFunction([&](TObject*) { ++selectEvents; });
    v.ObjPasteFromClipboard(9, 6);
    EXPECT_EQ(v.ObjectsCount(), 3) << "the paste replaces the selected objects";
    EXPECT_EQ(Rects(v), (std::vector<TRect>{TRect(150, 100, 160, 110), TRect(19, 16, 39, 36), TRect(59, 66, 99, 26)}));
    const std::vector<int> pasted = Selection(v);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NE(pasted[0], keep);
    EXPECT_EQ(v.GetObjKind(pasted[1]), iekLINE);
    EXPECT_EQ(v.GetObjPenColor(pasted[1]), clRed);
    const int eventsAfterRemoval = selectEvents;
    v.UnSelAllObjects();
    v.ObjPasteFromClipboard(-1, -1);
    EXPECT_EQ(v.Rect(v.GetSelObjects(0)), TRect(10, 10, 30, 30)) << "no offset";
    (void)eventsAfterRemoval;

    // An empty selection copies an empty clip; pasting it only removes the selection.
    v.UnSelAllObjects();
    v.ObjCopyToClipboard();
    v.AddSelObject(keep);
    v.ObjPasteFromClipboard(9, 6);
    EXPECT_EQ(v.GetIndexFromObj(keep), -1);
    EXPECT_EQ(v.SelObjectsCount(), 0);

    // Cut: one undo step, the objects go to the clipboard and leave the view.
    v.ObjAutoUndo = true;
    const int cut = Box(v, TRect(5, 5, 15, 15));
    v.AddSelObject(cut);
    const int live = v.ObjectsCount();
    v.ObjCutToClipboard();
    EXPECT_EQ(v.ObjectsCount(), live - 1);
    EXPECT_GE(v.GetObjUndoCount(), 1);
    v.ObjPasteFromClipboard(-1, -1);
    EXPECT_EQ(v.ObjectsCount(), live);
    EXPECT_EQ(v.Rect(v.GetSelObjects(0)), TRect(5, 5, 15, 15));
}

TEST(VectClipboard, BitmapsAreSharedAgainAndDamagedClipsChangeNothing) {
    InteractHost host;
    InteractView& v = *host.view;
    TIEBitmap pic(7, 9);
    pic.Fill(clGreen);
    const int a = v.AddNewObject(iekBITMAP, TRect(0, 0, 20, 20), clBlack);
    const int b = v.AddNewObject(iekBITMAP, TRect(30, 0, 50, 20), clBlack);
    v.SetObjBitmap(a, &pic);
    v.SetObjBitmap(b, &pic);
    const int entries = v.BitmapsCount();
    v.AddSelObject(a);
    v.AddSelObject(b);
    v.ObjCopyToClipboard();
    const std::string good = Clipboard()->GetBuffer(RegisterClipboardFormat(IEVECTCLIPFORMAT_NAME));
    Seed("two-bitmaps", good);
    v.UnSelAllObjects();
    v.ObjPasteFromClipboard(9, 6);
    EXPECT_EQ(v.BitmapsCount(), entries);
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(a)->BitmapIdx), 4);
    EXPECT_EQ(v.GetObjBitmap(v.GetSelObjects(0))->Width(), 7);

    v.ObjAutoUndo = true;
    v.ObjUndoLimit = 3;
    const UINT format = RegisterClipboardFormat(IEVECTCLIPFORMAT_NAME);
    const std::vector<std::string> damaged = {"", "\x02\x00", std::string("\xff\xff\xff\x7f", 4),
                                              good.substr(0, good.size() / 2), good.substr(0, good.size() - 10)};
    for (const std::string& clip : damaged) {
        SCOPED_TRACE(clip.size());
        v.UnSelAllObjects();
        v.AddSelObject(a);
        const std::vector<TRect> before = Rects(v);
        const int array = v.ObjectsArrayCount();
        Clipboard()->SetBuffer(format, clip.data(), int(clip.size()));
        v.ObjPasteFromClipboard(9, 6);
        EXPECT_EQ(Rects(v), before);
        EXPECT_EQ(Selection(v), std::vector<int>{a}) << "the selection stays";
        EXPECT_EQ(v.ObjectsArrayCount(), array);
        EXPECT_EQ(v.GetObjUndoCount(), 0);
    }
}

TEST(VectClipboard, AnImageBecomesABitmapObject) {
    InteractHost host(1000, 800);
    InteractView& v = *host.view;
    TIEBitmap image(4000, 300);
    image.Fill(clBlue);
    ASSERT_TRUE(IESetClipboardImage(&image, false));
    EXPECT_FALSE(v.ObjIsClipboardAvailable(false));
    EXPECT_TRUE(v.ObjIsClipboardAvailable(true));
    v.ObjPasteFromClipboard(-1, -1);
    ASSERT_EQ(v.ObjectsCount(), 1);
    const int h = v.GetSelObjects(0);
    EXPECT_EQ(v.GetObjKind(h), iekBITMAP);
    EXPECT_EQ(v.Rect(h), TRect(250, 250, 750, 550)) << "at most half the image, centred";
    EXPECT_EQ(v.GetObjBitmap(h)->Width(), 4000);
}

TEST(VectMeasure, SelectionLengthScaleAndHint) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetSelectionBase(iesbBitmap);
    v.AddSelPoint(0, 0);
    v.AddSelPoint(3, 4);
    v.Move(3, 8);
    EXPECT_DOUBLE_EQ(v.GetSelectionLen(), 9) << "while drawn: the segment to the mouse too";
    v.EndSelect();
    EXPECT_DOUBLE_EQ(v.GetSelectionLen(), 5);
    v.SetScale(2);
    EXPECT_DOUBLE_EQ(v.GetSelectionLen(), 10);
    v.SetScaleFromPixels(100, 5);
    EXPECT_DOUBLE_EQ(v.Scale(), 0.05);
    v.SetScaleFromPixels(0, 5);
    EXPECT_DOUBLE_EQ(v.Scale(), 0.05) << "no length gives no scale";
    v.SetScale(1);

    std::vector<double> presented;
    v.OnPresentMeasure = TIEOnPresentMeasure::FromFunction(
        [&](TObject*, AnsiString&, double value, TIEVValType) { presented.push_back(value); });
    v.SetMouseInteractVt(TIEMouseInteractVt{miLineLen});
    EXPECT_TRUE(v.HintVisible());
    EXPECT_EQ(v.HintText(), "5.00 pixels");
    v.DeSelect();
    v.UpdateHint(10, 10);
    EXPECT_EQ(v.HintText(), "5.00 pixels") << "a measure of 0 shows the last one";

    v.Select(0, 0, 10, 10);
    v.SetMouseInteractVt(TIEMouseInteractVt{miArea});
    EXPECT_EQ(v.HintText(), "100.00 pixels\xC2\xB2");
    v.OnMeasureHint = TIEMeasureHintEvent::FromFunction([](TObject*, AnsiString& text, double) { text = "custom"; });
    v.UpdateHint(20, 20);
    EXPECT_EQ(v.HintText(), "custom");
    EXPECT_FALSE(presented.empty());
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    EXPECT_FALSE(v.HintVisible());
}

TEST(VectMeasure, DragLength) {
    InteractHost host;
    InteractView& v = *host.view;
    double ended = -1;
    v.OnDragLenEnd = TIEVDragLenEndEvent::FromFunction([&](TObject*, double value) { ended = value; });
    v.SetMouseInteractVt(TIEMouseInteractVt{miDragLen});
    v.Drag(TPoint(10, 10), TPoint(39, 49));
    EXPECT_DOUBLE_EQ(ended, 50) << "a 30 by 40 drag, counting both end pixels";
    EXPECT_EQ(v.ObjectsCount(), 0) << "measuring makes no object";
    EXPECT_FALSE(v.HintVisible());
}
