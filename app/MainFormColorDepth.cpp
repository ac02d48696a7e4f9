// Colour depth and resolution through the image-properties dialog, and the merge of the
// background transparency with the flattening of every object.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "editor/ImagePropertiesForm.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioGroup.h"
#include "vector/TImageEnVideoView.h"

namespace {

// The choices of the dialog's " Actual Colors " group.
enum TColorDepthChoice {
    cdNoChange,
    cd24Bit,
    cdColorCount,
    cdGrayscale,
    cdBWFloydSteinberg,
    cdBWOrdered,
    cdBWThreshold
};

void ConvertColorDepth(TImageEnView* view, int choice, int colorCount) {
    TImageEnProc* proc = view->Proc();
    switch (choice) {
    case cd24Bit:
        view->IEBitmap()->SetPixelFormat(ie24RGB);
        view->ImageChange();
        break;
    case cdColorCount: proc->ConvertTo(colorCount, ieOrdered); break;
    case cdGrayscale: proc->ConvertToGray(); break;
    case cdBWFloydSteinberg: proc->ConvertToBW_FloydSteinberg(); break;
    case cdBWOrdered: proc->ConvertToBWOrdered(); break;
    case cdBWThreshold: proc->ConvertToBWThreshold(-1); break;
    default: break;
    }
}

}  // namespace

void TMainForm::TBItemColorDepthClick(TObject*) {
    TImagePropertiesForm* dialog = ImagePropertiesForm;
    TImageEnProc* proc = ImageEnWin->Proc();
    TIOParams& params = ImageEnWin->IO()->Params;
    ImageEnWin->SetLayersCurrent(0);
    dialog->RadioGroupColorDepth->SetItemIndex(cdNoChange);
    dialog->acNumberEditDPIX->SetValue(ImageEnWin->DPIX());
    dialog->acNumberEditDPIY->SetValue(ImageEnWin->DPIY());
    dialog->LabelColorsUsed->SetCaption(IntToStr(proc->CalcImageNumColors()));
    dialog->RadioGroupSamplesPer->SetItemIndex(params.SamplesPerPixel != 1 ? 1 : 0);
    if (dialog->Execute() != mrOk) return;

    proc->SaveUndoCaptioned("Modifying color depth+DPI", ieuImage);
    SetViewDpi(ImageEnWin, dialog->acNumberEditDPIX->Value(), dialog->acNumberEditDPIY->Value());
    // The step above is the command's one step.
    const bool autoUndo = proc->AutoUndo;
    proc->AutoUndo = false;
    ConvertColorDepth(ImageEnWin, dialog->RadioGroupColorDepth->ItemIndex(),
                      dialog->acNumberEditImageColorCount->Value());
    proc->AutoUndo = autoUndo;
    params.SamplesPerPixel = dialog->RadioGroupSamplesPer->ItemIndex() == 1 ? 3 : 1;
    SetDirty(true);
}

void TMainForm::TBItemMergeAlphaAndFlattenObjectsClick(TObject*) {
    if (!ConfirmDontAskAgain("Confirmation Request",
                             "This action will flatten all objects into the image background,\r\n and any current "
                             "objects will become uneditable.\r\n\r\nThis action cannot be undone.  Are you sure "
                             "you want to continue?\r\n",
                             OptionsForm->CheckBoxDontWarnNoUndoMergeObjects))
        return;
    LeaveObjectMode();
    MergeAlphaWithBackground();
    FlattenObjects();
    SetDirty(true);
}
