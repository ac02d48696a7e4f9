#pragma once
// The region overlay: a frozen picture of the whole virtual desktop on which the user draws,
// moves, resizes and confirms a rectangle. Stage 0: nothing chosen, the corner follows the
// cursor; stage 1: dragging out the rectangle from a fixed anchor; stage 2: moving a
// rectangle of fixed size. Overlay coordinates are pixels of the frozen picture: screen
// coordinates less the desktop's left and top.

#include "capture/CaptureOverlay.h"
#include "platform/core/AnsiString.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TImage;
class TLabel;
class TPanel;
class TTimer;

class TCaptureRectForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureRectForm)
public:
    explicit TCaptureRectForm(TComponent* AOwner);
    ~TCaptureRectForm() override;

    // Settings the capture component hands over before DoInit.
    void set_FlagFullScreenCrosshairs(bool v) { crosshairs_ = v; }
    void set_FlagFullShowZoomPanel(bool v) { showZoomPanel_ = v; }
    void set_FlagCaptureCursor(bool v) { captureCursor_ = v; }
    void set_BoxCountSize(int count, int size);
    void set_PresetRegionSizes(const AnsiString& v) { presetRegionSizes_ = v; }

    // Freezes the desktop and resets every stage.
    void DoInit();
    // A w x h rectangle at (x, y) ready to be moved; x = y = 0 keeps the starting corner.
    void StartInRegionFixedMode(int x, int y, int w, int h);

    // After mrOk: the region in screen coordinates (right and bottom outside), and a screen
    // coordinate relative to the region's top-left.
    TRect RegionToScreenRect() const;
    int ScreenToBitmapX(int x) const { return x - desktop_.Left - region_.Left; }
    int ScreenToBitmapY(int y) const { return y - desktop_.Top - region_.Top; }

    TBitmap* ResultBitmap() const { return result_.get(); }

    TPanel* ZoomPanel = nullptr;
    TImage* ImageZoom = nullptr;
    TPanel* HintPanel = nullptr;
    TLabel* LabelHint = nullptr;
    TTimer* TimerRubberband = nullptr;
    TTimer* TimerMouseMove = nullptr;
    TTimer* TimerRedraw = nullptr;
    TTimer* TimerUpdateHint = nullptr;
    TTimer* TimerCheckHeldKey = nullptr;

    // ---- what the handlers do (public so that tests can drive them) ----------------------
    int SelectionStage() const { return stage_; }
    TPoint Anchor() const { return anchor_; }
    TPoint MovingCorner() const { return corner_; }
    TRect RegionRect() const { return region_; }
    AnsiString HintText() const { return hintText_; }
    bool CaptureCursorFlag() const { return captureCursor_; }
    int ZoomBoxCount() const { return zoomBoxCount_; }
    int ZoomBoxSize() const { return zoomBoxSize_; }
    double AspectRatio() const { return aspectRatio_; }
    TPoint HintPosition() const { return hintPos_; }

    void UpdateOnMouseMove();
    void SetSelectionStage(int stage);
    void AdvanceSelectionStage();
    void FinishCapture(TMouseButton button, TShiftState shift, int x, int y);
    void HandleKeyCursorMove(Word key, TShiftState shift, int step);
    void CheckHeldKey();
    void SetRegionPreset(int n);
    void GetRegionIndexSize(int n, int& width, int& height);
    static void ParseRegionSize(const AnsiString& line, int& width, int& height);
    void AdjustZoomPanelDisplayAndPosition();
    void DrawZoomPanelContents(int x, int y);
    // The magnifier's place for cursor c (overlay coordinates) within the allowed area.
    TPoint ZoomPanelPlace(const TPoint& c, const TRect& allowed) const;

