#include "platform/imaging/IEColorBalanceForm.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TrackBar.h"

#include <algorithm>

PICTAVO_CLASS_INFO(TIEColorBalanceForm, TForm)

namespace {

constexpr int kMargin = 8;
constexpr int kLabelWidth = 90;
constexpr int kSliderWidth = 240;
constexpr int kRowHeight = 32;
constexpr int kSpareHeight = 24;

// "BRIGHTNESS" and "brightness" both read "Brightness".
AnsiString ChannelCaption(const AnsiString& label) {
    const AnsiString lower = label.LowerCase();
    return lower.IsEmpty() ? lower : lower.SubString(1, 1).UpperCase() + lower.SubString(2, lower.Length() - 1);
}

}  // namespace

TIEColorBalanceForm::TIEColorBalanceForm(TComponent* AOwner, const std::vector<media::TColorBalanceChannel>& channels)
    : TForm(AOwner) {
    SetName("IEColorBalanceForm");
    SetCaption("Input source properties");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Above the video window it belongs to, which may itself stay above the others.
    SetFormStyle(fsStayOnTop);
    int y = kMargin;
    for (const media::TColorBalanceChannel& c : channels) {
        auto* label = CreateComponent<TLabel>(this);
        label->SetParent(this);
        label->SetCaption(ChannelCaption(c.Label));
        label->SetBounds(kMargin, y + 6, kLabelWidth, 16);
        auto* slider = CreateComponent<TTrackBar>(this);
        slider->SetParent(this);
        slider->SetBounds(kMargin + kLabelWidth, y, kSliderWidth, 28);
        slider->SetMin(c.Min);
        slider->SetMax(c.Max);
        slider->SetPosition(std::clamp(c.Value, c.Min, c.Max));
        slider->SetFrequency(std::max(1, (c.Max - c.Min) / 10));
        slider->SetPageSize(std::max(1, (c.Max - c.Min) / 20));
        slider->SetTag(int(Sliders.size()));
        slider->OnChange = TNotifyEvent(this, &TIEColorBalanceForm::SliderChange);
        Sliders.push_back(slider);
        labels_.push_back(c.Label);
        y += kRowHeight;
    }
    const int width = kLabelWidth + kSliderWidth + 2 * kMargin;
    ButtonClose = CreateComponent<TButton>(this);
    ButtonClose->SetParent(this);
    ButtonClose->SetCaption("Close");
    // The first window of a kind of frame may lose the frame's height from its client until the
    // window manager tells its margins: the button keeps to the bottom, with room to spare.
    y += kMargin + kSpareHeight;
    ButtonClose->SetBounds(width - kMargin - 80, y, 80, 25);
    ButtonClose->SetModalResult(mrOk);
    ButtonClose->SetDefault(true);
    ButtonClose->SetCancel(true);
    SetClientSize(width, y + 25 + kMargin);
    ButtonClose->SetAnchors(TAnchors{akRight, akBottom});
}

void TIEColorBalanceForm::SliderChange(TObject* Sender) {
    auto* slider = static_cast<TTrackBar*>(Sender);
    const size_t index = size_t(slider->Tag());
    if (OnChannelChange && index < labels_.size()) OnChannelChange(labels_[index], slider->Position());
}
