// Forms on a real X server with a window manager: the form's rectangle is the outer frame,
// moves are read back in its placement, and stay-on-top switches on the same window.
// The test watches through a connection of its own.
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class X11FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        form = CreateComponent<TForm>(Application);
        form->SetCaption("pictavo x11 form");
        form->SetPosition(poDesigned);
        form->SetBounds(100, 120, 300, 200);
    }
    void TearDown() override {
        if (!form) return;
        form->Hide();
        const uint32_t w = form->Handle();
        form->Free();
        EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(w); })) << "the window is gone with the form";
    }
    TRect ClientOnScreen(uint32_t w) {
        int l = 0, t = 0, width = 0, height = 0;
        if (!x.ClientOnScreen(w, l, t, width, height)) return TRect();
        return Bounds(l, t, width, height);
    }
    bool Viewable(uint32_t w) { return x.Viewable(w); }
    bool Above(uint32_t w) { return x.StaysAbove(w); }
    std::vector<long> FrameExtents(uint32_t w) { return x.FrameExtents(w); }
    // In the window manager's stacking of the clients, upper lies above lower.
    bool StacksAbove(uint32_t upper, uint32_t lower) {
        const std::vector<uint32_t> order = x.ClientStacking();
        const auto at = [&](uint32_t win) { return std::find(order.begin(), order.end(), win) - order.begin(); };
        return at(upper) < long(order.size()) && at(lower) < at(upper);
    }
    TForm* Dialog(const char* caption, int left, int top) {
        TForm* d = CreateComponent<TForm>(Application);
        d->SetCaption(caption);
        d->SetBorderStyle(bsDialog);
        d->SetPosition(poDesigned);
        d->SetBounds(left, top, 240, 140);
        return d;
    }

    X11Probe x;
    TForm* form = nullptr;
};

TEST_F(X11FormFixture, TheFormsRectangleIsTheOuterFrame) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);  // left, right, top, bottom
    ASSERT_TRUE(uitest::WaitUntil([&] {
        return ClientOnScreen(w) == Rect(100 + e[0], 120 + e[2], 400 - e[1], 320 - e[3]);
    })) << "client at " << ClientOnScreen(w).Left << "," << ClientOnScreen(w).Top << " size "
        << ClientOnScreen(w).Width() << "x" << ClientOnScreen(w).Height();
    EXPECT_EQ(form->BoundsRect(), Rect(100, 120, 400, 320));
    EXPECT_EQ(form->ClientWidth(), 300 - e[0] - e[1]);
    EXPECT_EQ(form->ClientHeight(), 200 - e[2] - e[3]);
    EXPECT_EQ(form->ClientOrigin(), Point(100 + e[0], 120 + e[2]));
}

// The show handler sizes controls to the client area: it must see the client less the
// frame, for the first form of a kind of frame (the manager is asked then) and the next.
TEST_F(X11FormFixture, TheShowHandlerSeesTheClientLessTheFrame) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TForm* dialog = CreateComponent<TForm>(Application);
        dialog->SetBorderStyle(bsToolWindow);
        dialog->SetPosition(poDesigned);
        dialog->SetBounds(140, 160, 320, 240);
        auto* bottom = new TPanel(dialog);
        bottom->SetParent(dialog);
        bottom->SetBounds(8, 200, 100, 32);
        bottom->SetAnchors(TAnchors{akLeft, akBottom});
        int shownClient = -1, shownTop = -1;
        dialog->OnShow = TNotifyEvent::FromFunction([&](TObject*) {
            shownClient = dialog->ClientHeight();
            shownTop = bottom->Top();
        });
        dialog->Show();
        const uint32_t w = dialog->Handle();
        ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
        const std::vector<long> e = FrameExtents(w);
        ASSERT_TRUE(uitest::WaitUntil([&] { return dialog->ClientHeight() == 240 - e[2] - e[3]; }));
        EXPECT_EQ(shownClient, dialog->ClientHeight());
        EXPECT_EQ(shownTop, bottom->Top());
        EXPECT_EQ(bottom->Top() + bottom->Height(), dialog->ClientHeight() - 8) << "anchored to the client's bottom";
        dialog->Hide();
        dialog->Free();
        EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(w); }));
    }
}

