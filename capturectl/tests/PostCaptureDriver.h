#pragma once
// Drives the post-capture dialog while its waiting loop runs: each step runs on a timer tick
// once the dialog waits (shown, nothing chosen), each at least its delay after the one before.
// A dialog still waiting
// when the steps are used up is closed after a deadline, and the test fails, so no test hangs.

#include "capturectl/PostCapture2Form.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

struct PostCaptureStep {
    PostCaptureStep(std::function<void()> f, int delayMs = 0, std::function<bool()> ready = nullptr)
        : Action(std::move(f)), DelayMs(delayMs), Ready(std::move(ready)) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
    PostCaptureStep(F f) : Action(std::move(f)) {}
    std::function<void()> Action;
    int DelayMs = 0;
    // The step also waits until this holds (checked once per tick, between the dialog's passes).
    std::function<bool()> Ready;
};

class PostCaptureDriver {
public:
    explicit PostCaptureDriver(std::deque<PostCaptureStep> steps) : steps_(std::move(steps)) {
        timer_ = new TTimer(nullptr);
        timer_->SetInterval(15);
        timer_->OnTimer = TNotifyEvent(this, &PostCaptureDriver::Tick);
        timer_->SetEnabled(true);
    }
    // A standing answer: every time the dialog waits it gets the keyword (as from the
    // Enter key with "keep"), for tests whose captures only pass through it.
    explicit PostCaptureDriver(const AnsiString& standing) : PostCaptureDriver(std::deque<PostCaptureStep>{}) {
        standing_ = standing;
    }
    ~PostCaptureDriver() { delete timer_; }
    PostCaptureDriver(const PostCaptureDriver&) = delete;
    PostCaptureDriver& operator=(const PostCaptureDriver&) = delete;

    size_t Remaining() const { return steps_.size(); }
    // Steps from now on in place of a standing answer, for one capture of a test whose other
    // captures only pass through.
    void Script(std::deque<PostCaptureStep> steps) {
        standing_ = "";
        steps_ = std::move(steps);
        idleSince_ = std::chrono::steady_clock::now();
    }
    void Stand(const AnsiString& keyword) {
        steps_.clear();
        standing_ = keyword;
    }

private:
    void Tick(TObject*) {
        TPostCapture2Form* f = PostCapture2Form;
        if (!f || !f->Visible() || !f->ChosenKeyword.IsEmpty()) return;
        if (!standing_.IsEmpty()) {
            f->ChosenKeyword = standing_;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!steps_.empty()) {
            if (now - idleSince_ < std::chrono::milliseconds(steps_.front().DelayMs)) return;
            if (steps_.front().Ready && !steps_.front().Ready()) {
                if (now - idleSince_ < std::chrono::seconds(10)) return;
                ADD_FAILURE() << "a step of the post-capture dialog never became ready";
                steps_.clear();
                f->CloseAndReturn("close");
                return;
            }
            auto step = std::move(steps_.front().Action);
            steps_.pop_front();
            step();
            idleSince_ = std::chrono::steady_clock::now();
            return;
        }
        if (now - idleSince_ > std::chrono::seconds(5)) {
            ADD_FAILURE() << "the post-capture dialog still waits after the last step";
            f->CloseAndReturn("close");
        }
    }

    std::deque<PostCaptureStep> steps_;
    AnsiString standing_;
    TTimer* timer_ = nullptr;
    std::chrono::steady_clock::time_point idleSince_ = std::chrono::steady_clock::now();
};
