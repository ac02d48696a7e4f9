// The objects' anti-aliasing: the editor smooths them or draws them fast as the option says,
// a render view takes the saving quality, and views drop the objects' tie to the current
// layer so that objects lie on the image.
#include "app/MainForm.h"
#include "app/ObjectAntialiasRules.h"

#include "app/OptionsForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::UpdateObjectAntiAliasSetting(bool forceOff) {
    TComboBox* when = OptionsForm->ComboBoxAntiAliasWhen;
    const int index = when->ItemIndex();
    const AnsiString choice = index >= 0 && index < when->Items()->Count() ? when->Items()->Strings(index) : "";
    TImageEnVideoView* view = ImageEnWin;
    const bool antialias =
        aarules::WantsAntialias(choice, forceOff, CurrentTool != 0, view->SelObjectsCount() > 0);
    if (!aarules::MustApply(antialias, ObjectAntialiasFirstTime, view->ObjAntialias(), view->DrawsWithoutAntialias(),
                            ObjectAntialiasSuspended))
        return;
    ObjectAntialiasFirstTime = false;
    view->SetObjAntialias(antialias);
    view->SetDrawsWithoutAntialias(!antialias);
    ApplyTextAntialiasToEditor(antialias);
}

void TMainForm::ApplyObjectAntialiasOption(TImageEnVect* view) {
    const bool antialias = OptionsForm->CheckBoxObjAntialias->Checked();
    view->SetObjAntialias(antialias);
    view->SetDrawsWithoutAntialias(!antialias);
    SetTextObjectsAntialias(view, antialias);
}

// Only an object view holds objects.
void TMainForm::DetachObjectsFromLayers(TImageEnView* view) {
    if (auto* vect = dynamic_cast<TImageEnVect*>(view)) vect->LayerAnchored = false;
}
