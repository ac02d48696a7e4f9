#include "capturectl/CaptureSteps.h"

#include "capture/ZIDCapture.h"
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/Session.h"

void ICaptureSteps::Sleep(int ms) {
    FlushWindowSystem();
    SleepUnlessEnding(ms);
}

TBitmap* ICaptureSteps::CaptureWholeDesktop(TASGScreenCapture& c) { return c.CaptureWholeDesktop(); }

TBitmap* ICaptureSteps::SpeedCaptureDesktop(TASGScreenCapture& c) { return c.SpeedCaptureDesktop(); }

TBitmap* ICaptureSteps::CaptureSelection(TASGScreenCapture& c, int x, int y, int width, int height) {
    return c.CaptureSelection(x, y, width, height);
}

TBitmap* ICaptureSteps::CaptureSpecificRegionPure(TASGScreenCapture& c, int x, int y, int width, int height) {
    return c.CaptureSpecificRegionPure(x, y, width, height);
}

TBitmap* ICaptureSteps::CaptureObjectByHWNDDeluxe(TASGScreenCapture& c, HWND wnd, bool getTitle, AnsiString& title,
                                                  bool clientAreaOnly, bool tryComposition, bool useWindowDc,
                                                  int margin, bool skipCompositionCheck, int flashDelay) {
    return c.CaptureObjectByHWNDDeluxe(wnd, getTitle, title, clientAreaOnly, tryComposition, useWindowDc, margin,
                                       skipCompositionCheck, flashDelay);
}

namespace {
ICaptureSteps realSteps;
ICaptureSteps* installed = nullptr;
}  // namespace

ICaptureSteps& CaptureSteps() { return installed ? *installed : realSteps; }

ICaptureSteps* SetCaptureSteps(ICaptureSteps* steps) {
    ICaptureSteps* previous = installed;
    installed = steps;
    return previous;
}
