#include "capturectl/MiniCapOptionsForm.h"

#include "platform/ui/Button.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SizeConstraints.h"

PICTAVO_CLASS_INFO(TMiniCapOptionsForm, TForm)

TMiniCapOptionsForm* MiniCapOptionsForm = nullptr;

namespace {

template <class T>
T* Place(TMiniCapOptionsForm* form, int left, int top, int width, int height) {
    auto* c = CreateComponent<T>(form);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace

TMiniCapOptionsForm::TMiniCapOptionsForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("MiniCapOptionsForm");
    SetCaption("MiniCap Options");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientSize(300, 378);
    Constraints()->SetMinWidth(300);
    Constraints()->SetMinHeight(378);

    RadioGroupCaptionPos = Place<TRadioGroup>(this, 8, 8, 284, 44);
    RadioGroupCaptionPos->SetCaption(" Caption Position ");
    RadioGroupCaptionPos->SetColumns(3);
    RadioGroupCaptionPos->Items()->SetText("Top\nBottom\nAuto");
    RadioGroupCaptionPos->SetItemIndex(0);
    LabelBorder = Place<TLabel>(this, 8, 64, 110, 16);
    LabelBorder->SetCaption("Outline Box Color:");
    ColorBoxBorder = Place<TColorBox>(this, 124, 60, 168, 22);
    ColorBoxBorder->SetSelected(clRed);
    LabelFont = Place<TLabel>(this, 8, 92, 110, 16);
    LabelFont->SetCaption("Font Color:");
    ColorBoxFont = Place<TColorBox>(this, 124, 88, 168, 22);
    ColorBoxFont->SetSelected(clWhite);
    LabelExceptions = Place<TLabel>(this, 8, 120, 284, 16);
    LabelExceptions->SetCaption("AutoScroll Window Capture Exceptions");
    LabelExceptions->Font()->SetStyle(TFontStyles{fsBold});
    MemoAutoScrollExceptions = Place<TMemo>(this, 8, 138, 284, 80);
    MemoAutoScrollExceptions->SetWordWrap(false);
    MemoAutoScrollExceptions->SetScrollBars(ssBoth);
    MemoHelp = Place<TMemo>(this, 8, 222, 284, 100);
    MemoHelp->SetReadOnly(true);
    MemoHelp->Lines()->SetText(
        "Above you can specify custom scrolling window capture \n"
        "instructions for various window classes.  This can be useful \n"
        "in helping to avoid capturing scrollbars in some windows.\n"
        "\n"
        "The format is FullClassName;x1,y1,x2,y2\n"
        "\n"
        "Where x1,y1,x2,y2 are offsets from margins of the window \n"
        "which will not be captured.");
    LabelExtraInfo = Place<TLabel>(this, 8, 326, 284, 16);
    ButtonOK = Place<TButton>(this, 136, 346, 75, 25);
    ButtonOK->SetCaption("OK");
    ButtonOK->SetDefault(true);
    ButtonOK->SetModalResult(mrOk);
    ButtonCancel = Place<TButton>(this, 217, 346, 75, 25);
    ButtonCancel->SetCaption("Cancel");
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(mrCancel);
}