// A form shown minimised maps iconified, also when its window exists already (Qt writes the
// iconic start only into windows it creates so), and stays so until it is restored.
TEST_F(X11FormFixture, AFormShownMinimisedMapsIconified) {
    const uint32_t w = form->Handle();
    form->SetWindowState(wsMinimized);
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] {
        const std::vector<uint32_t> clients = x.ClientStacking();
        return x.HasNetWmState(w, "_NET_WM_STATE_HIDDEN") && std::count(clients.begin(), clients.end(), w) == 1;
    })) << "managed iconified";
    EXPECT_FALSE(Viewable(w));
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->WindowState(), wsMinimized);
    form->SetWindowState(wsNormal);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && !x.HasNetWmState(w, "_NET_WM_STATE_HIDDEN"); }));
    EXPECT_EQ(form->WindowState(), wsNormal);
}

TEST_F(X11FormFixture, AMoveIsReadBackInThePlacement) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);
    form->SetBounds(250, 260, 320, 220);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w).Left == 250 + e[0]; }));
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->Left() == 250 && form->Width() == 320; }))
        << "form " << form->Left() << "," << form->Top() << " " << form->Width() << "x" << form->Height() << " client "
        << ClientOnScreen(w).Left << "," << ClientOnScreen(w).Top << " " << ClientOnScreen(w).Width() << "x"
        << ClientOnScreen(w).Height();
    TWindowPlacementData wp;
    ASSERT_TRUE(form->GetWindowPlacement(wp));
    EXPECT_EQ(wp.ShowCmd, 1);
    EXPECT_EQ((std::vector<int>{wp.NormalLeft, wp.NormalTop, wp.NormalRight, wp.NormalBottom}),
              (std::vector<int>{250, 260, 570, 480}));

    // Moved by someone else (the window manager on the user's behalf): the form follows
    // the frame wherever the manager put it.
    x.Move(w, 60, 70);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w).Left < 250; }));
    const TRect c = ClientOnScreen(w);
    EXPECT_TRUE(uitest::WaitUntil([&] {
        return form->BoundsRect() == Rect(c.Left - e[0], c.Top - e[2], c.Right + e[1], c.Bottom + e[3]);
    })) << form->Left() << "," << form->Top();
    form->GetWindowPlacement(wp);
    EXPECT_EQ(wp.NormalLeft, c.Left - e[0]);
}

TEST_F(X11FormFixture, StayOnTopSwitchesOnTheSameWindow) {
    form->Show();
    const HWND h = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(h); }));
    EXPECT_FALSE(Above(h));

    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Above(h); })) << "the window manager put it above";
    EXPECT_EQ(form->Handle(), h);
    EXPECT_TRUE(Viewable(h));

    form->SetFormStyle(fsNormal);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !Above(h); }));
    EXPECT_EQ(form->Handle(), h);
    EXPECT_TRUE(Viewable(h));

    // Hidden and shown again, the window keeps its layer and its id.
    form->SetFormStyle(fsStayOnTop);
    form->Hide();
    form->Show();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(h) && Above(h); }));
    EXPECT_TRUE(x.Exists(h)) << "the same X window, not a new one under the old id";
    EXPECT_EQ(form->Handle(), h);
}

// The layer's message box, shown while a stay-on-top form is active, comes above it.
TEST_F(X11FormFixture, AMessageBoxComesAboveTheStayOnTopFormItSpeaksFor) {
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(form->Handle()) && Screen->ActiveForm() == form; }));
    const TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    bool above = false;
    uitest::WhenModal([&](TCustomForm* box) {
        above = uitest::WaitUntil([&] { return Viewable(box->Handle()) && Above(box->Handle()); });
        uitest::KeyStroke(box, 0x0D);
    });
    ShowMessage("Done.");
    SetMessageBoxHandler(script);
    EXPECT_TRUE(above);
}

TEST_F(X11FormFixture, BorderlessStayOnTopOverlay) {
    form->SetBorderStyle(bsNone);
    form->SetFormStyle(fsStayOnTop);
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && Above(w); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w) == Rect(0, 0, 640, 480); }));
    EXPECT_EQ(form->ClientWidth(), 640);
}

