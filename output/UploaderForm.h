#pragma once
// TUploaderForm: the built-in uploader ("PV Uploader"). Files queue up as TUploadingFile
// entries and go, one at a time, to the chosen image-hosting service through acHTTP; a
// one-shot timer starts the next pending entry 500 ms after each one ends. Created with the
// program's forms at start-up (global UploaderForm) and kept for the program's life; hiding
// it does not stop the queue. Everything it does is written to its log tab, with every
// registered secret replaced. GUI thread only.

#include "platform/core/Strings.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TButton;
class TCheckBox;
class TComboBox;
class TFileDropper;
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TStream;
class TTabSheet;
class TTimer;
class TValueListEditor;
class TacHTTP;
class TrsPropSaver;
class Variant;

enum TUploadState { usPending = 0, usUploading = 1, usFailed = 2, usDone = 3, usAborted = 4 };

struct TUploadingFile {
    AnsiString FileName;  // the name part of Path
    AnsiString Path;
    AnsiString Status;
    AnsiString Url;
    double Progress = 0;
    int State = usPending;
};

class TUploaderForm : public TForm {
    PICTAVO_CLASS(TUploaderForm)
public:
    explicit TUploaderForm(TComponent* AOwner);

    // ---- queue ---------------------------------------------------------------------------
    bool QueueFile(const AnsiString& path);
    // A file the uploader may send on a word that is not the user's own: a regular file
    // whose content is a picture of a format the program reads.
    static bool IsSendablePicture(const AnsiString& path);
    void CheckQueue();
    void StartUpload(int index);
    void FinishCurrent(bool transferOk, const AnsiString& status);
    void FinishReply(bool success, const AnsiString& url, const AnsiString& error, const AnsiString& size);
    void SetRunning(bool running);
    bool Running() const { return running_; }
    void AbortCurrent();
    void UpdateButtons();
    void RebuildList();
    void UpdateRow(int index);
    void CopyUrlOfEntry(int index);
    const std::vector<TUploadingFile>& Queue() const { return queue_; }
    int CurrentIndex() const { return current_; }
    uint64_t CurrentTransfer() const { return currentTransfer_; }

    void SetWindowShown(bool shown);
    bool IsWindowShown();
    void RefreshServiceOptions();

    // ---- log -----------------------------------------------------------------------------
    void Log(const AnsiString& message, const AnsiString& detail = AnsiString());
    void AddLogLine(const AnsiString& text);
    AnsiString RedactSecrets(const AnsiString& text) const;

    // ---- services (UploaderServices.cpp) ---------------------------------------------------
    AnsiString ServiceKey() const { return serviceKey_; }
    static AnsiString GetServiceDescription(const AnsiString& key);
    void EnsureServiceParams();
    bool PrepareRequest();
    void ParseServiceReply();
    void ClearRequestFields();
    void AddRequestField(const AnsiString& name, const AnsiString& value);
    void AddFileField(const AnsiString& name);
    void AddParamField(const AnsiString& fieldName, const AnsiString& key, const AnsiString& def, bool useDefIfEmpty,
                       bool addEvenIfEmpty);
    AnsiString GetParam(const AnsiString& key, const AnsiString& def, bool useDefIfEmpty);
    void EnsureParam(const AnsiString& key, const AnsiString& def);
    static AnsiString ParseReply(const AnsiString& subject, const AnsiString& pattern, const AnsiString& def);
    // The upload address of a service: the settings file's "Links" key when it holds one,
    // else builtIn.
    AnsiString ServiceEndpoint(const char* linksKey, const char* builtIn) const;
    void AddSecret(const AnsiString& value);

    const std::vector<std::pair<AnsiString, AnsiString>>& RequestFields() const { return fields_; }
    const std::vector<AnsiString>& Secrets() const { return secrets_; }
    const AnsiString& ReplyText() const { return reply_; }
    // The default API key of the image service (a setting; never shown in the editor).
    AnsiString DefaultApiKey;

