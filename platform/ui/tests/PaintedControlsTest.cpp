// Controls the layer paints itself: labels fit their text, panels keep aligned children
// inside their bevels and paint the same picture each time, status bars lay out and
// owner-draw their panels, images place their picture, splitters resize their neighbour.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bevel.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct PaintedFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
};

TEST_F(PaintedFixture, LabelsFitTheirText) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("Short");
    const int shortWidth = label->Width();
    label->SetCaption("A much longer caption");
    EXPECT_GT(label->Width(), shortWidth);
    const int oneLine = label->Height();
    label->SetWordWrap(true);
    label->SetWidth(60);
    label->AdjustBounds();
    EXPECT_EQ(label->Width(), 60);
    EXPECT_GT(label->Height(), oneLine) << "wrapped over several lines";
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 10, 10);
    label->SetCaption("no longer fits");
    EXPECT_EQ(label->Width(), 10);

    // Alt and the underlined letter focus the label's control.
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetTop(100);
    label->SetCaption("&Name:");
    label->SetFocusControl(edit);
    edit->Free();
    EXPECT_EQ(label->FocusControl(), nullptr) << "a freed control is forgotten";
}

// The darkest channel sum of the control as it shows.
int DarkestPixel(TControl* c) {
    TBitmap shown;
    uitest::GrabControl(c, &shown);
    int darkest = 3 * 255;
    for (int y = 0; y < shown.Height(); ++y) {
        const uint8_t* row = static_cast<const TBitmap&>(shown).ScanLine(y);
        for (int x = 0; x < shown.Width(); ++x) darkest = std::min(darkest, row[4 * x] + row[4 * x + 1] + row[4 * x + 2]);
    }
    return darkest;
}

// A label greys its text while disabled and shows it dark again once enabled (a label in a
// check group box follows the box).
TEST_F(PaintedFixture, LabelsRepaintWhenEnabledChanges) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("Top: Bottom:");
    form->Show();
    EXPECT_LT(DarkestPixel(label), 3 * 40);
    label->SetEnabled(false);
    EXPECT_GT(DarkestPixel(label), 3 * 80) << "grey text";
    label->SetEnabled(true);
    EXPECT_LT(DarkestPixel(label), 3 * 40);
}

// Whatever a control's picture owes to its size (where lines wrap, a right or centred text,
// edges, a fitted shape) follows a resize: the whole picture is made again, never only the
// strip the control grew by. Each control, resized while shown, shows what one made at the
// new size shows.
TEST_F(PaintedFixture, ResizedControlsShowWhatOneMadeAtTheNewSizeShows) {
    const char* const text = "You are currently in object-editing mode. To add an object, choose its tool.";
    struct Case {
        const char* name;
        std::function<TControl*()> make;
        TRect from, to;
    };
    const auto label = [this, text](bool wrap, TAlignment alignment, TTextLayout layout) {
        return [=, this]() -> TControl* {
            auto* l = new TLabel(form);
            l->SetAutoSize(false);
            l->SetWordWrap(wrap);
            l->SetAlignment(alignment);
            l->SetLayout(layout);
            l->SetCaption(text);
            return l;
        };
    };
    const Case cases[] = {
        {"word-wrapped label", label(true, taLeftJustify, tlTop), Rect(0, 0, 176, 60), Rect(0, 0, 262, 60)},
        {"word-wrapped label made narrower", label(true, taLeftJustify, tlTop), Rect(0, 0, 262, 60),
         Rect(0, 0, 176, 60)},
        {"right-aligned label", label(false, taRightJustify, tlTop), Rect(0, 0, 150, 20), Rect(0, 0, 190, 20)},
        {"centred label", label(false, taCenter, tlCenter), Rect(0, 0, 150, 20), Rect(0, 0, 190, 40)},
        {"bevel", [this]() -> TControl* { return new TBevel(form); }, Rect(0, 0, 60, 30), Rect(0, 0, 90, 50)},
        {"shape",
         [this]() -> TControl* {
             auto* s = new TShape(form);
             s->SetShape(stEllipse);
             return s;
         },
         Rect(0, 0, 60, 30), Rect(0, 0, 90, 50)},
    };
    form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TControl* resized = c.make();
        resized->SetParent(form);
        resized->SetBoundsRect(c.from);
        TBitmap before;
        uitest::GrabControl(resized, &before);  // shown at the old size
        resized->SetBoundsRect(c.to);
        uitest::ProcessEvents();
        TControl* fresh = c.make();
        fresh->SetParent(form);
        TRect below = c.to;
        OffsetRect(below, 0, 150);
        fresh->SetBoundsRect(below);
        uitest::ProcessEvents();
        TBitmap shown, expected;
        uitest::GrabControl(resized, &shown);
        uitest::GrabControl(fresh, &expected);
        ASSERT_EQ(shown.Width(), expected.Width());
        ASSERT_EQ(shown.Height(), expected.Height());
        int differ = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) differ += shown.GetPixel(x, y) != expected.GetPixel(x, y);
        EXPECT_EQ(differ, 0);
        resized->Free();
        fresh->Free();
    }
}

TEST_F(PaintedFixture, PanelsKeepAlignedChildrenInsideTheirBevels) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 200, 100);
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(3);
    auto* inner = new TPanel(form);
    inner->SetParent(panel);
    inner->SetAlign(alClient);
    EXPECT_EQ(inner->BoundsRect(), Rect(5, 5, 195, 95)) << "outer bevel 1, border 3, inner bevel 1";
    panel->SetBevelOuter(bvNone);
    EXPECT_EQ(inner->Left(), 4);

    panel->SetCaption("Caption");
    panel->SetColor(clYellow);
    form->Show();
    TBitmap shot;
    uitest::GrabControl(panel, &shot);
    EXPECT_EQ(shot.GetPixel(0, 50), clYellow) << "the border takes the panel's colour";
}

