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
// Long work (the guesses) runs between BeginInterruptible and EndInterruptible and polls
// IsAborted, which handles pending messages first: Escape anywhere (through the keyboard
// hook), or InterruptCapture, ends it between two comparisons.
//
// Files by concern: ScrollingCaptureForm.cpp (form, page, handlers, abort), ScrollingGrid.cpp
// (visible grid, limits, trims), ScrollingGuess.cpp (margins and overlaps),
// ScrollingAssemble.cpp (stitching, preview, saving each block). Pixel comparisons are in
// BlockCompare.h.

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"
#include "scrolling/CapBmpBlockArray.h"

#include <cstdint>

class TacCheckGroupBox;
class TBitmap;
class TButton;
class TCheckBox;
class TComboBox;
class TCPKeyHook;
class TGroupBox;
class TIEBitmap;
class TImageEnView;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TrsPropSaver;
class TSpinEdit;
class TTabSheet;
class TTimer;
struct TKeyStates;
struct TKeyNames;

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
    // Grab only this many rightmost pixels (bottommost rows) after the first column (row);
    // 0 = whole blocks. Pre-trimmed blocks lack the outer margins, so assembly keeps them.
    TSpinEdit* SpinEditPreTrimLeft = nullptr;
    TSpinEdit* SpinEditPreTrimTop = nullptr;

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
    // Handles pending messages, then answers the abort flag.
    bool IsAborted();
    void InterruptCapture(const AnsiString& reason);
    const AnsiString& InterruptionReason() const { return interruptionReason_; }

    // ---- Not built yet (ScrollingCaptureFormPending.cpp) ------------------------------------
    // Accepts the current pick of an open picker overlay.
    void AcceptPickerSelection();
    // A scrolling capture runs (not only the wizard being open).
    bool IsCaptureRunning();
    // A manual capture waits for the capture hotkeys; ManualCaptureStep takes its next grab.
    bool IsManualCaptureRunning();
    void ManualCaptureStep();

    // The object capture's run, in the order the capture control calls it: the picker's
    // colours, caption position (0 top, 1 bottom, 2 auto) and object mode once after
    // creation; then for each run PrepareCapture, SetBaseFileName, SetCursorOptions and
    // StartWizard, which returns when the wizard has closed (always true: the outcome is in
    // the answers after it). Until the wizard is built a run closes at once with nothing
    // requested. The run and its answers are virtual so that tests can stand a scripted
    // wizard in.
    void SetPickerFontColor(TColor color);
    void SetPickerFrameColor(TColor color);
    void SetPickerCaptionPosition(int position);
    void SetObjectMode(bool objectMode);
    void PrepareCapture(TForm* mainForm);
    void SetCursorOptions(bool noCursorThreadChange, bool showCursor);
    virtual bool StartWizard();
    // The picked area: left, top, width and height on the screen.
    virtual void GetCaptureRect(int& left, int& top, int& width, int& height);
    // The wizard ended with an image to hand over.
    virtual bool IsSaveRequested();
    // Save it and pick another.
    virtual bool IsRepeatRequested();
    // The window whose child controls are each to be captured; 0 for none.
    virtual HWND ChildCaptureWindow();
    // The image to hand over, the wizard's own; null when there is none.
    virtual TBitmap* ResultBitmap();
    // Keeps the wizard's options between runs; null until those options are built.
    TrsPropSaver* rsPropSaver = nullptr;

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

    // ---- State ------------------------------------------------------------------------------
    bool SettingsAdjusted = false;  // margins or overlaps changed by the user or a guess
    bool TweakMode = false;         // per-block overlap tweaks are added in assembly

private:
    void BuildAssemblePage();
    void BuildAutoScrollOptionsPage();
    // Whole pixels from an edit.
    static int EditValue(const TSpinEdit* edit);
    // Changes on the page restart the delayed re-assembly only while it can be seen.
    bool PreviewShowing() const;
    void RestartReAssembleTimer();

    AnsiString baseFileName_;
    AnsiString interruptionReason_;
    bool aborted_ = false;
    bool keyHookRunning_ = false;
};

extern TScrollingCaptureForm* ScrollingCaptureForm;
