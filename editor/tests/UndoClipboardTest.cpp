// Undo and redo with their status texts and the canvas record each step carries, object
// steps that stay undoable through redo, the Ctrl+C option, what a copy takes and how a
// region copy keeps alpha and mask, and the copy entry of the menus.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXItem.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

constexpr TRGB kImageRed{0, 0, 255}, kBoxBlue{255, 0, 0};
constexpr int32_t kRedColour = 0x0000FF;

class UndoClipboard : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Proc()->SetUndoLimit(100);
        Proc()->ClearAllUndo();
        Proc()->ClearAllRedo();
        OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
        OptionsForm->RadioGroupCtrlC->SetItemIndex(1);
        Editor()->SetSelectionBase(iesbBitmap);
        MainForm->CurrentTool = 0;
    }
    void TearDown() override {
        MainForm->CurrentTool = 0;
        EditorTest::TearDown();
    }

    TImageEnProc* Proc() { return Editor()->Proc(); }

    // What a border command leaves: its step, then n pixels more on every side.
    void AddBorder(int n) {
        Proc()->SaveUndoCaptioned("Adding Border", ieuImage);
        Proc()->AutoUndo = false;
        Proc()->ImageResize(Editor()->ImageWidth() + 2 * n, Editor()->ImageHeight() + 2 * n, iehCenter, ievCenter);
        Proc()->AutoUndo = true;
        Proc()->AddUndoCanvasChange(Rect(-n, -n, n, n));
    }

    static std::string StatusText() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }

    TSize EditorSize() { return {Editor()->ImageWidth(), Editor()->ImageHeight()}; }
    TRect ObjectRect(int position) {
        TRect r;
        Editor()->GetObjRect(Editor()->GetObjFromIndex(position), r);
        return r;
    }

    // The clipboard's image, or a 0 x 0 bitmap when it holds none.
    static std::unique_ptr<TIEBitmap> ClipboardImage() {
        auto b = std::make_unique<TIEBitmap>();
        IEGetClipboardImage(b.get());
        return b;
    }
    // The select tool with one object selected (as the tool switch would leave it).
    void EnterObjectModeWithSelected(int hobj) {
        MainForm->CurrentTool = 1;
        Editor()->AddSelObject(hobj);
    }
};

TEST_F(UndoClipboard, UndoAndRedoReportStepsAndBeepAtTheEnds) {
    ShowImage(20, 10, kRedColour);
    AddBorder(10);
    AddBorder(10);
    ASSERT_EQ(EditorSize(), (TSize{60, 50}));

    MainForm->DoUndo();
    EXPECT_EQ(StatusText(), "Undoing Adding Border [1].");
    EXPECT_EQ(EditorSize(), (TSize{40, 30}));
    EXPECT_TRUE(MainForm->Modified);
    MainForm->DoUndo();
    EXPECT_EQ(StatusText(), "Undoing Adding Border [0].");
    EXPECT_EQ(EditorSize(), (TSize{20, 10}));
    EXPECT_EQ(MainForm->TBItem_CursorObject->ImageIndex(), MainForm->CommandImageIndex("TBItem_CursorObjectClick")) << "the select button follows the objects";

    int beeps = BeepCount();
    MainForm->SetDirty(false);
    MainForm->DoUndo();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(StatusText(), "Reached end of undo buffer.");
    EXPECT_EQ(Proc()->RedoCount(), 2) << "the lists stay as they were";
    EXPECT_FALSE(MainForm->Modified) << "nothing was undone";

    // The count before the redo, and no final point.
    MainForm->DoRedo();
    EXPECT_EQ(StatusText(), "Redoing Adding Border [2]");
    EXPECT_EQ(EditorSize(), (TSize{40, 30}));
    MainForm->DoRedo();
    EXPECT_EQ(StatusText(), "Redoing Adding Border [1]");
    EXPECT_EQ(EditorSize(), (TSize{60, 50}));
    EXPECT_EQ(Proc()->UndoCount(), 2);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Adding Border");

    beeps = BeepCount();
    MainForm->DoRedo();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(StatusText(), "Reached end of redo buffer.");
    EXPECT_EQ(Proc()->UndoCount(), 2);
}