// An overlay takes the "above" state from the shown stay-on-top forms and gives it back;
// nested calls count.
TEST_F(X11FormFixture, TopMostsAreNormalizedAndRestored) {
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && Above(w); }));
    Application->NormalizeAllTopMosts();
    Application->NormalizeAllTopMosts();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !Above(w); }));
    Application->RestoreTopMosts();
    // Nothing to wait for but a change that must not come.
    EXPECT_FALSE(uitest::WaitUntil([&] { return Above(w); }, 200)) << "the outer call restores";
    Application->RestoreTopMosts();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Above(w); }));
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
}

TEST_F(X11FormFixture, OwnedFormsAreTransientForTheirOwner) {
    form->SetOwnerWindow(owApplication);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_EQ(x.TransientFor(w), Application->Handle());
    EXPECT_EQ(x.WindowGroup(w), Application->Handle()) << "the application's window leads the group";
    EXPECT_FALSE(x.Viewable(Application->Handle())) << "and is never shown";
}

// A dialog opened from a stay-on-top form (a chooser, a message) stacks above it for as long
// as it is modal, instead of opening beneath it.
TEST_F(X11FormFixture, AModalChildOfAStayOnTopFormStacksAboveIt) {
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    const uint32_t top = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(top) && Screen->ActiveForm() == form; }));
    TForm* child = CreateComponent<TForm>(Application);
    child->SetCaption("pictavo x11 modal child");
    child->SetPosition(poDesigned);
    child->SetBounds(150, 150, 200, 120);
    bool above = false;
    uint32_t owner = 0;
    uitest::ShowModalAndDo(child, [&](TCustomForm* f) {
        const uint32_t w = f->Handle();
        above = uitest::WaitUntil([&] {
            const std::vector<uint32_t> order = x.ClientStacking();
            const auto at = [&](uint32_t win) { return std::find(order.begin(), order.end(), win) - order.begin(); };
            return Viewable(w) && at(w) < long(order.size()) && at(top) < at(w);
        });
        owner = x.TransientFor(w);
        f->SetModalResult(mrOk);
    });
    EXPECT_TRUE(above) << "the modal child opened beneath the stay-on-top form";
    EXPECT_EQ(owner, top);
    EXPECT_EQ(x.TransientFor(child->Handle()), 0u) << "only while it is modal";
    child->Free();
}

// The dialog of a dialog of a stay-on-top form (a tool's properties from the tool list the
// options opened, both kept with the main window) opens above both, transient for the dialog
// it came from: kept with the main window, it opened beneath the stay-on-top form, holding the
// keyboard out of sight.
TEST_F(X11FormFixture, ADialogOfADialogOfAStayOnTopFormStacksAboveThem) {
    TForm* main = CreateComponent<TForm>(Application);
    main->SetCaption("pictavo x11 main");
    main->SetPosition(poDesigned);
    main->SetBounds(60, 60, 500, 400);
    struct MainFormForTheTest {
        TCustomForm* before = Application->MainForm();
        TForm* main;
        ~MainFormForTheTest() {
            Application->SetMainFormForLayer(before);
            main->Hide();
            main->Free();
        }
    } restore{Application->MainForm(), main};
    Application->SetMainFormForLayer(main);
    main->Show();
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    const uint32_t top = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil(
        [&] { return Viewable(main->Handle()) && Viewable(top) && Screen->ActiveForm() == form; }));
    TForm* outer = Dialog("pictavo x11 tool list", 140, 140);
    TForm* inner = Dialog("pictavo x11 tool properties", 180, 180);
    outer->SetOwnerWindow(owMainForm);
    inner->SetOwnerWindow(owMainForm);
    bool outerAbove = false, innerAbove = false;
    uint32_t innerOwner = 0;
    uitest::ShowModalAndDo(outer, [&](TCustomForm* o) {
        outerAbove = uitest::WaitUntil([&] { return Viewable(o->Handle()) && StacksAbove(o->Handle(), top); });
        uitest::ShowModalAndDo(inner, [&](TCustomForm* i) {
            const uint32_t w = i->Handle();
            innerAbove = uitest::WaitUntil(
                [&] { return Viewable(w) && StacksAbove(w, o->Handle()) && StacksAbove(w, top); });
            innerOwner = x.TransientFor(w);
            i->SetModalResult(mrOk);
        });
        o->SetModalResult(mrOk);
    });
    EXPECT_TRUE(outerAbove);
    EXPECT_TRUE(innerAbove) << "the dialog's dialog opened beneath the stay-on-top form";
    EXPECT_EQ(innerOwner, outer->Handle()) << "transient for the dialog it came from";
    EXPECT_EQ(x.TransientFor(inner->Handle()), main->Handle()) << "kept with the main window again once closed";
    inner->Free();
    outer->Free();
}

