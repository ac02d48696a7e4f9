#pragma once
// TButtonMemoForm: the "Expanded Text Editor" in which a one-line text is edited on several
// lines. Ctrl+Enter confirms, Esc cancels, Enter makes a new line. With convert, the
// two characters "\n" of the one-line text stand for line breaks.

#include "platform/ui/Form.h"

class TBitBtn;
class TLabel;
class TMemo;
class TPanel;

class TButtonMemoForm : public TForm {
    PICTAVO_CLASS(TButtonMemoForm)
public:
    explicit TButtonMemoForm(TComponent* AOwner);

    // Shows the dialog on text; on mrOk text becomes the edited text. Answers the result.
    TModalResult DoPresentModal(int width, int height, const AnsiString& title, const AnsiString& instructions,
                                AnsiString& text, bool convert);
    void SetSize(int w, int h);  // 320 x 180 for sizes of 0 or less
    void SetTitleAndInstructions(const AnsiString& title, const AnsiString& instructions);
    void SetMemoText(const AnsiString& text, bool convert);
    // Every line followed by CR LF.
    AnsiString GetMemoText(bool convert) const;
    // Ctrl+A, Esc and Ctrl+Enter; true (and Key 0) when the key was used.
    bool HandleGenericKeypress(Word& Key, TShiftState Shift);
    void CopyAllTextToClipboard();

    TPanel* PanelTop = nullptr;
    TLabel* LabelTop = nullptr;
    TMemo* Memo = nullptr;
    TPanel* PanelBottom = nullptr;
    TBitBtn* ButtonCopyClipboard = nullptr;
    TBitBtn* ButtonCancel = nullptr;
    TBitBtn* ButtonOk = nullptr;

private:
    void MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ButtonCopyClipboardClick(TObject* Sender);
};

AnsiString ConvertSimpleStringToMemoTextNewlines(const AnsiString& text);  // "\n" -> CR LF
AnsiString ConvertMemoTextNewlinesToSimpleString(const AnsiString& text);  // CR LF -> "\n"