// The report of an undo or redo speaks of that step only: the next change of the image takes
// it away, while a message a command wrote after it stays.
TEST_F(UndoClipboard, TheUndoReportGoesWithTheNextChange) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"outside border", [] { RunCommand("AddBorderItemOutsideClick"); }},
        {"shadow", [] { RunCommand("AddShadowItemClick"); }},
        {"caption", [] { MainForm->AddAutoCaption(MainForm->ImageEnWin, false, "caption"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowImage(20, 10, kRedColour);
        Proc()->ClearAllUndo();
        AddBorder(2);
        MainForm->DoUndo();
        MainForm->DoRedo();
        ASSERT_EQ(StatusText(), "Redoing Adding Border [1]");
        c.change();
        EXPECT_EQ(StatusText(), "") << "the redo report outlived the next change";
    }

    MainForm->DoUndo();
    MainForm->SetStatusText("Copied entire image to clipboard.", 0);
    RunCommand("AddShadowItemClick");
    EXPECT_EQ(StatusText(), "Copied entire image to clipboard.");
}

// Undo replays the step's canvas record backwards and redo forwards (objects and the active
// region), neither adding to any record; the entry saved on the other list takes the record
// over, so going back and forth again moves the same way; a step without a record moves
// nothing, and one that put the objects back itself leaves them out.
TEST_F(UndoClipboard, UndoAndRedoReplayTheCanvasRecord) {
    struct Case {
        const char* name;
        TIEUndoSource source;
        TRect record;
        std::array<int, 4> regionAfterUndo;  // from (20, 20, 50, 60)
        TPoint objectAfterUndo;              // from (30, 30); a step holding objects restores them itself
    };
    const Case cases[] = {
        {"crop to a selection at 30, 20", ieuImage, Rect(30, 20, 0, 0), {50, 40, 80, 80}, {60, 50}},
        // 10 pixels removed again at the left and the top: the objects move by -10, -10.
        {"border of 10 on every side", ieuImage, Rect(-10, -10, 10, 10), {10, 10, 30, 40}, {20, 20}},
        {"caption band with its objects", ieuObjectsAndLayers, Rect(0, 0, 0, 30), {20, 20, 50, 30}, {-1, -1}},
        {"no record", ieuImage, TRect(), {20, 20, 50, 60}, {30, 30}},
    };
    auto region = [] {
        const int* r = MainForm->ActiveRegion;
        return std::array<int, 4>{r[0], r[1], r[2], r[3]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(100, 80, kRedColour);
        Proc()->ClearAllUndo();
        Proc()->ClearAllRedo();
        Proc()->SaveUndoCaptioned("Step", c.source);
        Proc()->SetUndoCanvasChange(0, c.record);
        const int box = AddBox(30, 30, 40, 40, clBlue);
        const std::array<int, 4> start{20, 20, 50, 60};
        std::copy(start.begin(), start.end(), MainForm->ActiveRegion);
        for (int round = 0; round < 2; ++round) {
            MainForm->DoUndo();
            EXPECT_EQ(region(), c.regionAfterUndo);
            if (c.objectAfterUndo.x >= 0) {
                EXPECT_EQ(Editor()->GetObjLeft(box), c.objectAfterUndo.x);
                EXPECT_EQ(Editor()->GetObjTop(box), c.objectAfterUndo.y);
            }
            EXPECT_EQ(Proc()->RedoCanvasChange(0), c.record) << "replaying adds to no record";
            EXPECT_EQ(Proc()->RedoPeekAt(0), c.source);

            MainForm->DoRedo();
            EXPECT_EQ(region(), start);
            if (c.objectAfterUndo.x >= 0) {
                EXPECT_EQ(Editor()->GetObjLeft(box), 30);
                EXPECT_EQ(Editor()->GetObjTop(box), 30);
            }
            EXPECT_EQ(Proc()->UndoCanvasChange(0), c.record);
            EXPECT_EQ(Proc()->UndoPeekAt(0), c.source);
        }
    }
    for (int& side : MainForm->ActiveRegion) side = 0;
}

// Undo and redo that come back to the state last declared clean (a load, a save) leave the
// document clean, with the pending save it had then; every other state stays modified, also
// one that differs only by a change that stored no step.
TEST_F(UndoClipboard, ComingBackToTheCleanStateMakesTheDocumentClean) {
    ShowImage(33, 17, kRedColour);
    const int box = AddBox(5, 5, 15, 12, clBlue);
    const auto mark = [] { return MainForm->StatusBar->Panels()->Items(4)->Text().str(); };
    MainForm->SetDirty(false);  // as a load leaves it

    MainForm->AddBorderByType(2);
    MainForm->AddBorderByType(2);
    ASSERT_TRUE(MainForm->Modified);
    MainForm->DoUndo();
    EXPECT_TRUE(MainForm->Modified) << "one border is left";
    MainForm->DoUndo();
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_FALSE(MainForm->PendingSave);
    EXPECT_EQ(mark(), "");
    EXPECT_EQ(StatusText().rfind("Undoing ", 0), 0u) << "coming back clean is still this undo: " << StatusText();
    MainForm->DoRedo();
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_NE(mark(), "");

    // Saved with one border: that is the clean state now.
    MainForm->SetDirty(false);
    MainForm->DoUndo();
    EXPECT_TRUE(MainForm->Modified);
    MainForm->DoRedo();
    EXPECT_FALSE(MainForm->Modified);

    // A nudge stores no step: undo and redo no longer reach the saved state.
    Editor()->AddSelObject(box);
    MainForm->NudgeSelection(1, 0, false, false, false);
    Editor()->UnSelAllObjects();
    MainForm->DoUndo();
    MainForm->DoRedo();
    EXPECT_TRUE(MainForm->Modified);

    // A shadow switches an opaque alpha channel on before its step: undone, nothing shows of it.
    MainForm->SetDirty(false);
    MainForm->AddShadowItemClick(nullptr);
    ASSERT_TRUE(MainForm->Modified);
    MainForm->DoUndo();
    EXPECT_FALSE(MainForm->Modified) << "undoing the shadow";

    // A reload that kept the objects must still be saved after coming back to it.
    MainForm->SetDirty(false);
    MainForm->PendingSave = true;
    MainForm->AddBorderByType(2);
    MainForm->DoUndo();
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_TRUE(MainForm->PendingSave);
}

// Redo saves the undo entry of the redo entry's own kind: after undo and redo of an object
// step, undo still brings the object back.
TEST_F(UndoClipboard, RedoOfAnObjectStepKeepsItUndoable) {
    ShowImage(31, 17, 0xFFFFFF);
    AddBox(5, 5, 15, 12, clRed);
    Proc()->SaveUndoCaptioned("Object Manipulation", ieuObject);
    Editor()->SetObjRect(Editor()->GetObjFromIndex(0), Rect(20, 3, 28, 9));

    MainForm->DoUndo();
    EXPECT_EQ(ObjectRect(0), Rect(5, 5, 15, 12));
    MainForm->DoRedo();
    EXPECT_EQ(ObjectRect(0), Rect(20, 3, 28, 9));
    EXPECT_EQ(Proc()->UndoPeekAt(0), ieuObject);
    MainForm->DoUndo();
    EXPECT_EQ(ObjectRect(0), Rect(5, 5, 15, 12));
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
}

// Ctrl+C with other modifiers too copies as the option says; the browser list asks only for
// the full-screenshot copy, so with item 1 its own Ctrl+C applies.
TEST_F(UndoClipboard, CtrlCFollowsTheOption) {
    enum Copy { None, Entire, Region };
    struct Case {
        const char* name;
        int option;
        bool onlyWhenFull;
        Word key;
        TShiftState shift;
        bool used;
        Copy copy;
    };
    const TShiftState ctrl = TShiftState() << ssCtrl;
    const Case cases[] = {
        {"full screenshot despite the region", 0, false, 'C', ctrl, true, Entire},
        {"selection first", 1, false, 'C', ctrl, true, Region},
        {"other modifiers allowed", 1, false, 'C', TShiftState() << ssCtrl << ssShift << ssAlt, true, Region},
        {"browser list, full screenshot", 0, true, 'C', ctrl, true, Entire},
        {"browser list, selection first", 1, true, 'C', ctrl, false, None},
        {"without Ctrl", 1, false, 'C', TShiftState() << ssShift, false, None},
        {"another key", 1, false, 'V', ctrl, false, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(21, 11, kRedColour);
        Editor()->Select(2, 3, 9, 7);
        OptionsForm->RadioGroupCtrlC->SetItemIndex(c.option);
        Clipboard()->Clear();
        Word key = c.key;
        EXPECT_EQ(MainForm->HandleCtrlC(key, c.shift, c.onlyWhenFull), c.used);
        const auto copied = ClipboardImage();
        const TSize expected = c.copy == Entire ? TSize{21, 11} : c.copy == Region ? TSize{7, 4} : TSize{0, 0};
        EXPECT_EQ((TSize{copied->Width(), copied->Height()}), expected);
    }
}

TEST_F(UndoClipboard, CopyTakesObjectsThenRegionThenTheWholeImage) {
    ShowImage(21, 11, kRedColour);
    const int box = AddBox(1, 1, 4, 4, clBlue);
    Editor()->Select(2, 3, 9, 7);
    const UINT objectFormat = RegisterClipboardFormat(IEVECTCLIPFORMAT_NAME);

    EnterObjectModeWithSelected(box);
    Clipboard()->Clear();
    MainForm->CopyToClipboard();
    EXPECT_TRUE(Clipboard()->HasFormat(objectFormat));
    EXPECT_EQ(ClipboardImage()->Width(), 0);
    EXPECT_EQ(StatusText(), "Copied object(s) to clipboard.");

    // Region mode: selected objects do not count.
    MainForm->CurrentTool = 0;
    Clipboard()->Clear();
    MainForm->CopyToClipboard();
    EXPECT_FALSE(Clipboard()->HasFormat(objectFormat));
    EXPECT_EQ(ClipboardImage()->Width(), 7);
    EXPECT_EQ(StatusText(), "Copied selected image region clipboard.");

    Editor()->DeSelect();
    MainForm->CopyToClipboard();
    EXPECT_EQ(ClipboardImage()->Width(), 21);
    EXPECT_EQ(StatusText(), "Copied entire image to clipboard.");
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "copies change nothing in the editor";
    EXPECT_EQ(Proc()->UndoCount(), 0);
}

// A region copy read back: its bounding box, the objects drawn in, the image's own alpha
// inside the selection and none outside it (an ellipse leaves the corners out).
TEST_F(UndoClipboard, RegionCopyKeepsAlphaAndMask) {
    ShowImage(33, 17, kRedColour);
    TIEBitmap* alpha = Image()->AlphaChannel();
    alpha->Fill(255);
    alpha->FillRect(0, 0, 15, 16, 128);
    alpha->Full = false;
    const int box = AddBox(20, 6, 24, 10, clBlue);
    Editor()->SetObjPenColor(box, clBlue);
    Editor()->SetObjBrushColor(box, clBlue);
    Editor()->SetObjBrushStyle(box, bsSolid);
    Editor()->SelectEllipse(16, 8, 31, 15);
    ASSERT_TRUE(Editor()->Selected());
    const int x1 = Editor()->SelX1(), y1 = Editor()->SelY1();

    Clipboard()->Clear();
    MainForm->CopySelectedRegionToClipboard();
    const auto copied = ClipboardImage();
    ASSERT_EQ(copied->Width(), Editor()->SelX2() - x1 + 1);
    ASSERT_EQ(copied->Height(), Editor()->SelY2() - y1 + 1);
    ASSERT_TRUE(copied->HasAlphaChannel());
    EXPECT_EQ(copied->GetAlpha(0, 0), 0) << "corner outside the ellipse";
    EXPECT_EQ(copied->GetAlpha(copied->Width() - 1, copied->Height() - 1), 0);
    EXPECT_EQ(copied->GetAlpha(10 - x1, 8 - y1), 128) << "the image's own alpha";
    EXPECT_EQ(copied->GetAlpha(18 - x1, 8 - y1), 255);
    EXPECT_EQ(copied->GetPixels(18 - x1, 8 - y1), kImageRed);
    EXPECT_EQ(copied->GetPixels(22 - x1, 8 - y1), kBoxBlue) << "objects are drawn in";
    EXPECT_EQ(Image()->GetAlpha(10, 8), 128) << "the editor keeps its alpha";
}

// A half-transparent red keeps its own colour beside its alpha in the whole-image and the
// region copy: flattened onto the save colour first, it would be blended twice when pasted.
TEST_F(UndoClipboard, CopiesKeepTheImagesOwnColoursBesideItsAlpha) {
    for (const bool region : {false, true}) {
        SCOPED_TRACE(region ? "region" : "whole image");
        ShowImage(12, 8, kRedColour);
        TIEBitmap* alpha = Image()->AlphaChannel();
        alpha->Fill(255);
        alpha->FillRect(0, 0, 5, 7, 128);
        alpha->Full = false;
        Editor()->DeSelect();
        Clipboard()->Clear();
        if (region) {
            Editor()->Select(2, 1, 10, 7);
            MainForm->CopySelectedRegionToClipboard();
        } else {
            MainForm->CopyEntireImageToClipboard();
        }
        const auto copied = ClipboardImage();
        const int x0 = region ? 2 : 0, y0 = region ? 1 : 0;
        ASSERT_GT(copied->Width(), 8 - x0);
        EXPECT_EQ(copied->GetAlpha(3 - x0, 3 - y0), 128);
        EXPECT_EQ(copied->GetPixels(3 - x0, 3 - y0), kImageRed) << "not mixed with the white save colour";
        EXPECT_EQ(copied->GetAlpha(8 - x0, 3 - y0), 255);
        EXPECT_EQ(copied->GetPixels(8 - x0, 3 - y0), kImageRed);
    }
}

TEST_F(UndoClipboard, CopyEntryNamesWhatIsSelectedAndHidesWithoutIt) {
    auto* menu = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("CopyItemToClipboardItem"));
    auto* button = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("TBItemToolButtonCopyItem"));
    ASSERT_TRUE(menu && button);
    ShowImage(21, 11, kRedColour);
    const int box = AddBox(1, 1, 4, 4, clBlue);

    struct State {
        const char* name;
        std::function<void()> set;
        const char* caption;
    };
    const State states[] = {
        {"objects", [&] { EnterObjectModeWithSelected(box); },
         "Copy currently &selected *object(s)* to clipboard for pasting"},
        {"region", [&] {
             MainForm->CurrentTool = 0;
             Editor()->Select(2, 3, 9, 7);
         },
         "Copy currently &selected *region* to clipboard (as bitmap)"},
        {"nothing", [&] { Editor()->DeSelect(); }, ""},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        s.set();
        MainForm->UpdateCopyMenuItem();
        for (TTBCustomItem* item : {menu, button}) {
            EXPECT_EQ(item->Caption(), s.caption);
            EXPECT_EQ(item->Visible(), *s.caption != 0);
        }
    }
}

}  // namespace

