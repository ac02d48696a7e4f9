#pragma once
// The image view: a scrollable, zoomable control showing a stack of layers through a back
// buffer, with a region selection, mouse modes for zooming, scrolling and selecting, and a
// processor (Proc) and file I/O (IO) bound to its current layer.
//
// Painting. Paint composes the update area into the back buffer (a 24-bit TIEBitmap the size
// of the client area) through PaintToEx: background (OnDrawBackground may take it), then each
// visible layer followed by AfterDrawLayer(layer, backBuffer, layerRectOnScreen), the pixel
// grid, the shading outside the selection and the selection outline; then OnDrawBackBuffer
// and OnDrawCanvas draw on the buffer's canvas, and the window shows the buffer.
//
// Drawing outside a paint. Canvas() reaches the kept image at any time, so previews drawn
// there (a rubber band in pmNot or pmXor drawn twice to erase, grips drawn again to erase, a
// hint that saves what it covers and puts it back) act on the pixels the user sees and stay
// until the next paint of that area composes it again from the back buffer. The kept image
// takes the back buffer's pixels only when something draws on it or reads it, so a frame
// that nobody draws over costs no copy. Update() and UpdateRect() repaint now; Invalidate()
// later.
//
// Sharing. SetExternalBitmap shows another view's bitmap without a copy; the views share
// ownership of it, so a bitmap the other view replaces stays alive (and unchanged) here until
// this view lets it go. SetNavigator makes a second view show the whole image with the
// visible part marked; dragging the mark scrolls this view.
//
// Coordinates. "Screen" means client pixels of the view; "bitmap" means pixels of layer 0's
// bitmap (or, in the layer conversions, of that layer's bitmap). Zoom is in percent.

#include "platform/core/Events.h"
#include "platform/core/Streams.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/IEMask.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/CustomControl.h"

#include <chrono>
#include <memory>
#include <vector>

class QTimer;

class TImageEnIO;
class TImageEnProc;
class TTimer;

enum TIEMouseInteractItems {
    miZoom, miScroll, miSelect, miSelectPolygon, miSelectCircle, miSelectZoom, miSelectMagicWand, miSelectLasso,
    miMoveLayers, miResizeLayers
};
PICTAVO_ENUM_INFO(TIEMouseInteractItems, "miZoom", "miScroll", "miSelect", "miSelectPolygon", "miSelectCircle",
                  "miSelectZoom", "miSelectMagicWand", "miSelectLasso", "miMoveLayers", "miResizeLayers")
using TIEMouseInteract = Set<TIEMouseInteractItems, miZoom, miResizeLayers>;

// Where Select and AddSelPoint take their coordinates from.
enum TIESelectionBase { iesbClientArea, iesbBitmap };
PICTAVO_ENUM_INFO(TIESelectionBase, "iesbClientArea", "iesbBitmap")

enum TIESelOp { iespReplace, iespAdd };
// Inclusive: the flood region's outer outline as a polygon (holes inside it are taken too).
// Exclusive: the pixels 4-connected to the picked one within the tolerance (holes stay out).
// Global: every pixel within the tolerance, connected or not.
enum TIEMagicWandMode { iewInclusive, iewExclusive, iewGlobal };
PICTAVO_ENUM_INFO(TIEMagicWandMode, "iewInclusive", "iewExclusive", "iewGlobal")

// How the area around the image is filled: the Background colour alone, or crossed by a
// darker hatch of it (8 pixels apart, fixed to the client area).
// iebsGradient runs from the background colour at the top of the view to GradientEndColor
// at its bottom (solid while that is clNone).
enum TIEBackgroundStyle { iebsSolid, iebsCrossHatch, iebsDiagCrossHatch, iebsGradient };
PICTAVO_ENUM_INFO(TIEBackgroundStyle, "iebsSolid", "iebsCrossHatch", "iebsDiagCrossHatch", "iebsGradient")

