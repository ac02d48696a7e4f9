#include "platform/imaging/IEPrintPreviewForm.h"

#include "platform/core/Strings.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/imaging/IEFormParts.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Printer.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/print/PrintModule.h"

#include <QtWidgets/QWidget>

PICTAVO_CLASS_INFO(TIEPrintPreviewForm, TForm)

namespace {

constexpr int kMargin = 8;
constexpr int kColumn = 280;
constexpr double kCentimetresPerInch = 2.54;

// The preview's page, drawn through the same canvas calls as a printed one.
struct PainterTarget : TCanvasTarget {
    explicit PainterTarget(QPainter* p) : painter(p) {}
    QImage* BeginDraw() override { return nullptr; }
    void EndDraw(const TRect&) override {}
    QPainter* Painter() override { return painter; }
    QPainter* painter;
};

// The position cell (row n / 3, column n % 3) and the grid's item for it; the map is its own
// inverse.
int CellItem(int n) { return n % 3 * 3 + n / 3; }

}  // namespace

struct TIEPrintPreviewForm::Page {
    const TPrintModule& module = PrintModule();
    QWidget* widget = nullptr;  // a child of the form's, which owns it
};

TIEPrintPreviewForm::TIEPrintPreviewForm(TComponent* AOwner) : TForm(AOwner), page_(std::make_unique<Page>()) {
    SetScaled(false);
    SetBorderStyle(bsSizeable);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 900, 640);

    auto paint = [](void* self, QPainter* painter) {
        auto* form = static_cast<TIEPrintPreviewForm*>(self);
        PainterTarget target(painter);
        TCanvas canvas(&target);
        TImageEnIO* io = form->io_;
        if (!io) return;
        io->PrintImage(&canvas);
        // The size on the page as a printer's resolution gives it: the preview's own pixels are
        // the screen's, a hundredth of an inch apart.
        constexpr double kFine = 1200;
        const QSizeF page = form->page_->module.previewPageInches(form->page_->widget);
        const TIOPrintPreviewParams& p = io->PrintPreviewParams;
        const TRect laid = IEPrintLayout(int(page.width() * kFine + 0.5), int(page.height() * kFine + 0.5), kFine, kFine,
                                         p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom, p.VerticalPos(),
                                         p.HorizontalPos(), p.Size, p.Width, p.Height, io->IEBitmap()->Width(),
                                         io->IEBitmap()->Height(), io->Params.DPIX, io->Params.DPIY);
        form->drawnWidth_ = laid.Width() / kFine;
        form->drawnHeight_ = laid.Height() / kFine;
        form->ShowSize();
    };
    page_->widget = page_->module.newPreview(Widget(), paint, this);

    const TNotifyEvent changed(this, &TIEPrintPreviewForm::SettingChanged);
    auto combo = [&](std::initializer_list<const char*> items, TNotifyEvent onChange) {
        auto* c = CreateComponent<TComboBox>(this);
        c->SetStyle(csDropDownList);
        c->SetParent(this);
        for (const char* item : items) c->Items()->Add(item);
        c->OnChange = onChange;
        return c;
    };
    auto number = [&](double max, int decimals) {
        auto* e = CreateComponent<TFloatSpinEdit>(this);
        e->SetParent(this);
        e->SetDecimals(decimals);
        e->SetMinValue(0);
        e->SetMaxValue(max);
        e->SetIncrement(decimals > 1 ? 0.1 : 1);
        e->OnChange = changed;
        return e;
    };
    PrinterCombo = combo({}, nullptr);
    UnitsCombo = combo({"Inches", "Centimeters"}, TNotifyEvent(this, &TIEPrintPreviewForm::UnitsChanged));
    MarginLeftEdit = number(100, 2);
    MarginTopEdit = number(100, 2);
    MarginRightEdit = number(100, 2);
    MarginBottomEdit = number(100, 2);
    PositionGroup = CreateComponent<TRadioGroup>(this);
    PositionGroup->SetParent(this);
    PositionGroup->SetCaption("Position");
    PositionGroup->SetColumns(3);
    // A radio group fills its columns top to bottom: item i is column i / 3, row i % 3.
    for (const char* cell : {"Top left", "Left", "Bottom left", "Top", "Center", "Bottom", "Top right", "Right",
                             "Bottom right"})
        PositionGroup->Items()->Add(cell);
    PositionGroup->OnClick = changed;
    SizeCombo = combo({"Normal", "Fit to page", "Stretch to page", "Specified size"}, changed);
    WidthEdit = number(1000, 2);
    HeightEdit = number(1000, 2);
    GammaEdit = number(10, 2);
    GammaEdit->SetMinValue(0.01);
    PrintButton = IEAddButton(this, "Print", mrNone, TNotifyEvent(this, &TIEPrintPreviewForm::PrintClick));
    PrintButton->SetDefault(true);
    CloseButton = IEAddButton(this, "Close", mrCancel);
    CloseButton->SetCancel(true);
    OnResize = TNotifyEvent(this, &TIEPrintPreviewForm::Layout);
    Layout(this);
}

