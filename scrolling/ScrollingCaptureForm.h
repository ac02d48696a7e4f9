#pragma once
// TScrollingCaptureForm: the object and scrolling capture wizard. Made with no owner when the
// object capture first needs it (global ScrollingCaptureForm, null until then) and freed when
// the wizard is done.
//
// A scrolling capture keeps its grabs in two block grids: the captured grid owns the
// bitmaps, the visible grid is a copy of it (less "Remove page 2") that only borrows them and
// is rebuilt after every change of the captured grid. Guessing and assembly read the visible
// grid less the trims. The form's destructor clears the captured grid (the grid frees nothing
// on its own).
//
// The "Combine Images" page: window margins, scroll overlaps and end overlaps that the guesses
// fill in and the user corrects, the trims and the show filter, and the stitched preview,
// which is rebuilt 100 ms after the last change (TimerDelayedReAssemble), so that a burst of
// spin-button clicks costs one assembly. Values are read from the edits at each use.
//
// The capture walks a grid of scroll positions over the target (another program's window
// or a part of it), column by column, top to bottom: the scroll driver moves the target from
// cell to cell with synthetic input (ScrollActions.h), every cell's grab of the target
// rectangle (of what the screen shows of it) becomes a block, and a grab equal to its upper
// (or left) neighbour shares that block's bitmap. Trailing duplicate rows (columns) end the walk down (right); memory is
// counted per block, duplicates included. Another program's scroll bars cannot be read here,
// so the positions are never trusted and the end shows only as repeated grabs. The pointer
// returns to where it was when an automatic run ends.
//
// A manual run leaves the scrolling to the user: an instruction window (ManualScrollForm.h)
// names the next cell, and each capture hotkey grabs it (ManualCaptureStep).
//
// Long work (the capture, the guesses) runs between BeginInterruptible and EndInterruptible
// and polls IsAborted, which handles pending messages first: Escape anywhere (through the
// keyboard hook), or InterruptCapture, ends it between two steps. Its waits go through
// CaptureSteps().Sleep (capturectl/CaptureSteps.h).
//
// Files by concern: ScrollingCaptureForm.cpp (form, pages, handlers, abort),
// ScrollingCaptureWizard.cpp (the stages, the picker, the What-now page, the keys), ScrollDriver.cpp
// (scrolling the target), ScrollingCapture.cpp (the run, the block loop, the grabs, the manual
// capture), ScrollingWindowTest.cpp (the window test and the scroll-settings guess),
// ScrollingGrid.cpp (visible grid, limits, trims), ScrollingGuess.cpp (margins and overlaps),
// ScrollingAssemble.cpp (stitching, preview, saving each block). Pixel comparisons are in
// BlockCompare.h, the driver's actions and their input in ScrollActions.h.

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Form.h"
#include "scrolling/CapBmpBlockArray.h"
#include "scrolling/ScrollActions.h"

#include <cstdint>
#include <memory>

class TacCheckGroupBox;
class TacNumberEdit;
struct TGrabMatch;
class TBitmap;
class TButton;
class TCheckBox;
class TComboBox;
class TCPKeyHook;
class TGroupBox;
class TIEBitmap;
class TImageEnView;
class TLabel;
class TMemo;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TrsPropSaver;
class TSpinEdit;
class TTabSheet;
class TTimer;
class TWinPickerForm;
struct TKeyStates;
struct TKeyNames;

// Where a scrolling capture stands and what it was told to do: the cell the target is
// scrolled to (in grid steps from its top-left position), the walk's limits and the options
// of the AutoScroll Options page as ReadCaptureOptions took them.
struct TScrollCaptureState {
    int CurrentColumn = 0;
    int CurrentRow = 0;
    // The target stands where the current cell says: the driver has reset it in this run (or
    // in the window test or guess that is running).
    bool PositionKnown = false;
    int MaxColumns = 0;
    int MaxRows = 0;
    int VertScrollBy = 0;  // 0 by pages, 1 by single rows, 2 do not scroll
    int HorzScrollBy = 2;
    // 0 keys (Page Down/Up, Right/Left), 1 scroll messages, 2 wheel, 3 explicit position,
    // 4 prompt the user, 5 Down/Up keys
    int VertScrollMethod = 1;
    int HorzScrollMethod = 1;
    bool VertEndDetection = true;
    bool HorzEndDetection = true;
    int PreTrimRight = 0;  // pixels, 0 = whole blocks
    int PreTrimBottom = 0;
    int DupeThreshold = 3;  // at least 1
    int VertRowMult = 5;    // repeats of a step by single rows
    int HorzRowMult = 5;
    int ScrollDelay = 200;  // ms after each scroll
    // Bytes; 64 bits, so that limits of 4295 MB and more hold and the count never wraps.
    uint64_t MemoryLimit = 0;
    uint64_t MemoryUsed = 0;
    bool RedrawSuspended = false;
    // Setting the scroll position was seen to work: the scroll bars tell the end.
    bool VertPositionTrusted = false;
    bool HorzPositionTrusted = false;
};