// What moved in a ViewChange / ViewChanging.
enum TIEViewChange { ievcScroll = 0, ievcZoom = 1, ievcSize = 2, ievcLayers = 3 };

// Animated: the outline marches. CutBorders: the selection ends at the image's edges (a
// selection is a mask of the image, so it always does). MarkOuter: the image outside the
// selection is shown darker.
enum TIESelectionOptionsItem { iesoAnimated, iesoCutBorders, iesoMarkOuter };
PICTAVO_ENUM_INFO(TIESelectionOptionsItem, "iesoAnimated", "iesoCutBorders", "iesoMarkOuter")
using TIESelectionOptions = Set<TIESelectionOptionsItem, iesoAnimated, iesoMarkOuter>;

// What the wheel does over the view: nothing, scroll, or zoom.
enum TIEMouseWheelAction { iemwNone, iemwVScroll, iemwZoom };
PICTAVO_ENUM_INFO(TIEMouseWheelAction, "iemwNone", "iemwVScroll", "iemwZoom")
struct TIEMouseWheelParams {
    TIEMouseWheelAction Action = iemwVScroll;
    bool InvertDirection = false;  // the wheel zooms and scrolls the other way
};

// MarkOuter: the navigator shows its image darker outside the visible part.
enum TIENavigatorOptionsItem { ienoMarkOuter };
using TIENavigatorOptions = Set<TIENavigatorOptionsItem, ienoMarkOuter, ienoMarkOuter>;

// The view's own cursors: its standard arrow (the default of a view without a mouse mode), a
// grabbing hand and a paint brush.
inline constexpr TCursor crIEViewArrow = 1785, crIEGrabHand = -188, crIEPaintBrush = -190;

enum TIEUndoSource { ieuUnknown, ieuImage, ieuSelection, ieuObject, ieuLayer, ieuFullLayer, ieuObjectsAndLayers };
PICTAVO_ENUM_INFO(TIEUndoSource, "ieuUnknown", "ieuImage", "ieuSelection", "ieuObject", "ieuLayer", "ieuFullLayer",
                  "ieuObjectsAndLayers")

// A point whose x is this value separates the polygons of the polygon selection.
inline constexpr int IESELBREAK = 0xFFFFF;

using TIEViewChangeEvent = TClosure<void(TObject* Sender, int Change)>;
using TIESaveUndoEvent = TClosure<void(TObject* Sender, TIEUndoSource Source)>;
// The zoom the mouse is about to set; the handler may change it.
using TIEZoomEvent = TClosure<void(TObject* Sender, double& NewZoom)>;
using TIEDrawCanvasEvent = TClosure<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect)>;
// Handled: the handler filled the background; the view does not.
using TIEDrawBackgroundEvent = TClosure<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool& Handled)>;

class TImageEnView : public TCustomControl {
    PICTAVO_CLASS(TImageEnView)
public:
    explicit TImageEnView(TComponent* AOwner);
    ~TImageEnView() override;

    // Copies the image (all layers), zoom and background of another view; null clears.
    void Assign(TPersistent* Source) override;

    // ---- the image -------------------------------------------------------------------------
    // The current layer's bitmap, and its class-library bitmap (the same pixels).
    TIEBitmap* IEBitmap();
    TBitmap* Bitmap();
    // File I/O on the current layer's bitmap; after a load, ImageChange (or Update) shows it.
    TImageEnIO* IO();
    TImageEnProc* Proc();
    // Image size: layer 0's bitmap.
    int ImageWidth() const;
    int ImageHeight() const;
    bool IsEmpty() const;
    // Tells the view the image changed (size or pixels): fits it (AutoShrink, AutoStretch),
    // checks scrolling, repaints and raises OnImageChange.
    virtual void ImageChange();
    void Clear();  // one empty layer, no selection
    // Shows bitmap as layer 0 (the other layers go) without copying it; this view keeps it
    // alive while it shows it. Null gives the view an empty bitmap of its own again.
    void SetExternalBitmap(std::shared_ptr<TIEBitmap> bitmap);
    // The current layer's bitmap as a shared reference, for SetExternalBitmap of another view.
    std::shared_ptr<TIEBitmap> IEBitmapShared() const;