TIEPrintPreviewForm::~TIEPrintPreviewForm() = default;

void TIEPrintPreviewForm::Layout(TObject*) {
    const int w = ClientWidth(), h = ClientHeight();
    const int x = w - kColumn - kMargin;
    page_->widget->setGeometry(kMargin, kMargin, std::max(10, x - 2 * kMargin), std::max(10, h - 3 * kMargin - 25));
    // Caption and control rows of the column.
    struct Row {
        const char* caption;
        TControl* control;
        int height;
    };
    const Row rows[] = {{"Printer", PrinterCombo, 24},        {"Units", UnitsCombo, 24},
                        {"Left margin", MarginLeftEdit, 24},  {"Top margin", MarginTopEdit, 24},
                        {"Right margin", MarginRightEdit, 24}, {"Bottom margin", MarginBottomEdit, 24},
                        {nullptr, PositionGroup, 110},        {"Size", SizeCombo, 24},
                        {"Width", WidthEdit, 24},              {"Height", HeightEdit, 24},
                        {"Gamma", GammaEdit, 24}};
    int y = kMargin;
    int i = 0;
    for (const Row& r : rows) {
        if (r.caption) {
            TLabel* l = captions_.size() > size_t(i) ? captions_[size_t(i)] : nullptr;
            if (!l) {
                l = CreateComponent<TLabel>(this);
                l->SetParent(this);
                l->SetCaption(r.caption);
                captions_.push_back(l);
            }
            ++i;
            l->SetBounds(x, y + 4, 100, 18);
            r.control->SetBounds(x + 100, y, kColumn - 100, r.height);
        } else {
            r.control->SetBounds(x, y, kColumn, r.height);
        }
        y += r.height + 6;
    }
    CloseButton->SetBounds(w - kMargin - 80, h - kMargin - 25, 80, 25);
    PrintButton->SetBounds(w - 2 * kMargin - 160, h - kMargin - 25, 80, 25);
}

double TIEPrintPreviewForm::Factor() const { return UnitsCombo->ItemIndex() == 1 ? kCentimetresPerInch : 1.0; }

void TIEPrintPreviewForm::Prepare(TImageEnIO* io, const AnsiString& title) {
    io_ = io;
    title_ = title;
    SetCaption(title.IsEmpty() ? AnsiString("Print Preview") : "Print Preview - " + title);
    TPrinter* printer = Printer();
    PrinterCombo->Items()->Assign(printer->Printers());
    PrinterCombo->SetItemIndex(printer->PrinterIndex());
    page_->module.setPreviewOrientation(page_->widget, printer->Orientation() == poLandscape);
    showing_ = true;
    UnitsCombo->SetItemIndex(io->PrintPreviewUnits == ieuCENTIMETERS ? 1 : 0);
    UnitsCombo->SetEnabled(io->PrintPreviewUnitsSelectable);
    showing_ = false;
    ShowValues();
    UpdatePreview();
}

