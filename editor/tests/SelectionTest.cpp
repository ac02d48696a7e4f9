// Selection commands of the editor: auto-adjust on small fixtures, the active region's table,
// storing and reselecting regions, the selection-mode menu and the editor's keys pressed
// through the X/Qt key path.
#include "editor/tests/EditorFixture.h"

#include "editor/ShotForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEMask.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <array>

using namespace desktop;

namespace {

constexpr Word kNumpad1 = VK_NUMPAD0 + 1;
constexpr int32_t kPaper = 0xFFFFFF, kInk = 0x000000;

class Selection : public EditorTest {
protected:
    std::array<int, 4> Sel() { return {Editor()->SelX1(), Editor()->SelY1(), Editor()->SelX2(), Editor()->SelY2()}; }
    std::array<int, 4> Region() {
        return {MainForm->ActiveRegion[0], MainForm->ActiveRegion[1], MainForm->ActiveRegion[2],
                MainForm->ActiveRegion[3]};
    }
    void SetRegion(std::array<int, 4> r) { std::copy(r.begin(), r.end(), MainForm->ActiveRegion); }
    // Right and bottom one past, as the view takes them.
    void SelectRect(int x1, int y1, int x2, int y2) {
        Editor()->SetSelectionBase(iesbBitmap);
        Editor()->Select(x1, y1, x2, y2);
    }
    // The message of status panel 0.
    std::string Status0() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }
    TTBCustomItem* Item(const char* name) { return dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name)); }
    void Key(Word vk, TShiftState shift = {}) { uitest::KeyStroke(Editor(), vk, shift); }
};

// ---- auto-adjust ---------------------------------------------------------------------------

TEST_F(Selection, ShrinkHugsADarkShapeAndCutsTheWhiteCorners) {
    // A black cross on white: its bounding box has white corners.
    ShowImage(61, 41, kPaper);
    Image()->FillRect(20, 18, 39, 21, kInk);
    Image()->FillRect(28, 10, 31, 29, kInk);
    SelectRect(5, 3, 55, 37);
    MainForm->AutoAdjustSelectionRect(25, false, true);
    EXPECT_EQ(Sel(), (std::array<int, 4>{20, 10, 39, 29})) << "stage 1 stops at the shape";
    MainForm->TrimSelectionMaskToContent(25, true);
    TIEMask* mask = Editor()->SelectionMask();
    EXPECT_EQ(mask->GetPixel(20, 10), 0) << "a white corner is cut";
    EXPECT_EQ(mask->GetPixel(39, 29), 0);
    EXPECT_NE(mask->GetPixel(29, 19), 0);
    EXPECT_NE(mask->GetPixel(20, 19), 0);
    EXPECT_NE(mask->GetPixel(29, 10), 0);
    EXPECT_EQ(Sel(), (std::array<int, 4>{20, 10, 39, 29}));
}

TEST_F(Selection, GrowFromAUniformAreaStopsAtTheFirstUniformLineBeyondTheContent) {
    // A checkered ring (content in every line) around a white middle, on white.
    ShowImage(100, 80, kPaper);
    for (int y = 15; y <= 64; ++y)
        for (int x = 20; x <= 79; ++x)
            if ((x + y) % 2 && !(x >= 30 && x <= 69 && y >= 25 && y <= 54)) Image()->SetPixels(x, y, {0, 0, 0});
    SelectRect(40, 35, 60, 45);
    MainForm->AutoAdjustSelectionRect(25, true, false);
    EXPECT_EQ(Sel(), (std::array<int, 4>{19, 14, 80, 65}));

    // Both stages: the uniform margin lines go again, and the bounds follow the cut mask.
    SelectRect(40, 35, 60, 45);
    MainForm->AutoAdjustSelection(true, false);
    EXPECT_EQ(Sel(), (std::array<int, 4>{20, 15, 79, 64}));
    EXPECT_NE(Editor()->SelectionMask()->GetPixel(50, 40), 0) << "the enclosed middle stays selected";
}