    TColor Background() const { return background_; }
    void SetBackground(TColor v);
    TIEBackgroundStyle BackgroundStyle() const { return backgroundStyle_; }
    void SetBackgroundStyle(TIEBackgroundStyle v);
    TColor GradientEndColor() const { return gradientEndColor_; }
    void SetGradientEndColor(TColor v);
    // The view always draws through its back buffer; the switch is only kept.
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool v) { doubleBuffered_ = v; }
    // The current layer's alpha channel: on creates a fully opaque one, off drops it.
    bool EnableAlphaChannel();
    void SetEnableAlphaChannel(bool v);
    int DPIX() const { return dpiX_; }
    int DPIY() const { return dpiY_; }
    virtual void SetDPIX(int v);
    virtual void SetDPIY(int v);

    // ---- painting --------------------------------------------------------------------------
    void Invalidate() override;
    // Fits the image (AutoShrink, AutoStretch) and repaints now.
    void Update() override;
    // Repaints the part r of the client area now.
    virtual void UpdateRect(const TRect& r);
    // Draws the view's picture of updateRect (null: all) into bitmap, which must have the
    // client size (24-bit). rows holds bitmap's scanlines (may be null). drawBackground
    // fills the background first; drawGadgets adds the selection outline.
    virtual void PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* updateRect, bool drawBackground,
                           bool drawGadgets);
    // The back buffer of the last paint (client size); its canvas is the one OnDrawCanvas gets.
    TIEBitmap* BackBuffer();
    // How long a view that is not painted keeps its back buffer; whether it has it now.
    static std::chrono::milliseconds BackBufferIdle;
    bool BackBufferKept() const { return !backBuffer_->IsEmpty(); }
    // Lines between the pixels from a zoom of 400 % on.
    bool DisplayGrid() const { return displayGrid_; }
    void SetDisplayGrid(bool v);

    // ---- zoom, scrolling, coordinates ------------------------------------------------------
    double Zoom() const { return zoomX_; }
    virtual void SetZoom(double v);
    double ZoomX() const { return zoomX_; }
    double ZoomY() const { return zoomY_; }
    void SetZoomX(double v);
    void SetZoomY(double v);
    // Zooms keeping the bitmap point under client point (x, y) there.
    void ZoomAt(int x, int y, double zoom);
    // Largest zoom (at most 100 unless enlarge) that shows the whole image.
    void Fit(bool enlarge = false);
    // The zoom at which the image's width (height) fills the client area, however large.
    void FitToWidth();
    void FitToHeight();
    // The largest zoom that shows the whole selection, scrolled to its middle; nothing
    // without a selection.
    void ZoomSelection();
    // The current layer's image drawn at the current zoom (with the zoom filter) into dest,
    // which becomes ExtentX x ExtentY; what the view shows, without needing a paint.
    void DrawZoomedImage(TIEBitmap* dest) const;
    // On every image change, resize and Update: AutoShrink zooms an image larger than the
    // client down to fit, AutoStretch one smaller up to fit; the other sizes show at 100 %.
    // Switching one on fits at once; switching one off keeps the zoom.
    bool AutoShrink() const { return autoShrink_; }
    void SetAutoShrink(bool v);
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool v);
    TResampleFilter ZoomFilter() const { return zoomFilter_; }
    void SetZoomFilter(TResampleFilter v);
    // The zoom filter waits until no zoom or scroll happened for a moment; until then the
    // picture is drawn with rfNone.
    bool DelayZoomFilter() const { return delayZoomFilter_; }
    void SetDelayZoomFilter(bool v) { delayZoomFilter_ = v; }
    // True while the delay of the zoom filter runs.
    bool DelayZoomRunning() const;

    // Scroll position: the zoomed image's pixel at the client's left/top edge.
    int ViewX() const { return viewX_; }
    int ViewY() const { return viewY_; }
    void SetViewX(int v) { SetViewXY(v, viewY_); }
    void SetViewY(int v) { SetViewXY(viewX_, v); }
    virtual void SetViewXY(int x, int y);
    int MaxViewX() const;
    int MaxViewY() const;
    // Where the image starts on screen when it is smaller than the client (centred).
    int OffsetX() const;
    int OffsetY() const;
    // Size of the zoomed image on screen.
    int ExtentX() const;
    int ExtentY() const;
    // Centre: an image smaller than the client sits in its middle (else at the top left).
    bool Center() const { return center_; }
    void SetCenter(bool v);
    // Centres the image now: in the client when it is smaller (Center), and scrolled to its
    // middle when it is larger.
    void CenterImage();
    // Scroll bars shown when the image does not fit (the client area is what they leave).
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v);
    int ClientWidth() const override;
    int ClientHeight() const override;

    // Bitmap (layer 0) <-> screen; the layer-aware forms are on TIELayer.
    int XBmp2Scr(int x) const;
    int YBmp2Scr(int y) const;
    int XScr2Bmp(int x) const;
    int YScr2Bmp(int y) const;

    // The view calls it after a zoom, scroll, resize or layer change, then raises OnViewChange.
    virtual void ViewChange(int change);
    // Raises OnViewChanging before a scroll or zoom takes effect.
    virtual void ViewChanging(int change);
    // Scrolls by (dx, dy) screen pixels while the mouse drags outside the client area.
    virtual void SubMouseMoveScroll(int dx, int dy);
    // Scrolls when the mouse at client point (x, y) is near or past an edge during a drag;
    // answers whether it scrolled.
    bool MouseMoveScroll(int x, int y);

    // ---- layers ----------------------------------------------------------------------------
    int LayersCount() const { return int(layers_.size()); }
    TIELayer* Layers(int index) const;  // raises EListError outside the list
    int LayersCurrent() const { return layersCurrent_; }
    void SetLayersCurrent(int v);
    // Appends a layer (an empty bitmap of layer 0's size, or the given one, owned from then
    // on); becomes current; answers its index.
    int LayersAdd();
    int LayersAdd(TIEBitmap* bitmap);
    int LayersInsert(int index);
    void LayersRemove(int index);  // layer 0 stays; its bitmap is cleared instead
    void LayersClear();            // back to layer 0 alone
    void LayersMove(int from, int to);
    // The topmost visible layer whose screen rectangle holds (x, y); with selectablePixel
    // only where that layer's pixel is not fully transparent. -1 when none.
    int FindLayerAt(int x, int y, bool selectablePixel = false) const;
    // Renders every visible layer onto layer 0 and leaves layer 0 alone.
    void LayersMergeAll();
    // Brings the bitmap of layer (-1: of every layer) to the layer's shown size where the two
    // differ, after which the shown size is the bitmap's again: resampled with the layer's
    // ResampleFilter while LayersFixSizesResample is on, else re-canvassed (the pixels stay at
    // the top left, cut where they do not fit, the new area transparent black).
    void LayersFixSizes(int layer = -1);
    bool LayersFixSizesResample = false;
    // While on, a processor operation that changes layer 0's size scales the place and the
    // shown size of every other layer by the same factors (rounded), so that they keep
    // covering the same part of the picture; their bitmaps change only at LayersFixSizes.
    bool LayersSync = true;
    // Writes all layers (their bitmaps in format, a TIOFileType; -1 means PNG) and reads
    // them back; a failed read keeps the current layers and answers false.
    void LayersSaveToStream(TStream* stream, int format = -1);
    bool LayersLoadFromStream(TStream* stream);
    void LayersSaveToFile(const AnsiString& fileName, int format = -1);
    bool LayersLoadFromFile(const AnsiString& fileName);

    // ---- selection -------------------------------------------------------------------------
    TIESelectionBase SelectionBase() const { return selectionBase_; }
    void SetSelectionBase(TIESelectionBase v) { selectionBase_ = v; }
    // The rectangle (x2, y2 one past the last pixel) in SelectionBase coordinates.
    virtual void Select(int x1, int y1, int x2, int y2, TIESelOp op = iespReplace);
    void SelectEllipse(int cx, int cy, int width, int height, TIESelOp op = iespReplace);
    // Adds a vertex to the polygon selection (SelectionBase coordinates); EndSelect closes it.
    virtual void AddSelPoint(int x, int y);
    void AddSelBreak();
    void EndSelect();
    // Selects the region of similar colour around bitmap point (x, y) of the current layer,
    // as MagicWandMode says.
    void SelectMagicWand(int x, int y, TIESelOp op = iespReplace);
    void DeSelect();
    // A stack of selections: SaveSelection pushes the current one, RestoreSelection pops the
    // last saved one back (false when none was saved).
    void SaveSelection();
    bool RestoreSelection();
    // Selects the unselected pixels of the image and deselects the selected ones.
    void InvertSelection();
    // Whether client point (x, y) lies on a selected pixel.
    bool IsPointInsideSelection(int x, int y) const;
    TIESelectionOptions SelectionOptions() const { return selectionOptions_; }
    void SetSelectionOptions(TIESelectionOptions v);
    // One step of the marching outline (what the animation timer runs): only the band
    // around the outline is repainted.
    void StepSelectionAnimation();
    // Replaces the selection: polygons as PolySel holds them, and the mask (null: made from
    // the polygons).
    void SetSelection(const std::vector<TPoint>& polygons, const TIEMask* mask = nullptr);
    // The mask as its pixels now stand (written through SelectionMask) becomes the selection;
    // a polygon being drawn is dropped.
    void SelectCustom();
    bool Selected() const;
    // True while a polygon selection is being drawn with the mouse.
    bool Selecting() const { return selecting_; }
    // Bounding box of the selection in bitmap pixels (inclusive); all 0 without one.
    int SelX1() const;
    int SelY1() const;
    int SelX2() const;
    int SelY2() const;
    TIEMask* SelectionMask() { return &mask_; }
    // The polygon selection in bitmap coordinates; entries with x == IESELBREAK separate
    // polygons. Empty when the selection is only a mask.
    const std::vector<TPoint>& PolySel() const { return polySel_; }
    int PolySelCount() const { return int(polySel_.size()); }
    TPoint PolySelPoints(int index) const { return polySel_.at(size_t(index)); }
    // The selected pixels of the current layer (its bounding box) into dest; with maskAlpha
    // the copy's alpha is 0 outside the mask and 255 inside. False without a selection.
    bool CopySelectionToIEBitmap(TIEBitmap* dest, bool maskAlpha) const;
    // Magic-wand tolerance: the largest difference of one channel (0..255) from the picked
    // pixel that still counts as the same colour.
    int MagicWandTolerance = 15;
    TIEMagicWandMode MagicWandMode = iewInclusive;
    bool MagicWandMaxFilter = false;

    // ---- mouse -----------------------------------------------------------------------------
    TIEMouseInteract MouseInteract() const { return mouseInteract_; }
    virtual void SetMouseInteract(TIEMouseInteract v);
    // Client point of the last press, and whether a button is down on the view.
    int PressX() const { return pressX_; }
    int PressY() const { return pressY_; }
    bool MouseButtonDown() const { return buttonDown_; }
    // Keep width/height proportions while resizing (read by resizing modes).
    bool KeepAspect = false;
    // Zoom step of the wheel in percent; above 0 the wheel zooms (unless the action is
    // iemwNone), else it scrolls. The horizontal wheel only ever scrolls sideways.
    int MouseWheelZoomPercent = 0;
    // iemwNone leaves the wheel to OnMouseWheel alone; iemwZoom zooms by
    // MouseWheelZoomPercent (25 when that is 0).
    TIEMouseWheelParams MouseWheelParams;

    // ---- navigator -------------------------------------------------------------------------
    // navigator shows this view's whole image with this view's visible part selected, follows
    // its zoom and scroll, and scrolls it when that selection is dragged. Null detaches.
    void SetNavigator(TImageEnView* navigator, TIENavigatorOptions options = {});
    TImageEnView* Navigator() const { return navigator_; }

    // ---- undo hooks for objects ------------------------------------------------------------
    // The processor's undo list also holds object snapshots (ieuObject). The view writes and
    // reads them through these two members; the base has no objects and does nothing.
    virtual void SaveObjectsUndo(TStream* stream);
    virtual void LoadObjectsUndo(TStream* stream);
    // Raises OnSaveUndo.
    virtual void DoSaveUndo(TIEUndoSource source);

    TIEViewChangeEvent OnViewChange;
    TIEViewChangeEvent OnViewChanging;
    TIEZoomEvent OnZoomIn;
    TIEZoomEvent OnZoomOut;
    TNotifyEvent OnImageChange;
    // Changing: while the mouse draws a selection; Change: once it is made.
    TNotifyEvent OnSelectionChanging;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnLayerNotify;
    TIESaveUndoEvent OnSaveUndo;
    // After the picture went into the back buffer and before the window shows it.
    TNotifyEvent OnDrawBackBuffer;
    TIEDrawCanvasEvent OnDrawCanvas;
    TIEDrawBackgroundEvent OnDrawBackground;
    // A new frame of the video capture (IO()->DShowParams()) is there, on the GUI thread.
    TNotifyEvent OnDShowNewFrame;
    // Events of the playing video file wait (IO()->DShowParams()->GetEventCode reads them).
    TNotifyEvent OnDShowEvent;

    // ---- frame playback (ImageEnViewPlayback.cpp) ------------------------------------------
    // Plays the animated GIF last loaded through IO() (Params.FileName) in the view, from the
    // frame after IO()->Params.ImageIndex; each shown frame sets ImageIndex and raises
    // OnSeekFrame. A frame stays for its own delay, one of 0 or 1 hundredths for 10 as other
    // viewers do. Without PlayLoop playing stops on the last frame; starting there begins
    // again at the first. The file is decoded once per playback, not once per frame.
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing);
    bool PlayLoop = false;
    TNotifyEvent OnSeekFrame;
    // Shows the next frame now, as the playback's timer does (benchmarks drive it).
    void PlayNextFrame();

