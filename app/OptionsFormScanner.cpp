// The "Scanner Options" page: the list of sources, making the chosen one current on the main
// form's scanner view with the scan settings, and the scanner entries of the main window.
#include "app/OptionsForm.h"

#include "app/MainForm.h"
#include "app/ScannerSources.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Resources.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <memory>

namespace {

// The acquire parameters' item properties of a WIA source: the scanned extent in pixels.
constexpr int kWiaHorizontalExtent = 6151;
constexpr int kWiaVerticalExtent = 6152;

TImageEnIO* ScannerIO() { return MainForm->ImageEnViewScanner->IO(); }

}  // namespace

// Fetches the source texts away from the GUI thread and hands them to the page. The page
// lets go of it (form_ null) before it is freed, so a late answer reaches nobody.
class TScannerListThread : public TThread {
public:
    explicit TScannerListThread(TOptionsForm* form) : form_(form) {}
    // Execute and its queued answer use this object: it stays whole until both are done.
    ~TScannerListThread() override {
        Terminate();
        if (Started()) WaitFor();
    }
    TOptionsForm* form_;  // GUI thread only

protected:
    void Execute() override {
        auto sources = std::make_shared<TStringList>();
        TImageEnIO::FillListWithSources(sources.get());
        Queue([this, sources] {
            if (form_) form_->ShowScannerSources(*sources);
        }, this);
    }
};

TOptionsForm::~TOptionsForm() {
    if (!scannerListThread_) return;
    scannerListThread_->form_ = nullptr;
    delete scannerListThread_;
}

// ---- The list of sources ------------------------------------------------------------------

void TOptionsForm::LoadScannerIcons() {
    ImageListScanners->SetSize(16, 16);
    for (const char* name : {"SCANNER_CAMERA", "SCANNER_TWAIN", "SCANNER_DEVICE"}) {
        TBitmap icon;
        if (FindResourceBitmap(name, &icon)) ImageListScanners->AddMasked(&icon, clFuchsia);
    }
}

bool TOptionsForm::ScannerListRefreshing() const {
    return scannerListThread_ && !scannerListThread_->Finished();
}

// A refresh asked for while one runs is that one: its answer is the list.
void TOptionsForm::RefreshScannerList() {
    if (ScannerListRefreshing()) return;
    if (scannerListThread_) {
        scannerListThread_->form_ = nullptr;
        delete scannerListThread_;
    }
    ButtonRefreshScanners->SetCursor(crHourGlass);
    scannerListThread_ = new TScannerListThread(this);
    scannerListThread_->Start();
}

void TOptionsForm::ShowScannerSources(TStrings& sources) {
    ButtonRefreshScanners->SetCursor(crDefault);
    ScannerComboBox->Items()->Assign(&sources);
    const AnsiString saved = ScannerDeviceInternalEdit->Text();
    int index = -1;
    for (int i = 0; i < sources.Count() && index < 0; ++i)
        if (sources[i] == saved) index = i;
    ScannerComboBox->SetItemIndex(index);
}

void TOptionsForm::ButtonRefreshScannersClick(TObject*) { RefreshScannerList(); }

void TOptionsForm::ScannerComboBoxChange(TObject*) {
    const int index = ScannerComboBox->ItemIndex();
    if (index < 0) return;
    const AnsiString source = (*ScannerComboBox->Items())[index];
    ScannerDeviceInternalEdit->SetText(source);
    ScannerDeviceLabelInternalEdit->SetText(ScannerSourceLabel(source, *ScannerComboBox->Items()));
}

void TOptionsForm::ScannerComboBoxDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = ScannerComboBox->Canvas();
    if (!canvas) return;
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= ScannerComboBox->Items()->Count()) return;
    const AnsiString source = (*ScannerComboBox->Items())[Index];
    const int iconTop = Rect.Top + (Rect.Height() - ImageListScanners->Height()) / 2;
    ImageListScanners->Draw(canvas, Rect.Left + 2, iconTop, ScannerSourceIcon(source), !State.Contains(odDisabled));
    const AnsiString label = ScannerSourceLabel(source, *ScannerComboBox->Items());
    canvas->TextOut(Rect.Left + ImageListScanners->Width() + 6,
                    Rect.Top + (Rect.Height() - canvas->TextHeight(label)) / 2, label);
}