// A copy whose picture for the clipboard cannot be had (the render of the copy fits, its
// form for the clipboard does not) leaves the clipboard, the picture and the render's memory
// as they were, and says why with the picture's size.
TEST_F(UndoClipboard, ACopyShortOfMemoryLeavesEverythingAsItWas) {
    ShowImage(600, 400, kRedColour);
    Editor()->IEBitmap()->SetAlpha(1, 1, 100);
    Clipboard()->SetAsText("held before");
    for (const bool region : {false, true}) {
        SCOPED_TRACE(region ? "a region" : "the whole image");
        if (region) Editor()->Select(0, 0, 580, 400);
        const TPictureMemoryBudget budget(800 * 1024);  // 720 KB of pixels fit; 960 KB for the clipboard do not
        try {
            MainForm->CopyToClipboard();
            ADD_FAILURE() << "copied";
        } catch (const EPictureMemory& e) {
            EXPECT_EQ(e.Message.Pos(region ? "580 x 400" : "600 x 400"), 36) << e.Message.str();
        }
        EXPECT_EQ(Clipboard()->AsText().str(), "held before");
        EXPECT_EQ(Editor()->IEBitmap()->Width(), 600);
        EXPECT_EQ(Editor()->IEBitmap()->GetAlpha(1, 1), 100);
        EXPECT_TRUE(MainForm->ImageEnVectVect->IEBitmap()->IsEmpty()) << "the render's copy goes";
    }
}
