// Placeholder of a form not built yet: an empty form that records its creation, with the
// controls the image commands read at their first-start values.
#include "editor/ResizeForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "vector/ievect.h"

#include <utility>

PICTAVO_CLASS_INFO(TResizeForm, TForm)

TResizeForm* ResizeForm = nullptr;

TResizeForm::TResizeForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ResizeForm");
    CheckBoxUseTransparentBackground = new TCheckBox(this);
    CheckBoxUseTransparentBackground->SetName("CheckBoxUseTransparentBackground");
    ColorPickCombo_ResizeColor = new TColorPickCombo(this);
    ColorPickCombo_ResizeColor->SetName("ColorPickCombo_ResizeColor");
    ColorPickCombo_ResizeColor->SetActiveColor(clWhite);
    acLabeledComboBoxFilter = new TacLabeledComboBox(this);
    acLabeledComboBoxFilter->SetName("acLabeledComboBoxFilter");
    for (const char* filter : {"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell", "Nearest",
                               "Linear", "FastLinear", "Bilinear", "Bicubic", "ProjectBW", "ProjectWB"})
        acLabeledComboBoxFilter->Items()->Add(filter);
    acLabeledComboBoxFilter->SetItemIndex(5);
    acCheckGroupBox_Resize = new TacCheckGroupBox(this);
    acCheckGroupBox_Resize->SetName("acCheckGroupBox_Resize");
    for (auto [field, name] : {std::pair{&NumberEdit_BorderPlusLeft, "NumberEdit_BorderPlusLeft"},
                               std::pair{&NumberEdit_BorderPlusRight, "NumberEdit_BorderPlusRight"},
                               std::pair{&NumberEdit_BorderPlusTop, "NumberEdit_BorderPlusTop"},
                               std::pair{&NumberEdit_BorderPlusBottom, "NumberEdit_BorderPlusBottom"}}) {
        *field = new TacNumberEdit(this);
        (*field)->SetName(name);
    }
    pending::Record("TResizeForm::TResizeForm");
}

void TResizeForm::Execute(int imageWidth, int imageHeight) {
    pending::Record("TResizeForm::Execute", imageWidth, imageHeight);
}

// Nothing is applied: the image stays as it was.
bool TResizeForm::ApplyResize(TImageEnVect* view, bool adjustObjects) {
    pending::Record("TResizeForm::ApplyResize", static_cast<TObject*>(view), adjustObjects);
    return false;
}
