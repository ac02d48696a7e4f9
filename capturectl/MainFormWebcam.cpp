// Pictures from a webcam or another video input, through the webcam window: its source,
// format and property menus, starting and stopping the device, the live frames in its view,
// and the two ways of taking a picture ("Snapshot" through the pipeline, "Snap +" saved at
// once while the device keeps running).
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureRoad.h"
#include "capturectl/VidCapForm.h"
#include "files/SaveCallers.h"
#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "util/FlagScope.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"

namespace {

// The properties items: each appears when the device has its page.
struct TWebcamPageItem {
    const char* Caption;
    int Tag;
    TIEPropertyPages Page;
};
constexpr TWebcamPageItem kWebcamPageItems[] = {
    {"Input source properties..", 1, iepVideoInputSource},
    {"Input option properties..", 2, iepVideoInput},
};

// The index of the menu's checked item (its tag), or -1.
int CheckedTag(TMenuItem* menu) {
    TMenuItem* item = Hxb_FindCheckedMenuItem(menu);
    return item ? item->Tag() : -1;
}

// Checks the item captioned remembered, else the first item.
void CheckRemembered(TMenuItem* menu, const AnsiString& remembered) {
    TMenuItem* item = Hxb_FindMenuItemByCaption(menu, remembered);
    if (!item && menu->Count() > 0) item = menu->Items(0);
    if (item) item->SetChecked(true);
}

TIEDirectShow* WebcamGraph(TMainForm* f) { return f->WebcamView->IO()->DShowParams(); }

}  // namespace

void TMainForm::BindWebcamView() { WebcamView = VidCapForm ? VidCapForm->ImageEnVideoViewVidCap : nullptr; }

void TMainForm::ShowWebcamCapture(bool show) {
    if (!VidCapForm) return;
    VidCapForm->SetVisible(show);
    if (!show) return;
    FillWebcamSourceMenu();
    StartWebcam(false);
}

// The menus reach here without the capture entry: a window shown for a capture is refused as
// the entry refuses one while another capture is under way.
void TMainForm::ToggleWebcamWindow() {
    const bool show = !(VidCapForm && VidCapForm->Visible());
    if (show && IsCaptureUnderWay()) {
        MessageBeep(0);
        return;
    }
    ShowWebcamCapture(show);
}

void TMainForm::FillWebcamSourceMenu() {
    Hxb_FillDeviceMenu(VidCapForm->ItemSource, WebcamGraph(this)->VideoInputs(),
                       TNotifyEvent(this, &TMainForm::WebcamSourceItemClick));
    FlagScope selecting(WebcamMenuSelecting);
    CheckRemembered(VidCapForm->ItemSource, OptionsForm->Edit_LastManualSelect_VideoCap_Source->Text());
    WebcamSourceChanged();
}

// Connects the chosen device only to read its formats and pages, unless it was running.
void TMainForm::WebcamSourceChanged() {
    const bool wasRunning = IsWebcamRunning();
    if (wasRunning) VideoCap_Disconnect();
    const int source = CheckedTag(VidCapForm->ItemSource);
    if (source == -1) return;
    TIEDirectShow* graph = WebcamGraph(this);
    graph->SetVideoInput(source, 0, 0, 0, "");
    graph->Connect();

    TStringList captions;
    for (int i = 0; i < graph->VideoFormatsCount(); ++i) {
        const TIEVideoFormat f = graph->VideoFormats(i);
        captions.Add(f.Name + " (" + AnsiString(f.Width) + "x" + AnsiString(f.Height) + ")");
    }
    Hxb_FillDeviceMenu(VidCapForm->ItemFormat, &captions, TNotifyEvent(this, &TMainForm::WebcamFormatItemClick));
    {
        FlagScope selecting(WebcamMenuSelecting);
        CheckRemembered(VidCapForm->ItemFormat, OptionsForm->Edit_LastManualSelect_VideoCap_Format->Text());
    }

    VidCapForm->ItemProperties->Clear();
    for (const TWebcamPageItem& p : kWebcamPageItems) {
        if (!graph->ShowPropertyPages(p.Page, ietFilter, true)) continue;
        auto* item = new TMenuItem(VidCapForm->ItemProperties);
        item->SetCaption(p.Caption);
        item->SetTag(p.Tag);
        item->OnClick = TNotifyEvent(this, &TMainForm::WebcamPropertiesItemClick);
        VidCapForm->ItemProperties->Add(item);
    }

    if (wasRunning) StartWebcam(true);
    else graph->Disconnect();
}

void TMainForm::WebcamSourceItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (WebcamMenuSelecting || !item) return;
    if (!item->Checked()) item->SetChecked(true);
    if (!item->Caption().IsEmpty()) OptionsForm->Edit_LastManualSelect_VideoCap_Source->SetText(item->Caption());
    WebcamSourceChanged();
}

void TMainForm::WebcamFormatItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (WebcamMenuSelecting || !item) return;
    item->SetChecked(true);
    if (!item->Caption().IsEmpty()) OptionsForm->Edit_LastManualSelect_VideoCap_Format->SetText(item->Caption());
    if (IsWebcamRunning()) StartWebcam(true);
}

