#pragma once
// TImageEnVect: an image view with annotation objects over its image.
//
// Objects are records (TIEVObject) in an array addressed by handles (IEVObject.h), drawn
// back to front in the drawing order; new objects are copies of a template record (handle
// -1). Bitmaps of bitmap objects live once in a shared table with reference counts. The
// objects travel as an "IEV" object stream, also inside TIFF files (tag 40101) and the ALL
// container.
//
// The class is spread over several files by concern; each section below names its file.

#include "platform/core/AnsiString.h"
#include "platform/core/Events.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IECanvas.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/IOParams.h"
#include "platform/ui/ShortCuts.h"
#include "vector/IEExtendedObject.h"
#include "vector/IEVObject.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TIEEdit;
class TIETextControl;
class TTimer;

// The character format at the memo caret as the application sees it.
class TIEMemoEditCharInfo {
public:
    TIEMemoEditCharInfo();
    ~TIEMemoEditCharInfo();
    TFont* Font() const { return font_.get(); }
    TIEAlignment Align = iejLeft;

private:
    std::unique_ptr<TFont> font_;
};

// ---- unit values -----------------------------------------------------------------------
inline constexpr char IEVMAGIC[] = "IEV";
inline constexpr char IEVVER = 'S';  // the stream version written
inline constexpr char IEVECTCLIPFORMAT_NAME[] = "IMAGEEN VECT";
// The clipboard format number of IEVECTCLIPFORMAT_NAME (0 until registered).
extern unsigned IEVECTCLIPFORMAT;
// The memo editor's shortcuts, by TIEMemoShortCut.
extern TShortCut iegMemoShortCuts[12];
// Called once by the image layer's start-up and tear-down.
void IEInitialize_ievect();
void IEFinalize_ievect();

// True when the stream holds "IEV" and a known version at its position (restored).
bool IETryIEV(TStream* stream);
// True when the stream holds an ALL container at its position (restored).
bool IETryALL(TStream* stream);

// Where RotateObject turns an object around.
enum TIERotateCenter : uint8_t { ierObject, ierImage };
PICTAVO_ENUM_INFO(TIERotateCenter, "ierObject", "ierImage")
// The predefined curves text can follow.
enum TIECurve : uint8_t { iecNone, iecEllipse, iecCosine, iecVertical, iecHorizontal, iecArc };
PICTAVO_ENUM_INFO(TIECurve, "iecNone", "iecEllipse", "iecCosine", "iecVertical", "iecHorizontal", "iecArc")

// ---- events ----------------------------------------------------------------------------
using TIEVNewObject = TClosure<void(TObject* Sender, int hobj)>;
using TIEUserSelectObject = TClosure<void(TObject* Sender, int hobj)>;
using TIEVObjectClickEvent = TClosure<void(TObject* Sender, int hobj)>;
using TIEVObjectMoveResizeEvent = TClosure<void(TObject* Sender, int hobj, int Grip, int& OffsetX, int& OffsetY)>;
using TIEMeasureHintEvent = TClosure<void(TObject* Sender, AnsiString& Text, double Value)>;
using TIEOnPresentMeasure = TClosure<void(TObject* Sender, AnsiString& Text, double Value, TIEVValType ValType)>;
using TIEVDragLenEndEvent = TClosure<void(TObject* Sender, double Value)>;
using TIEVObjectRegionSelectFail = TClosure<void(int x1, int y1, int x2, int y2)>;
using TIEVTextEditEvent = TClosure<void(TObject* Sender, int hobj, TObject* VisualObject)>;
using TIEDrawObjectEvent = TClosure<void(TObject* Sender, int hobj, TBitmap* destination, TRect destRect,
                                         bool drawingAlpha, bool& handled)>;

class TImageEnVect : public TImageEnView {
    PICTAVO_CLASS(TImageEnVect)
public:
    explicit TImageEnVect(TComponent* AOwner);
    ~TImageEnVect() override;

    // ==== object model (ievect_model.cpp) ================================================
    // The record of a handle: -1 the template, -2 the newest record, an index within the
    // array its record; anything else (-3, -4, out of range, -2 without objects) none.
    // Getters of a handle without a record answer the zero value, setters do nothing.
    TIEVObject* GetObj(int hobj);
    const TIEVObject* GetObj(int hobj) const;
    // Live objects (the length of the drawing order).
    int ObjectsCount() const { return int(order_.size()); }
    // Records in the array, dead slots included: the handle the next object gets.
    int ObjectsArrayCount() const { return int(objects_.size()); }

