// ShowModal runs its own loop: it ends when ModalResult is set and the close is agreed, or
// when the application terminates; hiding and showing the form inside it does not end it.
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <gtest/gtest.h>

namespace {

struct ModalFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetCaption("Modal");
        form->SetBounds(10, 10, 200, 120);
    }
    void TearDown() override { form->Free(); }
    TForm* form = nullptr;
};

TEST_F(ModalFixture, ModalResultEndsTheLoopAndHidesTheForm) {
    bool visibleInside = false;
    int shows = 0, hides = 0;
    form->OnShow = TNotifyEvent::FromFunction([&](TObject*) { ++shows; });
    form->OnHide = TNotifyEvent::FromFunction([&](TObject*) { ++hides; });
    const TModalResult r = uitest::ShowModalAndDo(form, [&](TCustomForm* f) {
        visibleInside = f->Visible();
        f->SetModalResult(mrYes);
    });
    EXPECT_EQ(r, mrYes);
    EXPECT_TRUE(visibleInside);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST_F(ModalFixture, CloseQueryCanRefuseAndCloseGivesCancel) {
    int queries = 0;
    TModalResult afterRefusal = -1;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        ++queries;
        canClose = queries > 1;
        if (queries == 1)  // after the refusal the loop goes on: close again, from the loop
            TThread::ForceQueue(nullptr, [&] {
                afterRefusal = form->ModalResult();
                form->Close();
            });
    });
    TCloseAction seen = caNone;
    form->OnClose = TCloseEvent::FromFunction([&](TObject*, TCloseAction& a) { seen = a; });
    const TModalResult r = uitest::ShowModalAndDo(form, [](TCustomForm* f) { f->SetModalResult(mrOk); });
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(afterRefusal, mrNone) << "a refused close resets ModalResult";
    EXPECT_EQ(r, mrCancel) << "Close inside the loop means cancel";
    EXPECT_EQ(seen, caHide);
}

TEST_F(ModalFixture, HidingAndShowingInsideTheLoopDoesNotEndIt) {
    bool stillModal = false;
    const TModalResult r = uitest::ShowModalAndDo(form, [&](TCustomForm* f) {
        f->Hide();
        f->Show();
        TThread::ForceQueue(nullptr, [f, &stillModal] {
            stillModal = f->Modal();
            f->SetModalResult(mrRetry);
        });
    });
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(r, mrRetry);
}

TEST_F(ModalFixture, TerminateEndsTheLoopWithCancelWithoutAskingTheForm) {
    int queries = 0;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        ++queries;
        canClose = false;
    });
    const TModalResult r = uitest::ShowModalAndDo(form, [](TCustomForm*) { Application->Terminate(); });
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(queries, 0);
}

// A dialog keeps input from the program's other windows; a screen overlay (a picker) keeps
// nothing from them, so that the tray's cancel stays reachable while it picks.
TEST_F(ModalFixture, OnlyADialogBlocksTheOtherWindows) {
    auto* overlay = CreateComponent<TForm>(Application);
    overlay->SetOverrideRedirect(true);
    overlay->SetBounds(0, 0, 100, 100);
    for (TForm* f : {form, overlay}) {
        QWindow* blocking = reinterpret_cast<QWindow*>(1);
        uitest::ShowModalAndDo(f, [&](TCustomForm* shown) {
            blocking = QGuiApplication::modalWindow();
            shown->SetModalResult(mrOk);
        });
        EXPECT_EQ(blocking != nullptr, f == form) << f->OverrideRedirect();
    }
    overlay->Free();
}

TEST_F(ModalFixture, AVisibleFormCannotBecomeModal) {
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
    form->Hide();
}

TEST_F(ModalFixture, NestedModalLoopsEndInnerFirst) {
    TForm* inner = CreateComponent<TForm>(Application);
    TModalResult innerResult = mrNone;
    const TModalResult r = uitest::ShowModalAndDo(form, [&](TCustomForm* outer) {
        innerResult = uitest::ShowModalAndDo(inner, [](TCustomForm* f) { f->SetModalResult(mrNo); });
        EXPECT_EQ(Application->ModalLevel(), 1);
        outer->SetModalResult(mrOk);
    });
    EXPECT_EQ(innerResult, mrNo);
    EXPECT_EQ(r, mrOk);
    inner->Free();
}

TEST_F(ModalFixture, FreeingTheFormInsideItsLoopEndsTheLoop) {
    TForm* doomed = CreateComponent<TForm>(Application);
    const TModalResult r = uitest::ShowModalAndDo(doomed, [](TCustomForm* f) { f->Free(); });
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(Application->ModalLevel(), 0);
}

}  // namespace