void TIEPrintPreviewForm::ShowValues() {
    const TIOPrintPreviewParams& p = io_->PrintPreviewParams;
    const double f = Factor();
    showing_ = true;
    MarginLeftEdit->SetValue(p.MarginLeft * f);
    MarginTopEdit->SetValue(p.MarginTop * f);
    MarginRightEdit->SetValue(p.MarginRight * f);
    MarginBottomEdit->SetValue(p.MarginBottom * f);
    PositionGroup->SetItemIndex(CellItem(p.Position));
    SizeCombo->SetItemIndex(int(p.Size));
    GammaEdit->SetValue(p.Gamma);
    showing_ = false;
    ShowSize();
}

void TIEPrintPreviewForm::ShowSize() {
    if (!io_) return;
    const TIOPrintPreviewParams& p = io_->PrintPreviewParams;
    const bool specified = p.Size == iesSPECIFIEDSIZE;
    const double f = Factor();
    const bool was = showing_;
    showing_ = true;
    WidthEdit->SetEnabled(specified);
    HeightEdit->SetEnabled(specified);
    WidthEdit->SetValue((specified ? p.Width : drawnWidth_) * f);
    HeightEdit->SetValue((specified ? p.Height : drawnHeight_) * f);
    showing_ = was;
}

void TIEPrintPreviewForm::SettingChanged(TObject*) {
    if (showing_ || !io_) return;
    TIOPrintPreviewParams& p = io_->PrintPreviewParams;
    const double f = Factor();
    p.MarginLeft = MarginLeftEdit->Value() / f;
    p.MarginTop = MarginTopEdit->Value() / f;
    p.MarginRight = MarginRightEdit->Value() / f;
    p.MarginBottom = MarginBottomEdit->Value() / f;
    if (PositionGroup->ItemIndex() >= 0) p.Position = CellItem(PositionGroup->ItemIndex());
    const TIESize before = p.Size;
    if (SizeCombo->ItemIndex() >= 0) p.Size = TIESize(SizeCombo->ItemIndex());
    // The fields hold the given size only while it is the one in use.
    if (p.Size == iesSPECIFIEDSIZE && before == iesSPECIFIEDSIZE) {
        p.Width = WidthEdit->Value() / f;
        p.Height = HeightEdit->Value() / f;
    }
    if (GammaEdit->Value() > 0) p.Gamma = GammaEdit->Value();
    UpdatePreview();
    ShowSize();
}

void TIEPrintPreviewForm::UnitsChanged(TObject*) {
    if (showing_ || !io_) return;
    io_->PrintPreviewUnits = UnitsCombo->ItemIndex() == 1 ? ieuCENTIMETERS : ieuINCHES;
    ShowValues();
}

void TIEPrintPreviewForm::UpdatePreview() { page_->module.updatePreview(page_->widget); }

void TIEPrintPreviewForm::PrintClick(TObject*) {
    TPrinter* printer = Printer();
    try {
        if (PrinterCombo->ItemIndex() >= 0) printer->SetPrinterIndex(PrinterCombo->ItemIndex());
        printer->SetTitle(title_);
        printer->BeginDoc();
        io_->PrintImage(printer->Canvas());
        printer->EndDoc();
    } catch (...) {
        printer->Abort();
        printError_ = std::current_exception();
    }
    SetModalResult(mrOk);
}

bool TImageEnIO::DoPrintPreviewDialog(const AnsiString& title) {
    if (!bitmap_ || bitmap_->IsEmpty()) return false;
    PrintModule();  // a missing module raises here, before the form is half made
    auto* form = CreateComponent<TIEPrintPreviewForm>(Application);
    form->Prepare(this, title);
    form->ShowModal();
    const std::exception_ptr error = form->PrintError();
    form->Free();
    if (error) std::rethrow_exception(error);
    return true;
}
