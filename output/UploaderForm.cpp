#include "output/UploaderForm.h"

#include "app/MainForm.h"
#include "editor/DialogControls.h"
#include "output/UploadRules.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/net/acHTTP.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListColumn.h"
#include "platform/ui/ListColumns.h"
#include "platform/ui/ListItem.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ValueListEditor.h"
#include "storage/rsPropSaver.h"
#include "storage/rsProperty.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Dropper.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

PICTAVO_CLASS_INFO(TUploaderForm, TForm)

TUploaderForm* UploaderForm = nullptr;

namespace {

constexpr const char* kRedacted = "***REDACTED_BY_PV_UPLOADER***";

TTabSheet* AddTab(TUploaderForm* form, TPageControl* pages, const char* name, const char* caption) {
    TTabSheet* tab = CreateComponent<TTabSheet>(form);
    tab->SetName(name);
    tab->SetPageControl(pages);
    tab->SetCaption(caption);
    return tab;
}

TMenuItem* AddItem(TUploaderForm* form, TPopupMenu* menu, const char* name, const char* caption,
                   void (TUploaderForm::*handler)(TObject*)) {
    TMenuItem* item = CreateComponent<TMenuItem>(form);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent(form, handler);
    menu->Items()->Add(item);
    return item;
}

}  // namespace

TUploaderForm::TUploaderForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("UploaderForm");
    SetCaption("PV Uploader");
    // Its own top-level window with a taskbar entry, above the others.
    SetOwnerWindow(owNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetWidth(480);
    SetHeight(380);
    BuildControls();

    acHTTP = CreateComponent<TacHTTP>(this);
    acHTTP->SetName("acHTTP");
    acHTTP->InternetOptions = TacInternetOptions{ioKeepConnection, ioNoCookies};
    acHTTP->WaitTimeout = 10000;
    acHTTP->OnUploadFieldRequest = TacUploadFieldRequestEvent(this, &TUploaderForm::acHTTPUploadFieldRequest);
    acHTTP->OnUploadProgress = TacProgressEvent(this, &TUploaderForm::acHTTPUploadProgress);
    acHTTP->OnDone = TacDoneEvent(this, &TUploaderForm::acHTTPDone);
    acHTTP->OnDoneInterrupted = TacTransferEvent(this, &TUploaderForm::acHTTPDoneInterrupted);
    acHTTP->OnAborted = TacTransferEvent(this, &TUploaderForm::acHTTPAborted);
    acHTTP->OnAnyError = TacTransferEvent(this, &TUploaderForm::acHTTPAnyError);
    acHTTP->OnHTTPError = TacHTTPErrorEvent(this, &TUploaderForm::acHTTPHTTPError);
    acHTTP->OnHostUnreachable = TacTransferEvent(this, &TUploaderForm::acHTTPHostUnreachable);
    acHTTP->OnWaitTimeoutExpired = TacTransferEvent(this, &TUploaderForm::acHTTPWaitTimeoutExpired);
    acHTTP->OnUploadCGITimeoutFailed = TacTransferEvent(this, &TUploaderForm::acHTTPUploadCGITimeoutFailed);
    acHTTP->OnConnLost = TacTransferEvent(this, &TUploaderForm::acHTTPConnLost);
    acHTTP->OnCertificateError = TacTransferEvent(this, &TUploaderForm::acHTTPCertificateError);
    acHTTP->OnReplyTooLarge = TacTransferEvent(this, &TUploaderForm::acHTTPReplyTooLarge);
    acHTTP->OnPasswordRequest = TacTransferEvent(this, &TUploaderForm::acHTTPPasswordRequest);
    acHTTP->OnProxyAuthenticationRequest = TacTransferEvent(this, &TUploaderForm::acHTTPProxyAuthenticationRequest);

    rsPropSaver = CreateComponent<TrsPropSaver>(this);
    rsPropSaver->SetName("rsPropSaver");
    if (MainForm) rsPropSaver->SetStorage(MainForm->rsStorage1);
    rsPropSaver->SetRootSection("SpliceForm.rsPropSaver");
    // The section is shared with the webcam window, whose placement its "FormPlacement" key
    // holds: the window's own placement goes through rsPropSaverPlacement below. An empty
    // value (the refused log among them) leaves no key behind.
    rsPropSaver->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaver->SetOptions(TrsPropSaverOptions{});
    const auto entry = [this](const char* name, TrsPropertyType type, bool encrypt) {
        TrsProperty p;
        p.Name = name;
        p.Type = type;
        p.Encrypt = encrypt;
        rsPropSaver->Properties()->Add(p.GetAsString());
    };
    for (const char* name :
         {"CheckBoxAutoCopyNewUrlToClipboard.Checked", "CheckBoxAutoShowWindowOnQueue.Checked",
          "CheckBoxBalloonMessageOnCopyUrl.Checked"})
        entry(name, ptPublished, false);
    // The parameters hold the service's credentials: stored sealed only.
    entry("ValueListEditor.Strings", ptPublished, true);
    for (const char* name : {"CheckBoxAllowCookies.Checked", "CheckBoxLogExtra.Checked", "ComboBoxUploaderService.Text",
                             "MemoHistory.Lines", "CheckBoxPreserveUploadLog.Checked"})
        entry(name, ptPublished, false);
    entry("DefaultApiKey", ptUser, true);
    rsPropSaverPlacement = CreateComponent<TrsPropSaver>(this);
    rsPropSaverPlacement->SetName("rsPropSaverPlacement");
    if (MainForm) rsPropSaverPlacement->SetStorage(MainForm->rsStorage1);
    rsPropSaverPlacement->SetRootSection("UploaderForm.rsPropSaverPlacement");
    rsPropSaverPlacement->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize});
    rsPropSaverPlacement->SetOptions(TrsPropSaverOptions{poStoreFormPlacement});
    rsPropSaver->OnGetProperty = TrsPropertyEvent(this, &TUploaderForm::rsPropSaverGetProperty);
    rsPropSaver->OnGetUserProperty = TrsUserPropertyEvent(this, &TUploaderForm::rsPropSaverGetUserProperty);
    rsPropSaver->OnSetUserProperty = TrsUserPropertyEvent(this, &TUploaderForm::rsPropSaverSetUserProperty);

    serviceKey_ = upload::ServiceKeyOf(ComboBoxUploaderService->Text().str());
    UpdateButtons();
    ResizeControlsforHighDPI(this);
}