    TIEVObjectKind GetObjKind(int hobj) const;
    void SetObjKind(int hobj, TIEVObjectKind v);
    void GetObjRect(int hobj, TRect& rect) const;
    void SetObjRect(int hobj, const TRect& rect);
    int GetObjLeft(int hobj) const;
    void SetObjLeft(int hobj, int v);
    int GetObjTop(int hobj) const;
    void SetObjTop(int hobj, int v);
    int GetObjWidth(int hobj) const;
    void SetObjWidth(int hobj, int v);
    int GetObjHeight(int hobj) const;
    void SetObjHeight(int hobj, int v);
    TColor GetObjPenColor(int hobj) const;
    void SetObjPenColor(int hobj, TColor v);
    TPenStyle GetObjPenStyle(int hobj) const;
    void SetObjPenStyle(int hobj, TPenStyle v);
    int GetObjPenWidth(int hobj) const;
    void SetObjPenWidth(int hobj, int v);
    TColor GetObjBrushColor(int hobj) const;
    void SetObjBrushColor(int hobj, TColor v);
    TBrushStyle GetObjBrushStyle(int hobj) const;
    void SetObjBrushStyle(int hobj, TBrushStyle v);
    int GetObjTransparency(int hobj) const;
    void SetObjTransparency(int hobj, int v);
    TIERenderOperation GetObjBlendOperation(int hobj) const;
    void SetObjBlendOperation(int hobj, TIERenderOperation v);
    int GetObjLayer(int hobj) const;
    void SetObjLayer(int hobj, int v);
    bool GetObjAspectRatio(int hobj) const;
    void SetObjAspectRatio(int hobj, bool v);
    TIEVStyle GetObjStyle(int hobj) const;
    void SetObjStyle(int hobj, TIEVStyle v);
    void* GetObjUserData(int hobj) const;
    // The view owns the block (allocated with malloc) while its length is above 0.
    void SetObjUserData(int hobj, void* v);
    int GetObjUserDataLength(int hobj) const;
    void SetObjUserDataLength(int hobj, int v);
    int GetObjID(int hobj) const;
    void SetObjID(int hobj, int v);
    AnsiString GetObjName(int hobj) const;
    void SetObjName(int hobj, const AnsiString& v);
    AnsiString GetObjText(int hobj) const;
    // Drops carriage returns and the memo's character formats.
    void SetObjText(int hobj, const AnsiString& v);
    // Copies the font and takes its colour as the pen colour.
    void SetObjFont(int hobj, TFont* font);
    int GetObjFontHeight(int hobj) const;
    void SetObjFontHeight(int hobj, int v);
    AnsiString GetObjFontName(int hobj) const;
    // At most 31 bytes are kept, cut at a character boundary.
    void SetObjFontName(int hobj, const AnsiString& v);
    TFontStyles GetObjFontStyles(int hobj) const;
    void SetObjFontStyles(int hobj, TFontStyles v);
    double GetObjFontAngle(int hobj) const;  // degrees, counter-clockwise
    void SetObjFontAngle(int hobj, double v);
    TIEFontQuality GetObjFontQuality(int hobj) const;
    void SetObjFontQuality(int hobj, TIEFontQuality v);
    bool GetObjFontLocked(int hobj) const;
    void SetObjFontLocked(int hobj, bool v);
    TIEAlignment GetObjTextAlign(int hobj) const;
    void SetObjTextAlign(int hobj, TIEAlignment v);
    bool GetObjTextAutoSize(int hobj) const;
    void SetObjTextAutoSize(int hobj, bool v);
    bool GetObjTextEditable(int hobj) const;
    void SetObjTextEditable(int hobj, bool v);
    double GetObjTextCurveCharRot(int hobj) const;  // degrees
    void SetObjTextCurveCharRot(int hobj, double v);
    bool GetObjBoxHighLight(int hobj) const;
    void SetObjBoxHighLight(int hobj, bool v);
    TIEShape GetObjBeginShape(int hobj) const;
    void SetObjBeginShape(int hobj, TIEShape v);
    TIEShape GetObjEndShape(int hobj) const;
    void SetObjEndShape(int hobj, TIEShape v);
    int GetObjShapeWidth(int hobj) const;
    void SetObjShapeWidth(int hobj, int v);
    int GetObjShapeHeight(int hobj) const;
    void SetObjShapeHeight(int hobj, int v);
    TColor GetObjLabelBrushColor(int hobj) const;
    void SetObjLabelBrushColor(int hobj, TColor v);
    TBrushStyle GetObjLabelBrushStyle(int hobj) const;
    void SetObjLabelBrushStyle(int hobj, TBrushStyle v);
    TIELabelPos GetObjLabelPos(int hobj) const;
    void SetObjLabelPos(int hobj, TIELabelPos v);
    TIELabelBorder GetObjLabelBorder(int hobj) const;
    void SetObjLabelBorder(int hobj, TIELabelBorder v);
    double GetObjArcStartingAngle(int hobj) const;  // radians
    void SetObjArcStartingAngle(int hobj, double v);
    double GetObjArcEndingAngle(int hobj) const;
    void SetObjArcEndingAngle(int hobj, double v);
    bool GetObjBitmapBorder(int hobj) const;
    void SetObjBitmapBorder(int hobj, bool v);
    TIEUnits GetObjRulerUnit(int hobj) const;
    void SetObjRulerUnit(int hobj, TIEUnits v);
    TIEVRulerType GetObjRulerType(int hobj) const;
    void SetObjRulerType(int hobj, TIEVRulerType v);
    bool GetObjPolylineClosed(int hobj) const;
    void SetObjPolylineClosed(int hobj, bool v);
    TColor GetObjMemoBorderColor(int hobj) const;
    void SetObjMemoBorderColor(int hobj, TColor v);
    TPenStyle GetObjMemoBorderStyle(int hobj) const;
    void SetObjMemoBorderStyle(int hobj, TPenStyle v);
    bool GetObjMemoHasBitmap(int hobj) const;
    void SetObjMemoHasBitmap(int hobj, bool v);
    double GetObjMemoMarginLeft(int hobj) const;
    void SetObjMemoMarginLeft(int hobj, double v);
    double GetObjMemoMarginTop(int hobj) const;
    void SetObjMemoMarginTop(int hobj, double v);
    double GetObjMemoMarginRight(int hobj) const;
    void SetObjMemoMarginRight(int hobj, double v);
    double GetObjMemoMarginBottom(int hobj) const;
    void SetObjMemoMarginBottom(int hobj, double v);
    TBrushStyle GetObjMemoCharsBrushStyle(int hobj) const;
    void SetObjMemoCharsBrushStyle(int hobj, TBrushStyle v);
    int GetObjMemoLineSpace(int hobj) const;
    void SetObjMemoLineSpace(int hobj, int v);
    int GetObjMemoFixedHeight(int hobj) const;
    void SetObjMemoFixedHeight(int hobj, int v);  // never repaints
    // The object's own shadow settings, changed in place; null without a record.
    TIEVSoftShadow* GetObjSoftShadow(int hobj);
    TIEExtendedObject* GetObjExtendedObject(int hobj);

