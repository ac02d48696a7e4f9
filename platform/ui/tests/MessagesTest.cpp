// Window messages inside the process reach a form's Dispatch later (posted) or at once
// (sent); an exception escaping any handler reaches the application's handler and the loop
// goes on.
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class TMessageForm : public TForm {
public:
    using TForm::TForm;
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_USER) {
            if (m.WParam == 13) throw Exception("bad message");
            received.push_back(m);
            m.Result = 42;
            return;
        }
        TForm::Dispatch(m);
    }
    std::vector<TMessage> received;
};

struct MessagesFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TMessageForm>(Application);
        previousHandler = Application->OnException;
        Application->OnException = TExceptionEvent::FromFunction([this](TObject*, Exception* e) {
            exceptions.push_back(e->Message.c_str());
        });
    }
    void TearDown() override {
        Application->OnException = previousHandler;
        if (form) form->Free();
    }
    TMessageForm* form = nullptr;
    TExceptionEvent previousHandler;
    std::vector<std::string> exceptions;
};

TEST_F(MessagesFixture, PostedMessagesArriveLaterInOrder) {
    ASSERT_TRUE(PostMessage(form->Handle(), WM_USER, 98, 99));
    ASSERT_TRUE(PostMessage(form, WM_USER, 1, -1));
    EXPECT_TRUE(form->received.empty()) << "posting does not deliver";
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->received.size() == 2; }));
    EXPECT_EQ(form->received[0].WParam, 98u);
    EXPECT_EQ(form->received[0].LParam, 99);
    EXPECT_EQ(form->received[1].LParam, -1);
}

TEST_F(MessagesFixture, SentMessagesArriveAtOnceWithTheirResult) {
    EXPECT_EQ(SendMessage(form->Handle(), WM_USER, 5, 6), 42);
    EXPECT_EQ(form->received.size(), 1u);
    EXPECT_EQ(SendMessage(HWND(0x7ffffff0), WM_USER, 0, 0), 0) << "an unknown window answers nothing";
    EXPECT_FALSE(PostMessage(HWND(0x7ffffff0), WM_USER, 0, 0));
}

TEST_F(MessagesFixture, PostingFromAWorkerThreadIsDeliveredOnTheGuiThread) {
    const HWND h = form->Handle();
    std::thread worker([h] { PostMessage(h, WM_USER, 7, 0); });
    worker.join();
    EXPECT_TRUE(uitest::WaitUntil([&] { return form->received.size() == 1; }));
}

TEST_F(MessagesFixture, WmCloseClosesTheFormThroughItsCloseQuery) {
    form->Show();
    bool asked = false;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool&) { asked = true; });
    PostMessage(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !form->Visible(); }));
    EXPECT_TRUE(asked);
}

TEST_F(MessagesFixture, ExceptionsOfHandlersReachTheApplicationAndTheLoopGoesOn) {
    PostMessage(form, WM_USER, 13, 0);  // throws in Dispatch
    PostMessage(form, WM_USER, 14, 0);
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        ++ticks;
        throw std::runtime_error("timer failed");
    });
    TThread::ForceQueue(nullptr, [] { throw EConvertError("queued call failed"); });
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->received.size() == 1 && ticks >= 2; }));
    timer->SetEnabled(false);
    EXPECT_EQ(form->received[0].WParam, 14u) << "the message after the failing one still arrives";
    ASSERT_GE(exceptions.size(), 3u);
    EXPECT_EQ(exceptions[0], "bad message");
    EXPECT_NE(std::find(exceptions.begin(), exceptions.end(), "queued call failed"), exceptions.end());
    EXPECT_NE(std::find(exceptions.begin(), exceptions.end(), "timer failed"), exceptions.end());
}

TEST_F(MessagesFixture, WithoutAHandlerTheExceptionIsShownAsAMessageBox) {
    Application->OnException = nullptr;
    uitest::ScriptMessageBoxes({mrOk});
    PostMessage(form, WM_USER, 13, 0);
    ASSERT_TRUE(uitest::WaitUntil([] { return !uitest::ShownMessageBoxes().empty(); }));
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "bad message.");
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].DlgType, mtError);
}

TEST_F(MessagesFixture, MessageWindowsHaveRealHandlesAndReceiveMessages) {
    std::vector<UINT> got;
    const HWND h = AllocateHWnd([&](TMessage& m) {
        got.push_back(m.Msg);
        m.Result = 7;
    });
    ASSERT_NE(h, 0u);
    EXPECT_LT(h, 0x80000000u) << "a real window id, not a token";
    EXPECT_TRUE(IsOwnWindow(h));
    EXPECT_EQ(SendMessage(h, 1124, 0, 0), 7);
    EXPECT_TRUE(DeliverForeignMessage(h, 1224, 1, 2));
    EXPECT_TRUE(uitest::WaitUntil([&] { return got.size() == 2; }));
    DeallocateHWnd(h);
    EXPECT_FALSE(IsOwnWindow(h));
}

}  // namespace
