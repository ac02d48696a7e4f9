// The red-box start and end, the preset menu entries and the editor's digit presets on the
// program's forms with the fake desktop; the pickers' labels, window shape and presets
// offscreen.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/WinPickerForm.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "platform/graphics/Region.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class PickerForms : public ProgramFormsTest {
protected:
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    void Start() {
        CreateForms();
        MainForm->DoInitialize();
    }
    static std::vector<std::string> Captions(TMenuItem* parent) {
        std::vector<std::string> c;
        for (int i = 0; i < parent->Count(); ++i) c.push_back(parent->Items(i)->Caption().str());
        return c;
    }

    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter
};

TEST_F(PickerForms, EditorDigitsSelectTheFavouriteSizes) {
    Start();
    TImageEnVideoView* view = MainForm->ImageEnWin;
    view->Layers(0)->Bitmap()->Allocate(2000, 1000);
    view->SetSelectionBase(iesbBitmap);
    struct Case {
        int digit;
        bool beep;
        bool centred;  // a centred region, else the selection goes
    };
    // Default list: "0x0", then 1024x768, 640x480, 320x240, 160x120, 200%, 50%, 25%.
    for (const Case& c : {Case{1, false, true}, Case{0, false, false}, Case{5, false, false}, Case{7, false, false},
                          Case{8, true, false}, Case{9, true, false}}) {
        SCOPED_TRACE(c.digit);
        view->Select(1, 1, 20, 20);
        const int beeps = BeepCount();
        MainForm->SelectPresetSizeRegionByIndex(c.digit);
        EXPECT_EQ(BeepCount(), beeps + (c.beep ? 1 : 0));
        EXPECT_EQ(view->Selected(), c.centred);
        if (c.centred) {
            EXPECT_EQ(view->SelX1(), 488) << "1024x768 centred in 2000 x 1000";
            EXPECT_EQ(view->SelY1(), 116);
        }
    }

    // A label before "|", a comment line that does not count, a malformed size.
    OptionsForm->MemoFavoriteSizes->Lines()->SetText("/ 640x480\nwide|800x200\n\n12xab\n");
    MainForm->SelectPresetSizeRegionByIndex(1);
    EXPECT_EQ(view->SelX1(), 600) << "800x200 centred";
    EXPECT_EQ(view->SelY1(), 400);
    EXPECT_EQ(view->SelX2(), 1399);
    view->Select(1, 1, 20, 20);
    const int beeps = BeepCount();
    MainForm->SelectPresetSizeRegionByIndex(2);
    EXPECT_FALSE(view->Selected());
    EXPECT_EQ(BeepCount(), beeps);
}

TEST_F(PickerForms, PresetEntriesGoBetweenTheirMarkers) {
    Start();
    auto* menu = CreateComponent<TPopupMenu>(MainForm);
    TMenuItem* root = menu->Items();
    auto add = [&](const char* caption) {
        auto* i = CreateComponent<TMenuItem>(menu);
        i->SetCaption(caption);
        root->Add(i);
        return i;
    };
    const TNotifyEvent none;
    // Empty parent: inserted from the top.
    MainForm->InsertPresetSizeMenuItems(root, nullptr, nullptr, "10x10\n/x\n\n20x20", "P: ", none, -1);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"P: 10x10", "P: 20x20"}));
    EXPECT_EQ(root->Items(0)->Tag(), -1);

    // Both markers found: what lies between them is replaced.
    root->Clear();
    add("first");
    TMenuItem* start = add("-");
    add("old");
    TMenuItem* end = add("-");
    add("last");
    MainForm->InsertPresetSizeMenuItems(root, start, end, "1x1\n2x2", "", none, -1);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"first", "-", "1x1", "2x2", "-", "last"}));

    // A given marker that is missing: inserted at the top, nothing deleted.
    root->Remove(end);
    MainForm->InsertPresetSizeMenuItems(root, start, end, "3x3", "", none, -1);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"3x3", "first", "-", "1x1", "2x2", "last"}));
    end->Free();
}

