#pragma once
// A list of equally sized images, each a colour bitmap with a mask (mask pixels that are
// white are transparent) or with an alpha channel of its own (AddAlpha: icons with soft
// edges keep them).

#include "platform/core/Component.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class QImage;
class TBitmap;
class TCanvas;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
PICTAVO_ENUM_INFO(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
enum TImageType { itImage, itMask };
PICTAVO_ENUM_INFO(TImageType, "itImage", "itMask")

class TImageList : public TComponent {
    PICTAVO_CLASS(TImageList)
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size clears the list, as in the class library.
    void SetWidth(int v);
    void SetHeight(int v);
    void SetSize(int width, int height);
    int Count() const { return int(images_.size()); }

    // Adds the image (and its mask; null mask: every pixel opaque), cut into as many images
    // as fit side by side. The index of the first, -1 when the image is empty.
    int Add(TBitmap* image, TBitmap* mask);
    // Pixels of maskColor become transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    // The image's fourth byte is its alpha (0 transparent, 255 opaque, not premultiplied).
    int AddAlpha(TBitmap* image);
    // Adds one image of the list's size: the source's image index scaled into rect (pixel
    // for pixel, as a stretch draws), its transparency kept; -1 when there is no such image.
    // The source may be the list itself. A picture taken whole at the same size is shared
    // with the source, not copied: lists hold their pictures read-only.
    int AddFrom(TImageList* source, int index, const TRect& rect);
    void Delete(int index);
    void Clear();
    void Replace(int index, TBitmap* image, TBitmap* mask);

    // Draws image index with its mask; a disabled image is drawn greyed.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
              bool enabled = true);
    // Sizes image to the list's size and puts image index into it on the list's BkColor.
    bool GetBitmap(int index, TBitmap* image);
    // Image index as it is drawn on a transparent surface (premultiplied alpha), for the UI
    // layer's icons; made once per picture and shared by every list and icon showing it.
    // A null image when there is no such index.
    QImage Picture(int index) const;
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor v) { bkColor_ = v; }

    TNotifyEvent OnChange;

private:
    struct Entry;
    void Changed();
    int width_ = 16;
    int height_ = 16;
    TColor bkColor_ = clNone;
    // Shared between lists (AddFrom) and never changed once made: a change replaces it.
    std::vector<std::shared_ptr<const Entry>> images_;
};
