#pragma once
// The freehand overlay: a frozen picture of the primary monitor on which the user draws a
// lasso with a mouse button held; releasing the left button cuts out what the path encloses
// (winding rule), cropped to the path's bounding box, black outside the shape. Coordinates
// are pixels of the frozen picture: the primary monitor need not start at 0,0.

#include "capture/CaptureOverlay.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class TBitmap;

class TCaptureFreehandForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureFreehandForm)
public:
    explicit TCaptureFreehandForm(TComponent* AOwner);
    ~TCaptureFreehandForm() override;

    TBitmap* ResultBitmap() const { return result_.get(); }

    bool Drawing() const { return drawing_; }
    // The recorded path, in overlay coordinates until the release shifts it to the cut-out.
    const std::vector<TPoint>& Path() const { return path_; }
    // Smallest x, smallest y, largest x, largest y of the path.
    TRect BoundingBox() const { return box_; }

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ShowHintText(const AnsiString& text);

    std::unique_ptr<TBitmap> result_;
    std::unique_ptr<TBitmap> clean_;
    bool drawing_ = false;
    TRect box_{1000000, 1000000, 0, 0};
    std::vector<TPoint> path_;
    TRect screen_;
};

extern TCaptureFreehandForm* CaptureFreehandForm;