void TUploaderForm::BuildControls() {
    PageControl = PlaceControl<TPageControl>(this, this, "PageControl", 4, 4, 464, 300);
    TabSheetQueue = AddTab(this, PageControl, "TabSheetQueue", "File upload queue");
    TabSheetOptions2 = AddTab(this, PageControl, "TabSheetOptions2", "General options");
    TabSheetOptions1 = AddTab(this, PageControl, "TabSheetOptions1", "Service options");
    TabSheetHistory = AddTab(this, PageControl, "TabSheetHistory", "Log");
    PageControl->SetActivePage(TabSheetQueue);

    ListViewFiles = PlaceControl<TListView>(this, TabSheetQueue, "ListViewFiles", 4, 4, 448, 240);
    ListViewFiles->SetViewStyle(vsReport);
    ListViewFiles->SetRowSelect(true);
    ListViewFiles->SetReadOnly(true);
    TListColumn* name = ListViewFiles->Columns()->Add();
    name->SetCaption("Filename");
    name->SetWidth(140);
    TListColumn* status = ListViewFiles->Columns()->Add();
    status->SetCaption("Status");
    status->SetWidth(300);
    ListViewFiles->OnSelectItem = TLVSelectItemEvent(this, &TUploaderForm::ListViewFilesSelectItem);
    TLabel* hint = PlaceControl<TLabel>(this, TabSheetQueue, "LabelQueueHint", 4, 250, 448, 16);
    hint->SetCaption("Click entry to copy url to clipboard; drop files into window to upload.");

    const struct {
        TCheckBox** field;
        const char* name;
        const char* caption;
        bool checked;
    } checks[] = {
        {&CheckBoxAutoCopyNewUrlToClipboard, "CheckBoxAutoCopyNewUrlToClipboard",
         "Automatically copy url to clipboard after successful upload", true},
        {&CheckBoxAutoShowWindowOnQueue, "CheckBoxAutoShowWindowOnQueue",
         "Automatically show window when file queues for upload", true},
        {&CheckBoxBalloonMessageOnCopyUrl, "CheckBoxBalloonMessageOnCopyUrl",
         "Show balloon tray message confirming copy of url to clipboard", true},
        {&CheckBoxAllowCookies, "CheckBoxAllowCookies",
         "Allow cookies (some services may require, or it may ignore changes in vars)", false},
        {&CheckBoxLogExtra, "CheckBoxLogExtra", "Add extra info in Log tab to aid troubleshoot problems", true},
        {&CheckBoxPreserveUploadLog, "CheckBoxPreserveUploadLog", "Preserve upload log across runs", false},
    };
    int top = 8;
    for (const auto& c : checks) {
        *c.field = PlaceControl<TCheckBox>(this, TabSheetOptions2, c.name, 8, top, 440, 20);
        (*c.field)->SetCaption(c.caption);
        (*c.field)->SetChecked(c.checked);
        top += 28;
    }

    TLabel* serviceLabel = PlaceControl<TLabel>(this, TabSheetOptions1, "LabelService", 8, 10, 60, 16);
    serviceLabel->SetCaption("Service:");
    ComboBoxUploaderService = PlaceControl<TComboBox>(this, TabSheetOptions1, "ComboBoxUploaderService", 72, 6, 376, 21);
    ComboBoxUploaderService->SetStyle(csDropDownList);
    ComboBoxUploaderService->Items()->Add("imageshack - Anonymous and non-anonymous accounts");
    ComboBoxUploaderService->SetItemIndex(0);
    ComboBoxUploaderService->OnChange = TNotifyEvent(this, &TUploaderForm::ComboBoxUploaderServiceChange);
    MemoServiceTips = PlaceControl<TMemo>(this, TabSheetOptions1, "MemoServiceTips", 8, 34, 440, 90);
    MemoServiceTips->SetReadOnly(true);
    MemoServiceTips->SetScrollBars(ssVertical);
    ValueListEditor = PlaceControl<TValueListEditor>(this, TabSheetOptions1, "ValueListEditor", 8, 130, 440, 134);
    ValueListEditor->SetKeyOptions(TKeyOptions{keyEdit, keyAdd, keyDelete, keyUnique});
    // The service's credentials show masked, as the e-mail password does.
    for (const char* key : {"ImageShack_Password", "ImageShack_Cookie", "ImageShack_ApiKey"})
        ValueListEditor->MaskedKeys()->Add(key);

    MemoHistory = PlaceControl<TMemo>(this, TabSheetHistory, "MemoHistory", 4, 4, 448, 262);
    MemoHistory->SetReadOnly(true);
    MemoHistory->SetScrollBars(ssBoth);
    MemoHistory->SetWordWrap(false);

    ButtonClose = PlaceControl<TButton>(this, this, "ButtonClose", 388, 312, 80, 25);
    ButtonClose->SetCaption("&Hide");
    ButtonClose->OnClick = TNotifyEvent(this, &TUploaderForm::ButtonCloseClick);
    ButtonAbort = PlaceControl<TButton>(this, this, "ButtonAbort", 4, 312, 80, 25);
    ButtonAbort->SetCaption("Abort");
    ButtonAbort->OnClick = TNotifyEvent(this, &TUploaderForm::ButtonAbortClick);
    ButtonResume = PlaceControl<TButton>(this, this, "ButtonResume", 4, 312, 80, 25);
    ButtonResume->SetCaption("Resume");
    ButtonResume->OnClick = TNotifyEvent(this, &TUploaderForm::ButtonResumeClick);

    PopupMenuFiles = CreateComponent<TPopupMenu>(this);
    PopupMenuFiles->SetName("PopupMenuFiles");
    ItemClearAllFiles = AddItem(this, PopupMenuFiles, "ItemClearAllFiles", "Clear all files in this list",
                                &TUploaderForm::ItemClearAllFilesClick);
    ListViewFiles->SetPopupMenu(PopupMenuFiles);
    PopupMenuLog = CreateComponent<TPopupMenu>(this);
    PopupMenuLog->SetName("PopupMenuLog");
    ClearhistoryItem =
        AddItem(this, PopupMenuLog, "ClearhistoryItem", "&Clear history", &TUploaderForm::ClearhistoryItemClick);
    CopytoclipboardItem = AddItem(this, PopupMenuLog, "CopytoclipboardItem", "Copy log to clip&board",
                                  &TUploaderForm::CopytoclipboardItemClick);
    MemoHistory->SetPopupMenu(PopupMenuLog);

    TimerCheckQueue = CreateComponent<TTimer>(this);
    TimerCheckQueue->SetName("TimerCheckQueue");
    TimerCheckQueue->SetEnabled(false);
    TimerCheckQueue->SetInterval(500);
    TimerCheckQueue->OnTimer = TNotifyEvent(this, &TUploaderForm::TimerCheckQueueTimer);

    FileDropper = CreateComponent<TFileDropper>(this);
    FileDropper->SetName("FileDropper");
    FileDropper->SetAllowDir(false);
    FileDropper->SetDropSite(ListViewFiles);
    FileDropper->OnDrop = TDropEvent(this, &TUploaderForm::FileDropperDrop);
}

