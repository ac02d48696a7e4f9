#pragma once
// A multi-line text box for notes. The program keeps plain text in it, so it is a memo;
// PlainText is kept for the program's settings.

#include "platform/ui/CustomMemo.h"

class TRichEdit : public TCustomMemo {
    PICTAVO_CLASS(TRichEdit)
public:
    explicit TRichEdit(TComponent* AOwner);

    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }

private:
    bool plainText_ = false;
};
