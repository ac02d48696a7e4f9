#pragma once
// The plain-coloured curtain the Deluxe window capture puts behind a window, once black and
// once white, to recover the window's transparency. One instance is shared through
// CurtainForm: created on first use, hidden after each use, freed with the capture
// component.

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

class TCurtainForm : public TForm {
    PICTAVO_CLASS(TCurtainForm)
public:
    explicit TCurtainForm(TComponent* AOwner);

    // Covers (left, top, width, height) grown by margin on each side in colour and shows
    // itself; with a window, brings that window's top-level window in front of it.
    void SetPosSizeColorBehindObj(int left, int top, int width, int height, TColor color, HWND wnd, int margin);

private:
    void FormDestroy(TObject* Sender);
};

extern TCurtainForm* CurtainForm;
