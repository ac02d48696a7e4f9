#pragma once
// Drawing with the platform's conventions on a bitmap or a control's image.
//
// Coordinates are pixels; shapes exclude their right and bottom edges (Rectangle(0, 0, 4, 4)
// covers x and y 0..3, the pen included; FillRect(Rect(0, 0, 4, 4)) the same 4 x 4
// pixels). Shapes are not antialiased. Pen modes other than pmCopy combine the pen (and
// brush) colour with the pixels already there, so drawing twice in pmXor or pmNot restores
// them. A solid brush also fills the gaps of styled lines and the background of text;
// any other brush style leaves them alone.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Pen.h"

#include <cstdint>
#include <memory>
#include <span>

class TCanvasTarget;
class TGraphic;
class TRegion;

// Raster operations of CopyRect and Draw: bit i of the operation's third byte is the
// result for pattern (brush) bit P, source bit S and destination bit D with i = P*4+S*2+D.
using TCopyMode = int32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;
// The screen-grab flag that may accompany cmSrcCopy; it changes nothing here.
inline constexpr TCopyMode CAPTUREBLT = 0x40000000;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;

// Layout flags of TextRect's formatting form.
enum TTextFormats {
    tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
    tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
    tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak
};
PICTAVO_ENUM_INFO(TTextFormats, "tfBottom", "tfCalcRect", "tfCenter", "tfEditControl", "tfEndEllipsis",
                  "tfPathEllipsis", "tfExpandTabs", "tfExternalLeading", "tfLeft", "tfModifyString",
                  "tfNoClip", "tfNoPrefix", "tfRight", "tfRtlReading", "tfSingleLine", "tfTop",
                  "tfVerticalCenter", "tfWordBreak")
using TTextFormat = Set<TTextFormats, tfBottom, tfWordBreak>;

// An opaque drawing context: a canvas's Handle, for the free functions below.
struct HDC__;
using HDC = HDC__*;

class TCanvas : public TPersistent {
    PICTAVO_CLASS(TCanvas)
public:
    TCanvas();
    explicit TCanvas(TCanvasTarget* target);
    ~TCanvas() override;

    // The target is not owned; null makes every drawing call do nothing.
    TCanvasTarget* Target() const { return target_; }
    void SetTarget(TCanvasTarget* target);

    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* v);      // copies through Assign
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* v);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* v);
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode v) { copyMode_ = v; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(const TPoint& p) { penPos_ = p; }

    // The target's area within the clip region; an empty rectangle without a target.
    TRect ClipRect() const;
    // A copy of rgn clips all drawing from now on (target coordinates); null removes it.
    void SetClipRegion(const TRegion* rgn);
    bool HasClipRegion() const;

    // -1 outside the target.
    TColor Pixels(int x, int y) const;
    void SetPixel(int x, int y, TColor color);  // ignores the pen mode, as the platform does
    void SetPixels(int x, int y, TColor color) { SetPixel(x, y, color); }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // excludes the end point; PenPos becomes it
    void Polyline(std::span<const TPoint> points);
    void PolyBezier(std::span<const TPoint> points);  // 1 + 3n points
    void Polygon(std::span<const TPoint> points);     // alternate fill
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Counter-clockwise from the ray toward (x3, y3) to the ray toward (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Brush only, right and bottom excluded.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour just inside r.
    void FrameRect(const TRect& r);
    // Inverts every other pixel of r's outline; a second call restores them.
    void DrawFocusRect(const TRect& r);

    // (x, y) is the top-left of the text; PenPos moves to its right end.
    void TextOut(int x, int y, const AnsiString& text);
    // Text at (x, y) clipped to r; a solid brush first fills all of r.
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    // Text laid out in r by the flags (tfCalcRect only measures: r gets the text's extent).
    void TextRect(TRect& r, const AnsiString& text, TTextFormat format);
    TSize TextExtent(const AnsiString& text) const;
    int TextWidth(const AnsiString& text) const { return TextExtent(text).cx; }
    int TextHeight(const AnsiString& text) const { return TextExtent(text).cy; }

    // The graphic at its own size, or stretched into r; bitmaps use CopyMode.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    // source's sourceRect into dest (stretched without smoothing) with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    // A critical section around drawing from several threads.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

    HDC Handle() const;
    static TCanvas* FromHandle(HDC dc);
    void Refresh() {}

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    struct Impl;

private:
    void Init();
    void Changing();
    void Changed();
    friend struct Impl;

    TCanvasTarget* target_ = nullptr;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TFont> font_;
    TCopyMode copyMode_ = cmSrcCopy;
    TPoint penPos_;
    std::unique_ptr<TRegion> clip_;
    std::unique_ptr<struct CanvasLock> lock_;
    int lockCount_ = 0;
};

// The platform's drawing-context calls, on canvases' handles.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, uint32_t rop);
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop);
// Clipping by a region (null: none). Answers false for a null context.
bool SelectClipRgn(HDC dc, const TRegion* rgn);

// Calls proc for every pixel of the line from (x1, y1) toward (x2, y2), the end excluded.
template <class F>
void LineDDA(int x1, int y1, int x2, int y2, F&& proc);

// ---- inline ---------------------------------------------------------------------------
void LineDDAPoints(int x1, int y1, int x2, int y2, void (*proc)(int, int, void*), void* data);
template <class F>
void LineDDA(int x1, int y1, int x2, int y2, F&& proc) {
    LineDDAPoints(x1, y1, x2, y2, [](int x, int y, void* d) { (*static_cast<std::remove_reference_t<F>*>(d))(x, y); },
                  const_cast<void*>(static_cast<const void*>(&proc)));
}
