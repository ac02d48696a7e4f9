#pragma once
// Drives the post-capture dialog while its waiting loop runs: each step runs on a timer tick
// once the dialog waits (shown, nothing chosen), one step per pass. A dialog still waiting
// when the steps are used up is closed after a deadline, and the test fails, so no test hangs.

#include "capturectl/PostCapture2Form.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <utility>

class PostCaptureDriver {
public:
    explicit PostCaptureDriver(std::deque<std::function<void()>> steps) : steps_(std::move(steps)) {
        timer_ = new TTimer(nullptr);
        timer_->SetInterval(15);
        timer_->OnTimer = TNotifyEvent(this, &PostCaptureDriver::Tick);
        timer_->SetEnabled(true);
    }
    ~PostCaptureDriver() { delete timer_; }
    PostCaptureDriver(const PostCaptureDriver&) = delete;
    PostCaptureDriver& operator=(const PostCaptureDriver&) = delete;

    size_t Remaining() const { return steps_.size(); }

private:
    void Tick(TObject*) {
        TPostCapture2Form* f = PostCapture2Form;
        if (!f || !f->Visible() || !f->ChosenKeyword.IsEmpty()) return;
        if (!steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            idleSince_ = std::chrono::steady_clock::now();
            step();
            return;
        }
        if (std::chrono::steady_clock::now() - idleSince_ > std::chrono::seconds(5)) {
            ADD_FAILURE() << "the post-capture dialog still waits after the last step";
            f->CloseAndReturn("close");
        }
    }

    std::deque<std::function<void()>> steps_;
    TTimer* timer_ = nullptr;
    std::chrono::steady_clock::time_point idleSince_ = std::chrono::steady_clock::now();
};