// A window of the program that stays on top without taking the focus (the floating capture
// bar) does not cover a dialog or a message box the program opens from another window.
TEST_F(X11FormFixture, TheProgramsOwnStayOnTopBarDoesNotCoverItsDialogs) {
    TForm* bar = CreateComponent<TForm>(Application);
    bar->SetCaption("pictavo x11 bar");
    bar->SetBorderStyle(bsNone);
    bar->SetFormStyle(fsStayOnTop);
    bar->SetNoActivate(true);
    bar->SetPosition(poDesigned);
    bar->SetBounds(120, 160, 400, 60);
    bar->Show();
    form->Show();
    const uint32_t b = bar->Handle();
    ASSERT_TRUE(uitest::WaitUntil(
        [&] { return Viewable(b) && Above(b) && Viewable(form->Handle()) && Screen->ActiveForm() == form; }));
    bool dialogAbove = false, boxAbove = false;
    TForm* dialog = Dialog("pictavo x11 dialog under the bar", 150, 150);
    uitest::ShowModalAndDo(dialog, [&](TCustomForm* d) {
        dialogAbove = uitest::WaitUntil([&] { return Viewable(d->Handle()) && StacksAbove(d->Handle(), b); });
        d->SetModalResult(mrOk);
    });
    const TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    uitest::WhenModal([&](TCustomForm* box) {
        boxAbove = uitest::WaitUntil([&] { return Viewable(box->Handle()) && StacksAbove(box->Handle(), b); });
        uitest::KeyStroke(box, 0x0D);
    });
    MessageDlgPos("Email Successfully Sent!", mtInformation, TMsgDlgButtons{mbOK}, 0, 130, 150);
    SetMessageBoxHandler(script);
    EXPECT_TRUE(dialogAbove) << "the bar covers the dialog";
    EXPECT_TRUE(boxAbove) << "the bar covers the message box";
    dialog->Free();
    const uint32_t barWindow = bar->Handle();
    bar->Hide();
    bar->Free();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(barWindow); }));
}

