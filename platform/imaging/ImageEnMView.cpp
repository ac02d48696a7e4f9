#include "platform/imaging/ImageEnMView.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/Thumbnails.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

PICTAVO_CLASS_INFO(TImageEnMView, TCustomControl)

namespace {

// How far the pointer moves with a button held before a press becomes a drag (the usual
// desktop setting).
constexpr int kDragDistance = 4;
constexpr int kWheelRows = 1;

// Size and write time tell a changed file from the one a cached thumbnail was made of.
void StampRequest(TThumbnailRequest& r) {
    std::error_code ec;
    const std::filesystem::path path(r.Path.str());
    r.FileSize = std::filesystem::file_size(path, ec);
    if (ec) r.FileSize = 0;
    const auto time = std::filesystem::last_write_time(path, ec);
    r.WriteTime = ec ? 0 : uint64_t(time.time_since_epoch().count());
}

}  // namespace

TImageEnMView::TImageEnMView(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWindow);
    SetTabStop(true);
}

TImageEnMView::~TImageEnMView() {
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    SetDragSource(nullptr);
}

void TImageEnMView::Clear() {
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    ++generation_;
    items_.clear();
    selected_ = -1;
    pressItem_ = -1;
    scrollTop_ = 0;
    Invalidate();
}

int TImageEnMView::AppendImageFile(const AnsiString& fileName) {
    items_.push_back(Item{fileName, ThumbState::None, nullptr});
    Invalidate();
    return int(items_.size()) - 1;
}

AnsiString TImageEnMView::ImageFileName(int index) const {
    return index >= 0 && index < ImageCount() ? items_[size_t(index)].file : AnsiString();
}

void TImageEnMView::SetSelectedImage(int index) {
    const int v = index >= 0 && index < ImageCount() ? index : -1;
    if (v == selected_) return;
    selected_ = v;
    Invalidate();
}

void TImageEnMView::SetThumbSize(int width, int height) {
    width = std::max(width, 8);
    height = std::max(height, 8);
    if (width == thumbWidth_ && height == thumbHeight_) return;
    if (TThumbnailLoader* loader = ThumbnailLoader()) loader->Cancel(this);
    ++generation_;
    thumbWidth_ = width;
    thumbHeight_ = height;
    for (Item& item : items_) item = Item{item.file, ThumbState::None, nullptr};
    SetScrollTop(scrollTop_);
    Invalidate();
}

int TImageEnMView::Columns() const { return std::max(ClientWidth() / CellWidth(), 1); }

int TImageEnMView::ContentHeight() const {
    const int rows = (ImageCount() + Columns() - 1) / Columns();
    return rows * CellHeight();
}

TRect TImageEnMView::CellRect(int index) const {
    const int column = index % Columns(), row = index / Columns();
    const int left = column * CellWidth(), top = row * CellHeight() - scrollTop_;
    return Rect(left, top, left + CellWidth(), top + CellHeight());
}

void TImageEnMView::SetScrollTop(int v) {
    v = std::clamp(v, 0, std::max(ContentHeight() - ClientHeight(), 0));
    if (v == scrollTop_) return;
    scrollTop_ = v;
    Invalidate();
}

int TImageEnMView::FirstVisibleImage() const {
    if (items_.empty()) return -1;
    return std::min(scrollTop_ / CellHeight() * Columns(), ImageCount() - 1);
}

int TImageEnMView::LastVisibleImage() const {
    if (items_.empty()) return -1;
    const int lastRow = (scrollTop_ + std::max(ClientHeight(), 1) - 1) / CellHeight();
    return std::min((lastRow + 1) * Columns(), ImageCount()) - 1;
}

int TImageEnMView::ImageAtPos(int x, int y) const {
    if (x < 0 || y < 0 || x >= Columns() * CellWidth()) return -1;
    const int index = (y + scrollTop_) / CellHeight() * Columns() + x / CellWidth();
    return index < ImageCount() ? index : -1;
}

bool TImageEnMView::ThumbnailReady(int index) const {
    if (index < 0 || index >= ImageCount()) return false;
    const ThumbState s = items_[size_t(index)].state;
    return s == ThumbState::Ready || s == ThumbState::Failed;
}

