#pragma once
// TMiniCapOptionsForm ("MiniCap Options"): the red-box picker's preferences: caption
// position, frame and font colours, and the per-class rules of auto-scroll captures. The
// picker fills it, shows it modally and takes the values on OK; it holds no logic of its own.
// The program also creates one at start-up (global MiniCapOptionsForm).

#include "platform/ui/Form.h"

class TRadioGroup;
class TColorBox;
class TLabel;
class TMemo;
class TButton;

class TMiniCapOptionsForm : public TForm {
    PICTAVO_CLASS(TMiniCapOptionsForm)
public:
    explicit TMiniCapOptionsForm(TComponent* AOwner);

    TRadioGroup* RadioGroupCaptionPos = nullptr;
    TLabel* LabelBorder = nullptr;
    TColorBox* ColorBoxBorder = nullptr;
    TLabel* LabelFont = nullptr;
    TColorBox* ColorBoxFont = nullptr;
    TLabel* LabelExceptions = nullptr;
    TMemo* MemoAutoScrollExceptions = nullptr;
    TMemo* MemoHelp = nullptr;
    TLabel* LabelExtraInfo = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;
};

extern TMiniCapOptionsForm* MiniCapOptionsForm;