TEST_F(PickerForms, TheRedBoxStartsOnceAndItsEndWritesTheChoicesBack) {
    Start();
    OptionsForm->ColorBoxFont->SetSelected(clYellow);
    OptionsForm->ColorBoxBorder->SetSelected(clBlue);
    OptionsForm->RadioGroupCaptionPos->SetItemIndex(2);
    OptionsForm->CheckBoxRedBoxStayOpen->SetChecked(true);
    fake_->SetCursorPos(TPoint(200, 150));
    ASSERT_EQ(WindowsObjectPickerForm, nullptr);
    EXPECT_EQ(MainForm->StartRedBoxPicker(false, 320, 200), nullptr);
    TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->GetFontColor(), clYellow);
    EXPECT_EQ(p->GetBorderColor(), clBlue);
    EXPECT_EQ(p->GetCaptionPosition(), 2);
    EXPECT_TRUE(p->RemainOpenAfterCapturing->Checked());
    EXPECT_FALSE(p->IsObjectMode());
    int l, t, r, b;
    p->GetFrameRect(l, t, r, b);
    EXPECT_EQ(TRect(l, t, r, b), TRect(190, 140, 510, 340));
    // The favourites replaced the placeholder, once.
    const auto presets = Captions(p->RightClickContextMenu->Items());
    EXPECT_EQ(std::count(presets.begin(), presets.end(), "Preset Region Size: 1024x768"), 1);
    EXPECT_EQ(std::count(presets.begin(), presets.end(), "&1 Preset Region Size: 32x32"), 0);

    // The user changes the picker; aborting writes it back and ends the capture.
    p->SetFontColor(clLime);
    p->SetBorderColor(clPurple);
    p->SetCaptionPosition(1);
    p->RemainOpenAfterCapturing->SetChecked(false);
    p->ObjectSelectionModeItem->SetChecked(true);
    MainForm->CaptureInProgress = true;
    p->AbortItemClick(nullptr);
    EXPECT_FALSE(p->Visible());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (MainForm->CaptureInProgress && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_EQ(OptionsForm->ColorBoxFont->Selected(), clLime);
    EXPECT_EQ(OptionsForm->ColorBoxBorder->Selected(), clPurple);
    EXPECT_EQ(OptionsForm->RadioGroupCaptionPos->ItemIndex(), 1);
    EXPECT_FALSE(OptionsForm->CheckBoxRedBoxStayOpen->Checked());
    EXPECT_TRUE(OptionsForm->RadioButtonRedBoxObjMode->Checked());
    EXPECT_FALSE(OptionsForm->RadioButtonRedBoxRegionMode->Checked());

    // Later starts keep the form and add no presets.
    OptionsForm->MemoFavoriteSizes->Lines()->SetText("77x77");
    MainForm->StartRedBoxPicker(true, 0, 0);
    EXPECT_EQ(WindowsObjectPickerForm, p);
    EXPECT_EQ(Captions(p->RightClickContextMenu->Items()), presets);
    p->AbortItemClick(nullptr);
}

// The pickers on their own, offscreen, over a 1000 x 800 desktop.
class PickerOverlay : public PickerForms {
protected:
    void SetUp() override {
        PickerForms::SetUp();
        Start();
    }
};