void TMainForm::WebcamPropertiesItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    for (const TWebcamPageItem& p : kWebcamPageItems)
        if (p.Tag == item->Tag()) WebcamGraph(this)->ShowPropertyPages(p.Page, ietFilter, false);
}

bool TMainForm::ConfigureWebcamInput() {
    const int source = CheckedTag(VidCapForm->ItemSource);
    if (source == -1) return false;
    TIEDirectShow* graph = WebcamGraph(this);
    graph->SetVideoInput(source, 0, 0, 0, "");
    graph->SetInputSource(source);
    const int format = CheckedTag(VidCapForm->ItemFormat);
    if (format == -1) {
        WebcamFormatWidth = WebcamFormatHeight = 0;
    } else {
        const TIEVideoFormat f = graph->VideoFormats(format);
        WebcamFormatWidth = f.Width;
        WebcamFormatHeight = f.Height;
    }
    graph->SetVideoInput(source, 0, WebcamFormatWidth, WebcamFormatHeight, "");
    return true;
}

bool TMainForm::StartWebcam(bool forceRestart) {
    if (!forceRestart && IsWebcamRunning()) return true;
    VideoCap_Disconnect();
    if (!ConfigureWebcamInput()) return false;
    TIEDirectShow* graph = WebcamGraph(this);
    graph->SetEnableSampleGrabber(true);
    WebcamView->OnDShowNewFrame = TNotifyEvent(this, &TMainForm::WebcamNewFrame);
    graph->Connect();
    WebcamFrozen = false;
    graph->Run();
    UpdateWebcamInfo();
    return graph->GraphCreated();
}

bool TMainForm::VideoCap_Disconnect() {
    if (!WebcamView || !WebcamGraph(this)->GraphCreated()) return true;
    WebcamGraph(this)->Disconnect();
    TIEBitmap* image = WebcamView->IEBitmap();
    image->Allocate(0, 0);
    image->FreeImage();
    WebcamView->Clear();
    WebcamView->Update();
    ApplicationProcessMessages();
    Sleep(100);
    return true;
}

bool TMainForm::IsWebcamRunning() {
    if (!WebcamView) return false;
    TIEDirectShow* graph = WebcamGraph(this);
    return graph->GraphCreated() && graph->State() == gsRunning;
}

void TMainForm::WebcamNewFrame(TObject*) {
    if (WebcamFrozen || !WebcamView) return;
    WebcamGraph(this)->GetSample(WebcamView->IEBitmap(), true);
    WebcamView->Update();
}

void TMainForm::UpdateWebcamInfo() {
    TMenuItem* source = Hxb_FindCheckedMenuItem(VidCapForm->ItemSource);
    AnsiString text = source ? source->Caption() : AnsiString();
    if (TMenuItem* format = Hxb_FindCheckedMenuItem(VidCapForm->ItemFormat)) text += " - " + format->Caption();
    VidCapForm->LabelVideoCapInfo->SetCaption(text.IsEmpty() ? AnsiString("No capture device selected") : text);
}

bool TMainForm::CheckWebcamReady(bool report) {
    const char* problem = nullptr;
    if (CheckedTag(VidCapForm->ItemSource) == -1) problem = "No valid devices were detected for capturing from.";
    else if (!WebcamGraph(this)->GraphCreated()) problem = "Please select a video device to capture from first.";
    if (!problem) return true;
    if (report) {
        MessageBeep(0);
        VidCapForm->LabelVideoCapInfo->SetCaption(problem);
    }
    return false;
}

bool TMainForm::TakeWebcamSnapshot(bool likeAShot) {
    // The window stays open beside other captures, and its keys reach it while one of their
    // boxes waits: one capture at a time.
    if (IsCaptureUnderWay()) {
        MessageBeep(0);
        return false;
    }
    CaptureRoadScope road(CaptureRoadDepth);
    if (!CheckWebcamReady(true)) return false;
    if (!SaveChangesIfModified()) return false;
    SetCaptureSourceInfo("Captured from webcam");
    if (likeAShot) {
        SetLastCaptureMode(capmode::webcam);
        // The frame shown now is the picture, whatever arrives while the pipeline runs.
        WebcamFrozen = true;
        ShowWebcamCapture(false);
        ProcessNewImage(WebcamView->Bitmap(), "Webcam", false, -1, -1);
        VideoCap_Disconnect();
        return false;
    }

    ClearToNewBlankImage(false);
    if (ImageEnWin != WebcamView) {
        TIEBitmap* image = ImageEnWin->IEBitmap();
        image->Assign(WebcamView->IEBitmap());
        TIEBitmap* alpha = image->AlphaChannel();
        alpha->Fill(255);
        alpha->Full = true;
        ImageEnWin->Update();
    }
    PlayCaptureSound();
    SetDocumentKind(3);
    // Only for its side effect: an empty name field gets the default name.
    AnsiString chosen;
    BuildUniqueFilename("", CurrentFile, true, true, chosen, "_ver", false, "", "", GetDefaultImageExtension(""));
    ApplyDefaultCommentToMemo("");
    ZeroActiveRegion();
    SetDirty(true);
    const bool saved = ConditionallySaveCurrentFile(savecallers::WebcamVideoCapture, "Webcam", "");
    if (saved) SetDirty(false);
    UpdateImageSizeStatus(true);
    return saved;
}
