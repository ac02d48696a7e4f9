#pragma once
// SMTP client component. Send takes a copy of the fields and queues the message for the
// component's one worker thread, which sends one message after another; every send ends
// with exactly one terminal event (success or one of the error events), raised on the GUI
// thread, success as soon as the server has taken the message. Port 465 speaks implicit TLS; any other port uses STARTTLS, which a login
// requires (no password ever crosses the network in clear) and which is used when offered
// otherwise. Certificates and host names are always verified. Nothing of a send is logged.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <cstdint>
#include <memory>

class TStringList;
class TCurlWorker;

struct TacSmtpAuthentication {
    bool Enabled = false;
    AnsiString Username;
    AnsiString Password;
};

// Server's reply text and its code (4xx or 5xx).
using TacSmtpErrorEvent = TClosure<void(TObject* Sender, const AnsiString& text, int code)>;
// Share of the message sent, in percent, and the bytes sent so far.
using TacSmtpProgressEvent = TClosure<void(TObject* Sender, int percent, int64_t bytes)>;

class TacSendMail : public TComponent {
    PICTAVO_CLASS(TacSendMail)
public:
    explicit TacSendMail(TComponent* AOwner);
    ~TacSendMail() override;

    AnsiString SMTPHost;
    int SMTPPort = 25;
    AnsiString ToAddr;     // one recipient: an address, or a name and "<address>"
    AnsiString ToBCC;      // blind copies, separated by ";" or ","
    AnsiString MsgSubject;
    AnsiString MsgBody;
    AnsiString FromAddress;
    AnsiString FromName;
    TacSmtpAuthentication Authentication;
    TStringList* Attach() const { return attach_; }  // full paths, one a line

    // Connect time-out, and how long a send may make no progress before it fails.
    int ConnectTimeoutMs = 30000;
    int WaitTimeoutMs = 60000;
    // For tests only: a PEM file of authorities to trust instead of the system's.
    AnsiString TestCAFile;

    // Queues the message as the fields stand now; the send's number (1, 2, ...).
    int Send();
    // Stops the message being sent and those waiting; each ends with OnAborted, unless the
    // server had taken it.
    void Abort();
    // Abort, then waits at most waitMs until nothing is being sent; true when nothing is.
    // An abort cuts the connection at once, so a slow server does not hold it.
    bool GiveUp(int waitMs);
    // Messages queued or being sent.
    int PendingSends() const;
    // Whether the server has taken the message of the send: known from any thread as soon as
    // the server said so, until its terminal event has been raised.
    bool Accepted(int send) const;
    // The send whose end the terminal event being raised reports.
    int LastEnded = 0;

    // Why the send that OnAnyError reports failed, in words for the user; empty when the
    // client cannot tell. Set before the event.
    AnsiString ErrorReason;

    TNotifyEvent OnSuccess;
    TNotifyEvent OnAnyError;
    TNotifyEvent OnHostUnreachable;
    TacSmtpErrorEvent OnSMTPError;
    TNotifyEvent OnWaitTimeoutExpired;
    TNotifyEvent OnAborted;
    TNotifyEvent OnConnLost;
    TacSmtpProgressEvent OnProgress;

    struct Book;

private:
    TStringList* attach_;
    std::unique_ptr<TCurlWorker> worker_;
    std::shared_ptr<Book> book_;
    int sends_ = 0;
};
