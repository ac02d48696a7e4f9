#include "platform/imaging/OpenImageEnDialog.h"

#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Thumbnails.h"

#include <sys/stat.h>

PICTAVO_CLASS_INFO(TOpenImageEnDialog, TOpenDialog)

namespace {

constexpr int kSideWidth = 236, kMargin = 6, kPreviewHeight = 200;

}  // namespace

TOpenImageEnDialog::TOpenImageEnDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

TOpenImageEnDialog::~TOpenImageEnDialog() { FreeArea(); }

TWinControl* TOpenImageEnDialog::SideArea() const { return panel_; }

bool TOpenImageEnDialog::Execute() {
    FreeArea();
    panel_ = CreateComponent<TPanel>(this);
    panel_->SetBevelOuter(bvNone);
    panel_->SetShowCaption(false);
    panel_->SetBounds(0, 0, kSideWidth, kPreviewHeight + 40);
    view_ = new TImageEnView(this);
    view_->SetParent(panel_);
    view_->SetScrollBars(ssNone);
    view_->SetBackground(clBtnFace);
    view_->Proc()->AutoUndo = false;
    view_->SetBounds(kMargin, kMargin, kSideWidth - 2 * kMargin, kPreviewHeight);
    info_ = CreateComponent<TLabel>(this);
    info_->SetParent(panel_);
    info_->SetLeft(kMargin), info_->SetTop(kPreviewHeight + 2 * kMargin);
    bool ok = false;
    try {
        DialogFileChanged(FileName());
        ok = TOpenDialog::Execute();
    } catch (...) {
        FreeArea();
        throw;
    }
    FreeArea();
    return ok;
}

void TOpenImageEnDialog::FreeArea() {
    if (ThumbnailLoader()) ThumbnailLoader()->Cancel(this);
    if (panel_) panel_->Free();
    panel_ = nullptr;
    view_ = nullptr;
    info_ = nullptr;
    file_ = "";
    busy_ = false;
}

void TOpenImageEnDialog::DialogFileChanged(const AnsiString& path) {
    if (!view_) return;
    TThumbnailLoader* loader = ThumbnailLoader();
    if (loader) loader->Cancel(this);
    struct stat st {};
    const bool file = !path.IsEmpty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    file_ = file ? path : AnsiString();
    busy_ = false;
    view_->IEBitmap()->FreeImage();
    view_->ImageChange();
    info_->SetCaption(file ? "File size: " + IEByteSizeText(st.st_size) : AnsiString("No file selected"));
    if (!file || !loader) return;

    TThumbnailRequest request;
    request.Path = path;
    request.FileSize = uint64_t(st.st_size);
    request.WriteTime = uint64_t(st.st_mtim.tv_sec) * 10000000u + uint64_t(st.st_mtim.tv_nsec) / 100u;
    request.Width = view_->ClientWidth();
    request.Height = view_->ClientHeight();
    auto show = [this](const TThumbnail& picture) {
        busy_ = false;
        if (!view_) return;
        if (!picture) {
            info_->SetCaption(info_->Caption() + " (not readable)");
            return;
        }
        view_->IEBitmap()->CopyFromTBitmap(const_cast<TBitmap*>(picture.get()));
        view_->Fit();
        view_->ImageChange();
    };
    TThumbnail cached;
    if (loader->Find(request, cached)) return show(cached);
    busy_ = true;
    loader->Request(request, this, show);
}