// ---- queue ---------------------------------------------------------------------------------

bool TUploaderForm::QueueFile(const AnsiString& path) {
    TUploadingFile entry;
    entry.Path = path;
    entry.FileName = ExtractFileName(path);
    entry.Status = "pending";
    queue_.push_back(entry);
    RebuildList();
    if (CheckBoxAutoShowWindowOnQueue->Checked()) {
        SetWindowShown(true);
        PageControl->SetActivePage(TabSheetQueue);
    }
    CheckQueue();
    UpdateButtons();
    return true;
}

bool TUploaderForm::IsSendablePicture(const AnsiString& path) {
    struct stat st{};
    // Anything but a regular file (a pipe, a device) could block the read below.
    if (path.IsEmpty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return TImageEnIO::FindFileFormat(path) != ioUnknown;
}

void TUploaderForm::CheckQueue() {
    if (!running_) return;
    if (current_ >= 0 && queue_[size_t(current_)].State >= usFailed) current_ = -1;
    if (current_ >= 0) return;
    for (size_t i = 0; i < queue_.size(); ++i)
        if (queue_[i].State == usPending) {
            StartUpload(int(i));
            return;
        }
}

void TUploaderForm::StartUpload(int index) {
    try {
        TUploadingFile& entry = queue_[size_t(index)];
        entry.State = usUploading;
        entry.Status = "Initiating upload..";
        current_ = index;
        currentTransfer_ = 0;
        reply_ = AnsiString();
        unsentFieldLines_.clear();
        UpdateButtons();
        RebuildList();
        if (!PrepareRequest()) {
            FinishCurrent(false, AnsiString());
            return;
        }
        acHTTP->Upload(int(fields_.size()));
        currentTransfer_ = acHTTP->TransferId();
    } catch (const std::exception& e) {
        for (int i = 0; i < 3; ++i) Beep();
        Log("UPLOAD EXCEPTION ERROR", e.what());
        FinishCurrent(false, AnsiString("UPLOAD EXCEPTION ERROR: ") + e.what());
    }
}

void TUploaderForm::FinishCurrent(bool transferOk, const AnsiString& status) {
    if (current_ >= 0 && !transferOk) {
        TUploadingFile& entry = queue_[size_t(current_)];
        if (entry.State != usAborted) entry.State = usFailed;
        if (!status.IsEmpty()) entry.Status = status;
        UpdateRow(current_);
        SetWindowShown(true);
        SetRunning(false);
    }
    current_ = -1;
    currentTransfer_ = 0;
    RebuildList();
    UpdateButtons();
    TimerCheckQueue->SetEnabled(false);
    TimerCheckQueue->SetEnabled(true);
}

void TUploaderForm::TimerCheckQueueTimer(TObject*) {
    TimerCheckQueue->SetEnabled(false);
    CheckQueue();
}

void TUploaderForm::FinishReply(bool success, const AnsiString& url, const AnsiString& error, const AnsiString& size) {
    if (current_ < 0) return;
    TUploadingFile& entry = queue_[size_t(current_)];
    if (success) {
        entry.State = usDone;
        entry.Url = url;
        entry.Status = "Success --> " + url;
        if (!size.IsEmpty()) entry.Status += "   (" + size + ")";
        entry.Progress = 100;
        if (CheckBoxAutoCopyNewUrlToClipboard->Checked()) CopyUrlOfEntry(current_);
        Log(serviceKey_, entry.Status);
    } else {
        entry.State = usFailed;
        entry.Status = "Error, web service rejected upload: " + error;
        if (!size.IsEmpty()) entry.Status += " (" + size + ")";
        if (!CheckBoxLogExtra->Checked()) Log("Reply from post:", reply_);
    }
    UpdateRow(current_);
}

void TUploaderForm::SetRunning(bool running) {
    running_ = running;
    UpdateButtons();
    if (running) CheckQueue();
}

void TUploaderForm::AbortCurrent() {
    if (current_ < 0) return;
    TUploadingFile& entry = queue_[size_t(current_)];
    entry.State = usAborted;
    entry.Status = "Aborted.";
    UpdateRow(current_);
    acHTTP->Abort();
    FinishCurrent(false, "Aborted.");
}

void TUploaderForm::UpdateButtons() {
    if (!running_) {
        ButtonAbort->SetVisible(false);
        ButtonResume->SetVisible(true);
        ButtonResume->SetEnabled(true);
    } else {
        ButtonResume->SetVisible(false);
        ButtonAbort->SetVisible(true);
        ButtonAbort->SetEnabled(true);
        ButtonAbort->SetCaption(current_ < 0 ? "Pause" : "Abort");
    }
}

void TUploaderForm::RebuildList() {
    ListViewFiles->Items()->Clear();
    for (const TUploadingFile& entry : queue_) {
        TListItem* item = ListViewFiles->Items()->Add();
        item->SetCaption(entry.FileName);
        item->SubItems()->Add(entry.Status);
    }
}

void TUploaderForm::UpdateRow(int index) {
    if (index < 0 || index >= ListViewFiles->Items()->Count()) return;
    TListItem* item = ListViewFiles->Items()->Item(index);
    TStrings* sub = item->SubItems();
    if (sub->Count() == 0)
        sub->Add(queue_[size_t(index)].Status);
    else
        sub->SetString(0, queue_[size_t(index)].Status);
}

void TUploaderForm::CopyUrlOfEntry(int index) {
    if (index < 0 || size_t(index) >= queue_.size()) return;
    const TUploadingFile& entry = queue_[size_t(index)];
    if (entry.Url.IsEmpty()) {
        Beep();
        return;
    }
    Clipboard()->SetAsText(entry.Url);
    if (CheckBoxBalloonMessageOnCopyUrl->Checked() && MainForm)
        MainForm->ShowTrayBalloon("Pictavo Uploader",
                                  "UPLOADED: " + entry.FileName + "\r\nCOPIED TO CLIPBOARD:  " + entry.Url, 5, false);
}

void TUploaderForm::SetWindowShown(bool shown) {
    if (shown)
        Show();
    else
        Close();
}

bool TUploaderForm::IsWindowShown() { return Visible(); }

void TUploaderForm::RefreshServiceOptions() {
    ComboBoxUploaderServiceChange(nullptr);
    UpdateButtons();
    EnsureServiceParams();
}

void TUploaderForm::ComboBoxUploaderServiceChange(TObject*) {
    serviceKey_ = upload::ServiceKeyOf(ComboBoxUploaderService->Text().str());
    MemoServiceTips->Lines()->SetText(GetServiceDescription(serviceKey_));
}

// ---- buttons and popups --------------------------------------------------------------------

void TUploaderForm::ButtonCloseClick(TObject*) { Close(); }

void TUploaderForm::ButtonAbortClick(TObject*) {
    AbortCurrent();
    SetRunning(false);
}

void TUploaderForm::ButtonResumeClick(TObject*) { SetRunning(true); }

void TUploaderForm::ItemClearAllFilesClick(TObject*) {
    AbortCurrent();
    queue_.clear();
    ListViewFiles->Items()->Clear();
    UpdateButtons();
}

void TUploaderForm::ClearhistoryItemClick(TObject*) { MemoHistory->Lines()->Clear(); }

void TUploaderForm::CopytoclipboardItemClick(TObject*) {
    const AnsiString selected = MemoHistory->SelText();
    Clipboard()->SetAsText(selected.IsEmpty() ? MemoHistory->Lines()->Text() : selected);
}

void TUploaderForm::ListViewFilesSelectItem(TObject*, TListItem* Item, bool Selected) {
    if (Item && Selected) CopyUrlOfEntry(Item->Index());
}

void TUploaderForm::FileDropperDrop(TObject*, const AnsiString& FileName) { QueueFile(FileName); }

// ---- log -----------------------------------------------------------------------------------

void TUploaderForm::Log(const AnsiString& message, const AnsiString& detail) {
    AnsiString text;
    if (current_ >= 0) text = queue_[size_t(current_)].FileName + ":";
    text += " " + message;
    if (!detail.IsEmpty()) text += " - " + detail;
    AddLogLine(text);
}

void TUploaderForm::AddLogLine(const AnsiString& text) {
    const AnsiString line = FormatDateTime(FormatSettings.LongTimeFormat, Now()) + "  " + text;
    MemoHistory->Lines()->Add(RedactSecrets(line));
}

AnsiString TUploaderForm::RedactSecrets(const AnsiString& text) const {
    std::string out = text.str();
    for (const AnsiString& secret : secrets_) {
        const std::string& s = secret.str();
        if (s.empty()) continue;
        for (size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + std::strlen(kRedacted)))
            out.replace(at, s.size(), kRedacted);
    }
    return AnsiString(out);
}