    // The handle at that place of the selection; 0 when out of range.
    int GetSelObjects(int index) const;
    int SelObjectsCount() const { return int(selected_.size()); }
    bool IsSelObject(int hobj) const;
    // -2 means the newest object; when hobj is selected, takes it out (keeping the order of
    // the others) and raises OnSelectObject.
    void UnSelObject(int hobj);
    // Frees the template's extended object and gives it a new one of the class registered
    // under className (none when unknown).
    void SetExtendedObjectToPut(const AnsiString& className);
    TIEMouseInteractVt GetMouseInteract() const { return mouseInteractVt_; }
    bool ZoomObjectsWidth() const { return zoomObjectsWidth_; }
    void SetZoomObjectsWidth(bool v);

    // ==== store, bitmaps, drawing order (ievect_store.cpp) ===============================
    // A copy of the template, repainted; the handle.
    int AddNewObject();
    int AddNewObject(TIEVObjectKind kind, const TRect& rect, TColor color);
    // A deep copy of source, put in front; no repaint, no event.
    int AddVObject(const TIEVObject& source);
    // hobj, or -9 for every selected object.
    void RemoveObject(int hobj);
    // Every object and every shared bitmap but the template's.
    void RemoveAllObjects();
    void RemoveVObjData(TIEVObject& obj);
    void RemoveMemoTextData(TIEVObject& obj);
    // Takes hobj out of the drawing order only.
    void RemoveVObject(int hobj);

    TIEBitmap* GetBitmap(int index);
    TIEBitmap* GetBitmapAlpha(int index);
    int BitmapsCount() const { return int(bitmaps_.size()); }
    int GetBitmapRefCount(int index) const;
    // The highest entry equal in pixels to bitmap; -1 when none.
    int FindBitmap(const TIEBitmap* bitmap) const;
    int AllocBitmap();
    void FreeBitmap(int index);
    void SetObjBitmapNU(int hobj, const TIEBitmap* bitmap);
    void SetObjBitmapIdxNU(int hobj, int index);
    void SetObjBitmap(int hobj, const TIEBitmap* bitmap);
    TIEBitmap* GetObjBitmap(int hobj);
    void ObjSetTBitmap(int hobj, TBitmap* bitmap);
    TIEBitmap* GetObjBitmapAlpha(int hobj);
    void SetObjBitmapAlpha(int hobj, const TIEBitmap* alpha);
    // A width x height picture of a system icon (32512 application, 32513 error, 32514
    // question, 32515 warning, 32516 information).
    void SetObjBitmapICO(int hobj, int iconId, int width, int height);
    bool SetObjBitmapFromFile(int hobj, const AnsiString& fileName);
    bool SetObjBitmapFromStream(int hobj, TStream* stream, TIOFileType fileType);
    // Compacts the shared bitmap table and renumbers the references.
    void PackBMP();

    void AddPolyLinePoint(int hobj, int x, int y);
    void SetObjPolylinePoints(int hobj, std::span<const TPoint> points);
    // The point mapped to the current rectangle; (-1, -1) beyond the count.
    TPoint GetObjPolylinePoints(int hobj, int index) const;
    int GetObjPolylinePointsCount(int hobj) const;
    void ObjResetPolylinePoints(TIEVObject& obj);
    // Current rectangle size over base rectangle size (1 where the base extent is 0).
    void CalcZxZyPolyline(const TIEVObject& obj, double& fx, double& fy) const;

    int GetObjFromIndex(int position) const;
    int GetIndexFromObj(int hobj) const;
    void ReInsertVObject(int hobj, int position);
    // Moves hobj (-9: each selected one) in front of ref; ref -2: one step; other
    // negative refs: to the very front.
    void SetObjFrontOf(int hobj, int ref);
    void SetObjBackTo(int hobj, int ref);
    // The frontmost object with that name (case-sensitive) or ID; -1 when none.
    int GetObjFromName(const AnsiString& name) const;
    int GetObjFromID(int id) const;
    TRect GetObjectsExtents() const;
    bool AllObjectsHidden() const { return allObjectsHidden_; }
    void SetAllObjectsHidden(bool v);
    static int CountAnglePoints(std::span<const TPoint> points);

    // ==== events, extended objects, small queries (ievect_events.cpp) ====================
    bool ObjIsVisible(int hobj);
    // Exactly three points (the vertex second); raises Exception otherwise.
    void SetObjAnglePoints(int hobj, std::span<const TPoint> points);
    TPoint GetObjAnglePoints(int hobj, int index) const;
    TPicture* ObjGripImage() const { return gripImage_.get(); }
    void SetObjGripImage(TPicture* picture);

