#pragma once
// The font dialog: Font is shown and receives the choice.

#include "platform/graphics/Font.h"
#include "platform/ui/CommonDialog.h"

#include <memory>

enum TFontDialogOption {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
    fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton
};
PICTAVO_ENUM_INFO(TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                  "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel",
                  "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly",
                  "fdApplyButton")
using TFontDialogOptions = Set<TFontDialogOption, fdAnsiOnly, fdApplyButton>;
PICTAVO_SET_INFO(TFontDialogOptions)

class TFontDialog : public TCommonDialog {
    PICTAVO_CLASS(TFontDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;

    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* v);  // copies through Assign
    TFontDialogOptions Options() const { return options_; }
    void SetOptions(TFontDialogOptions v) { options_ = v; }

private:
    std::unique_ptr<TFont> font_;
    TFontDialogOptions options_ = TFontDialogOptions{fdEffects};
};
