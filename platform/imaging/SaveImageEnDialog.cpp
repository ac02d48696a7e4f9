#include "platform/imaging/SaveImageEnDialog.h"

#include "platform/core/FileMask.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/IOParamsForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

PICTAVO_BEGIN_PROPS(TSaveImageEnDialog, TSaveDialog)
    PICTAVO_EVENT(OnCreateCustomControls)
    PICTAVO_EVENT(OnDestroyCustomControls)
PICTAVO_END_PROPS

namespace {

constexpr int kSideWidth = 236, kMargin = 6, kPreviewHeight = 180, kButtonHeight = 25, kCustomHeight = 27;

AnsiString ExtensionOf(const AnsiString& name) {
    const AnsiString file = ExtractFileName(name);
    const int dot = file.LastDelimiter(".");
    return dot > 1 && dot < file.Length() ? file.SubString(dot + 1, file.Length()) : AnsiString();
}

bool FilterMatches(const TFileFilter& filter, const AnsiString& name) {
    for (const AnsiString& mask : filter.Masks)
        if (mask != "*.*" && MatchesFileMask(name, mask)) return true;
    return false;
}

TIOFileType TypeOfFilter(const std::vector<TFileFilter>& filters, int index) {
    if (index < 1 || size_t(index) > filters.size()) return ioUnknown;
    return IEFileTypeOfName(filters[size_t(index) - 1].Masks.front());
}

}  // namespace

TSaveImageEnDialog::TSaveImageEnDialog(TComponent* AOwner) : TSaveDialog(AOwner) {}

TSaveImageEnDialog::~TSaveImageEnDialog() { FreeAreas(); }

void TSaveImageEnDialog::SetAttachedImageEnView(TImageEnView* v) {
    if (v == view_) return;
    if (view_) view_->RemoveFreeNotification(this);
    view_ = v;
    if (view_) view_->FreeNotification(this);
}

void TSaveImageEnDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TSaveDialog::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == view_) view_ = nullptr;
}

TWinControl* TSaveImageEnDialog::SideArea() const { return sidePanel_; }
TWinControl* TSaveImageEnDialog::CustomArea() const { return customPanel_; }

TIOFileType TSaveImageEnDialog::CurrentFileType() const {
    if (const AnsiString ext = ExtensionOf(typed_); !ext.IsEmpty()) {
        const TIOFileType typed = IEFileTypeOfName("x." + ext);
        if (typed != ioUnknown) return typed;
    }
    const TIOFileType filtered = TypeOfFilter(ParseFileFilter(Filter()), filter_);
    return filtered != ioUnknown ? filtered : defaultFileType_;
}

int TSaveImageEnDialog::BmpHeaderOfFilter(int index) const {
    const std::vector<TFileFilter> filters = ParseFileFilter(Filter());
    if (TypeOfFilter(filters, index) != ioBMP) return -1;
    return filters[size_t(index) - 1].Description.Pos("OS/2") ? ioBMP_BMOS2V1 : ioBMP_BM3;
}

void TSaveImageEnDialog::ApplyBmpHeaderOfFilter(int index) {
    const int header = BmpHeaderOfFilter(index);
    if (view_ && header >= 0) view_->IO()->Params.BMP_Version = TIOBMPVersion(header);
}

void TSaveImageEnDialog::ChooseFilterForName() {
    const std::vector<TFileFilter> filters = ParseFileFilter(Filter());
    if (filters.empty()) return;
    const AnsiString name = ExtractFileName(FileName());
    const int current = FilterIndex();
    if (!ExtensionOf(name).IsEmpty()) {
        if (current >= 1 && size_t(current) <= filters.size() && FilterMatches(filters[size_t(current) - 1], name))
            return;
        for (size_t i = 0; i < filters.size(); ++i)
            if (FilterMatches(filters[i], name)) return SetFilterIndex(int(i) + 1);
        return;
    }
    if (TypeOfFilter(filters, current) == defaultFileType_) return;
    for (size_t i = 0; i < filters.size(); ++i)
        if (TypeOfFilter(filters, int(i) + 1) == defaultFileType_) return SetFilterIndex(int(i) + 1);
}

bool TSaveImageEnDialog::Execute() {
    ChooseFilterForName();
    typed_ = ExtractFileName(FileName());
    filter_ = FilterIndex();
    CreateAreas();
    bool ok = false;
    try {
        FireEvent(this, OnCreateCustomControls, this);
        UpdatePreview();
        ok = TSaveDialog::Execute();
    } catch (...) {
        FireEvent(this, OnDestroyCustomControls, this);
        FreeAreas();
        throw;
    }
    FireEvent(this, OnDestroyCustomControls, this);
    FreeAreas();
    return ok;
}

void TSaveImageEnDialog::Accepted() {
    TSaveDialog::Accepted();
    if (IEFileTypeOfName(FileName()) == ioBMP) ApplyBmpHeaderOfFilter(FilterIndex());
}

