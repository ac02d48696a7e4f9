#pragma once
// What the capture entry (TMainForm::ScreenShot) waits on and grabs with: its blocking
// sleeps and the capture component's grab methods, behind one object that tests replace to
// follow the entry without sleeping or grabbing. The real one flushes the program's
// requests to the window system before it sleeps, so that a hide or a minimise has reached
// the server when the wait begins. Each grab returns what the component returns: a new
// bitmap that the caller frees, or null. GUI thread only.

#include "platform/core/AnsiString.h"
#include "platform/desktop/WindowTypes.h"

class TASGScreenCapture;
class TBitmap;

class ICaptureSteps {
public:
    virtual ~ICaptureSteps() = default;
    // Blocks the GUI thread for ms milliseconds, less when the program begins to end
    // (platform/ui/Session.h): whoever waited finds the end at its next look.
    virtual void Sleep(int ms);
    virtual TBitmap* CaptureWholeDesktop(TASGScreenCapture& c);
    virtual TBitmap* SpeedCaptureDesktop(TASGScreenCapture& c);
    virtual TBitmap* CaptureSelection(TASGScreenCapture& c, int x, int y, int width, int height);
    virtual TBitmap* CaptureSpecificRegionPure(TASGScreenCapture& c, int x, int y, int width, int height);
    virtual TBitmap* CaptureObjectByHWNDDeluxe(TASGScreenCapture& c, HWND wnd, bool getTitle, AnsiString& title,
                                               bool clientAreaOnly, bool tryComposition, bool useWindowDc,
                                               int margin, bool skipCompositionCheck, int flashDelay);
};

// The steps in use: the real ones unless a test installed others.
ICaptureSteps& CaptureSteps();
// Installs steps (not owned); null restores the real ones. Returns the previous ones.
ICaptureSteps* SetCaptureSteps(ICaptureSteps* steps);
