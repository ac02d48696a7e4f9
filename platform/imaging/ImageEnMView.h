#pragma once
// TImageEnMView: a grid of thumbnails, one cell per image file, read top to bottom in rows
// that fill the control's width. The grid keeps only file names: each thumbnail comes from
// the program's thumbnail loader (platform/ui/Thumbnails.h), which decodes on its worker
// threads, never here; a cell is requested when it is first painted, so a long list costs
// nothing for what is out of sight. Until its picture arrives a cell shows a frame; a file
// that cannot be decoded shows a cross.
//
// Mouse and keys: a press on a cell selects it (before OnMouseDown runs); a move with a
// non-right button held farther than the drag distance from the press drags that cell's file
// through DragSource, when one is given; the wheel scrolls by rows. OnMouseDown, OnMouseUp,
// OnDblClick, OnKeyDown and the popup menu are the control's own events. Coordinates are
// client pixels; item indexes count from 0, -1 meaning none.

#include "platform/core/AnsiString.h"
#include "platform/ui/CustomControl.h"

#include <memory>
#include <vector>

class TBitmap;
class TDropFileSource;

class TImageEnMView : public TCustomControl {
    PICTAVO_CLASS(TImageEnMView)
public:
    explicit TImageEnMView(TComponent* AOwner);
    ~TImageEnMView() override;

    void Clear();
    // Appends a cell for the file; its index.
    int AppendImageFile(const AnsiString& fileName);
    int ImageCount() const { return int(items_.size()); }
    // Empty outside the list.
    AnsiString ImageFileName(int index) const;

    int SelectedImage() const { return selected_; }
    void SetSelectedImage(int index);  // -1 or an index outside the list: none
    void Deselect() { SetSelectedImage(-1); }
    // The cell under a client point; -1 when none.
    int ImageAtPos(int x, int y) const;

    // The box a thumbnail is fitted into (pixels); each cell adds a margin around it.
    int ThumbWidth() const { return thumbWidth_; }
    int ThumbHeight() const { return thumbHeight_; }
    void SetThumbSize(int width, int height);

    // The first row shown, in pixels from the top of the grid.
    int ScrollTop() const { return scrollTop_; }
    void SetScrollTop(int v);
    // Cells that are at least partly in sight.
    int FirstVisibleImage() const;
    int LastVisibleImage() const;

    // Whether the cell's thumbnail has arrived (a failed decode counts as arrived), and the
    // picture (null while loading or after a failed decode).
    bool ThumbnailReady(int index) const;
    std::shared_ptr<const TBitmap> Thumbnail(int index) const;
    // Asks the loader for the cells in sight that have not been asked for yet.
    void RequestVisibleThumbnails();

    TDropFileSource* DragSource() const { return dragSource_; }
    void SetDragSource(TDropFileSource* v);

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum class ThumbState { None, Loading, Ready, Failed };
    struct Item {
        AnsiString file;
        ThumbState state = ThumbState::None;
        std::shared_ptr<const TBitmap> picture;
    };
    int CellWidth() const { return thumbWidth_ + 8; }
    int CellHeight() const { return thumbHeight_ + 8; }
    int Columns() const;
    int ContentHeight() const;
    TRect CellRect(int index) const;
    void Request(int index);
    void StartDrag(int index);

    std::vector<Item> items_;
    int selected_ = -1;
    int thumbWidth_ = 64, thumbHeight_ = 64;
    int scrollTop_ = 0;
    TDropFileSource* dragSource_ = nullptr;
    // The press a drag may start from: its cell and point; -1 when none.
    int pressItem_ = -1, pressX_ = 0, pressY_ = 0;
    // Bumped by Clear, so answers for a list that is gone are dropped.
    unsigned generation_ = 0;
};