// The window test's seven probes, in the order they run.
enum TWindowTestProbe {
    wtVertPageMessage, wtHorzPageMessage, wtVertLineMessage, wtHorzLineMessage, wtPageDownKey, wtVertPosition,
    wtHorzPosition, wtProbeCount
};

struct TWindowTestResults {
    bool Works[wtProbeCount] = {};      // the scroll positions moved as expected
    bool MightWork[wtProbeCount] = {};  // it did not, but the static content changed
};

class TScrollingCaptureForm : public TForm {
    PICTAVO_CLASS(TScrollingCaptureForm)
public:
    explicit TScrollingCaptureForm(TComponent* AOwner);
    ~TScrollingCaptureForm() override;

    // ---- Pages ------------------------------------------------------------------------------
    TPageControl* OptionTreePageControl = nullptr;  // tabs never shown
    TTabSheet* TabSheetAssemble = nullptr;          // "Combine Images"
    TTabSheet* TabSheetAutoScrollOptions = nullptr; // "AutoScroll Options"

    // ---- AutoScroll Options page ------------------------------------------------------------
    TGroupBox* GroupBoxVertical = nullptr;
    TComboBox* ComboBox_Vert_ScrollBy = nullptr;      // by pages, by single rows, don't scroll
    TComboBox* ComboBox_Vert_ScrollMethod = nullptr;  // index 4 is method 5; none is the prompt
    TComboBox* ComboBox_Vert_StopMode = nullptr;      // 0: stop at the end (duplicates)
    TacNumberEdit* acNumberEdit_Vert_MaxScrolls = nullptr;
    TacNumberEdit* acNumberEditByRowMult_Vert = nullptr;  // only by single rows
    TGroupBox* GroupBoxHorizontal = nullptr;
    TComboBox* ComboBox_Horz_ScrollBy = nullptr;
    TComboBox* ComboBox_Horz_ScrollMethod = nullptr;
    TComboBox* ComboBox_Horz_StopMode = nullptr;
    TacNumberEdit* acNumberEdit_Horz_MaxScrolls = nullptr;
    TacNumberEdit* acNumberEditByRowMult_Horz = nullptr;
    TGroupBox* GroupBoxCaptureLimits = nullptr;
    TacNumberEdit* acNumberEditScrollCapDelay = nullptr;  // ms
    TSpinEdit* SpinEditDupeThresh = nullptr;
    TSpinEdit* SpinEditMaxMemory = nullptr;  // units of 1,000,000 bytes
    TGroupBox* GroupBoxPreTrim = nullptr;
    // Grab only this many rightmost pixels (bottommost rows) after the first column (row);
    // 0 = whole blocks. Pre-trimmed blocks lack the outer margins, so assembly keeps them.
    TSpinEdit* SpinEditPreTrimLeft = nullptr;
    TSpinEdit* SpinEditPreTrimTop = nullptr;
    TGroupBox* GroupBoxStartHere = nullptr;  // the window test and the manual capture
    TButton* ButtonRetest = nullptr;
    TButton* ButtonDoManualScroll = nullptr;
    TMemo* MemoAppInfo = nullptr;  // what the window test found
    void ComboBox_Vert_ScrollByChange(TObject* Sender);
    void ComboBox_Horz_ScrollByChange(TObject* Sender);
    // Each axis's ByRows Mult edit is enabled only while it scrolls by single rows.
    void UpdateRowMultEdits();