// ---- Making the source current ------------------------------------------------------------

void TOptionsForm::ForgetSelectedScanner() { SelectedScannerSource = ""; }

bool TOptionsForm::SelectConfiguredScanner() {
    const AnsiString source = ScannerDeviceInternalEdit->Text();
    if (!source.IsEmpty() && source == SelectedScannerSource) return true;
    try {
        if (source.IsEmpty()) {
            ShowMessage("Please choose a scanner to use in options.");
            return false;
        }
        if (!TImageEnIO::IsAcquireSourceStr(source)) {
            ShowMessage("Invalid scanner string could not be configured: '" + source + "'.");
            return false;
        }
        if (ScannerIO()->SetSourceByStr(source)) {
            SelectedScannerSource = source;
            return true;
        }
        ShowMessage("Invalid scanner could not be set: '" + source + "'.");
        ForgetSelectedScanner();
        return false;
    } catch (const Exception& e) {
        ShowMessage("Failed to configure scanner: '" + source + "': " + e.Message + ".");
        ForgetSelectedScanner();
        return false;
    }
}

// A malformed scan area is reported and the scan goes on with the frame as far as it was set.
bool TOptionsForm::ApplyScannerSettings() {
    if (!SelectConfiguredScanner()) return false;
    TIEAcquireParams& p = ScannerIO()->AcquireParams;
    const int dpi = HX_StrToIntSafe(ScannerDPICombo->Text().c_str());
    p.XResolution = p.YResolution = dpi;
    constexpr TIEAcquirePixelType kModes[] = {ieaptBlackWhite, ieaptGray, ieaptRGB};
    const int mode = ComboBoxColorMode->ItemIndex();
    if (mode >= 0 && mode < int(std::size(kModes))) p.PixelType = kModes[mode];
    if (!acCheckGroupBoxScanUseMargins->Checked()) {
        p.AcquireFrameEnabled = false;
        return true;
    }
    try {
        p.AcquireFrameLeft = Hxb_StrToFloatAnySep(acEditScanMarginLeft->Text());
        p.AcquireFrameTop = Hxb_StrToFloatAnySep(acEditScanMarginTop->Text());
        const double width = Hxb_StrToFloatAnySep(acEditScanMarginWidth->Text());
        p.AcquireFrameRight = p.AcquireFrameLeft + width;
        const double height = Hxb_StrToFloatAnySep(acEditScanMarginHeight->Text());
        p.AcquireFrameBottom = p.AcquireFrameTop + height;
        p.AcquireFrameEnabled = true;
        p.SetItemProperty(kWiaHorizontalExtent, int(width * dpi));
        p.SetItemProperty(kWiaVerticalExtent, int(height * dpi));
    } catch (const Exception& e) {
        ShowMessage("Bad format for scanner specific region area: " + e.Message);
    }
    return true;
}

void TOptionsForm::ButtonTestScannerClick(TObject*) {
    ForgetSelectedScanner();
    if (ApplyScannerSettings()) ShowMessage("Successfully set scanner.");
    else MessageBeep(0);
}

// ---- The main window's scanner entries ----------------------------------------------------

// The toggle-dialog entry of the main menu is hidden by the main form's resource and never
// shown.
void TOptionsForm::ApplyScannerFeatureVisibility() {
    const bool on = acCheckGroupBoxScannerFeatures->Checked();
    MainForm->TBXToolbarScanner->SetVisible(on);
    for (TTBCustomItem* item : std::initializer_list<TTBCustomItem*>{
             MainForm->TBXSubmenuItemScan, MainForm->ScanImageMenuItem, MainForm->TBItemDoScan,
             MainForm->TBItemScanDialogToggled})
        item->SetVisible(on);
    if (!on) MainForm->ScanImageToggleDialogMenuItem->SetVisible(false);
}
