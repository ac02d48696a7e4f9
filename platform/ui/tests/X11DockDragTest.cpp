// A toolbar dragged by its grip with the real pointer: dropped on another dock of its form it
// reports that dock and its row; dropped just below its own row it opens a new row there.
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

namespace {

class X11DockDragFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        form = CreateComponent<TForm>(Application);
        form->SetCaption("pictavo x11 docks");
        form->SetPosition(poDesigned);
        form->SetBounds(120, 120, 520, 320);
        top = MakeDock(dpTop);
        bottom = MakeDock(dpBottom);
        first = MakeToolbar(3);
        second = MakeToolbar(2);
    }
    void TearDown() override {
        if (!form) return;
        form->Hide();
        form->Free();
    }
    TTBXDock* MakeDock(TTBDockPosition position) {
        auto* d = new TTBXDock(form);
        d->SetPosition(position);
        d->SetParent(form);
        return d;
    }
    TTBXToolbar* MakeToolbar(int buttons) {
        auto* t = new TTBXToolbar(form);
        for (int i = 0; i < buttons; ++i) {
            auto* item = new TTBXItem(form);
            item->SetCaption(AnsiString("Button ") + AnsiString(i));
            t->Items()->Add(item);
        }
        t->SetCurrentDock(top);
        return t;
    }
    // Presses on the toolbar's grip, moves the pointer there in steps and lets go; the
    // server hands the program the whole gesture in order.
    void DragGrip(TTBXToolbar* t, const TPoint& to) {
        desktop::IDesktop& d = desktop::Desktop::Current();
        const TPoint from = t->ClientToScreen(Point(3, t->Height() / 2));
        ASSERT_TRUE(d.MouseMove(from));
        ASSERT_TRUE(d.MouseButtonEvent(desktop::MouseButton::Left, true));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(d.MouseMove(Point(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8)));
        ASSERT_TRUE(d.MouseButtonEvent(desktop::MouseButton::Left, false));
    }

    X11Probe x;
    TForm* form = nullptr;
    TTBXDock* top = nullptr;
    TTBXDock* bottom = nullptr;
    TTBXToolbar* first = nullptr;
    TTBXToolbar* second = nullptr;
};

TEST_F(X11DockDragFixture, AToolbarDraggedByItsGripReportsItsNewDockAndRow) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w) && x.FrameExtents(w).size() == 4; }));
    // Its size too: a form first mapped before its frame was known is laid out again.
    ASSERT_TRUE(uitest::WaitUntil([&] {
        int l = 0, t = 0, width = 0, height = 0;
        return x.ClientOnScreen(w, l, t, width, height) && form->ClientOrigin() == Point(l, t) &&
               form->ClientWidth() == width && form->ClientHeight() == height &&
               bottom->Top() + bottom->Height() == height;
    })) << "the form knows where its client area is";
    const int rowHeight = top->Height();
    ASSERT_GT(rowHeight, 0);
    ASSERT_EQ(bottom->Height(), 0);

    // Onto the empty bottom dock, which lies along the form's lower edge.
    DragGrip(second, bottom->ClientToScreen(Point(60, -4)));
    ASSERT_TRUE(uitest::WaitUntil([&] { return second->CurrentDock() == bottom; }));
    EXPECT_EQ(second->DockRow(), 0);
    EXPECT_EQ(bottom->Height(), second->Height());
    EXPECT_EQ(top->Height(), rowHeight);

    // Back to the top dock, just below the row of the toolbar there: a row of its own.
    DragGrip(second, top->ClientToScreen(Point(40, rowHeight + 4)));
    ASSERT_TRUE(uitest::WaitUntil([&] { return second->CurrentDock() == top; }));
    EXPECT_EQ(second->DockRow(), 1);
    EXPECT_EQ(first->DockRow(), 0);
    EXPECT_EQ(top->Height(), 2 * rowHeight);
    EXPECT_EQ(bottom->Height(), 0);
    EXPECT_EQ(second->Top(), rowHeight);
}

}  // namespace