TEST_F(PickerOverlay, LabelTextsAndPlaces) {
    auto* obj = CreateComponent<TWindowsObjectPickerForm>(MainForm);
    auto* win = CreateComponent<TWinPickerForm>(MainForm);
    const TRect desk = Screen->DesktopRect();
    fake_->SetCursorPos(TPoint(desk.Left + 5, desk.Top + 5));  // above the frames' middle
    struct Case {
        TPickerOverlayForm* form;
        bool objectMode;
        int position;
        TRect frame;  // overlay coordinates
        const char* text;
        int top;  // the label's top; -1: right below the frame, -2: above it
    };
    const int deskBottom = desk.Height();
    const Case cases[] = {
        {obj, true, 0, TRect(100, 100, 302, 152),
         " Object size 200x50 - Ctrl+click to capture. \r\n Ctrl+Shift+click for autoscroll cap. / Shift+click for "
         "region mode. ",
         -2},
        {obj, false, 1, TRect(100, 100, 302, 152),
         " Region size 200x50 - Ctrl+click to capture. \r\n Drag, Resize, or Shift+click for object mode. ", -1},
        // Automatic, pointer above the middle: above when it fits there...
        {obj, false, 2, TRect(100, 100, 302, 152), nullptr, -2},
        // ... below when it does not.
        {obj, false, 2, TRect(100, 0, 302, 52), nullptr, -1},
        {win, true, 0, TRect(100, 100, 302, 152),
         " Object size 200x50 - Ctrl+click to capture.\r\n Or press right ctrl or use menu at left. ", -2},
        {win, false, 0, TRect(100, 0, 302, 52),
         " Region size 200x50 - Ctrl+click to capture, Drag with mouse to move or resize.\r\n Or press right ctrl or "
         "use menu at left. ",
         desk.Top},
        {win, false, 1, TRect(100, deskBottom - 20, 300, deskBottom), nullptr, deskBottom},
        {win, false, 2, TRect(100, 0, 300, deskBottom), nullptr, desk.Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->ClassName().str() + " " + std::to_string(c.position) + " " + std::to_string(c.frame.Top));
        c.form->ObjectSelectionModeItem->SetChecked(c.objectMode);
        c.form->SetCaptionPosition(c.position);
        c.form->SetFrameRect(c.frame.Left, c.frame.Top, c.frame.Right, c.frame.Bottom);
        if (c.text) {
            EXPECT_EQ(c.form->LabelText().str(), c.text);
        }
        const int h = c.form->PanelLabel->Height();
        EXPECT_GT(h, 0);
        EXPECT_EQ(c.form->PanelLabel->Left(), c.frame.Left + 16);
        const int top = c.top == -1 ? c.frame.Bottom : c.top == -2 ? c.frame.Top - h : c.top;
        EXPECT_EQ(c.form->PanelLabel->Top(), c.top == deskBottom ? deskBottom - h : top);
    }
}

TEST_F(PickerOverlay, TheWindowShapeIsTheRingHandlesAndLabel) {
    auto* p = CreateComponent<TWindowsObjectPickerForm>(MainForm);
    p->SetFrameRect(100, 100, 200, 160);
    auto expected = [&](bool handles) {
        const TRect label = p->PanelLabel->BoundsRect();
        TRegion r;
        HRGN ring = CreateRectRgn(99, 99, 201, 161);
        HRGN inner = CreateRectRgn(101, 101, 199, 159);
        CombineRgn(ring, ring, inner, RGN_DIFF);
        CombineRgn(&r, &r, ring, RGN_OR);
        std::vector<TRect> parts = {label};
        if (handles) {
            // Corners and edge midpoints, 8 x 8 just outside the ring.
            parts.insert(parts.end(), {TRect(91, 91, 99, 99), TRect(201, 91, 209, 99), TRect(91, 161, 99, 169),
                                       TRect(201, 161, 209, 169), TRect(146, 91, 154, 99), TRect(146, 161, 154, 169),
                                       TRect(91, 126, 99, 134), TRect(201, 126, 209, 134)});
        }
        for (const TRect& part : parts) {
            HRGN h = CreateRectRgnIndirect(part);
            CombineRgn(&r, &r, h, RGN_OR);
            DeleteObject(h);
        }
        DeleteObject(ring);
        DeleteObject(inner);
        return r;
    };
    EXPECT_TRUE(p->WindowRegion() == expected(false));
    p->ObjectSelectionModeItem->SetChecked(false);
    p->UpdateFrameAndLabel();
    EXPECT_TRUE(p->WindowRegion() == expected(true));
    EXPECT_FALSE(p->WindowRegion().Contains(150, 130)) << "the frame's inside lets clicks through";
}

