// A whole-picture command under way gives way to a termination signal: the picture, its
// objects, its undo list and its modified mark are as before the command, for the copy the end
// keeps. A command that has delivered an event runs to its end.
#include "editor/tests/EditorFixture.h"

#include "platform/imaging/IEStepStop.h"
#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

constexpr int kStopSide = 120;

class StepStopCommands : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        ASSERT_GE(InstallTerminationSignals(), 0);
    }
    void TearDown() override {
        DrainTerminationSignals();
        RemoveTerminationSignals();
        EditorTest::TearDown();
    }
};

TEST_F(StepStopCommands, AWaitingSignalStopsTheCommandAndLeavesThePictureAsItWas) {
    const struct {
        const char* command;
        bool objects;  // a rotation with objects keeps a step the picture's copy cannot undo
        std::function<void()> run;
    } cases[] = {
        {"shadow", true, [] { MainForm->AddShadowItemClick(nullptr); }},
        {"blur outside", true,
         [] {
             MainForm->ImageEnWin->Select(30, 30, 90, 90);
             RunCommand("EnhanceSelectionBlurItemClick");
         }},
        {"rotate 90", false, [] { MainForm->RotateImage(90, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ShowImage(kStopSide, kStopSide / 2, 0x336699);
        PaintPattern(0, 0, kStopSide - 1, kStopSide / 2 - 1);
        const int box = c.objects ? AddBox(10, 10, 30, 30, clBlue) : -1;
        Editor()->DeSelect();
        Editor()->Proc()->ClearAllUndo();
        MainForm->Modified = false;

        std::raise(SIGTERM);
        EXPECT_THROW(c.run(), EIEStepStopped);

        EXPECT_EQ(Editor()->ImageWidth(), kStopSide);
        EXPECT_EQ(Editor()->ImageHeight(), kStopSide / 2);
        bool same = true;
        for (int y = 0; y < kStopSide / 2; ++y)
            for (int x = 0; x < kStopSide; ++x) same = same && Image()->GetPixels(x, y) == Pattern(x, y);
        EXPECT_TRUE(same) << "the picture is put back";
        if (c.objects) {
            TRect r;
            Editor()->GetObjRect(box, r);
            EXPECT_EQ(r, TRect(10, 10, 30, 30));
        }
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 0) << "no step that did nothing";
        EXPECT_FALSE(MainForm->Modified);
        EXPECT_TRUE(Editor()->Proc()->AutoUndo);
        EXPECT_TRUE(WaitForTerminationSignal(0)) << "the signal stays for the program's end";

        // Once the signal is handled the command runs as ever.
        DrainTerminationSignals();
        c.run();
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    }
}

TEST_F(StepStopCommands, AStepThatRanAnEventLoopIsNotStopped) {
    // Rows read while an event is handled (a paint, a box's loop, a timer) must never raise.
    ShowImage(kStopSide, kStopSide, 0x336699);
    QObject target;
    const TIEStepStopScope step;
    QTimerEvent event(1);
    QCoreApplication::sendEvent(&target, &event);
    std::raise(SIGTERM);
    EXPECT_NO_THROW({
        for (int y = 0; y < kStopSide; ++y) Image()->Scanline(y);
    });
}

}  // namespace