TEST_F(Selection, NarrowSelectionsAndImageBorders) {
    ShowImage(40, 30, kPaper);
    // Two pixels wide: never shrunk, in either direction.
    SelectRect(10, 5, 12, 25);
    MainForm->AutoAdjustSelectionRect(25, false, true);
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 5, 11, 24}));

    // Edges on the image border take their reference from the edge pixel itself.
    Image()->FillRect(10, 8, 19, 15, kInk);
    MainForm->SelectAll();
    MainForm->AutoAdjustSelection(false, true);
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 8, 19, 15}));
    // Growing from the whole image moves nothing.
    MainForm->SelectAll();
    MainForm->AutoAdjustSelectionRect(25, true, false);
    EXPECT_EQ(Sel(), (std::array<int, 4>{0, 0, 39, 29}));
}

// ---- the active region ---------------------------------------------------------------------

TEST_F(Selection, ActiveRegionTable) {
    ShowImage(640, 480, kPaper);
    struct Case {
        const char* what;
        std::array<int, 4> region;
        bool minimum;
        std::array<int, 4> validated;
        bool changed;
    } cases[] = {
        {"negative and oversize are clamped", {-5, -3, 700, 500}, false, {0, 0, 640, 480}, true},
        {"inside stays", {10, 20, 110, 70}, true, {10, 20, 110, 70}, false},
        {"empty is cleared", {50, 50, 50, 90}, false, {0, 0, 0, 0}, true},
        {"5 wide at the left border, minimum asked", {0, 100, 5, 200}, true, {0, 0, 0, 0}, true},
        {"5 wide at the left border, no minimum", {0, 100, 5, 200}, false, {0, 100, 5, 200}, false},
        {"5 wide away from the borders", {100, 100, 105, 200}, true, {100, 100, 105, 200}, false},
        {"5 high at the bottom border", {100, 475, 300, 480}, true, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SetRegion(c.region);
        EXPECT_EQ(MainForm->ValidateActiveRegion(c.minimum), c.changed) << c.what;
        EXPECT_EQ(Region(), c.validated) << c.what;
    }

    // The whole image is no active region: right and bottom one short count as whole too.
    for (std::array<int, 4> whole : {std::array<int, 4>{0, 0, 640, 480}, std::array<int, 4>{0, 0, 639, 479}}) {
        SetRegion(whole);
        EXPECT_FALSE(MainForm->HasActiveRegion());
        EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));
    }
    SetRegion({0, 0, 640, 480});
    MainForm->UpdateReselectActiveItem();
    EXPECT_FALSE(Item("SelectActiveItem")->Enabled());
    SetRegion({0, 0, 640, 478});
    EXPECT_TRUE(MainForm->HasActiveRegion());

    // The full width or the full height drops it; less does not.
    SetRegion({0, 10, 639, 100});
    MainForm->DropFullImageActiveRegion();
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));
    SetRegion({20, 0, 100, 480});
    MainForm->DropFullImageActiveRegion();
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));
    SetRegion({1, 1, 639, 478});
    MainForm->DropFullImageActiveRegion();
    EXPECT_EQ(Region(), (std::array<int, 4>{1, 1, 639, 478}));
}

TEST_F(Selection, StoringWithoutASelectionClearsTheRegion) {
    ShowImage(640, 480, kPaper);
    SetRegion({10, 20, 110, 70});
    MainForm->Modified = false;
    MainForm->StoreActiveRegion();
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Status0(), "Cleared active region for this image.");
    EXPECT_FALSE(Item("SelectActiveItem")->Enabled());
    EXPECT_TRUE(MainForm->Modified);
}

TEST_F(Selection, AStoredRegionIsReselectedAsTheSameRectangle) {
    ShowImage(640, 480, kPaper);
    SelectRect(10, 20, 110, 70);
    MainForm->StoreActiveRegion();
    EXPECT_EQ(Region(), (std::array<int, 4>{10, 20, 110, 70})) << "right and bottom one past";
    EXPECT_EQ(Status0(), "Stored current selection as active region for this image.");
    EXPECT_TRUE(Item("SelectActiveItem")->Enabled());
    for (int round = 0; round < 2; ++round) {
        MainForm->DeselectAll();
        MainForm->ResetSelection(true, false);
        EXPECT_EQ(Sel(), (std::array<int, 4>{10, 20, 109, 69}));
        MainForm->StoreActiveRegion();
        EXPECT_EQ(Region(), (std::array<int, 4>{10, 20, 110, 70}));
    }
    // Without reselect, deselect-otherwise removes the selection; with neither it stays.
    MainForm->ResetSelection(false, false);
    EXPECT_TRUE(Editor()->Selected());
    MainForm->ResetSelection(false, true);
    EXPECT_FALSE(Editor()->Selected());
}

