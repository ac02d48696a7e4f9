#include "util/ui/UserDlg.h"

#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Resources.h"
#include "platform/system/Sound.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "util/Hxutils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

PICTAVO_BEGIN_PROPS(TUserDlg, TComponent)
    PICTAVO_PROP(Buttons)
    PICTAVO_PROP(Message)
    PICTAVO_PROP(Params)
    PICTAVO_PROP(Title)
    PICTAVO_PROP_DEFAULT(Scaled, false)
    PICTAVO_PROP_DEFAULT(GlassFrameEnabled, false)
    PICTAVO_PROP_DEFAULT(GlassFrameSheetOfGlass, false)
    PICTAVO_PROP(ProgressLabel)
    PICTAVO_PROP_DEFAULT(WAV, wavNone)
    PICTAVO_PROP(CustomWAV)
    PICTAVO_PROP(Font)
    PICTAVO_PROP_DEFAULT(Icon, icNone)
    PICTAVO_PROP(CustomIcon)
    PICTAVO_PROP_DEFAULT(BackColor, clBtnFace)
    PICTAVO_PROP_DEFAULT(Default, -1)
    PICTAVO_PROP_DEFAULT(Cancel, -1)
    PICTAVO_PROP_DEFAULT(ButtonsMinWidth, 75)
    PICTAVO_PROP_DEFAULT(ButtonsSameWidth, true)
    PICTAVO_PROP_DEFAULT(ButtonsShowGlyph, false)
    PICTAVO_PROP_DEFAULT(CheckboxChecked, false)
    PICTAVO_PROP(CheckboxCaption)
    PICTAVO_PROP_DEFAULT(ButtonsCursor, crDefault)
    PICTAVO_PROP_DEFAULT(ButtonsOnRows, false)
PICTAVO_END_PROPS

