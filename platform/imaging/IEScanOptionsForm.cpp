#include "platform/imaging/IEScanOptionsForm.h"

#include "platform/core/SysUtils.h"
#include "platform/media/Sane.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

PICTAVO_CLASS_INFO(TIEScanOptionsForm, TForm)

namespace {

constexpr int kFormMargin = 8;
constexpr int kRowGap = 6;
constexpr int kCaptionHeight = 16;
constexpr int kOptionWidth = 250;
constexpr int kOptionHeight = 22;

using media::TSaneConstraint;
using media::TSaneOption;
using media::TSaneType;
using media::TSaneUnit;

const char* UnitText(TSaneUnit unit) {
    switch (unit) {
    case TSaneUnit::Pixel: return "pixels";
    case TSaneUnit::Bit: return "bits";
    case TSaneUnit::Mm: return "mm";
    case TSaneUnit::Dpi: return "dpi";
    case TSaneUnit::Percent: return "%";
    case TSaneUnit::Microsecond: return "\xC2\xB5s";
    default: return "";
    }
}

AnsiString OptionCaption(const TSaneOption& o) {
    const AnsiString title = o.Title.IsEmpty() ? o.Name : o.Title;
    const char* unit = UnitText(o.Unit);
    return *unit ? title + " (" + unit + ")" : title;
}

bool IsNumber(const TSaneOption& o) { return o.Type == TSaneType::Int || o.Type == TSaneType::Fixed; }

// Decimals a number box shows: none for whole numbers, else enough for the range's step.
int DecimalsOf(const TSaneOption& o) {
    if (o.Type == TSaneType::Int) return 0;
    if (o.Quant >= 1 && o.Quant == std::floor(o.Quant)) return 0;
    return 2;
}

// Fills one page from the top, column by column.
struct Column {
    int x = kFormMargin, y = kFormMargin, bottom = 0;
    int* right = nullptr;  // the rightmost edge of any page
    void Place(TControl* label, TControl* control) {
        const int height = (label ? kCaptionHeight : 0) + control->Height();
        if (y > kFormMargin && y + height > bottom) {
            x += kOptionWidth + kRowGap;
            y = kFormMargin;
        }
        if (label) label->SetBounds(x, y, kOptionWidth, kCaptionHeight);
        control->SetBounds(x, y + (label ? kCaptionHeight : 0), kOptionWidth, control->Height());
        y += height + kRowGap;
        *right = std::max(*right, x + kOptionWidth);
    }
};

}  // namespace

TIEScanOptionsForm::TIEScanOptionsForm(TComponent* AOwner, std::shared_ptr<media::TSaneDevice> device)
    : TForm(AOwner), device_(std::move(device)) {
    SetName("IEScanOptionsForm");
    SetCaption("Scanner Options: " + device_->Name());
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Build();
    ShowDeviceState();
}