TEST_F(Selection, ReselectLastTwiceGivesTheSameRectangle) {
    ShowImage(640, 480, kPaper);
    MainForm->LastManualRegionX = -1;
    MainForm->ReselectLastRegion();
    EXPECT_EQ(Status0(), "No previous selection found.");
    EXPECT_FALSE(Editor()->Selected());

    SelectRect(10, 20, 110, 70);
    MainForm->UpdateLastManualRegion();
    EXPECT_EQ(MainForm->LastManualRegionWidth, 100);
    EXPECT_EQ(MainForm->LastManualRegionHeight, 50);
    for (int round = 0; round < 2; ++round) {
        MainForm->DeselectAll();
        MainForm->ReselectLastRegion();
        MainForm->UpdateLastManualRegion();  // as the selection change does
        EXPECT_EQ(Sel(), (std::array<int, 4>{10, 20, 109, 69})) << round;
        EXPECT_EQ(MainForm->LastManualRegionWidth, 100) << round;
    }
    // Limited to the image.
    MainForm->LastManualRegionX = 600;
    MainForm->LastManualRegionY = 450;
    MainForm->ReselectLastRegion();
    EXPECT_EQ(Sel(), (std::array<int, 4>{600, 450, 639, 479}));
    // Not while an image loads.
    MainForm->LoadingFile = true;
    SelectRect(1, 1, 5, 5);
    MainForm->UpdateLastManualRegion();
    MainForm->LoadingFile = false;
    EXPECT_EQ(MainForm->LastManualRegionX, 600);
}

// ---- modes, select all ---------------------------------------------------------------------

TEST_F(Selection, ModeItemsSetTheViewsMouseModeAndTheMenuCaption) {
    struct Case {
        const char* item;
        void (TMainForm::*click)(TObject*);
        TIEMouseInteractItems interact;
        TIEMagicWandMode wand;
    } cases[] = {
        {"TBXItemSelectLasso", &TMainForm::TBXItemSelectLassoClick, miSelectLasso, iewInclusive},
        {"TBXItemMagicWand_Global", &TMainForm::TBXItemMagicWand_GlobalClick, miSelectMagicWand, iewGlobal},
        {"TBXItemSelectCircle", &TMainForm::TBXItemSelectCircleClick, miSelectCircle, iewGlobal},
        {"TBXItemMagicWand_Exclusive", &TMainForm::TBXItemMagicWand_ExclusiveClick, miSelectMagicWand, iewExclusive},
        {"TBXItemSelectNormal", &TMainForm::TBXItemSelectNormalClick, miSelect, iewExclusive},
    };
    for (const Case& c : cases) {
        MainForm->CurrentTool = 1;
        (MainForm->*c.click)(Item(c.item));
        EXPECT_EQ(MainForm->CurrentTool, 0) << c.item << " leaves object mode";
        EXPECT_TRUE(Item(c.item)->Checked()) << c.item;
        EXPECT_EQ(Editor()->MouseInteract(), TIEMouseInteract{c.interact}) << c.item << ": one mode replaces the other";
        EXPECT_EQ(Editor()->MagicWandMode, c.wand) << c.item;
        EXPECT_EQ(MainForm->TBXSubmenuItemSelectionMode->Caption().str(),
                  "Selection &Mode: " + Item(c.item)->Caption().str());
    }
    // The object item leaves the other modes alone and only takes region selection away.
    MainForm->CurrentTool = 1;
    MainForm->TBXItemSelectObjectClick(Item("TBXItemSelectObject"));
    EXPECT_TRUE(Item("TBXItemSelectObject")->Checked());
    EXPECT_FALSE(Editor()->MouseInteract().Contains(miSelect));
    EXPECT_FALSE(MainForm->TBItem_CursorObject->Checked()) << "already in object mode";
    MainForm->CurrentTool = 0;
    MainForm->TBXItemSelectObjectClick(Item("TBXItemSelectObject"));
    EXPECT_TRUE(MainForm->TBItem_CursorObject->Checked());
    EXPECT_EQ(MainForm->CurrentTool, 1) << "the select tool starts";
}

