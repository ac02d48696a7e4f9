// The alpha that a transparency grab measured around a window, made the image's alpha
// channel: the faint shadow joined to the image's edges is cut away, weak alpha may be
// forced transparent and strong alpha flattened onto a colour, and the image is cropped to
// what remains.
#include "app/MainForm.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <vector>

namespace {

// The measured alpha sits in the third byte of each pixel of the capture's mask; the walks
// reach it through the row pointers, taken once.
class AlphaBytes {
public:
    AlphaBytes(TBitmap* mask, int height) : rows_(size_t(height)) {
        for (int y = 0; y < height; ++y) rows_[size_t(y)] = mask->ScanLine(y);
    }
    uint8_t& operator()(int x, int y) { return rows_[size_t(y)][x * 4 + 2]; }
    uint8_t* Row(int y) { return rows_[size_t(y)]; }

private:
    std::vector<uint8_t*> rows_;
};

// The pixel's colour blended onto the flatten colour by alpha a.
void Flatten(TIEBitmap* image, int x, int y, int a, TColorRef onto) {
    uint8_t* p = image->Scanline(y) + x * 3;
    const int c[3] = {GetBValue(onto), GetGValue(onto), GetRValue(onto)};
    for (int i = 0; i < 3; ++i) p[i] = uint8_t(((255 - a) * c[i] + a * p[i]) / 255);
}

struct TrimWalk {
    AlphaBytes& alpha;
    int threshold;
    bool trimOutside;
    bool grow;
    bool changed = false;

    // Walks the count pixels from (x, y) by (dx, dy) up to the first one above the
    // threshold (the edge), clearing the shadow before it; with grow the last shadow pixel
    // gets its measured alpha back. The index where the walk stopped (after the step back),
    // count when it never did; edge receives the edge's index, -1 when none.
    int Run(int x, int y, int dx, int dy, int count, int& edge) {
        int prev = -1;
        edge = -1;
        for (int i = 0; i < count; ++i) {
            uint8_t& a = alpha(x + i * dx, y + i * dy);
            if (a > threshold) {
                edge = i;
                if (grow && prev > -1) {
                    alpha(x + (i - 1) * dx, y + (i - 1) * dy) = uint8_t(prev);
                    return i - 1;
                }
                return i;
            }
            prev = a;
            if (trimOutside) a = 0;
            changed = true;
        }
        return count;
    }
};

}  // namespace

bool TMainForm::CropAeroAlphaBorder(TASGScreenCapture* capture, TImageEnView* view, int forceTransparentAlpha,
                                    int borderAlphaThreshold, int flattenAlphaAbove, TColor flattenColour,
                                    bool trimOutside, HWND window, bool growOnePixel, bool flattenInBorder) {
    if (!capture->HasAlphaMask()) return false;
    TBitmap* maskBitmap = capture->AlphaMask();
    TIEBitmap* image = view->IEBitmap();
    if (image->PixelFormat() != ie24RGB) image->SetPixelFormat(ie24RGB);
    const int w = std::min(image->Width(), maskBitmap->Width()), h = std::min(image->Height(), maskBitmap->Height());
    if (maskBitmap->PixelFormat() != pf32bit || w < 1 || h < 1) return false;

    view->SetEnableAlphaChannel(true);
    view->AddSelPoint(0, 0);
    view->EndSelect();
    view->AddSelPoint(0, 0);
    view->SelectionMask()->SetPixel(0, 0, 0);

    const int f = forceTransparentAlpha;
    int b = borderAlphaThreshold;
    // Without a margin, or for a child window, only what is fully transparent is outside.
    if (capture->LastExtraMargin() <= 0 || b < 0 || !MyIsTopLevelWindow(window)) b = 0;
    const TColorRef onto = ColorToRGB(flattenColour);
    AlphaBytes alpha(maskBitmap, h);
    TrimWalk walk{alpha, std::max(b, f - 1), trimOutside, growOnePixel};
    int minX = w, maxX = 0, minY = h, maxY = 0;

    for (int x = 0; x < w; ++x) {
        int top = -1, bottom = -1;
        minY = std::min(minY, walk.Run(x, 0, 0, 1, h, top));
        const int up = walk.Run(x, h - 1, 0, -1, h, bottom);
        maxY = std::max(maxY, h - 1 - up);
        if (flattenInBorder && top != -1)
            for (int y = top; y <= h - 1 - bottom; ++y) {
                Flatten(image, x, y, alpha(x, y), onto);
                alpha(x, y) = 255;
            }
    }
    for (int y = 0; y < h; ++y) {
        int leftEdge = -1, rightEdge = -1;
        minX = std::min(minX, walk.Run(0, y, 1, 0, w, leftEdge));
        const int back = walk.Run(w - 1, y, -1, 0, w, rightEdge);
        maxX = std::max(maxX, w - 1 - back);
        if (flattenInBorder && leftEdge != -1)
            for (int x = leftEdge; x <= w - 1 - rightEdge; ++x) {
                Flatten(image, x, y, alpha(x, y), onto);
                alpha(x, y) = 255;
            }
    }
    bool changed = walk.changed;

    TIEBitmap* imageAlpha = image->AlphaChannel();
    for (int y = 0; y < h; ++y) {
        uint8_t* maskRow = alpha.Row(y);
        uint8_t* colours = image->Scanline(y);
        uint8_t* alphas = imageAlpha->Scanline(y);
        for (int x = 0; x < w; ++x) {
            int a = maskRow[x * 4 + 2];
            if (a < f) a = maskRow[x * 4 + 2] = 0;
            if (a == 0) {
                colours[x * 3] = colours[x * 3 + 1] = colours[x * 3 + 2] = 0;
                alphas[x] = 0;
                changed = true;
            } else if (a > flattenAlphaAbove && a != 255) {
                Flatten(image, x, y, a, onto);
                alphas[x] = 255;
            } else {
                alphas[x] = uint8_t(a);
            }
        }
    }
    imageAlpha->SyncFull();
    view->SetEnableAlphaChannel(true);

    if (changed && minX < maxX && minY < maxY && view->Proc()->Crop(minX, minY, maxX, maxY) && view == ImageEnWin) {
        // The stored active region (the window's rectangle) stays on the window's pixels.
        if (ActiveRegion[0] || ActiveRegion[1] || ActiveRegion[2] || ActiveRegion[3]) {
            ActiveRegion[0] -= minX, ActiveRegion[2] -= minX;
            ActiveRegion[1] -= minY, ActiveRegion[3] -= minY;
        }
    }
    view->DeSelect();
    view->Update();
    return changed;
}
