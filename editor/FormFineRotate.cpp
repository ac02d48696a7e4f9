#include "editor/FormFineRotate.h"

#include "app/MainForm.h"
#include "editor/ScreenCursorScope.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Font.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "util/FlagScope.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Dpifix.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <exception>
#include <type_traits>

PICTAVO_CLASS_INFO(TFormFineRotate, TForm)

TFormFineRotate* FormFineRotate = nullptr;

namespace {

template <class T>
T* MakeRotateControl(TFormFineRotate* form, const char* name, int left, int top, int width, int height) {
    T* c = CreateComponent<T>(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}

TButton* MakeRotateButton(TFormFineRotate* form, const char* name, const char* caption, int left, int top, int width,
                          void (TFormFineRotate::*click)(TObject*)) {
    TButton* b = MakeRotateControl<TButton>(form, name, left, top, width, 23);
    b->SetCaption(caption);
    b->OnClick = TNotifyEvent(form, click);
    return b;
}

TLabel* MakeRotateLabel(TFormFineRotate* form, const char* name, const char* caption, int left, int top) {
    TLabel* l = MakeRotateControl<TLabel>(form, name, left, top, 40, 13);
    l->SetCaption(caption);
    return l;
}

// Preview-speed index to the rotation's sampling: 0 none (nearest pixel), then fast,
// bilinear and bicubic with antialiasing.
TIERotateQuality RotateQualityOf(int index) {
    return index >= 3 ? ierBicubic : index == 2 ? ierBilinear : ierFast;
}

// The steps of the rotation buttons in degrees at full preview speed; the lowest speed
// (index 0, the one in force) halves them.
constexpr double kBigStep = 1.0, kSmallStep = 0.1;
// Angles closer to 0 leave the preview unturned.
constexpr double kNoTurn = 0.0001;

}  // namespace

TFormFineRotate::TFormFineRotate(TComponent* AOwner) : TForm(AOwner) {
    SetName("FormFineRotate");
    SetCaption("Rotate and Align Preview");
    SetBorderStyle(bsSizeToolWin);
    // Centred on the main form, so on its monitor.
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    Font()->SetName("Microsoft Sans Serif");
    Font()->SetSize(8);
    // The outer frame, with room for the title bar of a tool window.
    SetWidth(664);
    SetHeight(124);
    OnClose = TCloseEvent(this, &TFormFineRotate::FormClose);

    LabelRotate = MakeRotateLabel(this, "LabelRotate", "Rotate:", 8, 14);
    ButtonRotateLeftBig =
        MakeRotateButton(this, "ButtonRotateLeftBig", "<<", 52, 9, 30, &TFormFineRotate::ButtonRotateLeftBigClick);
    ButtonRotateLeft = MakeRotateButton(this, "ButtonRotateLeft", "<", 84, 9, 30, &TFormFineRotate::ButtonRotateLeftClick);
    ButtonRotateRight =
        MakeRotateButton(this, "ButtonRotateRight", ">", 116, 9, 30, &TFormFineRotate::ButtonRotateRightClick);
    ButtonRotateRightBig =
        MakeRotateButton(this, "ButtonRotateRightBig", ">>", 148, 9, 30, &TFormFineRotate::ButtonRotateRightBigClick);

    LabelAngle = MakeRotateLabel(this, "LabelAngle", "Angle:", 190, 14);
    acEditAngle = MakeRotateControl<TacEdit>(this, "acEditAngle", 228, 10, 64, 21);
    acEditAngle->SetText("0.0");
    acEditAngle->OnChange = TNotifyEvent(this, &TFormFineRotate::acEditAngleChange);
    acEditAngle->OnEnter = TNotifyEvent(this, &TFormFineRotate::acEditAngleEnter);
    acEditAngle->OnKeyPress = TKeyPressEvent(this, &TFormFineRotate::acEditAngleKeyPress);

    LabelZoom = MakeRotateLabel(this, "LabelZoom", "Zoom:", 304, 14);
    ButoonZoomOut = MakeRotateButton(this, "ButoonZoomOut", "-", 340, 9, 26, &TFormFineRotate::ButoonZoomOutClick);
    ButoonZoomIn = MakeRotateButton(this, "ButoonZoomIn", "+", 368, 9, 26, &TFormFineRotate::ButoonZoomInClick);
    ButtonAutoSkew =
        MakeRotateButton(this, "ButtonAutoSkew", "Autodetect Skew", 406, 9, 112, &TFormFineRotate::ButtonAutoSkewClick);
    ButtonHqPreview = MakeRotateButton(this, "ButtonHqPreview", "High Quality Refresh", 522, 9, 126,
                                       &TFormFineRotate::ButtonHqPreviewClick);

    acLabeledComboBoxPreviewMode =
        MakeRotateControl<TacLabeledComboBox>(this, "acLabeledComboBoxPreviewMode", 406, 56, 160, 21);
    acLabeledComboBoxPreviewMode->SetStyle(csDropDownList);
    acLabeledComboBoxPreviewMode->EditLabel()->SetCaption("Preview Speed:");
    for (const char* item : {"Fastest Speed / Lowest Quality", "Fast Speed / Low Quality",
                             "Medium Speed / Medium Quality", "Slow Speed / Best Quality"})
        acLabeledComboBoxPreviewMode->Items()->Add(item);
    acLabeledComboBoxPreviewMode->SetItemIndex(0);
    acLabeledComboBoxPreviewMode->OnChange = TNotifyEvent(this, &TFormFineRotate::acLabeledComboBoxPreviewModeChange);
    acLabeledComboBoxPreviewMode->SetVisible(false);

    Label3 = MakeRotateControl<TLabel>(this, "Label3", 8, 44, 470, 32);
    Label3->SetAutoSize(false);
    Label3->SetWordWrap(true);
    Label3->SetAnchors(TAnchors{akLeft, akTop, akRight});
    Label3->SetCaption(
        "Choose the rotation in this low-quality preview and then click apply to perform the rotation on your "
        "original image.");

    ButtonOk = MakeRotateButton(this, "ButtonOk", "OK", 494, 46, 75, &TFormFineRotate::ButtonOkClick);
    ButtonOk->SetDefault(true);
    ButtonOk->SetAnchors(TAnchors{akTop, akRight});
    ButtonCancel = MakeRotateButton(this, "ButtonCancel", "Cancel", 573, 46, 75, &TFormFineRotate::ButtonCancelClick);
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetAnchors(TAnchors{akTop, akRight});

    ResizeControlsforHighDPI(this);
}

TFormFineRotate::~TFormFineRotate() = default;

TImageEnView* TFormFineRotate::Scratch() const { return MainForm->ImageEnView_Temp2; }

TModalResult TFormFineRotate::Execute() {
    OpenPreview();
    return ShowModal();
}

void TFormFineRotate::OpenPreview() {
    TMainForm* f = MainForm;
    f->SetStatusText("Setting up rotation preview..", 0);
    f->ApplicationProcessMessages();
    {
        ScreenCursorScope busy(crHourGlass);
        try {
            if (!previewSource_) previewSource_ = std::make_unique<TIEBitmap>();
            TImageEnView* s = Scratch();
            s->SetEnableAlphaChannel(true);
            previewSetUp_ = true;
            SetupPreview();
            s->SetBackgroundStyle(iebsDiagCrossHatch);
            // In the editor's place, wherever the editor view is (also in the standalone window).
            TImageEnView* editor = f->ImageEnWin;
            scratchParent_ = s->Parent();
            s->SetParent(editor->Parent());
            s->SetBoundsRect(editor->BoundsRect());
            s->SetAlign(editor->Align());
            s->Show();
            editor->Hide();
            SetAngle(0);
            f->SetStatusText("", 0);
            if (AutoSkewOnOpen) {
                AutoSkewOnOpen = false;
                ButtonAutoSkewClick(nullptr);
            }
        } catch (const std::exception&) {
            // The dialog opens all the same.
        }
    }
}

double TFormFineRotate::GetAngle() { return Hxb_StrToFloatAnySep(acEditAngle->Text()); }

void TFormFineRotate::WriteAngle(double angle) {
    FlagScope writing(writingAngle_);
    acEditAngle->SetText(FloatToStr(angle));
}

void TFormFineRotate::SetAngle(double angle) {
    WriteAngle(angle);
    UpdatePreview(false);
}

// The preview covers 80 % of the editor view in the direction of the larger factor; an
// image that fits is shown whole.
void TFormFineRotate::SetupPreview() {
    TImageEnView* editor = MainForm->ImageEnWin;
    TImageEnView* s = Scratch();
    const TIEBitmap* image = editor->IEBitmap();
    const double rh = editor->Height() / 1.25, rw = editor->Width() / 1.25;
    const double fh = rh / image->Height(), fw = rw / image->Width();
    if (std::max(fh, fw) >= 1 || image->IsEmpty()) {
        s->IEBitmap()->Assign(image);
    } else {
        s->SetEnableAlphaChannel(false);
        const int W = image->Width(), H = image->Height();
        int w, h;
        if (fh < fw) {
            w = std::max(1, int(rw));
            h = std::max(1, int(int64_t(H) * w / W));
        } else {
            h = std::max(1, int(rh));
            w = std::max(1, int(int64_t(W) * h / H));
        }
        TIEBitmap* copy = s->IEBitmap();
        copy->Allocate(w, h, image->PixelFormat());
        image->StretchRectTo(copy, 0, 0, w, h, 0, 0, W, H, rfLanczos3);
        copy->RemoveAlphaChannel();
    }
    previewSource_->Assign(s->IEBitmap());
    Zoom = 125;
    ApplyZoom();
}

void TFormFineRotate::ApplyZoom() {
    TImageEnView* s = Scratch();
    s->SetAutoShrink(false);
    s->SetZoom(Zoom);
    s->Update();
    s->CenterImage();
    s->SetViewXY(0, 0);
}

void TFormFineRotate::UpdatePreview(bool bestQuality) {
    if (!previewSetUp_ || !previewSource_) return;
    TMainForm* f = MainForm;
    TImageEnView* s = Scratch();
    s->IEBitmap()->Assign(previewSource_.get());
    const int quality = bestQuality ? 3 : std::clamp(acLabeledComboBoxPreviewMode->ItemIndex(), 0, 3);
    if (quality > 0) f->SetStatusText("Previewing rotation; please wait..", 0);
    const double angle = GetAngle();
    if (angle < -kNoTurn || angle > kNoTurn) s->Proc()->Rotate(angle, quality > 0, RotateQualityOf(quality), -1);
    s->ImageChange();
    f->SetStatusText("", 0);
}

void TFormFineRotate::TearDownPreview() {
    TImageEnView* s = Scratch();
    s->Hide();
    MainForm->ImageEnWin->Show();
    s->SetAlign(alNone);
    s->SetParent(scratchParent_);
    s->Clear();
    previewSource_.reset();
    previewSetUp_ = false;
}

void TFormFineRotate::RotateOriginal() {
    ScreenCursorScope busy(crHourGlass);
    if (MainForm->RotateEditorImage(GetAngle(), false, true)) MainForm->SetDirty(true);
}

void TFormFineRotate::StepAngle(double degrees) {
    const double factor = acLabeledComboBoxPreviewMode->ItemIndex() == 0 ? 0.5 : 1.0;
    SetAngle(GetAngle() + degrees * factor);
}

void TFormFineRotate::ButtonRotateLeftBigClick(TObject*) { StepAngle(kBigStep); }
void TFormFineRotate::ButtonRotateLeftClick(TObject*) { StepAngle(kSmallStep); }
void TFormFineRotate::ButtonRotateRightClick(TObject*) { StepAngle(-kSmallStep); }
void TFormFineRotate::ButtonRotateRightBigClick(TObject*) { StepAngle(-kBigStep); }

void TFormFineRotate::acEditAngleChange(TObject*) {
    if (!writingAngle_) UpdatePreview(false);
}

void TFormFineRotate::acEditAngleEnter(TObject*) { UpdatePreview(false); }

// Digits, signs and the point; control keys (backspace, the clipboard's) pass too.
void TFormFineRotate::acEditAngleKeyPress(TObject*, char& Key) {
    const bool allowed = (Key >= '0' && Key <= '9') || Key == '-' || Key == '+' || Key == '.' ||
                         static_cast<unsigned char>(Key) < 32;
    if (!allowed) Key = 0;
}

void TFormFineRotate::ButoonZoomOutClick(TObject*) {
    Zoom -= 10;
    ApplyZoom();
}

void TFormFineRotate::ButoonZoomInClick(TObject*) {
    Zoom += 10;
    ApplyZoom();
}

void TFormFineRotate::ButtonAutoSkewClick(TObject*) {
    const bool fine = GetAsyncKeyState(desktop::VK_CONTROL) < 0;
    TMainForm* f = MainForm;
    const auto say = [f](const char* text) {
        f->SetStatusText(text, 0);
        f->ApplicationProcessMessages();
    };
    say("Preparing for automatic skew detection; rendering in high quality..");
    {
        ScreenCursorScope busy(crHourGlass);
        try {
            WriteAngle(0);
            UpdatePreview(true);
            TImageEnProc* proc = Scratch()->Proc();
            double angle;
            if (fine) {
                say("Doing *FINE* Autoskew detection..");
                angle = proc->SkewDetectionFine(GetAngle(), 0.1, 30, true);
            } else {
                say("Doing standard Autoskew detection..");
                angle = proc->SkewDetection(0, 30, 0.1, true);
            }
            say("Rendering autoskewed preview.");
            WriteAngle(angle);
            UpdatePreview(true);
        } catch (const std::exception&) {
            // The preview stays as it is.
        }
    }
    f->SetStatusText("", 0);
}

void TFormFineRotate::ButtonHqPreviewClick(TObject*) {
    ScreenCursorScope busy(crHourGlass);
    UpdatePreview(true);
}

// The preview speed stays at its first entry.
void TFormFineRotate::acLabeledComboBoxPreviewModeChange(TObject*) {}

// The dialog goes first, then the full image is turned.
void TFormFineRotate::ButtonOkClick(TObject*) {
    Hide();
    if (previewSetUp_) TearDownPreview();
    SetModalResult(mrOk);
    MainForm->SetStatusText("Performing high quality rotation of image; please wait..", 0);
    MainForm->ApplicationProcessMessages();
    RotateOriginal();
    MainForm->SetStatusText("", 0);
}

void TFormFineRotate::ButtonCancelClick(TObject*) { Close(); }

void TFormFineRotate::FormClose(TObject*, TCloseAction&) {
    if (previewSetUp_) TearDownPreview();
    MainForm->SetStatusText("", 0);
}
