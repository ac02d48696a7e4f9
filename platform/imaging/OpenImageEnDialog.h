#pragma once
// The image layer's open dialog: the file dialog (TOpenDialog) with a preview panel beside
// the file list that shows the file the user points at, decoded off the main thread through
// the program's thumbnail loader (platform/ui/Thumbnails.h: no picture while none is
// installed), with its size on disk. The panel lives only within Execute.

#include "platform/ui/OpenDialog.h"

#include <memory>

class TImageEnView;
class TLabel;
class TPanel;

class TOpenImageEnDialog : public TOpenDialog {
    PICTAVO_CLASS(TOpenImageEnDialog)
public:
    explicit TOpenImageEnDialog(TComponent* AOwner);
    ~TOpenImageEnDialog() override;

    bool Execute() override;

    // Within Execute only (null outside).
    TPanel* PreviewPanel() const { return panel_; }
    TImageEnView* PreviewView() const { return view_; }
    TLabel* PreviewInfoLabel() const { return info_; }
    // The file shown or being decoded; empty when none.
    AnsiString PreviewFile() const { return file_; }
    bool PreviewBusy() const { return busy_; }

    TWinControl* SideArea() const override;
    void DialogFileChanged(const AnsiString& path) override;

private:
    void FreeArea();

    TPanel* panel_ = nullptr;
    TImageEnView* view_ = nullptr;
    TLabel* info_ = nullptr;
    AnsiString file_;
    bool busy_ = false;
};
