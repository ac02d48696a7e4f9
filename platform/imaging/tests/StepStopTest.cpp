// A step on a picture gives way to a termination signal that waits, and leaves the picture and
// its undo list as they were; a step that could not be put back runs to its end.
#include "platform/imaging/IEStepStop.h"
#include "platform/imaging/tests/ProcTestUtil.h"
#include "platform/system/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

namespace {

struct Snapshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(TIEBitmap& b) {
    Snapshot s{b.Width(), b.Height(), {}};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) s.pixels.push_back(proctest::Key(b.GetPixels(x, y)));
    return s;
}

void Fill(TIEBitmap& b) {
    b.Allocate(96, 64);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixels(x, y, proctest::Rgb(x * 2, y * 3, (x ^ y) & 255));
}

class StepStop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(InstallTerminationSignals(), 0); }
    void TearDown() override {
        DrainTerminationSignals();
        RemoveTerminationSignals();
    }
};

const struct {
    const char* name;
    std::function<void(TImageEnProc&)> step;
} kSteps[] = {
    {"blur", [](TImageEnProc& p) { p.Blur(4); }},
    {"shadow growing the canvas", [](TImageEnProc& p) { p.AddSoftShadow(5, 4, 4, true); }},
    {"negative", [](TImageEnProc& p) { p.Negative(); }},
};

TEST_F(StepStop, AWaitingSignalStopsTheStepAndPutsThePictureBack) {
    for (const auto& c : kSteps) {
        SCOPED_TRACE(c.name);
        proctest::Proc proc;
        proc.p.AutoUndo = true;
        proc.p.SetUndoLimit(4);
        Fill(proc.bmp);
        proc.p.SaveUndoCaptioned("earlier step", ieuImage);
        const Snapshot before = Take(proc.bmp);
        std::raise(SIGTERM);
        EXPECT_THROW(c.step(proc.p), EIEStepStopped);
        EXPECT_TRUE(Take(proc.bmp) == before);
        ASSERT_EQ(proc.p.UndoCount(), 1);
        EXPECT_EQ(proc.p.UndoCaptions(0), AnsiString("earlier step"));
        // The signal is still there for the program's end.
        EXPECT_TRUE(WaitForTerminationSignal(0));

        // Once it is handled, the next step runs to its end.
        DrainTerminationSignals();
        c.step(proc.p);
        EXPECT_FALSE(Take(proc.bmp) == before);
        EXPECT_EQ(proc.p.UndoCount(), 2);
    }
}

TEST_F(StepStop, AStepWithoutItsUndoCopyRunsToItsEnd) {
    // Stopped part way it could not be put back, and the end would keep half a step.
    proctest::Proc proc;
    Fill(proc.bmp);
    proctest::Proc reference;
    Fill(reference.bmp);
    reference.p.Blur(4);
    std::raise(SIGTERM);
    EXPECT_NO_THROW(proc.p.Blur(4));
    EXPECT_TRUE(Take(proc.bmp) == Take(reference.bmp));
}

}  // namespace