TEST_F(PaintedFixture, PanelsShowTheSamePictureOnEveryPaintAndKeepWhatIsDrawnOutsideOne) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 121, 47);
    panel->SetBevelInner(bvLowered);
    panel->SetCaption("Caption");
    panel->SetColor(clYellow);
    form->Show();
    uitest::ProcessEvents();
    TBitmap first, again;
    uitest::GrabControl(panel, &first);
    const auto samePixels = [&](const char* when) {
        for (int y = 0; y < first.Height(); ++y)
            for (int x = 0; x < first.Width(); ++x) {
                if (x >= 20 && x < 30 && y >= 20 && y < 30) continue;
                if (again.GetPixel(x, y) != first.GetPixel(x, y)) {
                    ADD_FAILURE() << when << ": pixel " << x << "," << y;
                    return;
                }
            }
    };
    uitest::GrabControl(panel, &again);
    samePixels("painted again");
    panel->Canvas()->Brush()->SetColor(clBlue);
    panel->Canvas()->FillRect(Rect(20, 20, 30, 30));
    for (const char* when : {"first paint after drawing", "second paint after drawing"}) {
        uitest::GrabControl(panel, &again);
        EXPECT_EQ(again.GetPixel(25, 25), clBlue) << when;
        samePixels(when);
    }
}

TEST_F(PaintedFixture, StatusPanelsLayOutAndDrawThemselves) {
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->Top(), 300 - bar->Height());
    TStatusPanel* size = bar->Panels()->Add();
    size->SetWidth(120);
    size->SetText("1024 x 768");
    TStatusPanel* drawn = bar->Panels()->Add();
    drawn->SetWidth(50);
    drawn->SetStyle(psOwnerDraw);
    TStatusPanel* last = bar->Panels()->Add();
    last->SetText("zoom");
    EXPECT_EQ(bar->PanelRect(0).Right, 120);
    EXPECT_EQ(bar->PanelRect(1), Rect(120, 2, 170, bar->ClientHeight()));
    EXPECT_EQ(bar->PanelRect(2).Right, 400) << "the last panel takes the rest";
    std::vector<TRect> draws;
    bar->OnDrawPanel = TDrawPanelEvent::FromFunction([&](TStatusBar* b, TStatusPanel* p, const TRect& r) {
        EXPECT_EQ(p, drawn);
        draws.push_back(r);
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect(r);
    });
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !draws.empty(); }));
    const TRect r = draws.back();
    EXPECT_GE(r.Left, 120);
    EXPECT_LE(r.Right, 170);
    TBitmap shot;
    uitest::GrabControl(bar, &shot);
    EXPECT_EQ(shot.GetPixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), clRed);
    bar->SetSimplePanel(true);
    draws.clear();
    bar->Repaint();
    uitest::ProcessEvents();
    EXPECT_TRUE(draws.empty()) << "the simple panel hides the panels";
}

TEST_F(PaintedFixture, ImagesPlaceTheirPicture) {
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 100, 50);
    TBitmap picture(40, 20);
    image->Picture()->SetBitmap(&picture);
    struct Case {
        bool stretch, proportional, center;
        TRect dest;
    };
    const Case cases[] = {
        {false, false, false, Rect(0, 0, 40, 20)},  {false, false, true, Rect(30, 15, 70, 35)},
        {true, false, false, Rect(0, 0, 100, 50)},  {true, true, false, Rect(0, 0, 100, 50)},
        {true, true, true, Rect(0, 0, 100, 50)},
    };
    for (const Case& c : cases) {
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        image->SetCenter(c.center);
        EXPECT_EQ(image->DestRect(), c.dest) << c.stretch << c.proportional << c.center;
    }
    TBitmap tall(20, 80);
    image->Picture()->SetBitmap(&tall);
    image->SetStretch(false);
    EXPECT_EQ(image->DestRect(), Rect(43, 0, 56, 50)) << "proportional shrinks a picture too big, centred";
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 80);
}

TEST_F(PaintedFixture, SplittersResizeTheirNeighbour) {
    auto* left = new TPanel(form);
    left->SetParent(form);
    left->SetAlign(alLeft);
    left->SetWidth(100);
    auto* splitter = new TSplitter(form);
    splitter->SetParent(form);
    splitter->SetLeft(150);  // aligned right of the panel
    auto* rest = new TPanel(form);
    rest->SetParent(form);
    rest->SetAlign(alClient);
    EXPECT_EQ(splitter->Left(), 100);
    EXPECT_EQ(splitter->ResizeControl(), left);
    int moves = 0;
    splitter->OnMoved = TNotifyEvent::FromFunction([&](TObject*) { ++moves; });
    splitter->MoveBy(40);
    EXPECT_EQ(left->Width(), 140);
    EXPECT_EQ(splitter->Left(), 140);
    EXPECT_EQ(rest->Left(), 143);
    splitter->MoveBy(1000);
    EXPECT_EQ(rest->Width(), 30) << "the rest keeps MinSize";
    splitter->MoveBy(-1000);
    EXPECT_EQ(left->Width(), 0) << "AutoSnap collapses the panel";
    EXPECT_EQ(moves, 3);

    form->Show();
    left->SetWidth(100);
    uitest::MouseDown(splitter, 1, 50);
    uitest::MouseMove(splitter, 21, 50);
    uitest::MouseUp(splitter, 21, 50);
    EXPECT_EQ(left->Width(), 120) << "dragged by the mouse";
    EXPECT_EQ(moves, 4);
}

}  // namespace