TEST_F(PickerOverlay, PercentagePresetsScaleTheReferenceSize) {
    auto* p = CreateComponent<TWindowsObjectPickerForm>(MainForm);
    auto* w = CreateComponent<TWinPickerForm>(MainForm);
    auto* item = CreateComponent<TMenuItem>(MainForm);
    item->SetCaption("Preset Region Size: 200%");
    // Reference 100 x 50: the object picker counts one pixel more than its frame's span, the
    // wizard's the picked size inside its ring.
    p->SetFrameRect(10, 10, 109, 59);
    p->OnPresetSizeSelect(item);
    EXPECT_EQ(p->LabelText().str().substr(0, 20), " Region size 200x100");
    EXPECT_FALSE(p->IsObjectMode());
    w->SetFrameRect(10, 10, 112, 62);
    w->OnPresetSizeSelect(item);
    EXPECT_EQ(w->LabelText().str().substr(0, 20), " Region size 200x100");
    item->SetCaption("Preset Region Size: 640x480");
    p->OnPresetSizeSelect(item);
    int l, t, r, b;
    p->GetFrameRect(l, t, r, b);
    EXPECT_EQ(TRect(l, t, r, b), TRect(10, 10, 652, 492));
}

// The wizard's picker names the size of what it reports: the area inside its frame's ring,
// for a window it follows as for a preset size.
TEST_F(PickerOverlay, TheWizardsLabelShowsTheSizeItPicks) {
    auto* w = CreateComponent<TWinPickerForm>(MainForm);
    auto* item = CreateComponent<TMenuItem>(MainForm);
    item->SetCaption("Preset Region Size: 320x240");
    const struct {
        const char* name;
        std::function<void()> frame;
        int width, height;
    } cases[] = {
        // A window's frame lies one pixel outside it all round.
        {"a window of 360 x 186", [&] { w->SetFrameRect(99, 99, 461, 287); }, 360, 186},
        {"a preset", [&] { w->OnPresetSizeSelect(item); }, 320, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.frame();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height) + " ";
        EXPECT_NE(w->LabelText().str().find(" size " + size), std::string::npos) << w->LabelText().str();
        TRect picked;
        HWND window = 0;
        AnsiString className, path, file;
        w->GetPickedWindowInfo(picked, window, className, path, file);
        EXPECT_EQ(picked.Width(), c.width);
        EXPECT_EQ(picked.Height(), c.height);
    }
}