    // ---- controls ------------------------------------------------------------------------
    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetQueue = nullptr;
    TTabSheet* TabSheetOptions2 = nullptr;
    TTabSheet* TabSheetOptions1 = nullptr;
    TTabSheet* TabSheetHistory = nullptr;
    TListView* ListViewFiles = nullptr;
    TCheckBox* CheckBoxAutoCopyNewUrlToClipboard = nullptr;
    TCheckBox* CheckBoxAutoShowWindowOnQueue = nullptr;
    TCheckBox* CheckBoxBalloonMessageOnCopyUrl = nullptr;
    TCheckBox* CheckBoxAllowCookies = nullptr;
    TCheckBox* CheckBoxLogExtra = nullptr;
    TCheckBox* CheckBoxPreserveUploadLog = nullptr;
    TComboBox* ComboBoxUploaderService = nullptr;
    TMemo* MemoServiceTips = nullptr;
    TValueListEditor* ValueListEditor = nullptr;
    TMemo* MemoHistory = nullptr;
    TButton* ButtonClose = nullptr;
    TButton* ButtonAbort = nullptr;
    TButton* ButtonResume = nullptr;
    TPopupMenu* PopupMenuFiles = nullptr;
    TMenuItem* ItemClearAllFiles = nullptr;
    TPopupMenu* PopupMenuLog = nullptr;
    TMenuItem* ClearhistoryItem = nullptr;
    TMenuItem* CopytoclipboardItem = nullptr;
    TTimer* TimerCheckQueue = nullptr;
    TFileDropper* FileDropper = nullptr;
    TacHTTP* acHTTP = nullptr;
    TrsPropSaver* rsPropSaver = nullptr;
    // The window's position and size, in a section of its own.
    TrsPropSaver* rsPropSaverPlacement = nullptr;

    // ---- event handlers ------------------------------------------------------------------
    void TimerCheckQueueTimer(TObject* Sender);
    void ButtonCloseClick(TObject* Sender);
    void ButtonAbortClick(TObject* Sender);
    void ButtonResumeClick(TObject* Sender);
    void ItemClearAllFilesClick(TObject* Sender);
    void ClearhistoryItemClick(TObject* Sender);
    void CopytoclipboardItemClick(TObject* Sender);
    void ComboBoxUploaderServiceChange(TObject* Sender);
    void ListViewFilesSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void FileDropperDrop(TObject* Sender, const AnsiString& FileName);
    void rsPropSaverGetProperty(TObject* Sender, TObject* Instance, const AnsiString& PropName, Variant& Value,
                                bool& Allow);
    void rsPropSaverGetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaverSetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);

    void acHTTPUploadFieldRequest(TObject* Sender, uint64_t TransferId, int FieldNumber, TStream* Stream,
                                  AnsiString& FieldName, AnsiString& FileName);
    void acHTTPUploadProgress(TObject* Sender, uint64_t TransferId, int64_t DataSize, int64_t BytesTransferred,
                              uint32_t ElapsedTime, uint32_t EstimateTime, double PercentDone, uint32_t TransferRate);
    void acHTTPDone(TObject* Sender, uint64_t TransferId, const AnsiString& ContentType, int64_t DataSize,
                    TStream* Stream);
    void acHTTPDoneInterrupted(TObject* Sender, uint64_t TransferId);
    void acHTTPAborted(TObject* Sender, uint64_t TransferId);
    void acHTTPAnyError(TObject* Sender, uint64_t TransferId);
    void acHTTPHTTPError(TObject* Sender, uint64_t TransferId, int ErrorCode, TStream* Stream);
    void acHTTPHostUnreachable(TObject* Sender, uint64_t TransferId);
    void acHTTPWaitTimeoutExpired(TObject* Sender, uint64_t TransferId);
    void acHTTPUploadCGITimeoutFailed(TObject* Sender, uint64_t TransferId);
    void acHTTPConnLost(TObject* Sender, uint64_t TransferId);
    void acHTTPCertificateError(TObject* Sender, uint64_t TransferId);
    void acHTTPReplyTooLarge(TObject* Sender, uint64_t TransferId);
    void acHTTPPasswordRequest(TObject* Sender, uint64_t TransferId);
    void acHTTPProxyAuthenticationRequest(TObject* Sender, uint64_t TransferId);

private:
    void BuildControls();
    // A terminal event of the transfer of the current entry: true when it is that one.
    bool IsCurrentTransfer(uint64_t id) const;
    void FailTransfer(uint64_t id, const AnsiString& message);
    // Logs the fields of the current request once they are on their way to the server.
    void LogPostedFields(uint64_t id);

    std::vector<TUploadingFile> queue_;
    int current_ = -1;
    uint64_t currentTransfer_ = 0;
    bool running_ = true;
    std::vector<std::pair<AnsiString, AnsiString>> fields_;
    std::vector<AnsiString> secrets_;
    // Log lines of the fields of the current request, until they are sent.
    std::vector<std::pair<AnsiString, AnsiString>> unsentFieldLines_;
    AnsiString reply_;
    AnsiString serviceKey_;
};

extern TUploaderForm* UploaderForm;
