#pragma once
// Processing of a view's image (or of a bitmap of its own) with an undo list and a redo list.
//
// Undo entries are snapshots taken before a change, newest at index 0, each with a caption
// and a source: ieuImage the current layer's bitmap with its alpha and its index, ieuLayer
// and ieuFullLayer all layers with their places, operations and alpha, ieuSelection the
// selection, ieuObject the view's objects (written and read by the view's SaveObjectsUndo /
// LoadObjectsUndo, so object entries share the list and its limit), ieuObjectsAndLayers
// both. A restore puts back what its entry holds and nothing else. Undo restores entry 0 and
// keeps it; ClearUndo drops it. Pixels are kept deflated: a step of a screenshot costs a few
// percent of its raw bytes.
//
// What the operations work on. The processor works on the attached view's current layer
// (LayersCurrent), colour and alpha together unless an operation says otherwise; colour
// operations never change alpha. When the view has a selection, pixel operations write only
// the pixels whose selection-mask value is not 0, and neighbourhood operations (blur,
// sharpening, filters) read the whole layer and write inside the mask; without a selection
// they work on the whole layer. Geometry operations (resample, canvas resize, rotation, crop,
// flip, shadow with canvas growth) ignore the selection (CropSel uses it) and remove it; they
// move no object and record nothing about objects.
//
// Automatic undo. With AutoUndo on, every operation that is about to change the image first
// stores one undo step, source ieuImage, captioned as IEProcCaption lists; an operation that
// changes nothing (empty image, radius 0, refused size) stores none. A caller suspends it
// around one call by clearing AutoUndo and setting it back.
//
// Arguments. An empty image makes every operation do nothing. Sizes below one pixel are
// refused with a false result and change nothing; colour counts are clamped to 2..256.
// Fractional results truncate toward zero, except that colour levels computed in floating
// point (HSV, HSL, rotation, corrections) are rounded to the nearest level. Colours are
// 8 bits per channel; "value" and "lightness" offsets are percentage points on a 0..100
// scale, hue offsets degrees. An 8-bit grey bitmap is processed as equal channels.

#include "platform/core/AnsiString.h"
#include "platform/core/Component.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"

#include <functional>
#include <memory>
#include <vector>

class IEProcArea;
class TIEStepStopScope;
struct TIEFFTMask;

// Rotation sampling: nearest pixel, 2 x 2 bilinear, 4 x 4 bicubic (Catmull-Rom).
enum TIERotateQuality { ierFast, ierBilinear, ierBicubic };
// Where ImageResize puts the old image in the new canvas.
enum TIEHAlign : uint8_t { iehLeft, iehCenter, iehRight };
enum TIEVAlign : uint8_t { ievTop, ievCenter, ievBottom };
// The pages of the effects-preview dialog; peAll means every one.
enum TPreviewEffect { peAll, peContrast, peHSV, peHSL, peRGB, peEqualize, peRotate, peFFT, peGamma, peSharpen };
PICTAVO_ENUM_INFO(TPreviewEffect, "peAll", "peContrast", "peHSV", "peHSL", "peRGB", "peEqualize", "peRotate", "peFFT",
                  "peGamma", "peSharpen")
using TPreviewEffects = Set<TPreviewEffect, peAll, peSharpen>;
PICTAVO_SET_INFO(TPreviewEffects)
// How the previews dialog opens.
enum TPreviewsParam { prppDefaultLockPreview };
PICTAVO_ENUM_INFO(TPreviewsParam, "prppDefaultLockPreview")
using TPreviewsParams = Set<TPreviewsParam, prppDefaultLockPreview, prppDefaultLockPreview>;
PICTAVO_SET_INFO(TPreviewsParams)

// ConvertTo: ieThreshold maps each pixel to the nearest palette colour, ieOrdered adds an
// 8 x 8 Bayer pattern first.
enum TIEDitherMethod { ieThreshold, ieOrdered };

