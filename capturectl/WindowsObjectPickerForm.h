#pragma once
// TWindowsObjectPickerForm ("ObjectPicker"): the red-box picker of the object and region
// captures. Run modeless with a capture component it captures by itself (the image reaches
// the new-image pipeline inside the capture call); without one it only marks the pick and
// its owner captures after a modal run.

#include "capturectl/PickerOverlayForm.h"

class TASGScreenCapture;

class TWindowsObjectPickerForm : public TPickerOverlayForm {
    PICTAVO_CLASS(TWindowsObjectPickerForm)
public:
    explicit TWindowsObjectPickerForm(TComponent* AOwner);

    TMenuItem* RemainOpenAfterCapturing = nullptr;
    TMenuItem* ItemPreset32x32 = nullptr;
    TMenuItem* ItemCaptureObjectNow = nullptr;
    TMenuItem* ItemCaptureObjectwithAutoScrollNow = nullptr;
    TMenuItem* ItemCaptureTexttoClipboard = nullptr;

    // text (the caller's) receives the picked window's text of an object capture.
    void SetWindowInfoTarget(AnsiString* text) { WindowInfoTarget = text; }
    void SetCaptureComponent(TASGScreenCapture* component) { CaptureComponent = component; }
    // True once the modal loop has ended.
    bool StartModal();
    bool StartModeless();
    AnsiString GetAutoScrollExceptions() const { return AutoScrollExceptions; }
    void SetAutoScrollExceptions(const AnsiString& text) { AutoScrollExceptions = text; }
    bool WasAutoScrollPick() const { return AutoScrollPick; }

    void ItemCaptureObjectNowClick(TObject* Sender);
    void ItemCaptureObjectwithAutoScrollNowClick(TObject* Sender);
    void ItemCaptureTexttoClipboardClick(TObject* Sender);

protected:
    AnsiString BuildLabelText(int width, int height, const AnsiString& className) const override;
    int LabelTop(int labelHeight, const TPoint& pointer) const override;
    void RunClickCapture() override;
    void EscapeSeen() override;
    void ExtraKeyDown(const TKeyStates& AKeyStates, const TKeyNames& AKeyNames) override;
    void PrepareMenu() override;
    void RunPreferences() override;

private:
    void Start();
    AnsiString PickedWindowText() const;
    // After a capture that stays open: hooks running and the overlay back.
    void ShowAgain();

    AnsiString AutoScrollExceptions;
    TASGScreenCapture* CaptureComponent = nullptr;
    AnsiString* WindowInfoTarget = nullptr;
};

// The red-box picker, created at the first red-box capture and kept; null before.
extern TWindowsObjectPickerForm* WindowsObjectPickerForm;