    // ==== object stream (ievect_stream.cpp) ==============================================
    // hobj >= 0: that object; -3 and -4: every object in drawing order; else nothing.
    void SaveObj(TStream* stream, int hobj);
    // One record of that version; the handle, or -4 for a group. withBitmaps false leaves
    // the bitmap index -1 (the caller attaches the bitmap).
    int ReadObj(TStream* stream, unsigned char version, bool withBitmaps);
    void SaveToStreamIEV(TStream* stream, int hobj = IEV_ALL);
    // False when the data is no IEV block of a known version (4 bytes consumed). A damaged
    // block raises EIEVStreamError; the objects read before it stay. After a good read the
    // stream lies behind the block's announced length.
    bool LoadFromStreamIEV(TStream* stream, bool append = false);
    void SaveToFileIEV(const AnsiString& fileName, int hobj = IEV_ALL);
    bool LoadFromFileIEV(const AnsiString& fileName, bool append = false);

    // ==== TIFF and ALL container (ievect_tiff.cpp) =======================================
    void SaveObjectsToTIFF(const AnsiString& fileName, int page);
    // Replaces the objects by those of the page's tag 40101. False (objects unchanged)
    // without the tag or when the file cannot be read; false too when the block is damaged,
    // with the objects read before the damage kept. LastObjectsError tells why.
    bool LoadObjectsFromTIFF(const AnsiString& fileName, int page);
    const AnsiString& LastObjectsError() const { return lastObjectsError_; }
    void SaveToStreamAll(TStream* stream, int layersFormat);
    bool LoadFromStreamAll(TStream* stream);
    void SaveToFileAll(const AnsiString& fileName, int layersFormat);
    bool LoadFromFileAll(const AnsiString& fileName);

    // ==== drawing (ievect_draw.cpp) ======================================================
    // Object hobj, or every object (-3) in drawing order. toBitmap: bitmap coordinates,
    // no visibility test. layer -1: every layer. destIE with an alpha channel receives the
    // objects' alpha too.
    void DrawObjects(bool toBitmap, TBitmap* dest, bool antialias, int hobj, int layer, TIEBitmap* destIE);
    bool DrawObject(TIEVObject& obj, int hobj, TBitmap* dest, bool checkBounds, bool toScreen, TIEBitmap* destIE,
                    int multiplier, bool drawingAlpha, int layer);
    void DrawLineShape(TIEVObject& obj, TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEShape shape, int w,
                       int h, TRect& bounds);
    void DrawBitmapObject(TBitmap* dest, TIEVObject& obj, int x1, int y1, int x2, int y2, TIEBitmap* destIE,
                          int penWidth);
    void DrawPolylinePoints(TCanvas* canvas);
    int AdjustCoords(TIEVObject& obj, int& x1, int& y1, int& x2, int& y2, int& x2n, int& y2n, double zoomX,
                     double zoomY);
    // Drawing with bitmap coordinates into one band of a picture: the band's first row is
    // picture row top, and what the whole picture's size decides (ends far outside brought
    // in, a bitmap object zoomed far in cut to what shows) is decided for pictureHeight rows,
    // so that the bands drawn one after another hold what the whole picture drawn at once
    // holds. DrawBand(0, -1) (the default) draws a whole picture.
    void SetDrawBand(int top, int pictureHeight);
    // The rows beyond a band from which the objects can still change the band's pixels (how
    // far a soft shadow reaches): a band is drawn with that many rows more on each side.
    int DrawReach() const;
    // Gives back the scratch bitmaps of drawing, as large as the last destination.
    void ReleaseDrawScratch();
    // The rows of the picture in the coordinates of the destination being drawn.
    int PictureTop() const;
    int PictureBottom(int destHeight) const;
    bool ObjAntialias() const { return objAntialias_; }
    void SetObjAntialias(bool v);
    // Marks that the view draws its objects without anti-aliasing for speed while the user
    // works; a final render gives it the saving quality first. Only a mark: drawing ignores it.
    bool DrawsWithoutAntialias() const { return drawsWithoutAntialias_; }
    void SetDrawsWithoutAntialias(bool v) { drawsWithoutAntialias_ = v; }
    TResampleFilter BitmapResampleFilter() const { return bitmapResampleFilter_; }
    void SetBitmapResampleFilter(TResampleFilter v);
    virtual void SetObjGraphicRender(bool v);

    // ==== text drawing (ievect_text.cpp) =================================================
    void DrawObjectText(TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEVObject& obj, int hobj, double zoomX,
                        double zoomY, bool drawingAlpha, TRect& bounds, int penWidth);
    void DrawObjectLineLabel(TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEVObject& obj, double zoomX,
                             double zoomY, TRect& bounds);
    AnsiString GetMemoFormattedString(int hobj);
    // Gives a memo control the object's look at that zoom (1 = 100 %).
    void SetupMemo(TIETextControl& memo, const TIEVObject& obj, double zoom, int penWidth);
    virtual TIEFontQuality DisplayConvertFontQuality(TIEFontQuality quality) { return quality; }