// Captions of the automatic undo steps, shown to the user as they stand.
namespace IEProcCaption {
inline constexpr char Blur[] = "Blur";
inline constexpr char ConvertToGray[] = "Convert to gray";
inline constexpr char Contrast[] = "Contrast";
inline constexpr char HSV[] = "HSV";                 // HSVvar
inline constexpr char HSL[] = "HSL";                 // HSLvar
inline constexpr char ResizeCanvas[] = "Resize canvas";  // ImageResize
inline constexpr char Resample[] = "Resample";
inline constexpr char Rotate[] = "Rotate";           // Rotate, RotateAndCrop
inline constexpr char Shadow[] = "Shadow";           // AddSoftShadow
inline constexpr char Sharpen[] = "Sharpen";         // AutoSharp
inline constexpr char Filter[] = "Filter";           // ApplyFilterPreset
inline constexpr char Flip[] = "Flip";
inline constexpr char Crop[] = "Crop";               // Crop, CropSel, AutoCrop with cropping
inline constexpr char Fill[] = "Fill";               // CastColor, CastAlpha
inline constexpr char MergeTransparency[] = "Merge transparency";  // RemoveAlphaChannel
inline constexpr char Gain[] = "Gain";               // AdjustGainOffset
inline constexpr char Enhance[] = "Enhance";         // AutoImageEnhance1, AutoImageEnhance2
inline constexpr char WhiteBalance[] = "White balance";  // WhiteBalance_AutoWhite
inline constexpr char Negative[] = "Negative";
inline constexpr char ColorDepth[] = "Color depth";  // ConvertTo and the black-and-white conversions
inline constexpr char RGB[] = "RGB";                 // IntensityRGBall
inline constexpr char Equalize[] = "Equalize";       // HistAutoEqualize
inline constexpr char Gamma[] = "Gamma";             // GammaCorrect
inline constexpr char FFT[] = "FFT";                 // FFTFilter
}  // namespace IEProcCaption

class TImageEnProc : public TComponent {
    PICTAVO_CLASS(TImageEnProc)
public:
    explicit TImageEnProc(TComponent* AOwner);
    ~TImageEnProc() override;

    // The view whose current layer is processed (its image and objects are what undo saves).
    TImageEnView* AttachedImageEnView() const { return view_; }
    void SetAttachedImageEnView(TImageEnView* v);
    // A bitmap to work on without a view (not owned); null: the view's, else an own one.
    // Such a bitmap has no selection, and new canvas areas get white.
    void SetAttachedIEBitmap(TIEBitmap* bitmap) { bitmap_ = bitmap; }
    TIEBitmap* IEBitmap();

    // ---- undo and redo ---------------------------------------------------------------------
    int UndoLimit() const { return undoLimit_; }
    void SetUndoLimit(int v);  // below 1 means 1; drops the oldest entries above it
    // Processing operations save an undo entry first.
    bool AutoUndo = true;
    void SaveUndo(TIEUndoSource source = ieuImage) { SaveUndoCaptioned("", source); }
    // A new step drops what could be redone; only a redo, which saves the step it takes
    // back, keeps the rest of the redo list.
    void SaveUndoCaptioned(const AnsiString& caption, TIEUndoSource source = ieuImage, bool keepRedo = false);
    void SaveRedo(TIEUndoSource source = ieuImage) { SaveRedoCaptioned("", source); }
    void SaveRedoCaptioned(const AnsiString& caption, TIEUndoSource source = ieuImage);
    // Restores entry 0 (it stays in the list); answers its caption, empty without one.
    AnsiString Undo();
    AnsiString Redo();
    // Restores entry index (0 = newest) without removing it.
    void UndoAt(int index);
    void ClearUndo();  // drops the newest entry
    void ClearRedo();
    void ClearAllUndo();
    void ClearAllRedo();
    void ClearUndoAt(int index);
    int UndoCount() const { return int(undo_.size()); }
    int RedoCount() const { return int(redo_.size()); }
    AnsiString UndoCaptions(int index) const;  // empty outside the list
    AnsiString RedoCaptions(int index) const;
    TIEUndoSource UndoPeekAt(int index) const;  // ieuUnknown outside the list
    TIEUndoSource RedoPeekAt(int index) const;
    // Index of the newest entry of source, -1 when none.
    int FindUndoSource(TIEUndoSource source) const;
    // How the canvas moved after the step an entry stands for, as the object follower counts
    // it: Left and Top the pixels removed at the left and top edges (negative when added),
    // Right and Bottom the change of the right and bottom edges. All 0 by default and outside
    // the list; snapshots and restores leave it alone, and it goes when its entry is dropped.
    TRect UndoCanvasChange(int index) const;
    TRect RedoCanvasChange(int index) const;
    void SetUndoCanvasChange(int index, const TRect& change);
    void SetRedoCanvasChange(int index, const TRect& change);
    // Adds change to undo entry 0 (nothing without one).
    void AddUndoCanvasChange(const TRect& change);
    // Bytes held by the undo and redo entries.
    size_t UndoBytes() const;

