#pragma once
// The options of a scanner, offered before a scan in place of a scanner's own dialog: one page
// per group of the device's options; numbers as number boxes with their unit, lists as combo
// boxes, switches as check boxes, text as edits. Options the device does not offer now are
// disabled; buttons and arrays are left out. A switch or list choice reaches the device at
// once (it may change what else is offered); numbers and texts reach it on "Scan". Cancel
// leaves the device with the choices made so far.

#include "platform/ui/Form.h"

#include <map>
#include <memory>

class TControl;
class TPageControl;
class TButton;
namespace media {
class TSaneDevice;
}

class TIEScanOptionsForm : public TForm {
    PICTAVO_CLASS(TIEScanOptionsForm)
public:
    TIEScanOptionsForm(TComponent* AOwner, std::shared_ptr<media::TSaneDevice> device);

    // The control of the option with this SANE name; null when the dialog shows none.
    TControl* OptionControl(const AnsiString& name) const;

    TPageControl* PageControlOptions = nullptr;
    TButton* ButtonScan = nullptr;
    TButton* ButtonCancel = nullptr;

private:
    void Build();
    // Every control shows its option's value and whether the device offers it now.
    void ShowDeviceState();
    void ChoiceChanged(TObject* Sender);
    void ButtonScanClick(TObject* Sender);
    // The option's value from its control into the device.
    void Store(const AnsiString& name);

    std::shared_ptr<media::TSaneDevice> device_;
    std::map<AnsiString, TControl*> controls_;
    bool showing_ = false;  // controls are being set from the device: no change goes back
};
