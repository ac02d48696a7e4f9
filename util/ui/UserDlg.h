#pragma once
// TUserDlg: a message box put together at run time: title, message lines with ":name"
// parameters filled in, an icon, a row (or column) of custom buttons, a check box and a
// sound. Show blocks until a button is pressed and answers its index; closing the box
// otherwise answers Cancel (-1 when that names no button).

#include "platform/core/Component.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

#include <memory>
#include <vector>

class TCustomForm;
class TFont;
class TForm;
class TPicture;

enum TWAV { wavNone, wavFile, wavAsterisk, wavExclamation, wavQuestion, wavDefault, wavResource };
PICTAVO_ENUM_INFO(TWAV, "wavNone", "wavFile", "wavAsterisk", "wavExclamation", "wavQuestion", "wavDefault",
                  "wavResource")

enum TDefaultIcons { icCustom, icWarning, icError, icInformation, icConfirmation, icNone };
PICTAVO_ENUM_INFO(TDefaultIcons, "icCustom", "icWarning", "icError", "icInformation", "icConfirmation", "icNone")

class TUserDlg : public TComponent {
    PICTAVO_CLASS(TUserDlg)
public:
    explicit TUserDlg(TComponent* AOwner);
    ~TUserDlg() override;

    // Captions left to right; ".Later" is a disabled "Later". Setting them makes the first
    // "OK" the default and the first "Cancel" or "Abort" the cancel button, unless set.
    TStrings* Buttons() const { return buttons_.get(); }
    void SetButtons(TStrings* v);
    TStrings* Message() const { return message_.get(); }
    void SetMessage(TStrings* v);
    TStrings* Params() const { return params_.get(); }  // name=value lines
    void SetParams(TStrings* v);
    // Sets (or adds) the line name=value.
    void SetParam(const AnsiString& name, const Variant& value);

    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool v) { scaled_ = v; }
    // Kept for the forms that set them; there is no glass frame here.
    bool GlassFrameEnabled() const { return glassFrameEnabled_; }
    void SetGlassFrameEnabled(bool v) { glassFrameEnabled_ = v; }
    bool GlassFrameSheetOfGlass() const { return glassFrameSheetOfGlass_; }
    void SetGlassFrameSheetOfGlass(bool v) { glassFrameSheetOfGlass_ = v; }
    AnsiString ProgressLabel() const { return progressLabel_; }
    void SetProgressLabel(const AnsiString& v) { progressLabel_ = v; }
    TWAV WAV() const { return wav_; }
    void SetWAV(TWAV v) { wav_ = v; }
    // A sound file (wavFile), or the name of a sound of the program (wavResource): the file
    // Sounds/<name>.wav in the program's folder.
    AnsiString CustomWAV() const { return customWav_; }
    void SetCustomWAV(const AnsiString& v) { customWav_ = v; }
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* v);
    TDefaultIcons Icon() const { return icon_; }
    void SetIcon(TDefaultIcons v) { icon_ = v; }
    TPicture* CustomIcon() const { return customIcon_.get(); }
    void SetCustomIcon(TPicture* v);  // also makes Icon icCustom
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor v) { backColor_ = v; }
    int Default() const { return default_; }
    void SetDefault(int v) { default_ = v; }
    int Cancel() const { return cancel_; }
    void SetCancel(int v) { cancel_ = v; }
    int ButtonsMinWidth() const { return buttonsMinWidth_; }
    void SetButtonsMinWidth(int v) { buttonsMinWidth_ = v < 20 ? 20 : v; }
    bool ButtonsSameWidth() const { return buttonsSameWidth_; }
    void SetButtonsSameWidth(bool v) { buttonsSameWidth_ = v; }
    bool ButtonsShowGlyph() const { return buttonsShowGlyph_; }
    void SetButtonsShowGlyph(bool v) { buttonsShowGlyph_ = v; }
    bool CheckboxChecked() const { return checkboxChecked_; }
    void SetCheckboxChecked(bool v) { checkboxChecked_ = v; }
    AnsiString CheckboxCaption() const { return checkboxCaption_; }
    void SetCheckboxCaption(const AnsiString& v) { checkboxCaption_ = v; }
    TCursor ButtonsCursor() const { return buttonsCursor_; }
    void SetButtonsCursor(TCursor v) { buttonsCursor_ = v; }
    bool ButtonsOnRows() const { return buttonsOnRows_; }
    void SetButtonsOnRows(bool v) { buttonsOnRows_ = v; }

    int Show();
    // Centred on owner, else on the main form.
    int ShowOnForm(TCustomForm* owner);
    // The dialog while Show runs; null otherwise.
    TForm* DialogForm() const { return form_; }

private:
    void DialogShow(TObject* Sender);
    void FormClose(TObject* Sender);
    std::vector<AnsiString> FilledMessage() const;

    std::unique_ptr<TStringList> buttons_, message_, params_;
    AnsiString title_;
    bool scaled_ = false;
    bool glassFrameEnabled_ = false;
    bool glassFrameSheetOfGlass_ = false;
    AnsiString progressLabel_;
    TWAV wav_ = wavNone;
    AnsiString customWav_;
    std::unique_ptr<TFont> font_;
    TDefaultIcons icon_ = icNone;
    std::unique_ptr<TPicture> customIcon_;
    TColor backColor_ = clBtnFace;
    int default_ = -1;
    int cancel_ = -1;
    int buttonsMinWidth_ = 75;
    bool buttonsSameWidth_ = true;
    bool buttonsShowGlyph_ = false;
    bool checkboxChecked_ = false;
    AnsiString checkboxCaption_;
    TCursor buttonsCursor_ = crDefault;
    bool buttonsOnRows_ = false;

    TForm* form_ = nullptr;
    std::vector<class TButton*> buttonControls_;
    int result_ = 0;
};
