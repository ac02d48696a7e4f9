#pragma once
// TacHTTP: an HTTP client component whose transfers run on its curl worker thread and
// whose events are raised on the GUI thread. An upload posts a multipart form whose fields
// the owner supplies through OnUploadFieldRequest. Only http and https are spoken, a
// redirect never leaves https, and certificates and host names are always verified. A POST
// is never redirected: its form goes to URL or nowhere.
//
// Every transfer gets an id (TransferId after Upload); every event carries it. A transfer
// raises exactly one terminal event, last: OnDone, OnDoneInterrupted, OnAborted or
// OnAnyError. Before it come the informational events: OnHTTPError for a final status of
// 300 or more (a redirect not followed among them; preceded by OnPasswordRequest for 401,
// OnProxyAuthenticationRequest for 407 and OnUploadCGITimeoutFailed for 504),
// OnHostUnreachable, OnWaitTimeoutExpired (also for a transfer that stopped making
// progress), OnConnLost, OnCertificateError (the server's certificate was refused: nothing
// was sent) and OnReplyTooLarge (the reply grew past MaxReplySize and was dropped).

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Sets.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStream;

enum TacInternetOption { ioKeepConnection, ioNoCookies };
using TacInternetOptions = Set<TacInternetOption, ioKeepConnection, ioNoCookies>;
enum TacHTTPRequestMethod { rmGET, rmPOST };

using TacTransferEvent = TClosure<void(TObject* Sender, uint64_t TransferId)>;
// FileName non-empty makes the field a file part with that name; Stream receives the bytes.
using TacUploadFieldRequestEvent = TClosure<void(TObject* Sender, uint64_t TransferId, int FieldNumber,
                                                 TStream* Stream, AnsiString& FieldName, AnsiString& FileName)>;
// Times in milliseconds, rate in bytes per second.
using TacProgressEvent =
    TClosure<void(TObject* Sender, uint64_t TransferId, int64_t DataSize, int64_t BytesTransferred,
                  uint32_t ElapsedTime, uint32_t EstimateTime, double PercentDone, uint32_t TransferRate)>;
using TacDoneEvent = TClosure<void(TObject* Sender, uint64_t TransferId, const AnsiString& ContentType,
                                   int64_t DataSize, TStream* Stream)>;
using TacHTTPErrorEvent = TClosure<void(TObject* Sender, uint64_t TransferId, int ErrorCode, TStream* Stream)>;

// One transfer as the worker sees it: what to send, how it ended, and the way back to the
// component. Report and Finish may be called from any thread.
struct THttpTransfer {
    struct Field {
        std::string Name;
        std::string FileName;  // empty: a plain field
        std::string Value;
    };
    enum TOutcome {
        Done,
        HttpError,
        Interrupted,
        Aborted,
        HostUnreachable,
        TimedOut,
        ConnLost,
        CertificateError,
        ReplyTooLarge,
        OtherError
    };

    uint64_t Id = 0;
    std::string Url;
    std::string Agent;
    TacHTTPRequestMethod Method = rmGET;
    std::vector<Field> Fields;  // a multipart form when not empty
    std::string PostData;       // the body otherwise
    bool KeepConnection = true;
    bool Cookies = false;
    long WaitTimeoutMs = 10000;
    long MinRate = 1024;  // bytes per second
    int64_t MaxReplyBytes = -1;  // negative: no limit
    std::string CAFile;
    std::shared_ptr<void> CookieStore;  // the component's cookies, kept between transfers
    std::atomic<bool> AbortRequested{false};

    // Set by the worker before Finish.
    TOutcome Outcome = OtherError;
    long Status = 0;
    std::string ContentType;
    std::string Body;
    std::string Error;  // the transport's reason, for diagnostics only

    std::function<void(bool upload, int64_t total, int64_t now, uint32_t elapsedMs)> Report;
    std::function<void()> Finish;
};

// Runs transfers; the component's own sends them to its curl worker thread.
using THttpTransport = std::function<void(std::shared_ptr<THttpTransfer>)>;
class TCurlWorker;

class TacHTTP : public TComponent {
    PICTAVO_CLASS(TacHTTP)
public:
    explicit TacHTTP(TComponent* AOwner);
    ~TacHTTP() override;

    AnsiString URL;
    AnsiString Agent;
    AnsiString POSTData;
    TacHTTPRequestMethod RequestMethod = rmGET;
    TacInternetOptions InternetOptions{ioKeepConnection};
    // Connect time-out, and the longest time a transfer may go without progress: moving
    // fewer than MinTransferRate bytes a second on average over it.
    unsigned WaitTimeout = 10000;
    unsigned MinTransferRate = 1024;
    // The longest reply kept in memory, in bytes; a longer one ends the transfer with
    // OnReplyTooLarge. Negative: no limit.
    int64_t MaxReplySize = 4 << 20;
    // Certificates of authorities trusted besides the system's; for tests only.
    AnsiString CAFile;

    // Asks for FieldCount fields at once (OnUploadFieldRequest) and posts them as a
    // multipart form on the worker; a count of 0 posts POSTData.
    void Upload(int FieldCount);
    // A GET of URL.
    void Get();
    // Stops every transfer still running; each ends with OnAborted.
    void Abort();
    bool Busy() const { return busy_ > 0; }
    uint64_t TransferId() const { return lastId_; }

    void SetTransport(THttpTransport transport) { transport_ = std::move(transport); }

    TacUploadFieldRequestEvent OnUploadFieldRequest;
    TacProgressEvent OnUploadProgress;
    TacProgressEvent OnProgress;
    TacDoneEvent OnDone;
    TacTransferEvent OnDoneInterrupted;
    TacTransferEvent OnAborted;
    TacTransferEvent OnAnyError;
    TacHTTPErrorEvent OnHTTPError;
    TacTransferEvent OnHostUnreachable;
    TacTransferEvent OnPasswordRequest;
    TacTransferEvent OnProxyAuthenticationRequest;
    TacTransferEvent OnWaitTimeoutExpired;
    TacTransferEvent OnUploadCGITimeoutFailed;
    TacTransferEvent OnConnLost;
    TacTransferEvent OnCertificateError;
    TacTransferEvent OnReplyTooLarge;

private:
    std::shared_ptr<THttpTransfer> NewTransfer(TacHTTPRequestMethod method);
    void Start(std::shared_ptr<THttpTransfer> transfer);
    void Deliver(THttpTransfer& transfer);

    struct Life {
        bool alive = true;
    };
    std::shared_ptr<Life> life_;
    std::unique_ptr<TCurlWorker> worker_;
    THttpTransport transport_;
    std::shared_ptr<void> cookies_;
    std::vector<std::weak_ptr<THttpTransfer>> running_;
    int busy_ = 0;
    uint64_t lastId_ = 0;
};