void TUploaderForm::AddSecret(const AnsiString& value) {
    if (!value.IsEmpty()) secrets_.push_back(value);
}

// ---- settings ------------------------------------------------------------------------------

void TUploaderForm::rsPropSaverGetProperty(TObject*, TObject*, const AnsiString& PropName, Variant&, bool& Allow) {
    if ((PropName == "Lines" || PropName == "MemoHistory.Lines") && !CheckBoxPreserveUploadLog->Checked())
        Allow = false;
}

void TUploaderForm::rsPropSaverGetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "DefaultApiKey") Value = DefaultApiKey;
}

void TUploaderForm::rsPropSaverSetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "DefaultApiKey") DefaultApiKey = Value.AsString();
}

// ---- transfer events -----------------------------------------------------------------------

bool TUploaderForm::IsCurrentTransfer(uint64_t id) const {
    return current_ >= 0 && currentTransfer_ != 0 && id == currentTransfer_;
}

void TUploaderForm::acHTTPUploadFieldRequest(TObject*, uint64_t, int FieldNumber, TStream* Stream,
                                             AnsiString& FieldName, AnsiString& FileName) {
    if (current_ < 0 || FieldNumber < 0 || size_t(FieldNumber) >= fields_.size()) return;
    const auto& [name, value] = fields_[size_t(FieldNumber)];
    FieldName = name;
    // The client takes every field before it connects; a connection refused (an untrusted
    // certificate among them) sends none, so they are logged once they go out.
    if (CheckBoxLogExtra->Checked())
        unsentFieldLines_.emplace_back("Posting field #" + IntToStr(FieldNumber + 1) + " " + name + " =",
                                       "'" + value + "'");
    if (value == "%file%") {
        const TUploadingFile& entry = queue_[size_t(current_)];
        FileName = entry.FileName;
        TFileStream file(entry.Path, fmOpenRead | fmShareDenyWrite);
        Stream->CopyFrom(&file, 0);
    } else {
        FileName = AnsiString();
        if (!value.IsEmpty()) Stream->WriteBuffer(value.c_str(), value.Length());
    }
}