    // ---- geometry (ProcGeometry.cpp, ProcRotate.cpp) -----------------------------------------
    // Rotates counter-clockwise by angle degrees around the centre; the image grows to hold
    // the turned picture. Sampling by quality; without antialias always the nearest pixel.
    // background -1 makes the new corners transparent (creating the alpha channel), otherwise
    // they get that colour. Right angles move pixels exactly; 0 does nothing.
    void Rotate(double angle, bool antialias = true, TIERotateQuality quality = ierBilinear, int32_t background = -1);
    // The same, then cropped back to the original size around the centre (offsets truncated).
    void RotateAndCrop(double angle, bool antialias = true, TIERotateQuality quality = ierBilinear,
                       int32_t background = -1);
    void Flip(bool horizontal);
    // Scales to width x height with filter (see IEResampleBlock); the alpha channel with the
    // same filter. False below one pixel.
    bool Resample(int width, int height, TResampleFilter filter = rfNone);
    // New canvas size with the old image placed by the alignments (centre offsets truncated);
    // the new area gets the view's Background colour and alpha fillAlpha (an alpha channel is
    // created when fillAlpha is below 255). False below one pixel.
    bool ImageResize(int width, int height, TIEHAlign hAlign = iehLeft, TIEVAlign vAlign = ievTop, int fillAlpha = 255);
    // Crops to the rectangle with inclusive corners (in any order), clipped to the image;
    // false when nothing of it lies inside.
    bool Crop(int x1, int y1, int x2, int y2);
    // Crops the current layer to the selection's bounding rectangle; with clearOutside the
    // pixels of that rectangle outside the mask become fully transparent. False without a
    // selection.
    bool CropSel(bool clearOutside = false);
    // The content rectangle (right and bottom outside): the bounding box of the pixels that
    // are not background, a pixel being background when no channel differs from colour by more
    // than tolerance. The whole image when no pixel is background; (0, 0, 0, 0) and no crop
    // when every pixel is. With crop the image is cropped to it.
    TRect AutoCrop(int tolerance, TColor colour, bool crop = true);

    // ---- colour (ProcColor.cpp) ------------------------------------------------------------
    // Y = (299 R + 587 G + 114 B + 500) / 1000 into all three channels.
    void ConvertToGray();
    // c from -100 to 100: x' = clamp(128 + (x - 128) * (100 + c) / 100); negative c fades
    // toward mid grey.
    void Contrast(double c);
    // Each pixel to HSV (or HSL), hue + h wrapping at 360, saturation + s and value (or
    // lightness) + v clamped to 0..100, and back.
    void HSVvar(int h, int s, int v);
    void HSLvar(int h, int s, int l);
    // x' = 255 - x per channel.
    void Negative();

    // ---- corrections (ProcCorrect.cpp) -----------------------------------------------------
    // Levels stretch per channel: the darkest and the lightest 0.5 % of the (selected) pixels
    // of each channel are clipped, the rest is stretched linearly to 0..255.
    void AdjustGainOffset();
    // Automatic contrast, brightness and saturation. A curve made from the luminance
    // histogram is applied to every channel: the levels stretch of the luminance (clipTails
    // percent clipped at each end) at contrast percent strength, then a gamma that would
    // bring the mean luminance to mid grey (limited to 2/3..3/2, so a page of paper is not
    // greyed) at brightness percent strength; then the chroma
    // around each pixel's luminance is multiplied by 1 + saturation / 100. The program calls
    // it with 60, 20, 25, 2.
    void AutoImageEnhance1(int contrast, int saturation, int brightness, int clipTails);
    // Automatic levels and an S-curve on the luminance: the black point is the level below
    // which clipTails percent of the pixels lie, the white point the level above which as many
    // lie, but no higher than whiteLevel (a dull paper of at least that level turns white);
    // between them a sigmoid of steepness contrast through mid grey, every pixel's luminance
    // changing by at most the factor maxGain either way. keepColours scales R, G and B
    // together (hue kept); otherwise the curve applies to each channel. The program calls it
    // with 3, 2, 1.8, 200, true.
    void AutoImageEnhance2(double contrast, int clipTails, double maxGain, int whiteLevel, bool keepColours);
    // White patch: the mean colour of the lightest 1 % of the pixels is made neutral by a
    // gain per channel that brings it to its largest channel.
    void WhiteBalance_AutoWhite();