namespace {

const char* const kIconResources[] = {nullptr, "ICOWARNING", "ICOERROR", "ICOINFORMATION", "ICOCONFIRMATION"};

int Scale(int value) { return value * Screen->PixelsPerInch() / 96; }

bool SameTextAt(const std::string& text, size_t at, const std::string& name) {
    if (at + name.size() > text.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Every ":name" (any case) becomes value; the search goes on after the value.
void ReplaceParam(std::string& line, const std::string& name, const std::string& value) {
    const std::string key = ":" + name;
    for (size_t at = 0; at < line.size();) {
        if (!SameTextAt(line, at, key)) {
            ++at;
            continue;
        }
        line.replace(at, key.size(), value);
        at += value.size();
    }
}

}  // namespace

TUserDlg::TUserDlg(TComponent* AOwner)
    : TComponent(AOwner),
      buttons_(std::make_unique<TStringList>()),
      message_(std::make_unique<TStringList>()),
      params_(std::make_unique<TStringList>()),
      font_(std::make_unique<TFont>()),
      customIcon_(std::make_unique<TPicture>()) {
    buttons_->Add("&OK");
    buttons_->Add("&Cancel");
}

TUserDlg::~TUserDlg() = default;

void TUserDlg::SetButtons(TStrings* v) {
    buttons_->Assign(v);
    for (int i = 0; i < buttons_->Count(); ++i) {
        const AnsiString caption = UpperCase(StringReplace(buttons_->Strings(i), "&", "", {rfReplaceAll}));
        if (caption == "OK" && default_ < 0) default_ = i;
        if ((caption == "CANCEL" || caption == "ABORT") && cancel_ < 0) cancel_ = i;
    }
}

void TUserDlg::SetMessage(TStrings* v) { message_->Assign(v); }
void TUserDlg::SetParams(TStrings* v) { params_->Assign(v); }
void TUserDlg::SetFont(TFont* v) { font_->Assign(v); }

void TUserDlg::SetCustomIcon(TPicture* v) {
    customIcon_->Assign(v);
    icon_ = icCustom;
}

void TUserDlg::SetParam(const AnsiString& name, const Variant& value) {
    const AnsiString line = name + "=" + value.AsString();
    const int i = params_->IndexOfName(name);
    if (i >= 0) params_->SetString(i, line);
    else params_->Add(line);
}

std::vector<AnsiString> TUserDlg::FilledMessage() const {
    std::vector<AnsiString> lines;
    for (int i = 0; i < message_->Count(); ++i) {
        std::string line = message_->Strings(i).str();
        for (int p = 0; p < params_->Count(); ++p)
            ReplaceParam(line, params_->Names(p).str(), params_->ValueFromIndex(p).str());
        lines.emplace_back(std::move(line));
    }
    return lines;
}

int TUserDlg::Show() { return ShowOnForm(nullptr); }

int TUserDlg::ShowOnForm(TCustomForm* owner) {
    TForm* form = CreateComponent<TForm>(owner);
    form_ = form;
    form->SetScaled(false);
    form->SetFont(font_.get());
    form->SetCaption(title_);
    form->SetColor(backColor_);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(owner ? poOwnerFormCenter : poMainFormCenter);
    form->SetKeyPreview(true);
    form->SetFormStyle(fsStayOnTop);
    form->OnShow = TNotifyEvent(this, &TUserDlg::DialogShow);
    TCanvas* canvas = form->Canvas();
    canvas->Font()->Assign(font_.get());

    auto* label = CreateComponent<TLabel>(form);
    label->SetParent(form);
    label->SetBounds(16, 20, label->Width(), label->Height());
    label->SetCaption("");

    TImage* image = nullptr;
    int iconHeight = 1;
    if (icon_ != icNone) {
        image = CreateComponent<TImage>(form);
        image->SetParent(form);
        image->SetTransparent(true);
        if (icon_ == icCustom) {
            image->SetPicture(customIcon_.get());
        } else {
            TBitmap bitmap;
            if (FindResourceBitmap(kIconResources[icon_], &bitmap)) image->Picture()->SetBitmap(&bitmap);
        }
        image->SetBounds(10, 10, std::max(image->Picture()->Width(), 1), std::max(image->Picture()->Height(), 1));
        iconHeight = image->Height();
        label->SetLeft(image->Left() + image->Width() + 16);
    }

    // Long values and many lines are fitted to what the screen can show: a wrapped line takes
    // the room up to 60 % of the screen's width, the buttons and the check box below it.
    const int textRoom = Screen->Width() * 60 / 100 - label->Left() - 18;
    const std::vector<AnsiString> lines =
        FitLinesToBox(FilledMessage(), textRoom, Screen->Height() * 3 / 4 - Scale(160), canvas->TextHeight("W"),
                      [canvas](const AnsiString& s) { return canvas->TextWidth(s); });
    AnsiString text;
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Qt breaks label lines at line feeds only.
        text += i ? "\n" + lines[i] : lines[i];
        widest = std::max(widest, canvas->TextWidth(lines[i]));
    }
    label->SetCaption(text);
    const int lineCount = int(lines.size());
    bool wrapped = false;
    if (widest > 0) {
        form->SetWidth(widest + label->Left() + 18);
        const int limit = Screen->Width() * 60 / 100;
        if (form->Width() > limit) {
            const int excess = form->Width() - limit;
            label->SetAutoSize(true);
            label->SetWordWrap(true);
            label->SetWidth(widest - excess);
            form->SetWidth(limit);
            wrapped = true;
        }
    }
    const int textHeight = wrapped ? label->Height() : lineCount * canvas->TextHeight("W");
    if (textHeight > 0) form->SetHeight(textHeight < iconHeight ? iconHeight + 28 : textHeight + 44);

    while (buttons_->Count() > 0 && buttons_->Strings(buttons_->Count() - 1).IsEmpty())
        buttons_->Delete(buttons_->Count() - 1);
    if (buttons_->Count() == 0) buttons_->Add("OK");
    buttonControls_.clear();
    std::vector<int> ownWidths;
    int widestButton = buttonsMinWidth_;
    for (int i = 0; i < buttons_->Count(); ++i) {
        const AnsiString caption = buttons_->Strings(i);
        auto* b = CreateComponent<TButton>(form);
        b->SetName("btn" + IntToStr(i));
        b->SetParent(form);
        b->SetCursor(buttonsCursor_);
        b->SetBounds(b->Left(), form->Height(), b->Width(), 25);
        if (buttonsOnRows_) form->SetHeight(form->Height() + b->Height() + 8);
        const bool disabled = caption.Length() > 0 && caption[1] == '.';
        b->SetCaption(disabled ? caption.SubString(2, caption.Length()) : caption);
        b->SetEnabled(!disabled);
        b->OnClick = TNotifyEvent(this, &TUserDlg::FormClose);
        b->SetDefault(i == default_);
        b->SetCancel(i == cancel_);
        ownWidths.push_back(canvas->TextWidth(caption) + 20);
        widestButton = std::max(widestButton, ownWidths.back());
        buttonControls_.push_back(b);
    }
    int x = 8;
    for (size_t i = 0; i < buttonControls_.size(); ++i) {
        if (buttonsOnRows_) x = 8;
        TButton* b = buttonControls_[i];
        const int w = buttonsSameWidth_ ? widestButton : std::max(buttonsMinWidth_, ownWidths[i]);
        b->SetBounds(x, b->Top(), w, b->Height());
        x += w + 5;
    }
    if (!buttonControls_.empty()) {
        if (buttonsOnRows_) form->SetHeight(form->Height() - 15);
        form->SetHeight(form->Height() + Scale(60));
        if (form->Width() < x + 8) {
            form->SetWidth(x + 8);
        } else {
            const int shift = (form->Width() - x - 8) / 2;
            for (TButton* b : buttonControls_) b->SetLeft(b->Left() + shift);
        }
    }

    const bool hasCancel = cancel_ >= 0 && cancel_ < int(buttonControls_.size());
    TBorderIcons icons = form->BorderIcons();
    if (hasCancel) icons << biSystemMenu;
    else icons >> biSystemMenu;
    form->SetBorderIcons(icons);
    // Also a close by the window manager when there is no close box.
    result_ = hasCancel ? cancel_ : -1;

    TCheckBox* check = nullptr;
    if (!checkboxCaption_.IsEmpty()) {
        form->SetHeight(form->Height() + Scale(50));
        check = CreateComponent<TCheckBox>(form);
        check->SetParent(form);
        check->SetCaption(checkboxCaption_);
        check->SetChecked(checkboxChecked_);
        const int left = Scale(8);
        check->SetBounds(left, form->Height() - Scale(50), form->Width() - left - Scale(20), check->Height());
    }

    if (scaled_) {
        if (Screen->PixelsPerInch() > 96) form->SetHeight(form->Height() + Scale(15));
        form->ScaleBy(Screen->PixelsPerInch(), 96);
    }

    struct Cleanup {
        TUserDlg* dlg;
        TForm* form;
        TCheckBox* check;
        ~Cleanup() {
            if (check) dlg->checkboxChecked_ = check->Checked();
            dlg->buttonControls_.clear();
            dlg->form_ = nullptr;
            form->Free();
        }
    } cleanup{this, form, check};
    form->ShowModal();
    return result_;
}

void TUserDlg::DialogShow(TObject*) {
    if (default_ >= 0 && default_ < int(buttonControls_.size()) && buttonControls_[default_]->CanFocus())
        buttonControls_[default_]->SetFocus();
    form_->Repaint();
    switch (wav_) {
        case wavFile:
            if (HX_FileExists(customWav_)) PlaySoundAsync(customWav_);
            break;
        case wavAsterisk: MessageBeep(MB_ICONASTERISK); break;
        case wavExclamation: MessageBeep(MB_ICONEXCLAMATION); break;
        case wavQuestion: MessageBeep(MB_ICONQUESTION); break;
        case wavDefault: MessageBeep(MB_OK); break;
        case wavResource:
            if (!customWav_.IsEmpty()) PlaySoundAsync(AnsiString(HX_GetExeDir("Sounds").c_str()) + customWav_ + ".wav");
            break;
        case wavNone: break;
    }
}

void TUserDlg::FormClose(TObject* Sender) {
    auto* b = dynamic_cast<TButton*>(Sender);
    if (!b || !form_) return;
    result_ = StrToIntDef(b->Name().SubString(4, b->Name().Length()), 0);
    form_->SetModalResult(mrOk);
}
