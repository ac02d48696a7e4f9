#include "platform/imaging/IOParamsForm.h"

#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/IEFormParts.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TrackBar.h"

#include <algorithm>
#include <cmath>

PICTAVO_CLASS_INFO(TIOParamsForm, TForm)

// Named (not anonymous): the form's row record refers to these.
namespace ioparams {

enum class TKind { Slider, Choice, Check, Number, Text };

// One setting: the formats that take it (none listed: every format), its control, and how
// it reads and writes the parameters (choices by their item index, -1 for a value the
// items do not name).
struct TSettingSpec {
    const char* caption;
    TIOFileType types[4];
    TKind kind;
    bool secondary;  // full pages only
    int min, max;
    const char* items;       // choices, "|"-separated
    const char* enabledBy;   // the choice that enables this setting
    int enablingItem;        // at this item
    int (*get)(const TIOParams&);
    void (*set)(TIOParams&, int);
    AnsiString (*getText)(const TIOParams&) = nullptr;
    void (*setText)(TIOParams&, const AnsiString&) = nullptr;
};

constexpr int kTiffValues[] = {ioTIFF_UNCOMPRESSED, ioTIFF_LZW, ioTIFF_ZIP, ioTIFF_JPEG};
constexpr int kPdfValues[] = {ioPDF_UNCOMPRESSED, ioPDF_ZIP, ioPDF_JPEG};
// Paper sizes in points, width x height; the first is the image's own size.
constexpr int kPaper[][2] = {{0, 0}, {595, 842}, {612, 792}, {612, 1008}, {842, 1191}, {420, 595}};

template <size_t N>
int Find(const int (&values)[N], int value) {
    const auto* it = std::find(values, values + N, value);
    return it == values + N ? -1 : int(it - values);
}

AnsiString Lines(const TStringList& list) {
    AnsiString text;
    for (int i = 0; i < list.Count(); ++i) text += (i ? "\n" : "") + list.Strings(i);
    return text;
}
void SetLines(TStringList& list, const AnsiString& text) {
    list.Clear();
    if (text.Trim().IsEmpty()) return;
    std::string_view rest = text.str();
    for (;;) {
        const size_t nl = rest.find('\n');
        std::string line(rest.substr(0, nl));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        list.Add(AnsiString(line));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

const TSettingSpec kSettings[] = {
    {"Quality", {ioJPEG}, TKind::Slider, false, 1, 100, "", "", 0,
     [](const TIOParams& p) { return p.JPEG_Quality; }, [](TIOParams& p, int v) { p.JPEG_Quality = v; }},
    {"Compression level", {ioPNG}, TKind::Slider, false, 0, 9, "", "", 0,
     [](const TIOParams& p) { return p.PNG_Compression; }, [](TIOParams& p, int v) { p.PNG_Compression = v; }},
    {"Compression", {ioTIFF}, TKind::Choice, false, 0, 0, "None|LZW|ZIP|JPEG", "", 0,
     [](const TIOParams& p) { return Find(kTiffValues, p.TIFF_Compression); },
     [](TIOParams& p, int i) { p.TIFF_Compression = TIOTIFFCompression(kTiffValues[i]); }},
    {"JPEG quality", {ioTIFF}, TKind::Slider, true, 1, 100, "", "Compression", 3,
     [](const TIOParams& p) { return p.TIFF_JPEGQuality; }, [](TIOParams& p, int v) { p.TIFF_JPEGQuality = v; }},
    {"Version", {ioGIF}, TKind::Choice, false, 0, 0, "GIF87a|GIF89a", "", 0,
     [](const TIOParams& p) { return p.GIF_Version == "GIF87a" ? 0 : p.GIF_Version == "GIF89a" ? 1 : -1; },
     [](TIOParams& p, int i) { p.GIF_Version = i == 0 ? "GIF87a" : "GIF89a"; }},
    {"Comment", {ioGIF}, TKind::Text, true, 0, 0, "", "", 0, nullptr, nullptr,
     [](const TIOParams& p) { return Lines(p.GIF_Comments); },
     [](TIOParams& p, const AnsiString& t) { SetLines(p.GIF_Comments, t); }},
    {"Header", {ioBMP}, TKind::Choice, false, 0, 0, "Windows (BM)|OS/2 (BMOS2V1)", "", 0,
     [](const TIOParams& p) { return p.BMP_Version == ioBMP_BMOS2V1 ? 1 : 0; },
     [](TIOParams& p, int i) { p.BMP_Version = i == 1 ? ioBMP_BMOS2V1 : ioBMP_BM3; }},
    {"Run-length compression", {ioTGA}, TKind::Check, false, 0, 1, "", "", 0,
     [](const TIOParams& p) { return int(p.TGA_Compressed); }, [](TIOParams& p, int v) { p.TGA_Compressed = v; }},
    {"Comment", {ioPXM}, TKind::Text, false, 0, 0, "", "", 0, nullptr, nullptr,
     [](const TIOParams& p) { return Lines(p.PXM_Comments); },
     [](TIOParams& p, const AnsiString& t) { SetLines(p.PXM_Comments, t); }},
    {"Rate (% of the full size)", {ioJP2, ioJ2K}, TKind::Slider, false, 1, 100, "", "", 0,
     [](const TIOParams& p) { return std::clamp(int(std::lround(p.J2000_Rate * 100)), 1, 100); },
     [](TIOParams& p, int v) { p.J2000_Rate = v / 100.0; }},
    {"Paper size", {ioPDF}, TKind::Choice, false, 0, 0, "Image size|A4|Letter|Legal|A3|A5", "", 0,
     [](const TIOParams& p) {
         for (int i = 0; i < int(std::size(kPaper)); ++i)
             if (kPaper[i][0] == p.PDF_PaperWidth && kPaper[i][1] == p.PDF_PaperHeight) return i;
         return -1;
     },
     [](TIOParams& p, int i) { p.PDF_PaperWidth = kPaper[i][0], p.PDF_PaperHeight = kPaper[i][1]; }},
    {"Compression", {ioPDF}, TKind::Choice, false, 0, 0, "None|ZIP|JPEG", "", 0,
     [](const TIOParams& p) { return Find(kPdfValues, p.PDF_Compression); },
     [](TIOParams& p, int i) { p.PDF_Compression = TIOPDFCompression(kPdfValues[i]); }},
    {"JPEG quality", {ioPDF}, TKind::Slider, true, 1, 100, "", "Compression", 2,
     [](const TIOParams& p) { return p.JPEG_Quality; }, [](TIOParams& p, int v) { p.JPEG_Quality = v; }},
    {"Horizontal DPI", {}, TKind::Number, true, 0, 10000, "", "", 0,
     [](const TIOParams& p) { return p.DPIX; }, [](TIOParams& p, int v) { p.DPIX = v; }},
    {"Vertical DPI", {}, TKind::Number, true, 0, 10000, "", "", 0,
     [](const TIOParams& p) { return p.DPIY; }, [](TIOParams& p, int v) { p.DPIY = v; }},
};

bool Applies(const TSettingSpec& s, TIOFileType type) {
    if (s.types[0] == ioUnknown) return true;
    return std::find(std::begin(s.types), std::end(s.types), type) != std::end(s.types);
}

}  // namespace ioparams

using ioparams::TKind;
using ioparams::TSettingSpec;

AnsiString IEFileTypeCaption(TIOFileType type) {
    switch (type) {
        case ioJPEG: return "JPEG";
        case ioPNG: return "PNG";
        case ioTIFF: return "TIFF";
        case ioGIF: return "GIF";
        case ioBMP: return "BMP";
        case ioPCX: return "PCX";
        case ioDCX: return "DCX";
        case ioTGA: return "TGA";
        case ioPXM: return "PXM";
        case ioWBMP: return "WBMP";
        case ioJP2: return "JPEG 2000 (JP2)";
        case ioJ2K: return "JPEG 2000 code stream (J2K)";
        case ioPDF: return "PDF";
        case ioPS: return "PostScript";
        case ioEMF: return "EMF";
        default: return "Unknown";
    }
}

struct TIOParamsForm::Row {
    const TSettingSpec* spec;
    TLabel* caption;
    TControl* control;
    TLabel* value;  // sliders show their number
};

namespace {

constexpr int kMargin = 8, kRowHeight = 30, kButtonHeight = 25, kColumnWidth = 300;

}  // namespace

TIOParamsForm::TIOParamsForm(TComponent* AOwner) : TForm(AOwner) {
    SetScaled(false);
    SetBorderStyle(bsSizeable);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 640, 420);

    PreviewView = new TImageEnView(this);
    PreviewView->SetParent(this);
    PreviewView->SetScrollBars(ssNone);
    PreviewView->Proc()->AutoUndo = false;
    SizeLabel = CreateComponent<TLabel>(this);
    SizeLabel->SetParent(this);
    LockPreviewCheck = IEAddLockPreviewCheck(this, TNotifyEvent(this, &TIOParamsForm::SettingChanged));
    PreviewButton = IEAddButton(this, "Preview", mrNone, TNotifyEvent(this, &TIOParamsForm::PreviewClick));
    IEAddOkCancel(this, OkButton, CancelButton);
    OnResize = TNotifyEvent(this, &TIOParamsForm::Layout);
}

TIOParamsForm::~TIOParamsForm() = default;

void TIOParamsForm::Prepare(const TIEBitmap* image, const TIOParams& params, TIOFileType type, bool simplified,
                            bool lockPreview) {
    preparing_ = true;
    type_ = type;
    image_ = image;
    base_.Assign(params);
    SetCaption(IEFileTypeCaption(type) + " Parameters");
    int y = kMargin;
    for (const TSettingSpec& spec : ioparams::kSettings) {
        if (!ioparams::Applies(spec, type) || (simplified && spec.secondary)) continue;
        auto row = std::make_unique<Row>(Row{&spec, nullptr, nullptr, nullptr});
        row->caption = CreateComponent<TLabel>(this);
        row->caption->SetParent(this);
        row->caption->SetCaption(spec.caption);
        row->caption->SetLeft(kMargin), row->caption->SetTop(y + 5);
        const int x = kMargin + 130, width = kColumnWidth - 130 - kMargin;
        const TNotifyEvent changed(this, &TIOParamsForm::SettingChanged);
        int height = kRowHeight - 4;
        switch (spec.kind) {
            case TKind::Slider: {
                auto* t = CreateComponent<TTrackBar>(this);
                t->SetTickStyle(tsNone);
                t->SetMin(spec.min), t->SetMax(spec.max), t->SetPosition(spec.get(params));
                t->OnChange = changed;
                row->control = t;
                row->value = CreateComponent<TLabel>(this);
                row->value->SetParent(this);
                row->value->SetCaption(IntToStr(t->Position()));
                row->value->SetLeft(x + width - 32), row->value->SetTop(y + 5);
                row->control->SetParent(this);
                row->control->SetBounds(x, y, width - 36, height);
                break;
            }
            case TKind::Choice: {
                auto* c = CreateComponent<TComboBox>(this);
                c->SetStyle(csDropDownList);
                c->SetParent(this);
                AnsiString items = spec.items, item;
                while (!items.IsEmpty()) {
                    const int bar = items.Pos("|");
                    item = bar ? items.SubString(1, bar - 1) : items;
                    items = bar ? items.SubString(bar + 1, items.Length()) : AnsiString();
                    c->Items()->Add(item);
                }
                c->SetItemIndex(spec.get(params));
                c->OnChange = changed;
                row->control = c;
                break;
            }
            case TKind::Check: {
                auto* c = CreateComponent<TCheckBox>(this);
                c->SetParent(this);
                c->SetChecked(spec.get(params) != 0);
                c->OnClick = changed;
                row->control = c;
                break;
            }
            case TKind::Number: {
                auto* s = CreateComponent<TSpinEdit>(this);
                s->SetParent(this);
                s->SetMinValue(spec.min), s->SetMaxValue(spec.max), s->SetValue(spec.get(params));
                s->OnChange = changed;
                row->control = s;
                break;
            }
            case TKind::Text: {
                auto* m = CreateComponent<TMemo>(this);
                m->SetParent(this);
                m->SetText(spec.getText(params));
                m->OnChange = changed;
                row->control = m;
                height = 3 * kRowHeight - 4;
                break;
            }
        }
        if (spec.kind != TKind::Slider) row->control->SetBounds(x, y, width, height);
        y += height + 4;
        rows_.push_back(std::move(row));
    }
    if (rows_.empty()) {
        auto* none = CreateComponent<TLabel>(this);
        none->SetParent(this);
        none->SetCaption("This format has no settings of its own.");
        none->SetLeft(kMargin), none->SetTop(y + 5);
    }
    LockPreviewCheck->SetChecked(lockPreview);
    UpdateEnabled();
    Layout(this);
    encoder_ = std::make_unique<TIEEncodePreview>([this](const TIEEncodeResult& r) { ShowResult(r); });
    preparing_ = false;
    UpdatePreview();
}

void TIOParamsForm::Layout(TObject*) {
    const int w = ClientWidth(), h = ClientHeight();
    const int barTop = h - kMargin - kButtonHeight;
    LockPreviewCheck->SetBounds(kMargin, barTop, 120, kButtonHeight);
    PreviewButton->SetBounds(kMargin + 128, barTop, 80, kButtonHeight);
    CancelButton->SetBounds(w - kMargin - 80, barTop, 80, kButtonHeight);
    OkButton->SetBounds(w - 2 * kMargin - 160, barTop, 80, kButtonHeight);
    const int left = kColumnWidth + kMargin;
    SizeLabel->SetLeft(left), SizeLabel->SetTop(barTop - kMargin - 16);
    PreviewView->SetBounds(left, kMargin, std::max(w - left - kMargin, 1), std::max(barTop - 3 * kMargin - 16, 1));
    if (!PreviewView->IsEmpty()) PreviewView->Fit();
}

void TIOParamsForm::ApplyTo(TIOParams& params) const {
    for (const auto& row : rows_) {
        const TSettingSpec& spec = *row->spec;
        switch (spec.kind) {
            case TKind::Slider: spec.set(params, static_cast<TTrackBar*>(row->control)->Position()); break;
            case TKind::Choice:
                if (const int i = static_cast<TComboBox*>(row->control)->ItemIndex(); i >= 0) spec.set(params, i);
                break;
            case TKind::Check: spec.set(params, static_cast<TCheckBox*>(row->control)->Checked()); break;
            case TKind::Number: spec.set(params, static_cast<TSpinEdit*>(row->control)->Value()); break;
            case TKind::Text: spec.setText(params, row->control->Text()); break;
        }
    }
}

TControl* TIOParamsForm::Setting(const AnsiString& caption) const {
    for (const auto& row : rows_)
        if (caption == row->spec->caption) return row->control;
    return nullptr;
}

void TIOParamsForm::UpdateEnabled() {
    for (const auto& row : rows_) {
        if (!*row->spec->enabledBy) continue;
        const auto* by = dynamic_cast<TComboBox*>(Setting(row->spec->enabledBy));
        const bool on = !by || by->ItemIndex() == row->spec->enablingItem;
        row->control->SetEnabled(on);
        row->caption->SetEnabled(on);
    }
}

void TIOParamsForm::SettingChanged(TObject* Sender) {
    if (preparing_) return;
    for (const auto& row : rows_)
        if (row->value && row->control == Sender)
            row->value->SetCaption(IntToStr(static_cast<TTrackBar*>(row->control)->Position()));
    UpdateEnabled();
    if (LockPreviewCheck->Checked()) UpdatePreview();
}

void TIOParamsForm::PreviewClick(TObject*) { UpdatePreview(); }

void TIOParamsForm::UpdatePreview() {
    if (!encoder_ || !image_) return;
    TIOParams params;
    params.Assign(base_);
    ApplyTo(params);
    SizeLabel->SetCaption("Encoding...");
    encoder_->Request(*image_, params, type_);
}

void TIOParamsForm::ShowResult(const TIEEncodeResult& result) {
    result_ = result;
    SizeLabel->SetCaption(IEEncodeResultText(result));
    PreviewView->IEBitmap()->Assign(result.Decoded ? result.Decoded.get() : result.Encoded ? result.Encoded.get() : image_);
    PreviewView->Fit();
    PreviewView->ImageChange();
}

bool TImageEnIO::DoPreviews(TIOFileType type) {
    if (!bitmap_ || bitmap_->IsEmpty()) return false;
    auto* form = CreateComponent<TIOParamsForm>(Application);
    form->Prepare(bitmap_, Params, type, SimplifiedParamsDialogs, PreviewsParams.Contains(ioppDefaultLockPreview));
    const bool ok = form->ShowModal() == mrOk;
    if (ok) form->ApplyTo(Params);
    form->Free();
    return ok;
}