protected:
    void Paint() override;

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TimerRubberbandTimer(TObject* Sender);
    void TimerMouseMoveTimer(TObject* Sender);
    void TimerRedrawTimer(TObject* Sender);
    void TimerUpdateHintTimer(TObject* Sender);
    void TimerCheckHeldKeyTimer(TObject* Sender);

    void DoCaptureBackgroundForForm(bool saveCursorShape, const TPoint& cursor);
    void SetupZoomPanel();
    void ScheduleMouseMoveEvent();
    // Overlay point p lies on the last column (row) of the monitors: nothing is right of (below) it.
    bool OnLastColumn(const TPoint& p) const;
    bool OnLastRow(const TPoint& p) const;
    // The normalised rectangle that a finish takes, before the desktop's edges cut it.
    TRect ChosenRect() const;
    // Stage 2: the rectangle with its moving corner at p.
    void PlaceMovingRect(TPoint p);
    void KeepOnDesktop();
    // Stage 0: anchor and moving corner at p.
    void FollowInStageZero(const TPoint& p);
    // From stage 0 to stage 1 with the anchor at p.
    void StartRectangleAt(const TPoint& p);
    void MoveMouseCursor(int dx, int dy);
    void MySetCursorPos(int x, int y);
    TPoint CursorInOverlay() const;
    void ClearAndDrawAll();
    void DoFullDraw();
    void ReDrawRubberBandRect();
    void DrawTheRectAnts();
    void DrawTheRectStyle(int style);
    void DrawTheCrosshairs(bool bounded);
    void RemoveCrosshairs();
    void RemoveRect();
    void RemoveRectAndCrosshairs();
    void MyLine(int x1, int y1, int x2, int y2, int style);
    void ScheduleHintUpdateAtPoint(int x, int y);
    void ScheduleHintUpdateAtCursor();
    void DoHintUpdate();
    void setHint(const AnsiString& text);
    void SetRegionRect();
    void doUpdateAspectRatio();
    bool IsAltKeyConsideredHeld();
    void UpdateflagSpecialKeyModifiersSeenClear(bool force);
    bool AreSpecialKeyModifiersClear() const { return !altDown_; }
    // Alt as the key and button events tell it: a held Alt that the overlay never saw go
    // down (the hotkey's) counts as up.
    void NoteModifiers(TShiftState shift) { altDown_ = shift.Contains(ssAlt); }
    void Regrab(bool removeMarks, bool mouseUpdate);
    void DrawMarks();

    TPoint anchor_;
    TPoint corner_;
    TRect lastDrawn_{-1, -1, -1, -1};
    int lastDrawnStage_ = -1;
    bool outlineDrawn_ = false;
    TRect region_;
    std::unique_ptr<TBitmap> result_;
    TRect desktop_;
    Word lastKey_ = 0;
    TShiftState lastKeyShift_;
    int keyRepeatCount_ = 0;
    int maxArrowStep_ = 20;
    int repeatDivisor_ = 5;
    int minRepeat_ = 3;
    uint32_t lastMouseMoveTime_ = 0;
    int antsIdleTime_ = 50;
    TPoint lastMousePos_;
    bool antsDrawn_ = false;
    double aspectRatio_ = 0;
    TPoint hintPos_;
    AnsiString hintText_;
    bool altReleasedSeen_ = false;
    bool altDown_ = false;
    bool crosshairs_ = false;
    bool showZoomPanel_ = false;
    bool captureCursor_ = false;
    TPoint cursorDrawPos_;
    bool cursorSaved_ = false;
    std::unique_ptr<struct SavedCursor> savedCursor_;
    std::unique_ptr<TBitmap> zoomBitmap_;
    int zoomBoxCount_ = 10;
    int zoomBoxSize_ = 25;
    uint32_t mouseDownTime_ = 0;
    int stage_ = 0;
    AnsiString presetRegionSizes_;
};

extern TCaptureRectForm* CaptureRectForm;

namespace CaptureTheRect {
// Set by the capture component before it creates the form; the form spans the whole
// virtual desktop whatever it says.
extern int ForceMonitorNum;
// The walking bit of the marching ants, and the bit each pass starts with.
extern uint8_t Counter;
extern uint8_t CounterStart;
}  // namespace CaptureTheRect