// When a dialog closes, the window it was opened from has the keyboard again. The window
// manager leaves the focus nowhere when that window is kept off the task bar (as the main
// window is while the program lives in the tray), and the next key would go nowhere.
TEST_F(X11FormFixture, TheWindowADialogCameFromGetsTheFocusBack) {
    form->SetSkipTaskbar(true);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && x.ActiveWindow() == w && form->Active(); }));
    const auto answerOnceActive = [&](QWidget* dialog) {
        return uitest::WaitUntil([&] { return dialog->isActiveWindow() && x.ActiveWindow() == uint32_t(dialog->winId()); });
    };
    const struct {
        const char* name;
        std::function<bool()> run;  // shows the dialog and closes it once it has the focus
    } cases[] = {
        {"a form shown modally",
         [&] {
             TForm* d = Dialog("pictavo x11 focus dialog", 160, 160);
             bool active = false;
             uitest::ShowModalAndDo(d, [&](TCustomForm* f) {
                 active = answerOnceActive(f->Widget());
                 f->SetModalResult(mrCancel);
             });
             d->Free();
             return active;
         }},
        {"a message box",
         [&] {
             const TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
             bool active = false;
             uitest::WhenModal([&](TCustomForm* box) {
                 active = answerOnceActive(box->Widget());
                 uitest::KeyStroke(box, 0x0D);
             });
             ShowMessage("The folder could not be written.");
             SetMessageBoxHandler(script);
             return active;
         }},
        {"a box opened as a dialog closes (a warning about the choice)",
         [&] {
             TForm* d = Dialog("pictavo x11 chooser", 160, 160);
             bool active = false;
             uitest::ShowModalAndDo(d, [&](TCustomForm* f) {
                 active = answerOnceActive(f->Widget());
                 f->SetModalResult(mrOk);
             });
             d->Free();
             const TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
             uitest::WhenModal([&](TCustomForm* box) {
                 active = active && answerOnceActive(box->Widget());
                 uitest::KeyStroke(box, 0x0D);
             });
             ShowMessage("The folder chosen cannot be written.");
             SetMessageBoxHandler(script);
             return active;
         }},
        {"a common dialog",
         [&] {
             const TCommonDialogHandler script = SetCommonDialogHandler(nullptr);
             bool active = false;
             QTimer poll;
             poll.setInterval(20);
             QObject::connect(&poll, &QTimer::timeout, [&] {
                 auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                 if (!d || !d->isActiveWindow() || x.ActiveWindow() != uint32_t(d->winId())) return;
                 active = true;
                 poll.stop();
                 d->reject();
             });
             poll.start();
             TColorDialog colours(nullptr);
             colours.Execute();
             SetCommonDialogHandler(script);
             return active;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.run()) << "the dialog never had the focus";
        EXPECT_TRUE(uitest::WaitUntil([&] { return x.ActiveWindow() == w && form->Active(); }))
            << "the window manager's active window is " << x.ActiveWindow() << ", not the form's " << w;
    }
}

TEST_F(X11FormFixture, OverrideRedirectWindowsBypassTheWindowManager) {
    form->SetOverrideRedirect(true);
    form->SetBounds(30, 40, 200, 100);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_TRUE(x.OverrideRedirect(w));
    EXPECT_EQ(ClientOnScreen(w), Rect(30, 40, 230, 140)) << "no frame";
    form->SetOverrideRedirect(false);  // too late: the window exists
    EXPECT_TRUE(form->OverrideRedirect());
}

TEST_F(X11FormFixture, OutsideProgramsFindTheFormByClassAndRole) {
    form->SetName("SomeToolForm");
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_EQ(x.ClassOf(w), "Pictavo");
    EXPECT_EQ(x.TextProperty(w, "WM_WINDOW_ROLE"), "SomeToolForm");
    form->SetName("RenamedForm");
    EXPECT_EQ(x.FindWindows("Pictavo", "RenamedForm"), std::vector<uint32_t>{w}) << "the role follows the name";
}

// Asked before the window exists, while it is shown, and kept when it is shown again (the
// window manager drops the state of a withdrawn window).
TEST_F(X11FormFixture, SkipTaskbarAndPagerFollowTheForm) {
    const auto skips = [&](uint32_t w) {
        return std::pair(x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"),
                         x.HasNetWmState(w, "_NET_WM_STATE_SKIP_PAGER"));
    };
    form->SetSkipTaskbar(true);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && skips(w) == std::pair(true, false); }));
    form->SetSkipPager(true);
    EXPECT_TRUE(uitest::WaitUntil([&] { return skips(w) == std::pair(true, true); }));
    form->SetSkipTaskbar(false);
    EXPECT_TRUE(uitest::WaitUntil([&] { return skips(w) == std::pair(false, true); }));
    form->Hide();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !Viewable(w); }));
    form->Show();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && skips(w) == std::pair(false, true); }));
}

