#include "platform/ui/ColorDialog.h"

PICTAVO_BEGIN_PROPS(TColorDialog, TCommonDialog)
    PICTAVO_PROP_DEFAULT(Color, clBlack)
    PICTAVO_PROP(CustomColors)
    PICTAVO_PROP_DEFAULT(Options, 0)
PICTAVO_END_PROPS

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), customColors_(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

void TColorDialog::SetCustomColors(TStrings* v) {
    if (v) customColors_->Assign(v);
}
