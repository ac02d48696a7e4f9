#pragma once
// TQuickCaptureForm: the quick-capture bar. Created with the program's forms at start-up
// (global QuickCaptureForm); until it is built it stands as an empty form
// (QuickCaptureFormPending.cpp).

#include "platform/ui/Form.h"

class TImageList;
class TTBXToolbar;

class TQuickCaptureForm : public TForm {
    PICTAVO_CLASS(TQuickCaptureForm)
public:
    explicit TQuickCaptureForm(TComponent* AOwner);
    // Hides a showing bar.
    void HideBar();
    // Shows a hidden bar; reveal also brings a recessed docked bar out at once.
    void ShowBar(bool reveal);

    // The mini-button pictures, the same redrawn at the icon size, and the bar's two
    // toolbars that show them; none until the bar is built.
    TImageList* ImageList16x16 = nullptr;
    TImageList* ImageListResized = nullptr;
    TTBXToolbar* TBXToolbarCapMiniButtons = nullptr;
    TTBXToolbar* TBXToolbarExtraButtons = nullptr;
    // Reads the options into the bar (laid out again with relayout) and shows or hides it.
    void SyncWithOptions(bool relayout);
    void RelayoutBar();
};

extern TQuickCaptureForm* QuickCaptureForm;