void TSaveImageEnDialog::CreateAreas() {
    FreeAreas();
    customPanel_ = CreateComponent<TPanel>(this);
    customPanel_->SetBevelOuter(bvNone);
    customPanel_->SetShowCaption(false);
    customPanel_->SetBounds(0, 0, 600, kCustomHeight);
    if (!exOptions_.Contains(sdShowPreview) && !exOptions_.Contains(sdShowAdvanced)) return;

    sidePanel_ = CreateComponent<TPanel>(this);
    sidePanel_->SetBevelOuter(bvNone);
    sidePanel_->SetShowCaption(false);
    sidePanel_->SetBounds(0, 0, kSideWidth, kPreviewHeight + 4 * kButtonHeight);
    const int inner = kSideWidth - 2 * kMargin;
    int y = kMargin;
    auto label = [&](int top) {
        auto* l = CreateComponent<TLabel>(this);
        l->SetParent(sidePanel_);
        l->SetLeft(kMargin), l->SetTop(top);
        return l;
    };
    formatLabel_ = label(y);
    y += 20;
    if (exOptions_.Contains(sdShowPreview)) {
        previewView_ = new TImageEnView(this);
        previewView_->SetParent(sidePanel_);
        previewView_->SetScrollBars(ssNone);
        previewView_->SetBackground(clBtnFace);
        previewView_->Proc()->AutoUndo = false;
        previewView_->SetBounds(kMargin, y, inner, kPreviewHeight);
        y += kPreviewHeight + 4;
        sizeLabel_ = label(y);
        y += 22;
        encoder_ = std::make_unique<TIEEncodePreview>([this](const TIEEncodeResult& r) { ShowResult(r); });
    }
    if (exOptions_.Contains(sdShowAdvanced)) {
        advancedButton_ = CreateComponent<TButton>(this);
        advancedButton_->SetParent(sidePanel_);
        advancedButton_->SetCaption("Advanced...");
        advancedButton_->SetBounds(kMargin, y, 100, kButtonHeight);
        advancedButton_->OnClick = TNotifyEvent(this, &TSaveImageEnDialog::AdvancedClick);
    }
}

void TSaveImageEnDialog::FreeAreas() {
    // The encoder first: its answers must not reach the freed preview.
    encoder_.reset();
    result_ = TIEEncodeResult{};
    if (sidePanel_) sidePanel_->Free();
    if (customPanel_) customPanel_->Free();
    sidePanel_ = customPanel_ = nullptr;
    previewView_ = nullptr;
    formatLabel_ = sizeLabel_ = nullptr;
    advancedButton_ = nullptr;
}

void TSaveImageEnDialog::DialogFileChanged(const AnsiString& path) {
    // Pointing at an existing file puts its name into the name field, and so its format.
    if (!path.IsEmpty()) DialogNameTyped(ExtractFileName(path));
}

void TSaveImageEnDialog::DialogFilterChanged(int index) {
    const TIOFileType before = CurrentFileType();
    const int header = BmpHeaderOfFilter(filter_);
    filter_ = index;
    if (CurrentFileType() != before || BmpHeaderOfFilter(index) != header) UpdatePreview();
}

void TSaveImageEnDialog::DialogNameTyped(const AnsiString& name) {
    const TIOFileType before = CurrentFileType();
    typed_ = name;
    if (CurrentFileType() != before) UpdatePreview();
}

void TSaveImageEnDialog::AdvancedClick(TObject*) {
    const TIOFileType type = CurrentFileType();
    if (!view_ || type == ioUnknown) return;
    TIOParams& params = view_->IO()->Params;
    const int header = BmpHeaderOfFilter(filter_);
    if (type == ioBMP && header >= 0) params.BMP_Version = TIOBMPVersion(header);
    if (view_->IO()->DoPreviews(type)) UpdatePreview();
}

void TSaveImageEnDialog::UpdatePreview() {
    const TIOFileType type = CurrentFileType();
    if (formatLabel_)
        formatLabel_->SetCaption("Format: " + (type == ioUnknown ? AnsiString("-") : IEFileTypeCaption(type)));
    if (advancedButton_) advancedButton_->SetEnabled(view_ && type != ioUnknown && !view_->IEBitmap()->IsEmpty());
    if (!encoder_) return;
    if (!view_ || view_->IEBitmap()->IsEmpty()) {
        ShowResult(TIEEncodeResult{});
        return;
    }
    TIOParams params;
    params.Assign(view_->IO()->Params);
    if (const int header = BmpHeaderOfFilter(filter_); type == ioBMP && header >= 0)
        params.BMP_Version = TIOBMPVersion(header);
    int samples = 0, bits = 0;
    if (IEPortableDepthOfName(typed_, params, samples, bits)) {
        params.SamplesPerPixel = samples;
        params.BitsPerSample = bits;
    }
    sizeLabel_->SetCaption("Encoding...");
    encoder_->Request(*view_->IEBitmap(), params, type, standsFor_);
}

void TSaveImageEnDialog::ShowResult(const TIEEncodeResult& result) {
    result_ = result;
    if (!previewView_) return;
    // What was encoded (a reduced copy of a large picture) stands in for a format not read back.
    const TIEBitmap* shown = result.Decoded ? result.Decoded.get() : result.Encoded.get();
    if (shown) previewView_->IEBitmap()->Assign(shown);
    else previewView_->IEBitmap()->FreeImage();
    sizeLabel_->SetCaption(IEEncodeResultText(result));
    previewView_->Fit();
    previewView_->ImageChange();
}