    // ---- Combine Images page ----------------------------------------------------------------
    TGroupBox* GroupBoxWindowMargins = nullptr;
    TSpinEdit* SpinEdit_WindowMargin_Left = nullptr;
    TSpinEdit* SpinEdit_WindowMargin_Top = nullptr;
    TSpinEdit* SpinEdit_WindowMargin_Right = nullptr;
    TSpinEdit* SpinEdit_WindowMargin_Bottom = nullptr;
    TGroupBox* GroupBoxScrollOverlaps = nullptr;
    TSpinEdit* SpinEditScrollOverlap_Vert = nullptr;
    TSpinEdit* SpinEditScrollOverlap_Horz = nullptr;
    TacCheckGroupBox* CheckGroupBoxUseEndOverlaps = nullptr;
    TSpinEdit* SpinEditEndOverlap_Vert = nullptr;
    TSpinEdit* SpinEditEndOverlap_Horz = nullptr;
    TGroupBox* GroupBoxTrimAndShow = nullptr;
    TComboBox* ComboBoxLimitedShow = nullptr;
    TSpinEdit* SpinEditTrimVert = nullptr;
    TSpinEdit* SpinEditTrimHorz = nullptr;
    TCheckBox* CheckBoxRemovePage2Vert = nullptr;
    TGroupBox* GroupBoxOutsideMargins = nullptr;
    TComboBox* ComboBoxOutsideMargins = nullptr;
    TButton* ButtonGuessMargins = nullptr;
    TButton* ButtonGuessOverlaps = nullptr;
    TButton* ButtonResetSettings = nullptr;
    TCheckBox* CheckBoxTweakOverlaps = nullptr;  // hidden
    TLabel* MemUseLabel = nullptr;
    TPanel* PanelImageView = nullptr;  // shows "Processing, please wait.." while the preview hides
    TImageEnView* ImageEnViewPreview = nullptr;
    TButton* ButtonPreview = nullptr;
    TButton* ButtonZoomToFit = nullptr;
    TButton* ButtonZoom100 = nullptr;
    TButton* ButtonMoreActions = nullptr;
    TPopupMenu* PopupMenuCombine = nullptr;
    TMenuItem* ItemSaveEachImage = nullptr;
    TTimer* TimerDelayedReAssemble = nullptr;  // 100 ms, off until a change
    TCPKeyHook* CPKeyHook = nullptr;           // Escape aborts long work

    // ---- Handlers of the page ---------------------------------------------------------------
    void ButtonGuessMarginsClick(TObject* Sender);
    void ButtonGuessOverlapsClick(TObject* Sender);
    void ButtonResetSettingsClick(TObject* Sender);
    void ButtonPreviewClick(TObject* Sender);
    void ButtonZoomToFitClick(TObject* Sender);
    void ButtonZoom100Click(TObject* Sender);
    void ButtonMoreActionsClick(TObject* Sender);
    void ItemSaveEachImageClick(TObject* Sender);
    void OnChangeCombineWindowSetting(TObject* Sender);
    void OnChangeCombineWholeSetting(TObject* Sender);
    void OnChangeNeedsRebuildVisBitmapArray(TObject* Sender);
    void CheckBoxTweakOverlapsClick(TObject* Sender);
    void TimerDelayedReAssembleTimer(TObject* Sender);
    void CPKeyHookKey(TObject* Sender, TKeyStates& AKeyStates, TKeyNames& AKeyNames);

    // ---- Abort of long work -----------------------------------------------------------------
    void BeginInterruptible();
    void EndInterruptible();
    // Handles pending messages, then answers the abort flag; long work also ends once the
    // target is lost.
    bool IsAborted();
    void InterruptCapture(const AnsiString& reason);
    // The target's window was closed (or its program ended), minimised, or moved or resized
    // since it was picked; or, during long work, the screen no longer shows the part of it it
    // showed as the work began (the screen changed size): input for it would reach whatever
    // lies under its place now, and a grab would show that, so no input is sent any more and
    // no such grab is kept. The reason says which; an automatic run ends with the blocks taken
    // before.
    bool TargetLost();
    // One of this program's menus is open (the tray's, for one): it holds the keyboard and
    // the pointer, so input sent meanwhile reaches the menu, and grabs would repeat as if the
    // target's end were reached. Waits, handling messages, until it is closed; false when
    // the work was aborted while it was open.
    bool WaitWhileMenuOpen();
    // Waits for an open menu; then whether input can be sent for the target.
    bool InputReachesTarget();
    const AnsiString& InterruptionReason() const { return interruptionReason_; }

