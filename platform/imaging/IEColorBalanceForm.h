#pragma once
// The page of a video source's picture controls: one slider per colour-balance control of the
// source (brightness, contrast, saturation, hue, ...), each applied as soon as it moves.

#include "platform/media/GStreamer.h"
#include "platform/ui/Form.h"

#include <functional>
#include <vector>

class TButton;
class TTrackBar;

class TIEColorBalanceForm : public TForm {
    PICTAVO_CLASS(TIEColorBalanceForm)
public:
    TIEColorBalanceForm(TComponent* AOwner, const std::vector<media::TColorBalanceChannel>& channels);

    // A slider moved: the control's label and its new value.
    std::function<void(const AnsiString& label, int value)> OnChannelChange;

    // The slider of each control, in the source's order.
    std::vector<TTrackBar*> Sliders;
    TButton* ButtonClose = nullptr;

private:
    void SliderChange(TObject* Sender);
    std::vector<AnsiString> labels_;
};
