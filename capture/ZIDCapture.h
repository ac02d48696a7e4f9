#pragma once
// TASGScreenCapture: the non-visual component that makes every screen grab of the program.
// Each capture method is one synchronous call on the GUI thread: it empties Bitmap,
// minimises the application when asked, waits Delay, grabs (directly or after the user chose
// on an overlay form), copies the result into a new bitmap that the caller owns, fires
// OnCapture or OnCaptureError inside the call, restores the application and returns.
// Methods are not re-entrant: a capture started from OnCapture empties the running one's
// Bitmap.

#include "platform/core/AnsiString.h"
#include "platform/core/Component.h"
#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TControl;
class TStrings;
namespace desktop {
class IDesktop;
}

class TASGScreenCapture : public TComponent {
    PICTAVO_CLASS(TASGScreenCapture)
public:
    explicit TASGScreenCapture(TComponent* AOwner);
    ~TASGScreenCapture() override;

    // ---- published properties ------------------------------------------------------------
    bool Auto() const { return auto_; }
    void SetAuto(bool v) { auto_ = v; }
    int Delay() const { return delay_; }
    void SetDelay(int v) { delay_ = v; }
    bool Minimize() const { return minimize_; }
    void SetMinimize(bool v) { minimize_ = v; }
    bool ShowCursor() const { return showCursor_; }
    void SetShowCursor(bool v) { showCursor_ = v; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    TNotifyEvent OnCapture;
    TNotifyEvent OnCaptureError;
    AnsiString Version() const { return "4.1"; }
    void SetVersion(const AnsiString&) {}
    int MonitorNum() const { return monitorNum_; }
    void SetMonitorNum(int v) { monitorNum_ = v; }
    int ObjectLeft() const { return objectLeft_; }
    void SetObjectLeft(int v) { objectLeft_ = v; }
    int ObjectTop() const { return objectTop_; }
    void SetObjectTop(int v) { objectTop_ = v; }
    int ObjectWidth() const { return objectWidth_; }
    void SetObjectWidth(int v) { objectWidth_ = v; }
    int ObjectHeight() const { return objectHeight_; }
    void SetObjectHeight(int v) { objectHeight_ = v; }
    int ObjectRLeft() const { return objectRLeft_; }
    void SetObjectRLeft(int v) { objectRLeft_ = v; }
    int ObjectRTop() const { return objectRTop_; }
    void SetObjectRTop(int v) { objectRTop_ = v; }
    int ObjectRWidth() const { return objectRWidth_; }
    void SetObjectRWidth(int v) { objectRWidth_ = v; }
    int ObjectRHeight() const { return objectRHeight_; }
    void SetObjectRHeight(int v) { objectRHeight_ = v; }
    HWND ObjectHwnd() const { return objectHwnd_; }
    void SetObjectHwnd(HWND v) { objectHwnd_ = v; }
    bool DoTryPrintWindow() const { return doTryPrintWindow_; }
    void SetDoTryPrintWindow(bool v) { doTryPrintWindow_ = v; }
    bool TryAlternateVistaDcGrab() const { return tryAlternateVistaDcGrab_; }
    void SetTryAlternateVistaDcGrab(bool v) { tryAlternateVistaDcGrab_ = v; }
    // Kept for the settings only: the grab always includes every window.
    bool UseCaptureBlt() const { return useCaptureBlt_; }
    void SetUseCaptureBlt(bool v) { useCaptureBlt_ = v; }
    AnsiString LastCaptureError() const { return lastCaptureError_; }
    void SetLastCaptureError(const AnsiString& v) { lastCaptureError_ = v; }
    int LastExtraMargin() const { return lastExtraMargin_; }
    void SetLastExtraMargin(int v) { lastExtraMargin_ = v; }
    bool DisableAeroMarginForNonTops() const { return disableAeroMarginForNonTops_; }
    void SetDisableAeroMarginForNonTops(bool v) { disableAeroMarginForNonTops_ = v; }
    // The cursor image is global on X: there is no input thread to attach to, whatever this
    // says.
    bool NoCursorThreadChange() const { return noCursorThreadChange_; }
    void SetNoCursorThreadChange(bool v) { noCursorThreadChange_ = v; }
    bool FlagFullScreenCrosshairs() const { return flagFullScreenCrosshairs_; }
    void SetFlagFullScreenCrosshairs(bool v) { flagFullScreenCrosshairs_ = v; }
    bool FlagFullShowZoomPanel() const { return flagFullShowZoomPanel_; }
    void SetFlagFullShowZoomPanel(bool v) { flagFullShowZoomPanel_ = v; }
    int ZoomBoxSize() const { return zoomBoxSize_; }
    void SetZoomBoxSize(int v) { zoomBoxSize_ = v; }
    int ZoomBoxCount() const { return zoomBoxCount_; }
    void SetZoomBoxCount(int v) { zoomBoxCount_ = v; }
    AnsiString PresetRegionSizes() const { return presetRegionSizes_; }
    void SetPresetRegionSizes(const AnsiString& v) { presetRegionSizes_ = v; }

    // ---- public members --------------------------------------------------------------------
    // The working bitmap (pf32bit at creation), owned by the component: emptied at the start
    // of every capture, holds the grab until the next one.
    TBitmap* Bitmap() const { return bitmap_.get(); }
    // After a Deluxe capture that found transparency: Bitmap's size, the red byte of each
    // pixel the alpha of Bitmap's pixel there. Empty otherwise.
    TBitmap* AlphaMask() const { return alphaMask_.get(); }
    bool HasAlphaMask() const;

    // ---- desktop captures ------------------------------------------------------------------
    // Each returns a new bitmap that the caller frees, or null on cancel.
    TBitmap* CaptureWholeDesktop();
    TBitmap* SpeedCaptureDesktop();
    // With ShowCursor the user places the cursor on a frozen picture of the monitor first.
    TBitmap* CaptureDesktop();
    void CopyToClipboard();

    // ---- window and object captures -------------------------------------------------------
    TBitmap* CaptureActiveWindow();
    TBitmap* CaptureObject();
    // Handle 0: an empty new bitmap (not null) and "NULL Handle for capturing". Both
    // captures by handle fail (null) with kWindowWentError when the window is gone by the
    // time of the grab, with kWindowHiddenError when it is hidden or minimised then (the
    // screen would show what lies behind it; the program's own windows paint themselves),
    // and copy from the screen only the part of it that is on the desktop.
    static constexpr const char* kWindowWentError = "The window to capture was closed.";
    static constexpr const char* kWindowHiddenError = "The window to capture was hidden or minimised.";
    TBitmap* CaptureObjectByHWND(HWND wnd, AnsiString& title, bool clientAreaOnly);
    TBitmap* CaptureObjectByTControlp(TControl* control, AnsiString& title);
    // wnd 0: the foreground window. With composition the window is photographed in front
    // of a black and a white curtain to recover its transparency into AlphaMask.
    TBitmap* CaptureObjectByHWNDDeluxe(HWND wnd, int getTitle, AnsiString& title, int clientAreaOnly,
                                       int tryComposition, int useWindowDc, int margin, int skipCompositionCheck,
                                       int flashDelay);

    // Shows the shared curtain behind the window and brings the window to the front.
    void DoPutSingleColorBackgroundBehindWindowAndRepaintWindow(int left, int top, int width, int height,
                                                                int greyLevel, HWND wnd, int curtainMargin,
                                                                int pauseMs);
    void RemoveColorBackgroundBehindWindow();
    // white: the window in front of white; black: in front of black. Afterwards white holds
    // the true colours and the red byte of black each pixel's alpha; black is emptied when
    // every pixel is opaque (or the sizes differ).
    static void DoMergeWhiteImageIntoBlackExtractTransparency(TBitmap* white, TBitmap* black);
    // True at the first pixel whose B, G or R differs from grey.
    static bool VerifyBitmapNotSolid(TBitmap* bitmap, int grey);
    // How far the Deluxe capture moves window rectangle r so that it keeps edge pixels from
    // the edges of area: towards the inside where it is too close to the left (top) edge,
    // else where too close to the right (bottom) one.
    static TPoint DeluxeShift(const TRect& r, const TRect& area, int edge);

    // ---- monitor, composition and theme helpers --------------------------------------------
    // With composition bounds allowed, a top-level window's visible frame (without the
    // invisible margins of client-side decorations); otherwise its window rectangle.
    bool MyAeroCompatibleGetWindowRect(HWND wnd, TRect& r, bool allowComposition);
    // A compositing manager cannot be switched from here: 1 (not supported) for any action.
    int DSiDwmEnableComposition(int action);
    // 0 with enabled = whether a compositing manager runs.
    int DSiDwmIsCompositionEnabled(bool& enabled);
    bool DSiAeroEnable();
    bool DSiAeroDisable();
    bool DSiAeroIsEnabled();
    // Another program's theme cannot be taken away on X: only repaints the window chain.
    void ProgramaticallyRemoveThemeFromControl(HWND wnd, bool remove);

    // ---- the sequences every capture method shares ------------------------------------------
    // Empty Bitmap and AlphaMask, clear LastCaptureError, minimise (waiting until the
    // program's windows are gone from the screen), wait Delay. False when the program began
    // to end during the wait: the capture is cancelled, nothing is grabbed after the end.
    bool CommonStart();
    // Waits Delay unless the program ends meanwhile; false when it ends.
    bool WaitDelay();
    // A full copy of Bitmap (the caller's), clipboard, OnCapture, restore.
    TBitmap* CommonFinish();
    // Steps 1 to 3 of the finish: the copy, the clipboard and OnCapture, without restoring.
    TBitmap* FinishWithoutRestore();
    // Bitmap emptied, "cancel", OnCaptureError, restore; null.
    TBitmap* CommonCancel();
    // LastCaptureError (kept when set and keepExisting), OnCaptureError, restore.
    void FailWith(const AnsiString& error, bool keepExisting = false);
    void RestoreIfMinimized();
    // The screen rectangle into Bitmap at its size (pf32bit); false when the server refused.
    bool GrabScreenIntoBitmap(const TRect& r);
    // area() (a rectangle of the screen as the monitor list has it now) into Bitmap; the
    // rectangle grabbed.
    template <typename Area>
    TRect GrabScreenAsItIs(Area area);
    // True, after failing with kWindowWentError, when wnd is a window that no longer exists,
    // or with kWindowHiddenError when it is another program's window that is hidden or
    // minimised.
    bool WindowWent(HWND wnd);
    // One of the program's forms, or a window inside or owned by one.
    static bool IsOwnWindow(HWND wnd);
    // A window's rectangle r from the screen: r becomes its part on the desktop, the window's
    // Object* and ObjectR* describe that part, and Bitmap receives it.
    void GrabWindowFromScreen(HWND wnd, TRect& r);
    // ObjectHwnd and ObjectLeft .. ObjectHeight from the foreground window, the left and top
    // relative to origin.
    void RecordForegroundWindow(const TPoint& origin);
    // The cursor at screen point cursor drawn into Bitmap whose top-left is origin on the
    // screen. Desktop rule: only when 0 < x < width - 16 and 0 < y < height - 16; window
    // rule: only when 0 <= x <= width and 0 <= y <= height; unchecked: anywhere.
    enum class CursorRule { Desktop, Window, Unchecked };
    void DrawCursorInto(const TPoint& origin, CursorRule rule);
    // Sleeps while handling the application's messages.
    static void PumpFor(int ms);

private:
    // The black and white curtain grabs of the Deluxe capture; false when a grab failed.
    bool CurtainGrab(const TRect& r, HWND wnd, int flashDelay);

    bool auto_ = true;
    int delay_ = 500;
    bool minimize_ = true;
    bool showCursor_ = false;
    bool showHint_ = true;
    int monitorNum_ = -1;
    int objectLeft_ = 0, objectTop_ = 0, objectWidth_ = 0, objectHeight_ = 0;
    int objectRLeft_ = 0, objectRTop_ = 0, objectRWidth_ = 0, objectRHeight_ = 0;
    HWND objectHwnd_ = 0;
    bool doTryPrintWindow_ = true;
    bool tryAlternateVistaDcGrab_ = false;
    bool useCaptureBlt_ = false;
    AnsiString lastCaptureError_;
    int lastExtraMargin_ = 0;
    bool disableAeroMarginForNonTops_ = false;
    bool noCursorThreadChange_ = false;
    bool flagFullScreenCrosshairs_ = false;
    bool flagFullShowZoomPanel_ = false;
    int zoomBoxSize_ = 0;
    int zoomBoxCount_ = 0;
    AnsiString presetRegionSizes_;

    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> alphaMask_;

    // Set by Cancel_AutoScroll, cleared when an auto-scroll capture starts.
    bool autoScrollCancel_ = false;

public:
    // ---- Region, freehand, fixed-size, icon and auto-scroll captures -----------------------
    // The user draws or places a region on a frozen picture of the desktop; with a size, a
    // rectangle of that size at (x, y) of the picture is offered to be moved. Null on cancel.
    TBitmap* CaptureSelection(int x, int y, int width, int height);
    // A freehand shape of the primary monitor, black outside the shape. Fires no OnCapture
    // and leaves the clipboard alone: the caller gets only the returned bitmap.
    TBitmap* CapturePolygon();
    // A 32 x 32 square the user places on the primary monitor.
    TBitmap* CaptureIcon();
    // A frame of the given size that follows the mouse.
    TBitmap* CaptureSpecificSizeSelection(int width, int height);
    // The given rectangle (relative to the virtual desktop's top-left) of the live screen,
    // through the fixed-size overlay's grab, without showing it.
    TBitmap* CaptureSpecificRegion(int x, int y, int width, int height);
    // The given screen rectangle, no form at all.
    TBitmap* CaptureSpecificRegionPure(int x, int y, int width, int height);

    // Scrolls the window (0: the user picks one) to its top-left, steps it down and right,
    // finds how far each view moved and stitches the views into one image. The scroll method
    // comes from the rules (lines "class;left;top;right;bottom[;flags]" or
    // "class;left,top,right,bottom[;flags]"), not from scrollMethod. An empty new bitmap on
    // "cancel" and "Failed to GetWindowRect", null for an empty capture rectangle; raises
    // Exception "Autoscroll canceled" when Cancel_AutoScroll came while it scrolled.
    TBitmap* CaptureObjectByHWND_AutoScroll(HWND wnd, int scrollMethod, const AnsiString& rules);
    TBitmap* CaptureObjectByTControlp_AutoScroll(TControl* control, int scrollMethod, const AnsiString& rules);
    void Cancel_AutoScroll() { autoScrollCancel_ = true; }
    // The index of the rule line for className, or -1 with the outputs untouched.
    int CalcWindowExceptions(const AnsiString& className, const AnsiString& rules, int& left, int& top, int& right,
                             int& bottom, int& method, bool& blankStop, AnsiString& flags);
    static void ParseDelimited(TStrings* list, const AnsiString& text, char delimiter);
    // The window under the cursor after a click on the object overlay; 0 on cancel.
    HWND LetUserPicksWindowHandle();
    // Scroll steps by method: 0 page, 1 line (the default), 2 Page Down / Up keys, 3 arrow
    // keys, 4 and above wheel notches; synthetic input to the focused window, wheel notches
    // with the pointer in the window.
    void ScrollWindow_OneDown(HWND wnd, int method, bool repaint);
    void ScrollWindow_OneUp(HWND wnd, int method, bool repaint);
    void ScrollWindow_OneRight(HWND wnd, int method, bool repaint);
    void ScrollWindow_OneLeft(HWND wnd, int method, bool repaint);
    void ScrollWindow_FullTop(HWND wnd, int method, bool repaint);
    void ScrollWindow_FullLeft(HWND wnd, int method, bool repaint);
    // Lets the window repaint: pending events are handled, then GlobalSleepingTime passes.
    void InducePartialRepaint(HWND wnd);
    void ForceWinRectRedraw(HWND wnd);
    static void SimulateKeyDown(uint8_t vk);
    static void SimulateKeyUp(uint8_t vk);
    // 34: one wheel notch down, 33: one notch up.
    static void SimulateMouseEvent(int code);
    // Wheel input reaches the window under the pointer: warps the pointer to where, turns
    // the wheel by delta (120 a notch, positive away from the user or to the right), then
    // parks the pointer outside the desktop, so that no hover effect shows in a grab.
    static void WheelAt(const TPoint& where, int delta, bool horizontal);
    // A key pressed and released with the pointer at where, then parked as by WheelAt: keys go
    // to the focused window, and X toolkit programs pass them only to the part under the pointer.
    static void KeyAt(const TPoint& where, uint8_t vk);
    // The scroll-bar extent of the UI style: a horizontal bar's height, a vertical bar's width.
    static int HX_GetSystemMetrics_YHScroll();
    static int HX_GetSystemMetrics_XVScroll();
    // Leading rows (columns) of current that previous already showed; 0 when none.
    static int LocateOverLapPositionVerticalScroll(TBitmap* previous, TBitmap* current, int width, int height);
    static int LocateOverLapPositionHorizontalScroll(TBitmap* previous, TBitmap* current, int width, int height);
    static int LocateOverLapPositionScroll(TBitmap* previous, TBitmap* current, int width, int height, bool vertical);
    // A failing line test is shown in a message box and counts as false.
    static bool BitmapLineIsBlank(TBitmap* bmp, int line, bool vertical);
    static bool BitmapLineMatch(TBitmap* a, TBitmap* b, int line1, int line2, bool vertical);
    static bool IsBlankBitmap(TBitmap* bmp, int width, int height);
    static void MarkDc(TCanvas* canvas, int x, int y, int width, int height);
    static int LocateMarkerOffsetVertical(TBitmap* bmp, int width, int endRow, int startColumn, int startRow);
    static int LocateMarkerOffsetHorizontal(TBitmap* bmp, int endColumn, int height, int startColumn, int startRow);

private:
    // ObjectRLeft .. ObjectRHeight from a screen rectangle.
    void SetObjectRRect(const TRect& r);
    // A window's capture: its handle, Object* as the whole of Bitmap (sized to r), ObjectR* as r.
    void SetWindowObject(HWND wnd, const TRect& r);
    void ScrollStep(HWND wnd, int method, bool repaint, bool vertical, bool forward);
    // One pass down (or right) from the top-left: the overlap of every step in offsets, the
    // last step with new content as the result.
    int ScrollPass(HWND wnd, const TRect& q, int method, bool vertical, std::vector<int>& offsets,
                   TBitmap& previous);
    TBitmap* RunAutoScroll(HWND wnd, const TRect& q, int method, int extraHeight);
};

// The pause after every auto-scroll step, in milliseconds: the minimum for scroll and key
// steps, the maximum for wheel notches.
extern int GlobalSleepingTime;
extern int MinGlobalSleepingTime;
extern int MaxGlobalSleepingTime;