    // ==== painting, flattening, coordinates, copying (ievect_paint.cpp) ==================
    void DrawObjectsToBitmapEx(TIEBitmap* bitmap, bool antialias, int hobj, int layer, bool useAlpha, bool trueColor);
    void DrawObjectsToBitmap(TIEBitmap* bitmap, bool antialias, bool useAlpha = false, bool trueColor = true);
    void DrawOneObjectToBitmap(int hobj, TIEBitmap* bitmap, bool antialias, bool useAlpha = false,
                               bool trueColor = true);
    // Burns hobj (-9: the selected ones, -3: all) into the view's image.
    void CopyObjectToBack(int hobj, bool antialias, bool useAlpha = false, bool trueColor = true);
    void CopyObjectsToBack(bool antialias, bool useAlpha = false, bool trueColor = true);
    void VPaintTo(TBitmap* bitmap);
    void ObjLockPaint() { ++paintLock_; }
    void ObjUnLockPaint() { --paintLock_; }
    int VXBmp2Scr(int x, int layer) const;
    int VYBmp2Scr(int y, int layer) const;
    int VXScr2Bmp(int x, int layer) const;
    int VYScr2Bmp(int y, int layer) const;
    int VXBmp2Scr(int x, bool toScreen, int layer, int multiplier) const;
    int VYBmp2Scr(int y, bool toScreen, int layer, int multiplier) const;
    void VGetLayerCoords(int& x, int& y, int& width, int& height, int layer) const;
    int VFindLayerAt(int x, int y, bool flag = true);
    int CopyObjectTo(int hobj, TImageEnVect* dest);
    void CopyAllObjectsTo(TImageEnVect* dest);
    void CopySelectedObjectsTo(TImageEnVect* dest);
    void Assign(TPersistent* Source) override;
    void MouseStableTimerEvent(TObject* Sender);
    void Update() override;
    void ViewChange(int change) override;
    void PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* updateRect, bool drawBackground,
                   bool drawGadgets) override;
    // The objects in the processor's undo list: an IEV block of all objects.
    void SaveObjectsUndo(TStream* stream) override;
    void LoadObjectsUndo(TStream* stream) override;
    // A step of the objects that the application stores during a gesture (before the first
    // change it reports) stands for the gesture, which then stores no second step.
    void DoSaveUndo(TIEUndoSource source) override;

    // ==== selection, grips and hit testing (ievect_select.cpp) ============================
    void AddSelObject(int hobj);
    void AddSelObjectEx(int hobj);  // with OnSelectObject
    void AddSelObjectNS(int hobj);  // no event, no repaint, no duplicate check
    void UnSelAllObjects();
    void UnSelAllObjectsNU();       // no repaint
    // Every selectable object, wherever it lies.
    void SelAllObjects();
    // Adds (no event) each object (-3: every object) lying wholly inside the bitmap rectangle.
    void SelInRect(int hobj, int x1, int y1, int x2, int y2);
    TRect GetSelectedObjectsRect() const;
    // The object nearest to screen point (x, y), or -3; distance in bitmap pixels.
    int FindNearObj(int x, int y, bool onlySelectable, double& distance);
    int FindObjectAt(int x, int y, double& distance);
    // Distance from bitmap point (x, y): 0 on the object (and inside filled shapes).
    double CalcDistPtObj(TIEVObject* obj, int x, int y);
    double CalcDistPtBitmap(TIEVObject* obj, int x, int y);
    // The selection position of the first selected object with a grip under screen point
    // (x, y), and the grip; -4 and iegrNone when none.
    int FindSelGrip(int x, int y, TIEVGripping& grip);
    bool InGrip(int gripX, int gripY, int x, int y) const;
    // shape 0: a grip (circle or square), 1: the diamond of the centre grip.
    void DrawGrip(TCanvas* canvas, TIECanvas* gdiCanvas, int x, int y, int shape);
    void DrawObjectGrips(TCanvas* canvas, TIEVObject& obj);
    void DrawSelGrips(TCanvas* canvas);
    // The selection a click at screen point (x, y) makes.
    void MouseSelect(TShiftState shift, int x, int y, bool onMouseDown);
    TPen* GripPen() const { return gripPen_.get(); }
    TBrush* GripBrush() const { return gripBrush_.get(); }

    // ==== mouse creation and editing (ievect_mouse.cpp) ==================================
    // Ends any in-place text editing and the current mouse interaction; objects already
    // added while being built stay.
    void CancelInteracts();
    void SetMouseInteract(TIEMouseInteract v) override;
    void TranslateObject(int hobj, int dx, int dy);
    void ChangeObjectCoor(int hobj, int dLeft, int dTop, int dRight, int dBottom, bool keepAspect,
                          TIEVGripping grip);
    void CheckClosePolyline(int hobj);
    // A point (or segment) of the single selected polyline near screen point (x, y); -1.
    int FindPolylinePoint(int x, int y);
    int FindPolylineIntraPoint(int x, int y);
    void SubMouseMoveScroll(int dx, int dy) override;
    // The outline of previews while creating objects (pmNot: drawn twice it erases).
    TPen* RubberPen() const { return rubberPen_.get(); }
    virtual void DrawLineInserting(bool erase);
    virtual void DrawBoxInserting(bool erase);
    virtual void DrawEllipseInserting(bool erase);
    virtual void DrawRulerInserting();
    virtual void DrawAngleInserting();

    // ==== measure modes and hint (ievect_measure.cpp) ====================================
    void SetDPIX(int v) override;
    void SetDPIY(int v) override;
    void SetScaleFromPixels(int pixels, double value);
    void SetScaleFromSelectionLen(double value);
    // Length of the view's polygon selection in MUnit.
    double GetSelectionLen();
    void UpdateHint(int x, int y);
    void HintRestore();
    // x or y -1000000: the last hint position.
    void HintShow(int x, int y);
    bool HintVisible() const { return hintVisible_; }
    const AnsiString& HintText() const { return hintText_; }
    double LastMeasure() const { return lastMeasure_; }

    // ==== object clipboard (ievect_clipboard.cpp) ========================================
    void ObjCopyToClipboard();
    void ObjCutToClipboard();
    // dx, dy move the pasted objects; -1 in either: no offset (an image is centred). A clip
    // that cannot be read changes nothing.
    void ObjPasteFromClipboard(int dx, int dy);
    // The same from the bytes of an object clip; false (nothing changed) when they are damaged.
    bool ObjPasteFromBlock(const std::string& block, int dx, int dy);
    bool ObjIsClipboardAvailable(bool allowImage);

    // ==== in-place text editing (ievect_textedit.cpp) ====================================
    void SetObjTextEditMode(int hobj);
    int GetObjTextEditMode() const { return textEditing_; }
    bool IsEditMode() const { return textEditing_ >= 0; }
    void ActivateTextEdit();
    void RemoveTextEdit();
    void TextEditOnChange(TObject* sender);
    void TextEditKeyDown(TObject* sender, Word& Key, TShiftState Shift);
    void MemoEditKeyDown(TObject* sender, Word& Key, TShiftState Shift);
    // A memo without a fixed height grows downwards to hold its text as it is typed: the size it
    // was drawn with is the least it keeps. Grown past the image's bottom, it moves up (no
    // higher than the image's top) so that its text stays on the image.
    void MemoEditOnChange(TObject* sender);
    // Fits a straight text object's rectangle to its text.
    void StretchTextRect(int hobj);
    void StretchTextRectEx(TCanvas* canvas, TIEVObject& obj);
    // A new object the caller frees: the memo caret's format, or a default font.
    TIEMemoEditCharInfo* MemoEditingGetCharInfo();
    void MemoEditingSetCharInfo(TIEMemoEditCharInfo* info);
    TNotifyEvent GetOnTextEditCursorMoved();
    void SetOnTextEditCursorMoved(TNotifyEvent v);
    TIEEdit* TextEditor();
    TIETextControl* MemoEditor();

    // ==== object undo (ievect_undo.cpp) ==================================================
    // Saves an object undo step now when ObjAutoUndo is on: into the processor's list
    // (ieumShared) or the view's own (ieumSeparated).
    void DoObjSaveUndo();
    // Appends a snapshot of all objects to the own undo list (at most ObjUndoLimit kept).
    void ObjSaveUndo();
    // Restores the snapshot index steps back from the newest (0); it stays in the list.
    void ObjUndoAt(int index);
    void ObjUndo() { ObjUndoAt(0); }
    void ObjClearUndo();  // the newest
    void ObjClearAllUndo();
    bool GetObjCanUndo() const { return !objUndo_.empty(); }
    int GetObjUndoCount() const { return int(objUndo_.size()); }

    // ==== measures, rulers and angles (ievect_ruler.cpp) =================================
    // Measure units per bitmap pixel in x and y: from DPIX and DPIY for real-world units,
    // times the scale.
    void CalcCoef(double& cx, double& cy, TIEUnits unit) const;
    // A measure as text: fixed-point with FloatPrecision and FloatDigits.
    AnsiString FormatMeasure(double value) const;
    // The angle of an angle object in degrees (0 up to 360); 0 unless all three points are set.
    double GetAngleValue(int hobj) const;
    bool ObjRulerQuoteHorizon() const { return rulerQuoteHorizon_; }
    void SetObjRulerQuoteHorizon(bool v);
    bool ObjAngleShowSmall() const { return angleShowSmall_; }
    void SetObjAngleShowSmall(bool v);

    // ==== polygon geometry and measures (ievect_geometry.cpp) ============================
    // Measures are in MUnit; centroids in bitmap pixels.
    // The rectangle becomes the box of the points as mapped now, the base rectangle the box
    // of the stored points.
    void RecalcPolylineBox(TIEVObject& obj);
    double GetPolylineLen(int hobj) const;  // open: no closing segment
    double GetObjDiagLen(int hobj) const;
    double GetPolylineArea(int hobj) const;  // closed
    TPoint GetPolylineCentroid(int hobj) const;
    double GetSelectionArea();
    TPoint GetSelectionCentroid();
    // Reduces a polyline to at most maxPoints points (always one pass that drops
    // duplicates); below 2 it is left as it is.
    void SimplifyPolygon(int hobj, int maxPoints);
    // Straightens the one-pixel staircase of a traced outline; false (points kept) when the
    // result would be degenerate or not shorter.
    bool RemovePolygonJaggedEdges(int hobj);
    // A closed polyline around the magic-wand region under screen point (x, y); -1 when none.
    int CreatePolygonFromEdge(int x, int y, bool maxFilter, int tolerance);
    // Closed polylines around the islands of the selection; the number made.
    int CreatePolygonsFromSelection();
    // A bitmap object of the selected pixels, alpha from the mask, feathered over feather
    // pixels and optionally smoothed; -1 without a selection.
    int CreateImageFromSelectedArea(int feather, bool smooth);

    // ==== rotation and text curves (ievect_rotate.cpp) ===================================
    // Counter-clockwise by angle degrees; hobj -9 turns every selected object. No undo step.
    void RotateObject(int hobj, double angle, TIERotateCenter center);
    void RotateAllObjects(double angle, TIERotateCenter center);
    // ierImage has a centre only for 90, 180 and 270 degrees; otherwise cx, cy stay as given.
    void CalcRotateValues(const TIEVObject& obj, double angle, TIERotateCenter center, int& cx, int& cy,
                          double& sinA, double& cosA) const;
    void RotateObjectEx(TIEVObject& obj, double angle, double sinA, double cosA, int cx, int cy);
    void SetObjTextCurve(int hobj, double x, double y);
    void SetObjTextCurveShape(int hobj, TIECurve shape, int startAngle, bool reverse);
    // False (curve unchanged) unless hpolyline is a polyline whose base box has both extents.
    bool SetObjTextCurveFromPolyline(int hobj, int hpolyline);

    // ==== DXF import (ievect_dxf.cpp) ====================================================
    // Lines, circles and arcs of an ASCII DXF drawing, fitted to the image. False when the
    // file cannot be read or holds a bad value (LastObjectsError tells which); objects added
    // before the bad value stay.
    bool ImportDXF(const AnsiString& fileName);
    bool ImportDXFText(const std::string& text);

    // ==== settings ======================================================================
    TIEMouseInteractVt MouseInteractVt() const { return mouseInteractVt_; }
    virtual void SetMouseInteractVt(TIEMouseInteractVt v);
    TIEUnits MUnit() const { return mUnit_; }
    void SetMUnit(TIEUnits v);
    int FloatDigits() const { return floatDigits_; }
    void SetFloatDigits(int v);
    int FloatPrecision() const { return floatPrecision_; }
    void SetFloatPrecision(int v);
    double Scale() const { return scale_; }
    void SetScale(double v);

    bool ShareBitmaps = true;
    int ObjUndoLimit = 1;
    bool ObjAutoUndo = false;
    TIEVUndoMode ObjUndoMode = ieumSeparated;
    bool SelectOnMouseDown = true;
    bool MeasureLiveSegment = true;
    int SelectDistanceLimit = -1;
    int MoveGrabDistance = 1;
    int GripHalfSize = 5;
    bool GripRound = true;
    bool CentreGrip = false;
    bool HitInsideClearShapes = false;
    bool BitmapAlphaHit = true;
    bool LayerAnchored = true;
    bool StampCentred = false;
    // While OnNewObject runs: the object was put by a click, at the template's size.
    bool NewObjectStamped() const { return newObjectStamped_; }
    bool MoveOutsideImage = true;
    bool RubberBandSelect = true;
    bool EditTextOnCreate = true;
    TIEPolylineEndingMode PolylineEnding = ieemDoubleClick;
    TIEPolylineClosingMode PolylineClosing = iecmManual;
    bool PolylinePointsOutside = false;
    // While set (and FastDragEnable), drawing skips antialiasing and compositing.
    bool FastDrag = false;
    bool FastDragEnable = true;

    // ==== published events ===============================================================
    TNotifyEvent OnSelectObject;
    TIEUserSelectObject OnUserSelectObject;
    TIEUserSelectObject OnUserDeselectObject;
    TIEMeasureHintEvent OnMeasureHint;
    TIEOnPresentMeasure OnPresentMeasure;
    TIEVDragLenEndEvent OnDragLenEnd;
    TNotifyEvent OnVectorialChanged;
    TNotifyEvent OnBeforeVectorialChanged;
    TIEVNewObject OnNewObject;
    TIEVNewObject OnNewObjectPre;
    TIEVObjectRegionSelectFail OnObjectRegionSelectFail;
    TIEVObjectMoveResizeEvent OnObjectMoveResize;
    TIEVObjectClickEvent OnObjectClick;
    TIEVObjectClickEvent OnObjectDblClick;
    TIEVObjectClickEvent OnObjectOver;
    TKeyEvent OnTextKeyDown;
    TNotifyEvent OnActivateTextEdit;
    TNotifyEvent OnDeactivateTextEdit;
    TIEVTextEditEvent OnTextEdit;
    TIEDrawObjectEvent OnBeforeDrawObject;
    TIEDrawObjectEvent OnAfterDrawObject;

    // ==== event raisers (ievect_events.cpp) ==============================================
    virtual void DoVectorialChanged();
    virtual void DoBeforeVectorialChange();
    virtual void DoNewObject(int hobj);
    virtual void DoNewObjectPre(int hobj);
    virtual void DoUserSelectObject(int hobj);
    virtual void DoUserDeselectObject(int hobj);
    virtual void DoObjectClick(int hobj);
    virtual void DoObjectDblClick(int hobj);
    virtual void DoObjectOver(int hobj);
    virtual void DoObjectMoveResize(int hobj, TIEVGripping grip, int& offsetX, int& offsetY);
    // Set by DoVectorialChanged; object undo reads and clears it.
    bool ObjChanged() const { return changed_; }
    void SetObjChanged(bool v) { changed_ = v; }