protected:
    // Memory that cannot be had for the picture leaves what the view showed, and says so once
    // the paint is over.
    void Paint() override;
    // Called after layer's pixels went into the back buffer; rect is the layer on screen.
    virtual void AfterDrawLayer(int layer, TIEBitmap* bitmap, const TRect& rect);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    bool DoMouseHWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TIELayer;
    void PaintBackBuffer();
    void ClampView();
    void UpdateScrollBars();
    void SelectionChanged();
    void SelectionChanging();
    void RebuildMaskFromPolygons();
    void DrawSelectionOutline(TIEBitmap* bitmap, const TRect& clip);
    void DrawOuterMark(TIEBitmap* bitmap, const TRect& clip);
    void DrawGrid(TIEBitmap* bitmap, const TRect& clip);
    void DrawLayer(int index, TIEBitmap* bitmap, const TRect& clip, bool filtered);
    void StartDelayZoom();
    TPoint ToSelectionPoint(int x, int y) const;
    void DragSelection(int x, int y);
    void BeginAddTo(bool add);
    // Polygons in bitmap pixels from client (client) or bitmap coordinates.
    std::vector<TPoint> RectangleShape(int x1, int y1, int x2, int y2, bool client) const;
    std::vector<TPoint> EllipseShape(int cx, int cy, int width, int height, bool client) const;
    void CombineShape(const std::vector<TPoint>& shape, TIESelOp op);
    void UpdateAnimation();
    std::vector<TRect> OutlineBand();
    void ApplyAutoFit();
    double UserZoom(double zoom, bool in);
    void UpdateNavigator();
    void NavigatorMouse(int x, int y, bool press);
    void InstallPresent();
    // Draws the whole picture of clip into the back buffer, as a paint does.
    void RenderBackBuffer(TRect clip);
    // The back buffer goes after a while without paints and comes back whole when needed.
    void ArmBackBufferRelease();
    void ReleaseIdleBackBuffer();
    void RestoreBackBuffer();

    void PlaybackTimer(TObject* Sender);
    bool playing_ = false;
    TTimer* playTimer_ = nullptr;
    struct Playback;
    std::shared_ptr<Playback> playback_;  // made where Playback is complete

    bool autoShrink_ = false, autoStretch_ = false;
    bool displayGrid_ = false;
    TIESelectionOptions selectionOptions_;
    TTimer* antsTimer_ = nullptr;
    int antsPhase_ = 0;
    unsigned selectionSerial_ = 0;  // grows with every change of the selection
    struct {
        std::vector<double> key;  // what the band was computed for
        std::vector<TRect> band;  // the marching outline's band on screen
    } outline_;
    std::vector<std::pair<std::vector<TPoint>, TIEMask>> savedSelections_;
    TIEMask baseMask_;  // a mask-only selection that a drawn shape adds to
    TImageEnView* navigator_ = nullptr;  // the view that navigates this one
    TImageEnView* navigated_ = nullptr;  // the view this one navigates
    TIENavigatorOptions navigatorOptions_;
    TPoint navigatorGrip_;  // the press inside the navigator's mark, in its bitmap pixels
    bool navigatorDrag_ = false;
    std::vector<uint32_t> presentStrip_;

    std::vector<std::unique_ptr<TIELayer>> layers_;
    int layersCurrent_ = 0;
    std::unique_ptr<TImageEnIO> io_;
    TImageEnProc* proc_ = nullptr;  // owned as a component
    std::unique_ptr<TIEBitmap> backBuffer_;
    bool backBufferReleased_ = false;
    std::chrono::steady_clock::time_point lastPaint_;
    QTimer* releaseTimer_ = nullptr;  // a child of the widget, freed with the view
    TColor background_ = clBtnFace;
    TIEBackgroundStyle backgroundStyle_ = iebsSolid;
    TColor gradientEndColor_ = clNone;
    bool doubleBuffered_ = true;
    int dpiX_ = 96, dpiY_ = 96;
    double zoomX_ = 100, zoomY_ = 100;
    TResampleFilter zoomFilter_ = rfNone;
    bool delayZoomFilter_ = false;
    TTimer* delayTimer_ = nullptr;
    bool center_ = true;
    TScrollStyle scrollBars_ = ssBoth;
    bool hBar_ = false, vBar_ = false;  // shown now
    bool syncingBars_ = false;
    struct Bars;
    std::unique_ptr<Bars> bars_;
    int viewX_ = 0, viewY_ = 0;
    TIESelectionBase selectionBase_ = iesbClientArea;
    std::vector<TPoint> polySel_;
    TIEMask mask_;
    bool selecting_ = false;
    TIEMouseInteract mouseInteract_;
    int pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    int pressViewX_ = 0, pressViewY_ = 0;
    bool buttonDown_ = false;
    TMouseButton pressButton_ = mbLeft;
    int movingLayer_ = -1;
    int movingLayerX_ = 0, movingLayerY_ = 0;
    std::vector<TPoint> pressSel_;  // the selection a Shift-drag adds to
    bool dragSelecting_ = false;
};

// GDI+ drawing is always there on this platform.
inline bool IEGDIPEnabled() { return true; }
// Whether the program asked for GDI+ drawing; the views draw the same either way.
inline bool iegUseGDIPlus = true;
// Recognises a layer stream (LayersSaveToStream) at the stream's position; the position is
// restored.
bool IETryLYR(TStream* stream);
