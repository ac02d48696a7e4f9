#pragma once
// The rich-text memo of annotation objects. It edits, in place, a text of 8-bit bytes, the
// index of each byte's character format (one int32 per byte) and the list of formats, which
// it borrows from the object (Attach) and gives back (Detach). What it was given comes back
// byte for byte while nothing was edited; an edit rewrites the three from the document:
// formats in use keep their places, new ones are appended, use counts are recounted.
//
// PaintTo draws the memo at any zoom onto a canvas without showing the control, so the same
// object draws alike on screen, in flattened images and while edited.

#include "platform/core/AnsiString.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"
#include "platform/imaging/IECharInfo.h"
#include "platform/ui/WinControl.h"

#include <memory>
#include <vector>

class TIECanvas;

class TIETextControl : public TWinControl {
    PICTAVO_CLASS(TIETextControl)
public:
    // Works without an owner and without being shown (drawing objects).
    explicit TIETextControl(TComponent* AOwner);
    ~TIETextControl() override;

    // Borrows the buffers (not owned; they must outlive the control or Detach). Init then
    // builds the document from them.
    void Attach(AnsiString* text, std::vector<int32_t>* charIndex, std::vector<TIECharInfo>* formats);
    void Detach();
    void Init();
    // Writes the document back into the attached buffers when it was edited.
    void Commit();
    // Drops formats no character uses and renumbers the index (commits first).
    void RemoveUnreferenced();

    // Format of typed text where the text has none (an empty memo).
    TFont* DefaultFont() const { return font_.get(); }
    TIEAlignment Alignment = iejLeft;
    TColor CharsBrushColor = clWhite;     // behind characters of new text
    TBrushStyle CharsBrushStyle = bsSolid;
    TBrush* BackgroundBrush() const { return backBrush_.get(); }  // the box
    TPen* BorderPen() const { return borderPen_.get(); }
    double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // pixels at zoom 1
    int LineSpace = 0;         // extra pixels between lines at zoom 1
    int FixedHeight = 0;       // 0: the box grows with the text when AutoSize
    bool FontLocked = true;
    bool AutoSize = false;
    // Alpha passes of object drawing: characters in DefaultFont's colour, their backgrounds
    // in BackgroundBrush's colour.
    bool DrawingAlpha = false;
    double Zoom() const { return zoom_; }
    void SetZoom(double v);    // 1 = 100 %

    // Draws the memo: the box (width x height pixels at zoom 1) at (x, y), then the text.
    void PaintTo(TCanvas* canvas, int x, int y, int width, int height);
    void PaintTo(TIECanvas* canvas, int x, int y, int width, int height);
    // The laid-out text of the last PaintTo or of the document: lines joined by CR LF.
    AnsiString FormattedText() const { return formatted_; }
    // Height of the text as laid out at the current zoom, margins included.
    int ClientHeightOfText() const;

    // Current (caret) format, and setting it for the selection or the caret.
    TIECharInfo CurrentFormat() const;
    void SetXFont(TFont* font);
    TIEAlignment CurrentAlignment() const;
    void InsertAlign(TIEAlignment a);

    // Caret position in bytes of the text, and the selection's length in bytes (0: none).
    int CaretPos() const;
    void SetCaretPos(int pos);
    int SelLength() const;

    TNotifyEvent OnCursorMoved;
    TNotifyEvent OnChange;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool WantsKey(Word Key) const override;

private:
    int BytesBefore(int position) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TBrush> backBrush_;
    std::unique_ptr<TPen> borderPen_;
    double zoom_ = 1;
    AnsiString formatted_;
    AnsiString* text_ = nullptr;
    std::vector<int32_t>* index_ = nullptr;
    std::vector<TIECharInfo>* formats_ = nullptr;
};
