// Undo and redo with their status texts and the canvas record each step carries, object
// steps that stay undoable through redo, the Ctrl+C option, what a copy takes and how a
// region copy keeps alpha and mask, the copy entry of the menus, the resize warning and
// opening a folder.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        Editor()->SetMouseInteractVt({});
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

    // Status panel 0: the setter's journal entry while it stands as a placeholder, else the panel.
    static std::string StatusText() {
        if (pending::WasCalled("TMainForm::SetStatusText")) {
            const std::string a = pending::LastArguments("TMainForm::SetStatusText");
            const size_t end = a.rfind("\", ");
            EXPECT_EQ(a.substr(end + 3), "0") << "panel 0";
            return a.substr(1, end - 1);
        }
        return MainForm->StatusBar->Panels()->Items(0)->Text().str();
    }
    static bool MarkedModified() {
        return pending::LastArguments("TMainForm::SetDirty") == "true" || MainForm->Modified;
    }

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
    void EnterObjectModeWithSelected(int hobj) {
        Editor()->SetMouseInteractVt({miObjectSelect});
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
    EXPECT_TRUE(MarkedModified());
    MainForm->DoUndo();
    EXPECT_EQ(StatusText(), "Undoing Adding Border [0].");
    EXPECT_EQ(EditorSize(), (TSize{20, 10}));
    EXPECT_TRUE(pending::WasCalled("TMainForm::UpdateObjectSelectButton"));

    int beeps = BeepCount();
    pending::ClearCalls();
    MainForm->DoUndo();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(StatusText(), "Reached end of undo buffer.");
    EXPECT_EQ(Proc()->RedoCount(), 2) << "the lists stay as they were";
    EXPECT_FALSE(pending::WasCalled("TMainForm::SetDirty"));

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

// Undo replays the step's canvas record backwards and redo forwards, neither adding to any
// record; the entry saved on the other list takes the record over, so going back and forth
// again moves the same way; a step without a record moves nothing, and one that put the
// objects back itself leaves them out.
TEST_F(UndoClipboard, UndoAndRedoReplayTheCanvasRecord) {
    struct Case {
        const char* name;
        TIEUndoSource source;
        TRect record;
        const char* undoCall;  // the follower's arguments; "" none
        const char* redoCall;
    };
    const Case cases[] = {
        {"crop to a selection at 30, 20", ieuImage, Rect(30, 20, 0, 0), "-30, -20, 0, 0, true, false, true",
         "30, 20, 0, 0, true, false, true"},
        // 10 pixels removed again at the left and the top: the objects move by -10, -10.
        {"border of 10 on every side", ieuImage, Rect(-10, -10, 10, 10), "10, 10, -10, -10, true, false, true",
         "-10, -10, 10, 10, true, false, true"},
        {"caption band with its objects", ieuObjectsAndLayers, Rect(0, 0, 0, 40), "0, 0, 0, -40, true, false, false",
         "0, 0, 0, 40, true, false, false"},
        {"no record", ieuImage, TRect(), "", ""},
    };
    const std::string follower = "TMainForm::OffsetObjectsForCanvasChange";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(9, 7, kRedColour);
        Proc()->ClearAllUndo();
        Proc()->ClearAllRedo();
        Proc()->SaveUndoCaptioned("Step", c.source);
        Proc()->SetUndoCanvasChange(0, c.record);
        for (int round = 0; round < 2; ++round) {
            pending::ClearCalls();
            MainForm->DoUndo();
            EXPECT_EQ(pending::WasCalled(follower), *c.undoCall != 0);
            if (*c.undoCall) {
                EXPECT_EQ(pending::LastArguments(follower), c.undoCall);
            }
            EXPECT_EQ(Proc()->RedoCanvasChange(0), c.record);
            EXPECT_EQ(Proc()->RedoPeekAt(0), c.source);

            pending::ClearCalls();
            MainForm->DoRedo();
            EXPECT_EQ(pending::WasCalled(follower), *c.redoCall != 0);
            if (*c.redoCall) {
                EXPECT_EQ(pending::LastArguments(follower), c.redoCall);
            }
            EXPECT_EQ(Proc()->UndoCanvasChange(0), c.record);
            EXPECT_EQ(Proc()->UndoPeekAt(0), c.source);
        }
    }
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
    Editor()->SetMouseInteractVt({});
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
             Editor()->SetMouseInteractVt({});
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

// The warning asks only when there are objects and the option does not skip it; its text
// says whether the file has unsaved changes; Cancel stops the resize.
TEST_F(UndoClipboard, ResizeWarning) {
    TCheckBox* skip = OptionsForm->CheckBoxDontWarnResizeWithObjects;
    skip->SetChecked(false);
    ShowImage(21, 11, kRedColour);
    EXPECT_TRUE(MainForm->ConfirmResizeWithObjects()) << "no objects: nothing asked";

    AddBox(1, 1, 4, 4, clBlue);
    struct Case {
        const char* name;
        bool modified;
        const char* button;
        bool answer;
        const char* paragraph;
    };
    const Case cases[] = {
        {"unsaved, yes", true, "btn0", true,
         "It is highly recommended that you cancel this operation and first save any changes"},
        {"saved, cancel", false, "btn1", false,
         "Your current file has been saved recently, so if the result is not to your liking,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainForm->Modified = c.modified;
        std::vector<std::string> lines, buttons;
        AnsiString title;
        uitest::WhenModal([&](TCustomForm* form) {
            title = form->Caption();
            TStrings* message = MainForm->UserDlgOther->Message();
            for (int i = 0; i < message->Count(); ++i) lines.push_back(message->Strings(i).str());
            for (const char* b : {"btn0", "btn1"})
                if (auto* button = dynamic_cast<TButton*>(form->FindComponent(b)))
                    buttons.push_back(button->Caption().str());
            static_cast<TButton*>(form->FindComponent(c.button))->Click();
        });
        EXPECT_EQ(MainForm->ConfirmResizeWithObjects(), c.answer);
        EXPECT_EQ(title, "WARNING: You have objects that may not resize properly");
        EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "Cancel"}));
        ASSERT_GT(lines.size(), 4u);
        EXPECT_EQ(lines[0], "You are about to resize an image that contains objects (arrows, textboxes, etc.)");
        EXPECT_EQ(lines[1], " and some objects may not be repositioned or resized perfectly.") << "leading blank kept";
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], c.paragraph);
        EXPECT_EQ(lines.back(), "Do you wish to proceed with the resizing now?");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.paragraph), 1);
        EXPECT_EQ(lines.size(), c.modified ? 19u : 16u);
    }
    skip->SetChecked(true);
    EXPECT_TRUE(MainForm->ConfirmResizeWithObjects()) << "the option skips the question";
    skip->SetChecked(false);
    MainForm->Modified = false;
}

TEST_F(UndoClipboard, ExploreFolderWithoutBrowserOpensTheFolder) {
    RecordingLauncher launcher;
    OptionsForm->FileBrowserEdit->SetText("");
    MainForm->ExploreFolder(dir_.Path().c_str());
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], dir_.Path());
}

}  // namespace