// The pages take the height they are given and as many columns as their options need; the
// dialog is as wide as the widest page.
void TIEScanOptionsForm::Build() {
    constexpr int kPagesHeight = 400;
    SetClientSize(2 * kOptionWidth + kRowGap + 4 * kFormMargin, kPagesHeight + 3 * kFormMargin + 25);
    PageControlOptions = CreateComponent<TPageControl>(this);
    PageControlOptions->SetParent(this);
    PageControlOptions->SetBounds(kFormMargin, kFormMargin, ClientWidth() - 2 * kFormMargin, kPagesHeight);
    PageControlOptions->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});

    TTabSheet* sheet = nullptr;
    Column column;
    int right = 0;
    const auto newSheet = [&](const AnsiString& caption) {
        sheet = CreateComponent<TTabSheet>(this);
        sheet->SetCaption(caption);
        sheet->SetPageControl(PageControlOptions);
        column = Column{};
        // Below the tabs, with room for the window's frame taking its size when it shows.
        column.bottom = PageControlOptions->ClientHeight() - 30 - 24;
        column.right = &right;
    };
    for (const TSaneOption& o : device_->Options()) {
        if (o.Type == TSaneType::Group) {
            newSheet(o.Title);
            continue;
        }
        if (o.Type == TSaneType::Button || o.Count != 1 || o.Name.IsEmpty()) continue;
        if (!sheet) newSheet("Options");
        TLabel* label = nullptr;
        TWinControl* control = nullptr;
        if (o.Type == TSaneType::Bool) {
            auto* check = CreateComponent<TCheckBox>(this);
            check->SetCaption(OptionCaption(o));
            check->OnClick = TNotifyEvent(this, &TIEScanOptionsForm::ChoiceChanged);
            control = check;
        } else {
            label = CreateComponent<TLabel>(this);
            label->SetParent(sheet);
            label->SetCaption(OptionCaption(o));
            if (o.Constraint == TSaneConstraint::StringList || o.Constraint == TSaneConstraint::WordList) {
                auto* combo = CreateComponent<TComboBox>(this);
                combo->SetStyle(csDropDownList);
                for (const AnsiString& s : o.Strings) combo->Items()->Add(s);
                for (const double w : o.Words) combo->Items()->Add(FloatToStr(w));
                combo->OnChange = TNotifyEvent(this, &TIEScanOptionsForm::ChoiceChanged);
                control = combo;
            } else if (IsNumber(o)) {
                auto* number = CreateComponent<TFloatSpinEdit>(this);
                number->SetDecimals(DecimalsOf(o));
                if (o.Constraint == TSaneConstraint::Range) {
                    number->SetMinValue(o.Min);
                    number->SetMaxValue(o.Max);
                    if (o.Quant > 0) number->SetIncrement(o.Quant);
                } else {
                    number->SetMinValue(-std::numeric_limits<int>::max());
                    number->SetMaxValue(std::numeric_limits<int>::max());
                }
                control = number;
            } else {
                control = CreateComponent<TEdit>(this);
            }
        }
        control->SetParent(sheet);
        control->SetHeight(kOptionHeight);
        control->SetHint(o.Description);
        control->SetShowHint(true);
        column.Place(label, control);
        controls_[o.Name] = control;
    }

    if (right + 2 * kFormMargin > PageControlOptions->ClientWidth()) {
        SetClientWidth(ClientWidth() + right + 2 * kFormMargin - PageControlOptions->ClientWidth());
        PageControlOptions->SetWidth(ClientWidth() - 2 * kFormMargin);
    }
    const int top = ClientHeight() - kFormMargin - 25;
    ButtonCancel = CreateComponent<TButton>(this);
    ButtonCancel->SetParent(this);
    ButtonCancel->SetCaption("&Cancel");
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(mrCancel);
    ButtonCancel->SetBounds(ClientWidth() - kFormMargin - 90, top, 90, 25);
    ButtonCancel->SetAnchors(TAnchors{akRight, akBottom});
    ButtonScan = CreateComponent<TButton>(this);
    ButtonScan->SetParent(this);
    ButtonScan->SetCaption("&Scan");
    ButtonScan->SetDefault(true);
    ButtonScan->SetBounds(ClientWidth() - 2 * kFormMargin - 180, top, 90, 25);
    ButtonScan->SetAnchors(TAnchors{akRight, akBottom});
    ButtonScan->OnClick = TNotifyEvent(this, &TIEScanOptionsForm::ButtonScanClick);
}

TControl* TIEScanOptionsForm::OptionControl(const AnsiString& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void TIEScanOptionsForm::ShowDeviceState() {
    showing_ = true;
    for (const TSaneOption& o : device_->Options()) {
        TControl* control = OptionControl(o.Name);
        if (!control) continue;
        control->SetEnabled(o.Active && o.Settable);
        if (!o.Active) continue;
        if (auto* check = dynamic_cast<TCheckBox*>(control)) {
            check->SetChecked(o.Number != 0);
        } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
            int index = -1;
            for (size_t i = 0; i < o.Strings.size(); ++i)
                if (o.Strings[i] == o.Text) index = int(i);
            for (size_t i = 0; i < o.Words.size(); ++i)
                if (o.Words[i] == o.Number) index = int(i);
            combo->SetItemIndex(index);
        } else if (auto* number = dynamic_cast<TFloatSpinEdit*>(control)) {
            number->SetValue(o.Number);
        } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
            edit->SetText(o.Text);
        }
    }
    showing_ = false;
}

void TIEScanOptionsForm::Store(const AnsiString& name) {
    TSaneOption o;
    TControl* control = OptionControl(name);
    if (!control || !device_->FindOption(name, o) || !o.Active || !o.Settable) return;
    if (auto* check = dynamic_cast<TCheckBox*>(control)) {
        if ((o.Number != 0) != check->Checked()) device_->SetNumber(name, check->Checked() ? 1 : 0);
    } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
        const int i = combo->ItemIndex();
        if (i >= 0 && size_t(i) < o.Strings.size() && o.Strings[i] != o.Text) device_->SetText(name, o.Strings[i]);
        if (i >= 0 && size_t(i) < o.Words.size() && o.Words[i] != o.Number) device_->SetNumber(name, o.Words[i]);
    } else if (auto* number = dynamic_cast<TFloatSpinEdit*>(control)) {
        if (number->Value() != o.Number) device_->SetNumber(name, number->Value());
    } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
        if (edit->Text() != o.Text) device_->SetText(name, edit->Text());
    }
}

// A choice may change which options the device offers, and their values.
void TIEScanOptionsForm::ChoiceChanged(TObject* Sender) {
    if (showing_) return;
    for (const auto& [name, control] : controls_)
        if (control == Sender) Store(name);
    ShowDeviceState();
}

void TIEScanOptionsForm::ButtonScanClick(TObject*) {
    for (const auto& entry : controls_) Store(entry.first);
    SetModalResult(mrOk);
}