TEST_F(Selection, SelectAllTakesTheImageOrTheObjects) {
    ShowImage(33, 9, kPaper);
    const int box = AddBox(2, 2, 8, 8, clRed);
    MainForm->LastSelectedObject = box;
    MainForm->SelectAll();
    EXPECT_EQ(Sel(), (std::array<int, 4>{0, 0, 32, 8}));
    EXPECT_EQ(MainForm->LastSelectedObject, -1);
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
    MainForm->CurrentTool = 1;
    Editor()->DeSelect();
    MainForm->SelectAll();
    EXPECT_EQ(Editor()->SelObjectsCount(), 1);
    EXPECT_FALSE(Editor()->Selected());
    MainForm->CurrentTool = 0;
    MainForm->DeselectAll();
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(Selection, EscapeStepsBackFromTheArrowToolToNoSelection) {
    ShowImage(64, 48, kPaper);
    SelectRect(5, 5, 20, 20);
    MainForm->CurrentTool = 2;
    Key(VK_ESCAPE);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_TRUE(MainForm->TBItem_CursorObject->Checked());
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{miObjectSelect});
    EXPECT_FALSE(Editor()->Selected()) << "the select tool takes the region away";
    SelectRect(5, 5, 20, 20);
    Key(VK_ESCAPE);
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(MainForm->TBItem_CursorObject->Checked());
    EXPECT_TRUE(Editor()->Selected());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Editor()->Selected());
}

TEST_F(Selection, EscapeFirstReturnsAMaximisedScreenshotWindow) {
    ShowImage(64, 48, kPaper);
    SelectRect(5, 5, 20, 20);
    ShotForm->Show();
    ShotForm->SetWindowState(wsMaximized);
    Key(VK_ESCAPE);
    EXPECT_EQ(ShotForm->WindowState(), wsNormal);
    EXPECT_TRUE(Editor()->Selected()) << "nothing else happens";
    ShotForm->Hide();
    Key(VK_ESCAPE);
    EXPECT_FALSE(Editor()->Selected());
}

