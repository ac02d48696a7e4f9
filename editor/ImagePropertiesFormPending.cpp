// Placeholder of a form not built yet: an empty form that records its creation, with the
// controls the colour-depth command presets and reads at their first-start values.
#include "editor/ImagePropertiesForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioGroup.h"

#include <functional>

PICTAVO_CLASS_INFO(TImagePropertiesForm, TForm)

TImagePropertiesForm* ImagePropertiesForm = nullptr;

// The dialog answers "cancelled" until it is built. A test may answer OK instead; this then
// runs first, as the user's choices in the dialog.
std::function<void(TImagePropertiesForm*)> PendingImagePropertiesChoice;

namespace {

TRadioGroup* NewRadioGroup(TComponent* owner, const char* name, const char* caption,
                           std::initializer_list<const char*> items, int index) {
    auto* group = new TRadioGroup(owner);
    group->SetName(name);
    group->SetCaption(caption);
    for (const char* item : items) group->Items()->Add(item);
    group->SetItemIndex(index);
    return group;
}

TacNumberEdit* NewNumberEdit(TComponent* owner, const char* name, int value) {
    auto* edit = new TacNumberEdit(owner);
    edit->SetName(name);
    edit->SetMinValue(0);
    edit->SetMaxValue(99999);
    edit->SetValue(value);
    return edit;
}

}  // namespace

TImagePropertiesForm::TImagePropertiesForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ImagePropertiesForm");
    LabelColorsUsed = new TLabel(this);
    LabelColorsUsed->SetName("LabelColorsUsed");
    LabelColorsUsed->SetCaption("unknown");
    RadioGroupColorDepth = NewRadioGroup(this, "RadioGroupColorDepth", " Actual Colors ",
                                         {"No Change", "24 bit", "Specifc Color Count", "Grayscale",
                                          "Black&White (FloydSteinberg)", "Black&White (Ordered)",
                                          "Black&White (Threshold)"},
                                         0);
    acNumberEditImageColorCount = NewNumberEdit(this, "acNumberEditImageColorCount", 256);
    acNumberEditDPIX = NewNumberEdit(this, "acNumberEditDPIX", 300);
    acNumberEditDPIY = NewNumberEdit(this, "acNumberEditDPIY", 300);
    RadioGroupSamplesPer = NewRadioGroup(this, "RadioGroupSamplesPer", " Color Depth ",
                                         {"Color Mapped (8 bit)", "True Color (32 bit)"}, 1);
    pending::Record("TImagePropertiesForm::TImagePropertiesForm");
}

TModalResult TImagePropertiesForm::Execute() {
    pending::Record("TImagePropertiesForm::Execute");
    const TModalResult result = pending::Answer("TImagePropertiesForm::Execute", int(mrCancel));
    if (result == mrOk && PendingImagePropertiesChoice) PendingImagePropertiesChoice(this);
    return result;
}
