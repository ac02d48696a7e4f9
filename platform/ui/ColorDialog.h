#pragma once
// The colour dialog. CustomColors holds the custom colours as "ColorA=BBGGRR" .. "ColorP"
// lines (hex, blue first), as the class library keeps them.

#include "platform/core/Strings.h"
#include "platform/graphics/Color.h"
#include "platform/ui/CommonDialog.h"

#include <memory>

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
PICTAVO_ENUM_INFO(TColorDialogOption, "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor")
using TColorDialogOptions = Set<TColorDialogOption, cdFullOpen, cdAnyColor>;
PICTAVO_SET_INFO(TColorDialogOptions)

class TColorDialog : public TCommonDialog {
    PICTAVO_CLASS(TColorDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TStrings* CustomColors() const { return customColors_.get(); }
    void SetCustomColors(TStrings* v);  // copies through Assign
    TColorDialogOptions Options() const { return options_; }
    void SetOptions(TColorDialogOptions v) { options_ = v; }

private:
    TColor color_ = clBlack;
    std::unique_ptr<TStringList> customColors_;
    TColorDialogOptions options_;
};