    // ---- filters (ProcFilter.cpp) ----------------------------------------------------------
    // Separable Gaussian, sigma = radius, half width ceil(3 sigma), edges clamped; colour
    // channels only. Radius 0 (or less) does nothing; one past the picture's larger side
    // counts as that side.
    void Blur(double radius);
    // Unsharp mask with sigma 1 and amount intensity / 100, applied per channel only where
    // the detail (pixel minus blurred) exceeds rate * 255.
    void AutoSharp(int intensity = 68, double rate = 0.035);
    // Preset 5: the high-pass kernel [-1 -1 -1; -1 9 -1; -1 -1 -1], divisor 1, clamped, edges
    // clamped. Other numbers are not defined and do nothing.
    void ApplyFilterPreset(int preset);

    // ---- alpha, shadow and fills (ProcAlpha.cpp, ProcFill.cpp) -------------------------------
    // Shadow of the image's alpha silhouette (the whole rectangle without alpha): with
    // growCanvas the canvas grows by gx = radius + |offX| left and right and gy = radius +
    // |offY| top and bottom (radius truncated), the image lands at (gx, gy), the shadow at
    // (gx + offX, gy + offY); the shadow is blurred with sigma radius / 2, tinted with colour,
    // its alpha scaled by intensity / 100, and the image is composited over it. The alpha
    // channel is on afterwards, the new area transparent except the shadow. Without growth
    // the shadow is drawn inside the canvas, under the image.
    void AddSoftShadow(double radius = 3, int offX = 3, int offY = 3, bool growCanvas = true, TColor colour = clBlack,
                       int intensity = 100);
    // Drops the alpha channel; with merge the colours are first laid on the view's Background.
    void RemoveAlphaChannel(bool merge = false);
    // 4-connected flood fill from (x, y) over the pixels whose colour (each channel) or alpha
    // differs from the start pixel's by at most tolerance (0: equal), writing colour or alpha.
    void CastColor(int x, int y, TColor colour, int tolerance = 0);
    void CastAlpha(int x, int y, int alpha, int tolerance = 0);

    // ---- skew (ProcSkew.cpp) ---------------------------------------------------------------
    // The angle (degrees) by which Rotate straightens the image. The image is reduced to
    // resampleWidth pixels wide (0: no reduction) and turned into points: with edgesOnly the
    // pixels whose Sobel magnitude exceeds a fixed threshold, else the dark pixels (below
    // Otsu's threshold). The search covers start +- range / 2 and keeps the angle whose
    // rotated points give the largest variance of the row counts, coarse to fine down to
    // precision. Without points the answer is start (0 for SkewDetection).
    double SkewDetection(int resampleWidth = 0, int range = 90, double precision = 0.1, bool edgesOnly = true);
    // The fine detection works on the unreduced image around start.
    double SkewDetectionFine(double start = 0, double resolution = 0.1, int range = 30, bool edgesOnly = true);

    // ---- colour depth (ProcColorDepth.cpp) ---------------------------------------------------
    // Number of distinct RGB triples of the current layer, exact.
    int CalcImageNumColors();
    // Reduces to numColors colours (clamped to 2..256) of a median-cut palette, which keeps
    // the colours exactly when the image has no more than that.
    void ConvertTo(int numColors, TIEDitherMethod dither = ieOrdered);
    // Black and white (0 or 255 in every channel) from the grey level of ConvertToGray:
    // Floyd-Steinberg error diffusion at mid grey; an 8 x 8 Bayer pattern; a threshold (grey
    // above it becomes white), -1 for Otsu's automatic threshold.
    void ConvertToBW_FloydSteinberg();
    void ConvertToBWOrdered();
    void ConvertToBWThreshold(int threshold = -1);

    // ---- effects of the previews dialog (ProcEffects.cpp) -------------------------------------
    // Adds r, g and b to the red, green and blue levels (clamped).
    void IntensityRGBall(int r, int g, int b);
    // Histogram equalisation of the value (the largest channel): each pixel's channels are
    // scaled together, so hue and saturation stay.
    void HistAutoEqualize();
    // x' = 255 (x / 255)^(1 / gamma) per channel; gamma above 1 lightens, 1 does nothing
    // (clamped to 0.01..100).
    void GammaCorrect(double gamma);
    // Each colour channel (a grey bitmap's levels) through the forward transform, the mask and
    // the inverse (IEFFT.h); levels rounded and clamped. Also without a mask, which gives the
    // picture back within one level.
    void FFTFilter(const TIEFFTMask& mask);

