#pragma once
// TWinPickerForm: the window picker of the scrolling capture wizard (global WinPickerForm,
// null while none exists). It never captures; it reports what was picked: the rectangle
// inside its frame, and the window there with its class and program.

#include "capturectl/PickerOverlayForm.h"

#include <memory>

class CPSAPIT;

class TWinPickerForm : public TPickerOverlayForm {
    PICTAVO_CLASS(TWinPickerForm)
public:
    explicit TWinPickerForm(TComponent* AOwner);
    ~TWinPickerForm() override;

    TMenuItem* ItemCaptureNow = nullptr;
    TMenuItem* CheckBoxRedBoxAssumesObj = nullptr;
    TMenuItem* ItemPresetSize_32x32 = nullptr;

    // Modal: runs until the pick ends and answers Picked. Modeless: shows and answers true.
    bool StartPick(bool modal);
    // Picks what the frame shows, as if Ctrl+clicked (the capture hotkey pressed again).
    void AcceptCurrentPick();
    // Asks the picker to end without a pick; its owner closes it.
    void RequestCancel();
    bool IsCancelRequested() const { return CancelRequested; }
    bool WasAcceptedByHotkey() const { return AcceptedByHotkey; }
    bool IsActive() const { return PickerActive(); }
    void SetObjectMode(bool objectMode);
    // The screen rectangle inside the frame, as far as the desktop goes; the window there
    // with its class, its program's full path and that path's file name. False (empty texts)
    // without a window.
    bool GetPickedWindowInfo(TRect& rect, HWND& window, AnsiString& className, AnsiString& processPath,
                             AnsiString& processFile);

    void ItemCaptureNowClick(TObject* Sender);

protected:
    AnsiString BuildLabelText(int width, int height, const AnsiString& className) const override;
    int LabelTop(int labelHeight, const TPoint& pointer) const override;
    void RunClickCapture() override;
    void EscapeSeen() override { CancelRequested = true; }

private:
    bool CancelRequested = false;
    bool AcceptedByHotkey = false;
    std::unique_ptr<CPSAPIT> processes_;
};

extern TWinPickerForm* WinPickerForm;