void TUploaderForm::LogPostedFields(uint64_t id) {
    if (!IsCurrentTransfer(id)) return;
    for (const auto& [message, detail] : unsentFieldLines_) Log(message, detail);
    unsentFieldLines_.clear();
}

void TUploaderForm::acHTTPUploadProgress(TObject*, uint64_t TransferId, int64_t, int64_t BytesTransferred, uint32_t,
                                         uint32_t, double PercentDone, uint32_t) {
    if (!IsCurrentTransfer(TransferId)) return;
    if (BytesTransferred > 0) LogPostedFields(TransferId);
    TUploadingFile& entry = queue_[size_t(current_)];
    entry.Progress = PercentDone;
    entry.Status = "Uploaded " + IntToStr(int(PercentDone)) + "% (" + IntToStr(int(BytesTransferred / 1024)) + "k)";
    UpdateRow(current_);
}

void TUploaderForm::acHTTPDone(TObject*, uint64_t TransferId, const AnsiString&, int64_t, TStream* Stream) {
    if (!IsCurrentTransfer(TransferId)) {
        Log("Transfer done (stale transfer ignored)");
        return;
    }
    LogPostedFields(TransferId);
    std::string text(size_t(std::max<int64_t>(0, Stream->Size() - Stream->Position())), '\0');
    if (!text.empty()) Stream->ReadBuffer(text.data(), int32_t(text.size()));
    reply_ = AnsiString(text);
    if (CheckBoxLogExtra->Checked()) Log("Transfer done. Reply from post:", reply_);
    ParseServiceReply();
    FinishCurrent(true, AnsiString());
}