protected:
    // ---- view hooks (ievect_paint.cpp) ----
    void Paint() override;
    void AfterDrawLayer(int layer, TIEBitmap* bitmap, const TRect& rect) override;
    // A new size ends any interaction with the objects.
    void Resize() override;
    // ---- mouse and keys (ievect_mouse.cpp) ----
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The last press lay on the area of its layer, not beside it.
    bool PressOnLayer() const;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // Arrow keys stay with the view (extended objects get them) instead of moving the focus.
    bool WantsKey(Word Key) const override;
    void DoEnter() override;
    void DoExit() override;
    // Ends text editing while the editors still exist.
    void BeforeDestruction() override;

    // Rulers and angle objects with their measures (ievect_ruler.cpp); length -1: measured
    // from the end points.
    virtual void DrawRuler(TIECanvas* canvas, double length, int x1, int y1, int x2, int y2, TIEUnits unit,
                           TColor color, int penWidth, TIEVRulerType rulerType, double invZoomX, double invZoomY,
                           TRect& bounds, const LOGFONTA& font);
    virtual void DrawAngle(TIECanvas* canvas, const TPoint points[3], TColor color, int penWidth, TRect& bounds,
                           bool toScreen, int multiplier, double invZoomX, double invZoomY, const LOGFONTA& font,
                           int layer);
    virtual void UpdateTextEdit();
    // One object through the work bitmap: drawn, given its alpha (and shadow), composited.
    void DrawComposited(TIEVObject& obj, int hobj, bool toBitmap, TBitmap* dest, int layer, TIEBitmap* destIE);
    // A highlighter box: the pixels under it ANDed with the colour.
    void DrawHighlight(TBitmap* dest, TIEBitmap* destIE, int x1, int y1, int x2, int y2, TColor color,
                       bool drawingAlpha);

    // Repaints unless hobj is the template.
    void UpdateFor(int hobj);
    void MoveInOrder(int hobj, int ref, bool front);

    // ---- state ----
    std::deque<TIEVObject> objects_;          // by handle; dead slots stay
    std::vector<int> order_;                  // drawing order, back to front
    TIEVObject template_;
    std::vector<int> selected_;               // in the order of selection
    struct SharedBitmap {
        std::unique_ptr<TIEBitmap> bitmap;    // null: a free entry
        int refCount = 0;
    };
    std::vector<SharedBitmap> bitmaps_;
    int textEditing_ = -1;                    // handle edited in place
    int insertingKind_ = 0;
    TIEVGripping currentGrip_ = iegrNone;
    int mouseOverObject_ = -1;
    AnsiString extendedClassToPut_;
    bool changed_ = false;
    bool beforeChangeMarked_ = false;
    bool undoSaved_ = false;
    bool moving_ = false;
    bool graphicRender_ = false;
    int paintLock_ = 0;
    std::unique_ptr<TTimer> mouseStableTimer_;
    std::unique_ptr<TIEBitmap> workBitmap_;   // objects drawn off screen for compositing
    std::unique_ptr<TBitmap> alphaDraw_;      // their alpha pass, in grey levels
    TColor workFill_ = clNone;                // the work bitmap's colour where nothing is drawn
    int formattedStringFor_ = -1;             // memo whose laid-out text is being asked for
    AnsiString formattedString_;
    bool drawToScreen_ = true;                // the object being drawn goes to the screen
    int drawMultiplier_ = 1;
    int bandTop_ = 0;                         // SetDrawBand
    int bandPictureHeight_ = -1;
    bool compositing_ = false;                // drawing into the work bitmap: alpha carries opacity
    std::vector<std::unique_ptr<TMemoryStream>> objUndo_;  // oldest first
    std::unique_ptr<TIETextControl> memoPainter_;  // draws memos

    // Selection and mouse gestures (ievect_select.cpp, ievect_mouse.cpp).
    std::unique_ptr<TPen> gripPen_, rubberPen_;
    std::unique_ptr<TBrush> gripBrush_;
    TPoint anchor_, current_, lastMouse_;     // screen points of the gesture
    int pressLayer_ = 0;
    int polylineBuilding_ = -1, angleBuilding_ = -1;
    bool newObjectStamped_ = false;
    TPoint lastPolyPoint_;
    int dragX_ = 0, dragY_ = 0;                // accumulated drag in bitmap pixels
    int pickedPoint_ = -1, pickedSegment_ = -1;
    bool dblClick_ = false, clickedSelected_ = false;
    // Measure hint (ievect_measure.cpp).
    bool hintVisible_ = false;
    TPoint hintPos_;
    TPoint hintBox_;                           // where the box went, for restoring
    std::unique_ptr<TBitmap> hintBackup_;
    AnsiString hintText_;
    double lastMeasure_ = 0;
    // In-place editors (ievect_textedit.cpp).
    // Children of the view: the view frees them with its other child controls.
    TIEEdit* textEdit_ = nullptr;
    TIETextControl* memoEdit_ = nullptr;
    bool destroying_ = false;
    // Undo of a gesture: the objects at the press, committed only when it changed them.
    std::unique_ptr<TMemoryStream> gestureUndo_;
    TMemoryStream* undoSource_ = nullptr;     // what SaveObjectsUndo hands the processor
    AnsiString editTextBefore_;               // the edited object's text when editing began
    std::vector<int32_t> memoIndex_;          // the edited memo's character index, given back when it ends
    void InitInteraction();  // pens, brushes and editors of the interaction parts
    void BeginGestureUndo();
    void EndGestureUndo();
    // The objects now, when ObjAutoUndo would keep them; CommitUndo stores such a snapshot
    // as the next undo step.
    std::unique_ptr<TMemoryStream> UndoSnapshot();
    void CommitUndo(std::unique_ptr<TMemoryStream> snapshot);
    void PushObjUndo(std::unique_ptr<TMemoryStream> snapshot);
    // The pasted objects replace the selection, as one undo step (before: the objects
    // before the paste).
    void ReplaceSelectionBy(const std::vector<int>& pasted, std::unique_ptr<TMemoryStream> before);

private:
    // Stream reading support (ievect_stream.cpp).
    int ReadObjAt(TStream* stream, unsigned char version, bool withBitmaps, int depth);
    int readBitmapBase_ = 0;                  // table index of the stream's first bitmap
    int readBitmapCount_ = -1;                // entries the stream brought; -1: the whole table

    TIEMouseInteractVt mouseInteractVt_;
    TIEUnits mUnit_ = ieuPIXELS;
    int floatDigits_ = 2;
    int floatPrecision_ = 15;
    double scale_ = 1.0;
    bool zoomObjectsWidth_ = true;
    TResampleFilter bitmapResampleFilter_ = rfNone;
    bool rulerQuoteHorizon_ = true;
    bool angleShowSmall_ = false;
    bool objAntialias_ = true;
    bool drawsWithoutAntialias_ = false;
    bool allObjectsHidden_ = false;
    std::unique_ptr<TPicture> gripImage_;
    AnsiString lastObjectsError_;
};

// A damaged object stream.
PICTAVO_EXCEPTION(EIEVStreamError, EStreamError);