// Start-up keeps the main window off the task bar while it builds it and puts it back right
// after showing it, before the window manager has mapped it.
TEST_F(X11FormFixture, ASkipStateClearedRightAfterTheShowStaysCleared) {
    const auto skips = [&](uint32_t w) {
        return std::pair(x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"),
                         x.HasNetWmState(w, "_NET_WM_STATE_SKIP_PAGER"));
    };
    form->SetSkipTaskbar(true);
    form->Show();
    form->SetSkipTaskbar(false);
    form->SetSkipPager(true);
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    // The manager handles requests in order: once this one shows, it has handled the
    // earlier ones, and the property is its word.
    form->SetFormStyle(fsStayOnTop);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Above(w); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return skips(w) == std::pair(false, true); }))
        << skips(w).first << skips(w).second;
    form->SetFormStyle(fsNormal);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !Above(w); }));
    EXPECT_EQ(skips(w), std::pair(false, true)) << "and it stays so";
}

// Start-up shows the main window and maximises it at once, before the window manager has
// taken it: the window stays maximised once the manager has framed it, the form says so, fills
// the work area and keeps the frame it asked for as its restored one, and follows the
// manager's restore.
TEST_F(X11FormFixture, AFormMaximisedRightAfterItsShowStaysMaximised) {
    form->Show();
    form->SetWindowState(wsMaximized);
    const uint32_t w = form->Handle();
    const TRect area = Screen->PrimaryMonitor()->WorkareaRect();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && x.Maximized(w) && form->BoundsRect() == area; }))
        << "maximised " << x.Maximized(w) << ", the form at " << form->Left() << "," << form->Top() << " size "
        << form->Width() << "x" << form->Height();
    // The manager handles requests in order: once this one shows, it has handled the form's
    // earlier ones, the frame put right once the manager had framed the window among them.
    form->SetFormStyle(fsStayOnTop);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Above(w); }));
    EXPECT_TRUE(x.Maximized(w));
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_EQ(form->BoundsRect(), area);
    TWindowPlacementData placement;
    ASSERT_TRUE(form->GetWindowPlacement(placement));
    EXPECT_EQ(placement.ShowCmd, 3);
    EXPECT_EQ(Rect(placement.NormalLeft, placement.NormalTop, placement.NormalRight, placement.NormalBottom),
              Rect(100, 120, 400, 320))
        << "the restored frame is the one asked for";

    x.RequestNetWmState(w, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    EXPECT_TRUE(uitest::WaitUntil([&] { return form->WindowState() == wsNormal && !x.Maximized(w); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return form->Width() < area.Width() && form->Height() < area.Height(); }))
        << "the form at " << form->Left() << "," << form->Top() << " size " << form->Width() << "x" << form->Height();
}

// A window that takes no focus: shown and raised, it leaves the active window alone and stays
// off the task bar without asking for it itself.
TEST_F(X11FormFixture, ANoActivateFormLeavesTheActiveWindowAlone) {
    form->Show();
    const uint32_t active = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.ActiveWindow() == active; }, 5000));
    TForm* bar = CreateComponent<TForm>(Application);
    bar->SetPosition(poDesigned);
    bar->SetBorderStyle(bsNone);
    bar->SetBounds(150, 150, 200, 30);
    bar->SetNoActivate(true);
    bar->Show();
    const uint32_t w = bar->Handle();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"); }));
    EXPECT_FALSE(bar->SkipTaskbar()) << "the form's own switch stays";
    bar->BringToFront();
    EXPECT_FALSE(uitest::WaitUntil([&] { return x.ActiveWindow() != active; }, 200)) << "the bar took the focus";
    bar->Free();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(w); }));
}

TEST_F(X11FormFixture, AHiddenFormIsGoneOnceTheRequestsAreFlushed) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    form->Hide();
    FlushWindowSystem();
    EXPECT_FALSE(Viewable(w)) << "unmapped without waiting";
}

