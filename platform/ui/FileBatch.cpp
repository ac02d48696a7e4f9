#include "platform/ui/FileBatch.h"

#include "platform/core/SysUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Session.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <chrono>

namespace filebatch {

namespace {

// A batch this short is not worth a window of its own; it runs in one go.
constexpr int kQuietMs = 400;
// The window answers between slices of this length.
constexpr int kSliceMs = 40;

std::function<void()>& StepHook() {
    static std::function<void()> hook;
    return hook;
}

class TRunner {
public:
    TRunner(const TBatch& batch) : batch_(batch) {}

    bool Finished() const { return next_ >= batch_.Count || outcome_.Stopped || outcome_.Cancelled; }

    // Runs steps until the batch is done or ms have passed.
    void RunFor(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Finished()) {
            // A signal waits for the window's thread: it ends the batch, not the other way round.
            if (ProgramEnding() || (batch_.StopWanted && batch_.StopWanted())) {
                outcome_.Cancelled = true;
                return;
            }
            if (StepHook()) StepHook()();
            const TStep result = batch_.Step(next_++);
            ++outcome_.Handled;
            if (result == TStep::Done) ++outcome_.Done;
            else if (result == TStep::Failed) ++outcome_.Failed;
            else if (result == TStep::Stop) outcome_.Stopped = true;
            if (std::chrono::steady_clock::now() >= until) return;
        }
    }

    void Cancel() { outcome_.Cancelled = true; }
    int Next() const { return next_; }
    const TOutcome& Outcome() const { return outcome_; }

private:
    const TBatch& batch_;
    int next_ = 0;
    TOutcome outcome_;
};

}  // namespace

void SetStepHook(std::function<void()> hook) { StepHook() = std::move(hook); }

TOutcome Run(const TBatch& batch, TCustomForm* owner) {
    TRunner runner(batch);
    runner.RunFor(kQuietMs);
    if (runner.Finished()) return runner.Outcome();

    TForm* form = CreateComponent<TForm>(owner);
    form->SetName("FileBatchForm");
    form->SetCaption(batch.Title);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(owner ? poOwnerFormCenter : poMainFormCenter);
    form->SetClientWidth(460);
    form->SetClientHeight(96);
    auto* label = CreateComponent<TLabel>(form);
    label->SetName("LabelProgress");
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(12, 14, 436, 34);
    auto* cancel = CreateComponent<TButton>(form);
    cancel->SetName("ButtonCancel");
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetBounds(190, 58, 80, 25);
    const auto show = [&] {
        const int at = std::min(runner.Next(), batch.Count - 1);
        label->SetCaption(batch.Verb + " " + IntToStr(at + 1) + " of " + IntToStr(batch.Count) + ": " +
                          (batch.NameOf ? batch.NameOf(at) : AnsiString()));
    };
    cancel->OnClick = TNotifyEvent::FromFunction([&](TObject*) { runner.Cancel(); });
    // Closing the window is a Cancel: the step under way ends first, the rest stay.
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool&) { runner.Cancel(); });
    auto* timer = CreateComponent<TTimer>(form);
    timer->SetInterval(1);
    timer->OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        // Counted from the slice's end: the window's own events come between two slices.
        timer->SetEnabled(false);
        runner.RunFor(kSliceMs);
        if (runner.Finished()) {
            form->SetModalResult(runner.Outcome().Cancelled ? mrCancel : mrOk);
            return;
        }
        show();
        timer->SetEnabled(true);
    });
    show();
    form->ShowModal();
    // A loop ended from outside (the application ending, the display gone) leaves the rest.
    if (!runner.Finished()) runner.Cancel();
    timer->SetEnabled(false);
    form->Free();
    return runner.Outcome();
}

}  // namespace filebatch
