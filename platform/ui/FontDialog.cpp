#include "platform/ui/FontDialog.h"

PICTAVO_BEGIN_PROPS(TFontDialog, TCommonDialog)
    PICTAVO_PROP(Font)
    PICTAVO_PROP_DEFAULT(Options, (TFontDialogOptions{fdEffects}.ToInt()))
PICTAVO_END_PROPS

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), font_(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

void TFontDialog::SetFont(TFont* v) {
    if (v) font_->Assign(v);
}