TEST_F(Selection, KeyTable) {
    // Two boxes, the first selected: what each key did shows on them.
    struct Case {
        const char* what;
        Word vk;
        TShiftState shift;
        TRect first;        // the selected box afterwards, from (20, 20, 30, 30)
        int frontmost;      // 0 the selected box, 1 the other; -1 the selected one is gone
        bool pasted;        // the clipboard's image became a third object
    } cases[] = {
        {"Ctrl+keypad plus nudges", VK_ADD, {ssCtrl}, TRect(19, 19, 31, 31), 1, false},
        {"Ctrl+main plus nudges", VK_OEM_PLUS, {ssCtrl}, TRect(19, 19, 31, 31), 1, false},
        {"Ctrl+minus shrinks", VK_OEM_MINUS, {ssCtrl}, TRect(21, 21, 29, 29), 1, false},
        {"Alt+plus to the front", VK_OEM_PLUS, {ssAlt}, TRect(20, 20, 30, 30), 0, false},
        {"Alt+keypad minus: already at the back", VK_SUBTRACT, {ssAlt}, TRect(20, 20, 30, 30), 1, false},
        {"Shift+Left moves the right edge", VK_LEFT, {ssShift}, TRect(20, 20, 29, 30), 1, false},
        {"Alt+Down moves the top edge", VK_DOWN, {ssAlt}, TRect(20, 21, 30, 30), 1, false},
        {"Ctrl+Shift+Up moves it all", VK_UP, {ssCtrl, ssShift}, TRect(20, 19, 30, 29), 1, false},
        {"Delete", VK_DELETE, {}, TRect(), -1, false},
        {"Ctrl+V", 'V', {ssCtrl}, TRect(20, 20, 30, 30), 1, true},
        {"digit 1", '1', {}, TRect(20, 20, 30, 30), 1, false},
        {"Shift+1 is no preset", '1', {ssShift}, TRect(20, 20, 30, 30), 1, false},
        {"keypad 1 is no preset", kNumpad1, {}, TRect(20, 20, 30, 30), 1, false},
    };
    TIEBitmap clip;
    clip.Allocate(4, 4);
    clip.Fill(0x00FF00);
    ASSERT_TRUE(IESetClipboardImage(&clip, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowImage(64, 48, kPaper);
        const int first = AddBox(20, 20, 30, 30, clRed);
        const int other = AddBox(40, 20, 50, 30, clBlue);
        Editor()->UnSelAllObjects();
        Editor()->AddSelObject(first);
        const double zoom = Editor()->Zoom();
        Key(c.vk, c.shift);
        EXPECT_EQ(Editor()->Zoom(), zoom);
        EXPECT_EQ(Editor()->ObjectsCount(), c.frontmost < 0 ? 1 : c.pasted ? 3 : 2);
        if (c.frontmost < 0) {
            EXPECT_EQ(Editor()->GetObjFromIndex(0), other);
            continue;
        }
        TRect r;
        Editor()->GetObjRect(first, r);
        EXPECT_EQ(r, c.first);
        EXPECT_EQ(Editor()->GetObjFromIndex(1), c.frontmost == 0 ? first : other);
    }
    Clipboard()->Clear();
    MainForm->LeaveObjectMode();  // the paste switched object select on
    ShowImage(64, 48, kPaper);
    AddBox(20, 20, 30, 30, clRed);
    const int front = AddBox(40, 20, 50, 30, clBlue);
    Editor()->AddSelObject(front);
    Key(VK_SUBTRACT, {ssAlt});
    EXPECT_EQ(Editor()->GetObjFromIndex(0), front) << "Alt+minus sends the selected box to the back";
    ShowImage(64, 48, kPaper);

    // Digit 1 selects the first favourite size (1024x768: the whole image); with Shift, or on
    // the keypad, it is no preset.
    struct Digit {
        Word vk;
        TShiftState shift;
        bool selects;
    };
    for (const Digit& d : {Digit{'1', {}, true}, Digit{'1', {ssShift}, false}, Digit{kNumpad1, {}, false}}) {
        Editor()->DeSelect();
        Key(d.vk, d.shift);
        EXPECT_EQ(Editor()->Selected(), d.selects) << d.vk;
        if (d.selects) {
            EXPECT_EQ(Editor()->SelX2(), 63);
        }
    }

    // Ctrl+O switches the select tool on and off.
    Key('O', {ssCtrl});
    EXPECT_EQ(MainForm->CurrentTool, 1);
    Key('O', {ssCtrl});
    EXPECT_EQ(MainForm->CurrentTool, 0);

    // Ctrl+Alt+B copies the pixel text (other modifiers allowed); Ctrl+B alone does not.
    MainForm->LastPixelText = "#FF0000";
    Clipboard()->SetAsText("before");
    Key('B', {ssCtrl});
    EXPECT_EQ(Clipboard()->AsText().str(), "before");
    Key('B', {ssCtrl, ssAlt, ssShift});
    EXPECT_EQ(Clipboard()->AsText().str(), "#FF0000");

    // "+" and "-" in any other state zoom, from either keyboard.
    for (Word vk : {Word(VK_ADD), Word(VK_OEM_PLUS)}) {
        const double zoom = Editor()->Zoom();
        Key(vk, {ssShift});
        EXPECT_GT(Editor()->Zoom(), zoom);
    }
    for (Word vk : {Word(VK_SUBTRACT), Word(VK_OEM_MINUS)}) {
        const double zoom = Editor()->Zoom();
        Key(vk);
        EXPECT_LT(Editor()->Zoom(), zoom);
    }
}

TEST_F(Selection, OnlyTheLetterAWithCtrlSelectsAll) {
    ShowImage(64, 48, kPaper);
    Key(kNumpad1, {ssCtrl});
    EXPECT_FALSE(Editor()->Selected()) << "Ctrl+Numpad1 is no command";
    Key('A', {ssCtrl, ssShift});
    EXPECT_FALSE(Editor()->Selected());
    Key('A', {ssCtrl});
    EXPECT_EQ(Sel(), (std::array<int, 4>{0, 0, 63, 47}));
    // A alone shrinks the selection to the content.
    Image()->FillRect(10, 12, 20, 30, kInk);
    Key('A');
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 12, 20, 30}));
}

}  // namespace