// What a pick takes is what the screen shows: a frame reaching past the desktop's edge (round
// a window past it, or a region dragged there) gives its part on the desktop, in the wizard's
// report as in the red box's own region grab; a frame wholly beside the desktop gives nothing.
TEST_F(PickerOverlay, APickPastTheDesktopsEdgeTakesItsPartOnTheDesktop) {
    auto* w = CreateComponent<TWinPickerForm>(MainForm);
    const TRect desk = Screen->DesktopRect();
    w->SetBounds(desk.Left, desk.Top, desk.Width(), desk.Height());
    w->SetObjectMode(false);
    OptionsForm->CheckBoxCheckForAllWhiteBlack->SetChecked(false);  // the fake screen is black
    const struct {
        TRect inside;  // the area inside the frame's ring, on the screen
        TRect taken;
    } cases[] = {
        {TRect(desk.Right - 219, 100, desk.Right + 281, 500), TRect(desk.Right - 219, 100, desk.Right, 500)},
        {TRect(desk.Left - 200, 100, desk.Left + 300, 500), TRect(desk.Left, 100, desk.Left + 300, 500)},
        {TRect(100, desk.Bottom - 260, 600, desk.Bottom + 180), TRect(100, desk.Bottom - 260, 600, desk.Bottom)},
        {TRect(-7, -9, desk.Right + 33, desk.Bottom + 1), desk},
        {TRect(100, 100, 601, 433), TRect(100, 100, 601, 433)},
        {TRect(desk.Right + 10, 100, desk.Right + 60, 200), TRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inside.Left << "," << c.inside.Top);
        const TRect& in = c.inside;
        w->SetFrameRect(in.Left - 1 - w->Left(), in.Top - 1 - w->Top(), in.Right + 1 - w->Left(),
                        in.Bottom + 1 - w->Top());
        TRect picked;
        HWND window = 0;
        AnsiString className, path, file;
        w->GetPickedWindowInfo(picked, window, className, path, file);
        EXPECT_EQ(picked, c.taken);

        MainForm->StartRedBoxPicker(false, 0, 0);
        TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
        ASSERT_NE(p, nullptr);
        p->SetFrameRect(in.Left - 1 - p->Left(), in.Top - 1 - p->Top(), in.Right + 1 - p->Left(),
                        in.Bottom + 1 - p->Top());
        const size_t grabs = fake_->GrabRects().size();
        p->ItemCaptureObjectNowClick(nullptr);
        // The capture runs from the click timer and ends with the closer's.
        ASSERT_TRUE(uitest::WaitUntil([&] {
            return !p->TimerClickCapture->Enabled() && !p->TimerCloser->Enabled() && !p->Visible();
        }));
        if (IsRectEmpty(c.taken)) {
            EXPECT_EQ(fake_->GrabRects().size(), grabs) << "nothing of it to grab";
        } else {
            ASSERT_EQ(fake_->GrabRects().size(), grabs + 1);
            EXPECT_EQ(fake_->GrabRects().back(), c.taken);
        }
    }
}

// A picker kept between picks covers the desktop as it is when it starts again, and while it
// shows it follows a display change: after the screen got smaller it no longer reaches past
// the edge, after it grew it covers the new part too.
TEST_F(PickerOverlay, ThePickerFollowsTheDesktopsSize) {
    auto* w = CreateComponent<TWinPickerForm>(MainForm);
    auto desktopOf = [](TPickerOverlayForm* f) { return f->BoundsRect(); };
    EXPECT_TRUE(w->StartPick(false));
    EXPECT_EQ(desktopOf(w), Screen->DesktopRect());
    w->AbortItemClick(nullptr);

    const TRect small(0, 0, 1280, 720);
    fake_->SetMonitors({desktop::MonitorInfo{small, small, true, "fake-0"}});
    Screen->RefreshMonitors();
    EXPECT_TRUE(w->StartPick(false));
    EXPECT_EQ(desktopOf(w), small) << "placed again at the start";

    const TRect large(0, 0, 1920, 1080);
    fake_->SetMonitors({desktop::MonitorInfo{large, large, true, "fake-0"}});
    Screen->RefreshMonitors();
    w->Perform(WM_DISPLAYCHANGE, 24, LPARAM(1080 << 16 | 1920));
    EXPECT_EQ(desktopOf(w), large) << "placed again while it shows";
    w->AbortItemClick(nullptr);
}

TEST_F(PickerOverlay, TheWizardsPickerAcceptsAndCancels) {
    auto* w = CreateComponent<TWinPickerForm>(MainForm);
    int done = 0;
    bool cancelled = true;
    w->SetOnDone(TPickerDoneEvent::FromFunction([&](bool c) {
        ++done;
        cancelled = c;
    }));
    EXPECT_TRUE(w->StartPick(false));
    EXPECT_TRUE(w->Visible());
    w->AcceptCurrentPick();
    EXPECT_TRUE(w->WasAcceptedByHotkey());
    EXPECT_TRUE(w->WasPicked());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done == 0 && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(cancelled);

    // A new pick starts clear; a cancel request is only noted for the owner.
    w->StartPick(false);
    EXPECT_FALSE(w->WasAcceptedByHotkey());
    w->RequestCancel();
    EXPECT_TRUE(w->IsCancelRequested());
    EXPECT_TRUE(w->Visible());
    w->AbortItemClick(nullptr);
}

}  // namespace