    // ---- The wizard (ScrollingCaptureWizard.cpp) -----------------------------------------------
    // The object capture's run, in the order the capture control calls it: the picker's
    // colours, caption position (0 top, 1 bottom, 2 auto) and object mode once after
    // creation; then for each run PrepareCapture, SetBaseFileName, SetCursorOptions and
    // StartWizard, which returns when the wizard has closed (always true: the outcome is in
    // the answers after it). The run and its answers are virtual so that tests can stand a
    // scripted wizard in.
    //
    // A run is a chain of named stages (SetStage): "pickobject" runs the picker (the global
    // WinPickerForm, made by the first run and owned by the wizard) modally with the wizard
    // hidden; "whatnow" shows the four choices and starts the wizard's own modal loop, inside
    // which every later stage runs from a button or key; "beforescrollcap" the AutoScroll
    // options; "doscrollcap" and "doscrollcapmanual" the capture with the wizard hidden;
    // "assembleconfig" the Combine Images page; "savedone" and "saverepeat" end it with an
    // image to hand over. Hiding the wizard does not end its modal loop; only a close does.
    void SetPickerFontColor(TColor color) { pickerFontColor_ = color; }
    void SetPickerFrameColor(TColor color) { pickerFrameColor_ = color; }
    void SetPickerCaptionPosition(int position) { pickerCaptionPosition_ = position; }
    void SetObjectMode(bool objectMode) { objectMode_ = objectMode; }
    bool ObjectMode() const { return objectMode_; }
    void PrepareCapture(TForm*) {}
    virtual bool StartWizard();
    // The picked area: left, top, width and height on the screen.
    virtual void GetCaptureRect(int& left, int& top, int& width, int& height);
    // The wizard ended with an image to hand over.
    virtual bool IsSaveRequested() { return saveRequested_; }
    // Save it and pick another.
    virtual bool IsRepeatRequested() { return repeatRequested_; }
    // The window whose child controls are each to be captured; 0 for none.
    virtual HWND ChildCaptureWindow() { return childCaptureWindow_; }
    // The preview's bitmap, the wizard's own; null when the preview holds no image.
    virtual TBitmap* ResultBitmap();
    // From StartWizard until the form closes.
    bool IsOpen() const { return open_; }
    // The Combine Images page shows a built scrolling capture that was not saved yet.
    bool HoldsBuiltImage() const { return open_ && stage_ == "assembleconfig"; }
    // What "&Ok, save built image." would hand over, every block shown, written to path as
    // the extension names; asks nothing. False when nothing is built or it could not be
    // written. ownerOnly: a copy the program keeps for the user alone.
    bool SaveBuiltImage(const AnsiString& path, bool ownerOnly = false);
    // A scrolling capture runs (the capture stages), not only the wizard being open.
    bool IsCaptureRunning() const { return captureRunning_; }
    // Accepts the current pick of a picker that is picking (the object capture asked for
    // again); nothing otherwise.
    void AcceptPickerSelection();
    // The wizard's options between runs: storage MainForm->rsStorage1 when there is a main
    // form; loaded and saved by the capture control only.
    TrsPropSaver* rsPropSaver = nullptr;

    TTabSheet* TabSheetWhatNow = nullptr;  // "What Do You Want To Do?"
    TTabSheet* TabSheetIntroduction = nullptr;  // no stage shows these three
    TTabSheet* TabSheetTrouble = nullptr;
    TTabSheet* TabSheetInternal = nullptr;
    TButton* Button_CaptureObject = nullptr;
    TButton* Button_CaptureObjectAndRepeat = nullptr;
    TButton* Button_PerformScrollingCapture = nullptr;
    TButton* Button_PerformAllChildCapture = nullptr;
    TPanel* PanelButtons = nullptr;  // the bottom bar
    TButton* ButtonHelp = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonBack = nullptr;
    TButton* ButtonOk = nullptr;  // its caption is the stage's

    const AnsiString& Stage() const { return stage_; }
    // Stores the name and enters the stage; an unknown name is only stored.
    void SetStage(const AnsiString& name);
    void RestartPick();
    // The picker run modally; false when nothing was picked, else the target is the pick.
    bool PickObject();
    void OnPickerDone(bool Cancelled);
    void ShowPage(TTabSheet* page);
    // The preview on the What-now page (fitted to it) or the Combine Images page.
    void PlacePreview();
    // Shows the wizard, in its own modal loop unless that runs already.
    void ShowWizard();
    // Hidden: off the screen before this returns, so that no grab shows it.
    void SetWizardVisible(bool visible);
    // "CAPTURE INTERRUPTED: " and the reason, when there is one; the reason is cleared.
    void ShowInterruption();