std::shared_ptr<const TBitmap> TImageEnMView::Thumbnail(int index) const {
    return index >= 0 && index < ImageCount() ? items_[size_t(index)].picture : nullptr;
}

void TImageEnMView::Request(int index) {
    Item& item = items_[size_t(index)];
    if (item.state != ThumbState::None) return;
    TThumbnailLoader* loader = ThumbnailLoader();
    if (!loader) return;
    TThumbnailRequest r;
    r.Path = item.file;
    StampRequest(r);
    r.Width = thumbWidth_;
    r.Height = thumbHeight_;
    TThumbnail cached;
    if (loader->Find(r, cached)) {
        item.picture = cached;
        item.state = cached ? ThumbState::Ready : ThumbState::Failed;
        return;
    }
    item.state = ThumbState::Loading;
    const unsigned generation = generation_;
    loader->Request(r, this, [this, index, generation](const TThumbnail& picture) {
        if (generation != generation_ || index >= ImageCount()) return;
        Item& target = items_[size_t(index)];
        target.picture = picture;
        target.state = picture ? ThumbState::Ready : ThumbState::Failed;
        Invalidate();
    });
}

void TImageEnMView::RequestVisibleThumbnails() {
    const int last = LastVisibleImage();
    for (int i = FirstVisibleImage(); i >= 0 && i <= last; ++i) Request(i);
}

void TImageEnMView::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
    RequestVisibleThumbnails();
    const int last = LastVisibleImage();
    for (int i = FirstVisibleImage(); i >= 0 && i <= last; ++i) {
        const TRect cell = CellRect(i);
        const Item& item = items_[size_t(i)];
        if (i == selected_) {
            c->Brush()->SetColor(clHighlight);
            c->FillRect(cell);
        }
        const TRect box = Rect(cell.Left + 4, cell.Top + 4, cell.Right - 4, cell.Bottom - 4);
        if (item.picture) {
            TBitmap* picture = const_cast<TBitmap*>(item.picture.get());
            c->Draw(box.Left + (thumbWidth_ - picture->Width()) / 2, box.Top + (thumbHeight_ - picture->Height()) / 2,
                    picture);
        } else {
            c->Brush()->SetColor(clBtnFace);
            c->FrameRect(box);
            if (item.state == ThumbState::Failed) {
                c->Pen()->SetColor(clGray);
                c->MoveTo(box.Left, box.Top);
                c->LineTo(box.Right, box.Bottom);
                c->MoveTo(box.Right - 1, box.Top);
                c->LineTo(box.Left - 1, box.Bottom);
            }
        }
    }
}

void TImageEnMView::Resize() {
    TCustomControl::Resize();
    SetScrollTop(scrollTop_);
}

void TImageEnMView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int hit = ImageAtPos(X, Y);
    SetSelectedImage(hit);
    pressItem_ = Button == mbRight ? -1 : hit;
    pressX_ = X;
    pressY_ = Y;
    if (CanFocus()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TImageEnMView::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (pressItem_ < 0 || !(Shift.Contains(ssLeft) || Shift.Contains(ssMiddle))) return;
    if (std::abs(X - pressX_) <= kDragDistance && std::abs(Y - pressY_) <= kDragDistance) return;
    const int item = pressItem_;
    pressItem_ = -1;
    StartDrag(item);
}

void TImageEnMView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    pressItem_ = -1;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TImageEnMView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    SetScrollTop(scrollTop_ - WheelDelta / 120 * kWheelRows * CellHeight());
    return true;
}

void TImageEnMView::SetDragSource(TDropFileSource* v) {
    if (dragSource_) dragSource_->RemoveFreeNotification(this);
    dragSource_ = v;
    if (v) v->FreeNotification(this);
}

void TImageEnMView::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dragSource_) dragSource_ = nullptr;
}

void TImageEnMView::StartDrag(int index) {
    if (!dragSource_ || index < 0 || index >= ImageCount()) return;
    dragSource_->Files()->Clear();
    dragSource_->Files()->Add(items_[size_t(index)].file);
    dragSource_->Execute(this);
    if (dragSource_) dragSource_->Files()->Clear();
}