    // Opens the effects-preview dialog on the image: one page per effect of the set, each
    // with its controls and a live preview of a reduced copy. OK applies the chosen page's
    // effect to the image through this processor (one undo step under AutoUndo) and answers
    // true; Cancel changes nothing. bounds places the dialog in screen pixels (empty: centred
    // on the screen at a default size). See IEPreviews.h.
    bool DoPreviews(TPreviewEffects effects = TPreviewEffects{peAll}, const TRect& bounds = TRect());
    // prppDefaultLockPreview: the dialog opens with its preview locked to the result.
    TPreviewsParams PreviewsParams;

    // ---- clipboard -------------------------------------------------------------------------
    // The image (with its alpha when withAlpha) onto the clipboard; SelCopyToClip the
    // selected part. opaque, of the image's size, is what the formats without alpha carry
    // (see IESetClipboardImage). False when the clipboard refused it.
    bool CopyToClipboard(bool withAlpha = true, const TIEBitmap* opaque = nullptr);
    bool SelCopyToClip(bool withAlpha = true, const TIEBitmap* opaque = nullptr);
    // Replaces the image by the clipboard's; false (and nothing changed) without one.
    bool PasteFromClipboard();
    static bool IsClipboardAvailable();

private:
    struct Entry;
    std::unique_ptr<Entry> Snapshot(const AnsiString& caption, TIEUndoSource source);
    void Restore(Entry& e);
    void Push(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> e);

    // The view when the processor works on its current layer.
    TImageEnView* View() const { return bitmap_ ? nullptr : view_; }
    // The selection mask of that view, null without one.
    const TIEMask* Selection() const;
    // Stores the automatic undo step of an operation about to change the image.
    void StoreUndo(const char* caption);
    // The same for the span of an operation: an operation that ends by an exception (memory
    // that could not be had) changed nothing, and its step goes again.
    class UndoStep {
    public:
        UndoStep(TImageEnProc& proc, const char* caption);
        ~UndoStep();
        UndoStep(const UndoStep&) = delete;
        UndoStep& operator=(const UndoStep&) = delete;

    private:
        TImageEnProc& proc_;
        int exceptions_;
        bool stored_;
        std::unique_ptr<TIEStepStopScope> stop_;  // while the step runs, it stops for the end
    };
    // Runs a pixel operation on the selected area of the image after storing its undo step,
    // then shows the result; nothing (and no step) when the area is empty.
    void PixelOp(const char* caption, const std::function<void(TIEBitmap* bmp, const IEProcArea& area)>& op);
    // The view shows the new pixels; Reshaped also drops its selection and, when the image
    // was oldWidth x oldHeight before (-1: the same size), brings the synchronised layers
    // along (LayersSync).
    void Changed();
    void Reshaped(int oldWidth = -1, int oldHeight = -1);
    // The colour of new canvas areas.
    TColorRef FillColor() const;
    // Replaces bmp by the rotated picture; no undo.
    static void RotateImage(TIEBitmap& bmp, double angle, bool antialias, TIERotateQuality quality, int32_t background);
    // Crops to the rectangle (right and bottom outside, inside the image); no undo.
    void CropImage(const TRect& r);

    TImageEnView* view_ = nullptr;
    TIEBitmap* bitmap_ = nullptr;
    std::unique_ptr<TIEBitmap> own_;
    int undoLimit_ = 1;
    std::vector<std::unique_ptr<Entry>> undo_, redo_;  // newest first
};

// The clipboard's image as a bitmap with alpha; false when it holds none.
bool IEGetClipboardImage(TIEBitmap* dest);
// With alpha, the targets in formats that keep it (PNG, ...) and the program's own paste
// carry the source's colours and alpha; those in formats without alpha (BMP, JPEG, ...)
// carry opaque when it is given (the picture as it shows on its background, of the
// source's size), else the source's bare colours.
bool IESetClipboardImage(const TIEBitmap* source, bool withAlpha, const TIEBitmap* opaque = nullptr);