void TUploaderForm::FailTransfer(uint64_t id, const AnsiString& message) {
    Log(message);
    // A late event of an earlier transfer leaves the current entry alone.
    if (IsCurrentTransfer(id)) FinishCurrent(false, message);
}

void TUploaderForm::acHTTPDoneInterrupted(TObject*, uint64_t TransferId) {
    FailTransfer(TransferId, "Transfer interrupted");
}

void TUploaderForm::acHTTPAborted(TObject*, uint64_t TransferId) { FailTransfer(TransferId, "Transfer aborted"); }

void TUploaderForm::acHTTPAnyError(TObject*, uint64_t TransferId) { FailTransfer(TransferId, "Transfer Error"); }

void TUploaderForm::acHTTPHTTPError(TObject*, uint64_t TransferId, int ErrorCode, TStream* Stream) {
    LogPostedFields(TransferId);
    Log("HTTP Error", IntToStr(ErrorCode));
    std::string body(size_t(std::max<int64_t>(0, Stream->Size() - Stream->Position())), '\0');
    if (!body.empty()) Stream->ReadBuffer(body.data(), int32_t(body.size()));
    if (!body.empty() && CheckBoxLogExtra->Checked()) Log("Reply from post:", AnsiString(body));
}

void TUploaderForm::acHTTPHostUnreachable(TObject*, uint64_t) { Log("HTTP Error", "Host unreachable"); }

void TUploaderForm::acHTTPWaitTimeoutExpired(TObject*, uint64_t) { Log("HTTP Error", "Wait Timeout Expired"); }

void TUploaderForm::acHTTPUploadCGITimeoutFailed(TObject*, uint64_t) { Log("HTTP Error", "CGI Timeout Expired"); }

void TUploaderForm::acHTTPConnLost(TObject*, uint64_t) { Log("HTTP Error", "Connection Lost"); }

void TUploaderForm::acHTTPCertificateError(TObject*, uint64_t) {
    Log("HTTP Security", "Server certificate not trusted");
}

void TUploaderForm::acHTTPReplyTooLarge(TObject*, uint64_t) {
    Log("HTTP Error", "Reply larger than " + IntToStr(int(acHTTP->MaxReplySize >> 20)) + " MB");
}

void TUploaderForm::acHTTPPasswordRequest(TObject*, uint64_t) { Log("HTTP Security", "Password requested"); }

void TUploaderForm::acHTTPProxyAuthenticationRequest(TObject*, uint64_t) {
    Log("HTTP Security", "Authentification requested");
}