    void ButtonOkClick(TObject* Sender);
    void ButtonBackClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);
    void ButtonHelpClick(TObject* Sender);
    void Button_CaptureObjectClick(TObject* Sender);
    void Button_CaptureObjectAndRepeatClick(TObject* Sender);
    void Button_PerformScrollingCaptureClick(TObject* Sender);
    void Button_PerformAllChildCaptureClick(TObject* Sender);
    void ButtonRetestClick(TObject* Sender);
    void ButtonDoManualScrollClick(TObject* Sender);
    void OptionTreePageControlChange(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // ---- Grids ------------------------------------------------------------------------------
    TCapBmpBlockArray CapturedBlocks;  // owns the grabs
    TCapBmpBlockArray VisibleBlocks;   // borrows them
    void BuildVisibleGrid();
    void SetAdjustLimits();
    int CountTrailingDuplicateRows();
    int CountTrailingDuplicateColumns();
    void SetTrimsFromDuplicates();
    // The visible grid less the trims (negative trims count as 0).
    void VisibleGridSize(int& rows, int& columns);
    // The visible block at (column, row) inside that size, or null.
    TCapBmpBlock* VisibleBlock(int column, int row);

    // ---- Guessing ---------------------------------------------------------------------------
    bool GuessSettings(bool margins, bool overlaps);
    bool GuessMargins(int& left, int& top, int& right, int& bottom);
    void ApplyGuessedMargins();
    bool GuessOverlaps();
    bool GuessEndOverlaps();
    // With both bitmaps given these compare them; with none the two visible blocks, when
    // GetComparablePair accepts them. overlap is left alone when nothing is found.
    bool FindVerticalOverlap(int column1, int row1, int column2, int row2, const TBitmap* bitmap1,
                             const TBitmap* bitmap2, int& overlap);
    bool FindHorizontalOverlap(int column1, int row1, int column2, int row2, const TBitmap* bitmap1,
                               const TBitmap* bitmap2, int& overlap);
    // Both blocks exist with bitmaps of one size and the second is no recorded duplicate of
    // the first.
    bool GetComparablePair(int column1, int row1, int column2, int row2, const TBitmap*& bitmap1,
                           const TBitmap*& bitmap2);
    // Keep the smaller of the value so far and the new one (-1 is "none").
    bool CompareTopBottom(int column1, int row1, int column2, int row2, int& top, int& bottom);
    bool CompareLeftRight(int column1, int row1, int column2, int row2, int& left, int& right);
    static bool RowsEqual(const TBitmap* bitmap1, int a, const TBitmap* bitmap2, int b, int L, int R,
                          bool& nonUniform);
    static bool ColumnsEqual(const TBitmap* bitmap1, int a, const TBitmap* bitmap2, int b, int firstRow,
                             int bottomSkip, bool& nonUniform);
    void ResetAll(bool margins, bool overlaps);
    void ClearTweaks();

    // ---- Assembly ---------------------------------------------------------------------------
    // Crops the visible blocks and places them row under row into target (when draw), or
    // saves each crop as its own PNG file (when saveEach, target as scratch); width and
    // height receive the result's size. Crops of no positive size are skipped.
    void AssembleBlocks(TIEBitmap* target, int64_t& width, int64_t& height, bool draw, bool showAll,
                        bool saveEach);
    // Sizes the preview's bitmap and draws the assembly into it; false (an empty preview and
    // a message) when the result is too large to build.
    bool BuildResultImage(bool showAll);
    void RefreshPreview();
    void SaveEachBlock();
    void SetBaseFileName(const AnsiString& name) { baseFileName_ = name; }
    const AnsiString& BaseFileName() const { return baseFileName_; }

    // ---- Target ----------------------------------------------------------------------------
    // What was picked: a window (or one inside it) and the screen rectangle every grab takes,
    // as far as the monitors show it (ShownTargetRect).
    HWND TargetWindow = 0;
    TRect TargetRect;
    // The part of TargetRect on the monitors now; empty when none.
    TRect ShownTargetRect();
    // Where the target's window stands now is where grabs of TargetRect show it: the pick
    // notes it, and long work on a target set otherwise notes it as it begins.
    void NoteTargetPlace();
    AnsiString TargetClassName;
    AnsiString TargetProcessPath;
    AnsiString TargetProcessFileName;
    TBitmap* ObjectImage = nullptr;  // the first grab of the target, owned
    // The capture component's cursor settings for the object image. The thread-change flag
    // has no meaning on this desktop and is only kept.
    void SetCursorOptions(bool noCursorThreadChange, bool showCursor);
    bool CursorNoThreadChange() const { return cursorNoThreadChange_; }
    bool CursorShown() const { return showCursor_; }

    // ---- Scroll driver (ScrollDriver.cpp) -----------------------------------------------------
    TScrollCaptureState CaptureState;
    // Steps along an axis (positive down or right) by the axis's method; the current cell
    // moves by the steps taken. False when the method cannot go that way; waitNeeded is
    // cleared when the user scrolled (the prompt).
    bool ScrollVertical(int steps, bool& waitNeeded);
    bool ScrollHorizontal(int steps, bool& waitNeeded);
    // Another program's scroll bars can be neither read nor set here: always false.
    bool SetScrollPosition(int horizontal, int vertical, bool byPages);
    // Back to the top-left position: the current cell becomes (0, 0), the position known.
    void ResetScrollPosition(bool suspendRedraw);
    // The option "Do not trigger Home key at start of scrolling captures" is ticked.
    static bool NoHomeKey();
    // The target cannot be kept from redrawing here: brings it to the front and marks it.
    void SuspendRedraw();
    void ResumeRedraw();
    bool IsVertAtEnd();  // false: the scroll bars cannot be read
    bool IsHorzAtEnd();
    void GetScrollPositions(int& vertical, int& horizontal);  // -1, -1
    // A virtual key pressed and released, to the focused window with the pointer in the middle
    // of the target rectangle; the pointer is parked outside the desktop afterwards. Only
    // when the input reaches the target (InputReachesTarget), as for the notches.
    void PressKey(uint8_t virtualKey);
    // The middle of the target's part the screen showed as the work began (where input
    // reaches it), of TargetRect outside long work.
    TPoint TargetCentre() const;
    // Notches (positive away from the user, or to the right) with the pointer in the middle
    // of the target rectangle; the pointer is parked outside the desktop afterwards.
    void SendWheel(int notches, bool horizontal = false);
    // The input the action stands for (ScrollActions.h).
    void SendScrollAction(TScrollAction action);
    // Activates the target when its client is not the foreground window, then waits 100 ms.
    void BringTargetToFront();

    // ---- Capture (ScrollingCapture.cpp) -------------------------------------------------------
    // One capture into the captured grid, automatic or manual; true when it ended without
    // abort.
    bool RunScrollCapture(bool manual);
    void ReadCaptureOptions();
    bool AutoScrollLoop();
    // Scrolls the target to the cell; false when aborted or a step failed (which aborts).
    // waitNeeded: the target moved and the inter-scroll delay is due.
    bool ScrollToCell(int column, int row, bool& waitNeeded);
    bool CaptureBlock();
    // Puts the grab into the current cell, or shares a neighbour's bitmap that shows the same
    // picture but for a blinking caret (BlockCompare.h), and frees the grab; the upper
    // neighbour wins.
    void StoreBlock(TBitmap* grab);
    // The captured grid's bitmap at the cell; null outside the grid or for none.
    TBitmap* CapturedBlock(int column, int row);
    void DetectScrollEnd();
    // The target into the object image with the cursor, shown in the preview.
    bool GrabObjectImage();
    // The shown part of the target rectangle (with pre-trim: only its right or bottom strip
    // after the first column or row) into a new 24-bit bitmap in slot; false on failure and
    // when none of it is shown.
    bool GrabRegion(TBitmap*& slot, bool preTrim, bool withCursor);
    static bool BitmapsEqual(const TBitmap* a, const TBitmap* b);
    // The manual run: shows the instruction window (ManualScrollForm.h) and handles messages
    // until it is no longer active (or the application ends, which cancels it); false, and
    // aborted, when cancelled.
    bool RunManualCapture();
    // While it runs, every capture hotkey comes here: one block at the instruction window's
    // cell, then the next cell and the capture sound; a failed grab, an abort or the memory
    // limit cancels the run. Nothing while no manual capture runs.
    bool IsManualCaptureRunning() const { return manualCaptureRunning_; }
    void ManualCaptureStep();

    // ---- Window test (ScrollingWindowTest.cpp) ------------------------------------------------
    // Tries each scroll method on the target, reports in MemoAppInfo which move its content,
    // and sets the AutoScroll options from that. Here another program's scroll bars read -1,
    // so no method "works" (and no position is trusted): a method *might* work when the
    // content stood still between two grabs and a grab after the method differs from the
    // reference. Escape ends it between two steps, with the options set from the results so
    // far and the target left where it is.
    void TestWindow();
    // The scroll positions moved since the baseline by exactly these signs.
    bool ScrolledAsExpected(int horizontalSign, int verticalSign);
    // A new grab of the target (into TestImage) differs from ObjectImage.
    bool ContentChanged();
    void GuessScrollSettings(bool vertical);
    // Line steps per grid step that leave the overlap nearest 100 pixels; -1 when none.
    int GuessRowMultiplier(bool vertical);
    // Hides the wizard and waits until its window is off the screen, so that no grab shows it.
    void HideForGrab();
    TBitmap* TestImage = nullptr;  // scratch grab of the test and the guess, owned
    TWindowTestResults TestResults;
    int BaselineVertPosition = -1;
    int BaselineHorzPosition = -1;
    int CurrentVertPosition = -1;
    int CurrentHorzPosition = -1;
    bool StaticContent = false;  // two grabs 250 ms apart were equal
    bool VertContentFound = false;
    bool HorzContentFound = false;

    // ---- State ------------------------------------------------------------------------------
    bool SettingsAdjusted = false;  // margins or overlaps changed by the user or a guess
    bool TweakMode = false;         // per-block overlap tweaks are added in assembly

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildAssemblePage();
    void BuildWhatNowPage();
    void BuildButtonBar();
    void BuildPropSaver();
    // Shown and in front.
    void ShowInFront();
    // Every button of the bar shown but Ok as asked; a caption for Ok replaces its own.
    void SetButtons(bool okVisible, const char* okCaption = nullptr);
    // The focus is in none of the AutoScroll page's edits and lists.
    bool OptionsKeysFree() const;
    void BuildAutoScrollOptionsPage();
    // Whole pixels from an edit.
    static int EditValue(const TSpinEdit* edit);
    // Changes on the page restart the delayed re-assembly only while it can be seen.
    bool PreviewShowing() const;
    void RestartReAssembleTimer();

    bool ScrollAxis(bool vertical, int steps, bool& waitNeeded);
    // GrabRegion that also compares the grab with the match's references.
    bool GrabBlock(TBitmap*& slot, bool preTrim, bool withCursor, TGrabMatch& match);
    // StoreBlock with the comparisons already made.
    void StoreBlock(TBitmap* grab, bool sameAsLeft, bool sameAsUpper);
    // Asks the user to scroll (the prompt method).
    void PromptScroll(bool vertical, int steps, bool& waitNeeded);

    AnsiString baseFileName_;
    AnsiString interruptionReason_;
    AnsiString stage_;
    TRect assemblePreviewBounds_;  // the preview's place on the Combine Images page
    TWinPickerForm* picker_ = nullptr;
    TColor pickerFontColor_ = clWhite;
    TColor pickerFrameColor_ = clRed;
    int pickerCaptionPosition_ = 0;
    bool objectMode_ = true;
    bool pickerDone_ = false;  // the picker's completion callback came
    bool open_ = false;
    bool shownModally_ = false;
    bool captureRunning_ = false;
    bool saveRequested_ = false;
    bool repeatRequested_ = false;
    HWND childCaptureWindow_ = 0;
    bool aborted_ = false;
    bool targetLost_ = false;
    HWND targetPlaceOf_ = 0;  // the window whose place was noted
    TRect targetPlace_;
    // Between BeginInterruptible and EndInterruptible: the shown part of the target then.
    bool screenNoted_ = false;
    TRect targetShown_;
    bool keyHookRunning_ = false;
    bool manualCaptureRunning_ = false;
    bool cursorNoThreadChange_ = true;
    bool showCursor_ = false;
    std::unique_ptr<TBitmap> screenGrab_;  // the 32-bit grab, kept for the next one
};

extern TScrollingCaptureForm* ScrollingCaptureForm;