// A maximise undone at once, by a form that drops its frame while maximised: the window
// manager's notice of the maximise, which the program reads after it asked for the normal
// state, is no change of the user's. The form stays normal from the request on, and the
// manager's word on the window ends normal and framed.
TEST_F(X11FormFixture, AMaximiseUndoneAtOnceStaysUndone) {
    std::vector<TWindowState> resized;
    form->OnResize = TNotifyEvent::FromFunction([&](TObject*) {
        resized.push_back(form->WindowState());
        form->SetBorderStyle(form->WindowState() == wsMaximized ? bsNone : bsSizeable);
    });
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);
    const TRect normal = Rect(100 + e[0], 120 + e[2], 400 - e[1], 320 - e[3]);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w) == normal; })) << "the first frame is in place";
    form->SetWindowState(wsMaximized);
    FlushWindowSystem();
    // The manager has maximised the window; the program has not read its notices yet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!x.HasNetWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(x.HasNetWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT"));
    resized.clear();
    // A manager busy with other requests takes the program's later; meanwhile it tells of
    // the maximised state again and again.
    for (int i = 0; i < 200; ++i)
        x.RequestNetWmState(w, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    form->SetWindowState(wsNormal);
    // The manager handles requests in order: once this one shows, it has handled the normal
    // state; what it sent before is read on the way.
    form->SetSkipPager(true);
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.HasNetWmState(w, "_NET_WM_STATE_SKIP_PAGER"); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w) == normal && FrameExtents(w) == e; }))
        << "back in its place, framed";
    EXPECT_EQ(std::count(resized.begin(), resized.end(), wsMaximized), 0) << "the form never went back";
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->BorderStyle(), bsSizeable);
    EXPECT_FALSE(x.HasNetWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT"));
}

// The window manager learns the form's smallest size and which buttons it has before the
// window is first mapped: the client's minimum is the form's less its frame (the form itself
// is the outer frame, so its client is smaller than the minimum), and a form without a
// minimise button asks for no minimise. (openbox keeps minimise for every window whatever the
// hints say.)
TEST_F(X11FormFixture, MinimumSizeAndBorderIconsReachTheWindowManagerBeforeTheMap) {
    constexpr long kMinimize = 1L << 3, kMaximize = 1L << 4, kClose = 1L << 5;
    form->SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    form->Constraints()->SetMinWidth(346);
    form->Constraints()->SetMinHeight(444);
    form->SetClientWidth(338);
    form->SetClientHeight(455);
    const uint32_t w = form->Handle();  // created, not mapped
    ASSERT_FALSE(Viewable(w));
    const std::pair<int, int> early = x.MinSize(w);
    EXPECT_TRUE(early.first > 0 && early.first <= 346 && early.second > 0 && early.second <= 444)
        << early.first << "x" << early.second;
    const long functions = x.MotifFunctions(w);
    EXPECT_EQ(functions & (kMinimize | kMaximize | kClose), kMaximize | kClose) << std::hex << functions;

    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);
    const std::pair<int, int> client(346 - int(e[0] + e[1]), 444 - int(e[2] + e[3]));
    EXPECT_TRUE(uitest::WaitUntil([&] { return x.MinSize(w) == client; }))
        << x.MinSize(w).first << "x" << x.MinSize(w).second;
    EXPECT_GE(form->Width(), 346);
    EXPECT_GE(form->Height(), 444);
    EXPECT_EQ(x.MotifFunctions(w), functions);
}

// A window region shapes a framed form as it does a borderless one: other programs read the
// same region back, relative to the form's rectangle; the frame stays the window manager's.
TEST_F(X11FormFixture, AWindowRegionShapesAFramedForm) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const uint32_t w = form->Handle();
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);
    const int left = int(e[0]), top = int(e[2]);
    TRegion expected;
    HRGN disc = CreateEllipticRgn(left + 10, top + 10, left + 110, top + 90);
    HRGN bar = CreateRectRgn(left + 120, top + 20, left + 200, top + 40);
    CombineRgn(&expected, disc, bar, RGN_OR);
    DeleteObject(disc);
    DeleteObject(bar);
    form->SetWindowRgn(&expected);
    TRegion shape;
    EXPECT_TRUE(uitest::WaitUntil([&] { return desk.GetWindowRgn(w, &shape) == COMPLEXREGION; }));
    EXPECT_TRUE(EqualRgn(&shape, &expected));

    // Kept when hidden and shown again, gone when taken away.
    form->Hide();
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return desk.GetWindowRgn(w, &shape) == COMPLEXREGION && EqualRgn(&shape, &expected); }));
    form->SetWindowRgn(nullptr);
    EXPECT_TRUE(uitest::WaitUntil([&] { return desk.GetWindowRgn(w, &shape) == ERROR; }));
}

}  // namespace
