#include "platform/net/acSendMail.h"

#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/MailMessage.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

PICTAVO_CLASS_INFO(TacSendMail, TComponent)

namespace {

struct CurlSlist {
    curl_slist* list = nullptr;
    ~CurlSlist() {
        if (list) Curl().slist_free_all(list);
    }
    bool Append(const std::string& s)
    {
        curl_slist* next = Curl().slist_append(list, s.c_str());
        if (!next)
            return false;
        list = next;
        return true;
    }
};

enum class Outcome { Success, AnyError, HostUnreachable, SmtpError, WaitTimeout, Aborted, ConnLost };

}  // namespace

// The sends whose message the server has taken, known on the worker as soon as it answered.
struct TacSendMail::Book {
    std::mutex mutex;
    std::set<int> accepted;
};

namespace {

// One message with a copy of every field, sent on the worker thread.
class SmtpTransfer : public TCurlTransfer {
public:
    SmtpTransfer(TacSendMail* owner, std::shared_ptr<TacSendMail::Book> book, int send, mailmsg::Message message)
        : owner_(owner), book_(std::move(book)), send_(send), message_(std::move(message))
    {
    }

    bool Prepare(CURL* h) override
    {
        ShutDownOnAbort(h);
        const std::vector<std::string> rcpt = mailmsg::EnvelopeRecipients(message_.ToAddr, message_.ToBCC);
        const std::string from = mailmsg::Clean(message_.FromAddress);
        if (rcpt.empty() || from.empty() || message_.Host.empty())
            return false;
        // base64 lines of 76 characters and CR LF, the body quoted-printable at worst.
        estimatedSize_ = 1024 + curl_off_t(message_.Body.size()) * 3;
        for (const std::string& file : message_.Attachments) {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            if (!in)
                return false;
            estimatedSize_ += curl_off_t(in.tellg()) * 4 / 3 * 78 / 76 + 256;
        }

        const bool implicitTls = message_.Port == 465;
        std::string host = mailmsg::Clean(message_.Host);
        if (host.find(':') != std::string::npos && host.front() != '[')
            host = "[" + host + "]";
        url_ = (implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(message_.Port);
        Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        Curl().easy_setopt(h, CURLOPT_URL, url_.c_str());
        // A login only over TLS; without one, TLS when the server offers it.
        Curl().easy_setopt(h, CURLOPT_USE_SSL, long(message_.AuthEnabled || implicitTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (message_.AuthEnabled) {
            Curl().easy_setopt(h, CURLOPT_USERNAME, message_.Username.c_str());
            Curl().easy_setopt(h, CURLOPT_PASSWORD, message_.Password.c_str());
        }
        if (!message_.CAFile.empty())
            Curl().easy_setopt(h, CURLOPT_CAINFO, message_.CAFile.c_str());
        Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(message_.ConnectTimeoutMs));
        const long waitSeconds = std::max(1L, long(message_.WaitTimeoutMs + 999) / 1000);
        Curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, waitSeconds);
        Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, waitSeconds);

        mailFrom_ = "<" + from + ">";
        Curl().easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom_.c_str());
        for (const std::string& r : rcpt)
            if (!rcpt_.Append("<" + r + ">"))
                return false;
        Curl().easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt_.list);

        for (const std::string& line : mailmsg::Headers(message_, std::time(nullptr), MessageIdSeed()))
            if (!headers_.Append(line))
                return false;
        Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers_.list);
        if (!BuildMime(h))
            return false;
        Curl().easy_setopt(h, CURLOPT_MIMEPOST, mime_);
        Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);

        // The server's replies come from incoming protocol lines only: the outgoing ones
        // carry the login.
        Curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, OnDebug);
        Curl().easy_setopt(h, CURLOPT_DEBUGDATA, this);
        Curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);
        return true;
    }

    void Progress(curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow) override
    {
        if (ulNow > 0)
            uploaded_ = ulNow;
        if (ulNow <= 0 || ulNow == lastBytes_)
            return;
        // Encoded parts have no size libcurl knows: the estimate stands in, and only the
        // end of the send says 100.
        const curl_off_t total = ulTotal > 0 ? ulTotal : estimatedSize_;
        const int percent = total > 0 ? int(std::min<curl_off_t>(99, ulNow * 100 / total)) : 0;
        const auto now = std::chrono::steady_clock::now();
        // A few events a second are enough for a status line.
        if (now - lastProgress_ < std::chrono::milliseconds(200))
            return;
        lastProgress_ = now;
        lastBytes_ = ulNow;
        QueueProgress(percent, ulNow);
    }

    void QueueProgress(int percent, int64_t bytes)
    {
        TacSendMail* owner = owner_;
        TThread::Queue(nullptr, std::function<void()>([owner, percent, bytes] {
                           if (owner->OnProgress)
                               owner->OnProgress(owner, percent, bytes);
                       }),
                       owner);
    }

    void Finish(CURL* h, CURLcode code, const char*) override
    {
        // Told when the server took the message: what follows (its goodbye) changes nothing.
        if (reported_)
            return;
        curl_off_t connectTime = 0;
        if (h)
            Curl().easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connectTime);
        Outcome outcome = Outcome::AnyError;
        const char* reason = "";
        switch (code) {
            case CURLE_OK: outcome = Outcome::Success; break;
            case CURLE_ABORTED_BY_CALLBACK: outcome = Outcome::Aborted; break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_CONNECT: outcome = Outcome::HostUnreachable; break;
            case CURLE_OPERATION_TIMEDOUT:
                outcome = connectTime > 0 ? Outcome::WaitTimeout : Outcome::HostUnreachable;
                break;
            // A server without TLS and a certificate that does not check out are no
            // server replies.
            case CURLE_USE_SSL_FAILED:
                outcome = Outcome::AnyError;
                reason = message_.AuthEnabled
                             ? "The server offers no encryption (STARTTLS), so the password was not sent to it."
                             : "The server offers no encryption (STARTTLS).";
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
                outcome = Outcome::AnyError;
                reason = "The server's certificate could not be verified, so nothing was sent to it.";
                break;
            case CURLE_SSL_CONNECT_ERROR:
                outcome = Outcome::AnyError;
                reason = "No encrypted connection could be set up with the server.";
                break;
            case CURLE_SSL_CACERT_BADFILE: outcome = Outcome::AnyError; break;
            default:
                if (errorCode_ >= 400)
                    outcome = Outcome::SmtpError;
                else if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
                    outcome = Outcome::ConnLost;
                break;
        }
        // A connection shut down by the abort fails as a lost one would.
        if (Aborted() && outcome != Outcome::Success)
            outcome = Outcome::Aborted;
        if (outcome == Outcome::Success) {
            curl_off_t sent = 0;
            Curl().easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
            QueueProgress(100, sent);
        }
        Report(outcome, reason);
    }

    // The one terminal event of the send, on the GUI thread.
    void Report(Outcome outcome, const char* reason)
    {
        reported_ = true;
        TacSendMail* owner = owner_;
        const AnsiString text = errorText_;
        const int smtpCode = errorCode_;
        const AnsiString why = reason;
        const int send = send_;
        const std::shared_ptr<TacSendMail::Book> book = book_;
        TThread::Queue(nullptr, std::function<void()>([owner, outcome, text, smtpCode, why, send, book] {
                           owner->ErrorReason = outcome == Outcome::AnyError ? why : AnsiString();
                           owner->LastEnded = send;
                           // Whatever the handler does, the send is known as ended.
                           struct Forget {
                               TacSendMail::Book& book;
                               int send;
                               ~Forget()
                               {
                                   std::lock_guard lock(book.mutex);
                                   book.accepted.erase(send);
                               }
                           } forget{*book, send};
                           switch (outcome) {
                               case Outcome::Success: owner->OnSuccess(owner); break;
                               case Outcome::AnyError: owner->OnAnyError(owner); break;
                               case Outcome::HostUnreachable: owner->OnHostUnreachable(owner); break;
                               case Outcome::SmtpError: owner->OnSMTPError(owner, text, smtpCode); break;
                               case Outcome::WaitTimeout: owner->OnWaitTimeoutExpired(owner); break;
                               case Outcome::Aborted: owner->OnAborted(owner); break;
                               case Outcome::ConnLost: owner->OnConnLost(owner); break;
                           }
                       }),
                       owner);
    }

    ~SmtpTransfer() override
    {
        if (mime_)
            Curl().mime_free(mime_);
    }

private:
    static std::string MessageIdSeed()
    {
        std::random_device rd;
        std::string seed;
        static const char hex[] = "0123456789abcdef";
        for (int i = 0; i < 24; ++i)
            seed += hex[rd() & 15];
        return seed;
    }

    bool BuildMime(CURL* h)
    {
        mime_ = Curl().mime_init(h);
        if (!mime_)
            return false;
        curl_mimepart* text = Curl().mime_addpart(mime_);
        body_ = mailmsg::CrLf(message_.Body);
        if (!text || Curl().mime_data(text, body_.data(), body_.size()) != CURLE_OK ||
            Curl().mime_type(text, "text/plain; charset=UTF-8") != CURLE_OK ||
            Curl().mime_encoder(text, "quoted-printable") != CURLE_OK)
            return false;
        for (const std::string& file : message_.Attachments) {
            curl_mimepart* part = Curl().mime_addpart(mime_);
            if (!part || Curl().mime_filedata(part, file.c_str()) != CURLE_OK ||
                Curl().mime_type(part, mailmsg::ContentType(file).c_str()) != CURLE_OK ||
                Curl().mime_encoder(part, "base64") != CURLE_OK)
                return false;
            CurlSlist partHeaders;
            if (!partHeaders.Append(mailmsg::AttachmentDisposition(file)))
                return false;
            // The part takes the list over.
            if (Curl().mime_headers(part, partHeaders.list, 1) != CURLE_OK)
                return false;
            partHeaders.list = nullptr;
        }
        return true;
    }

    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) noexcept
    {
        if (type != CURLINFO_HEADER_IN)
            return 0;
        try {
            static_cast<SmtpTransfer*>(user)->Reply(std::string(data, size));
        } catch (...) {
        }
        return 0;
    }

    // Keeps the last reply of the server that reported an error: its code and its text,
    // the lines of a multi-line reply joined by blanks.
    void Reply(std::string line)
    {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.size() < 3 || !isdigit(static_cast<unsigned char>(line[0])))
            return;
        const int code = std::stoi(line.substr(0, 3));
        const bool last = line.size() == 3 || line[3] != '-';
        std::string text = line.size() > 4 ? line.substr(4) : std::string();
        if (!reply_.empty() && !text.empty())
            reply_ += ' ';
        reply_ += text;
        if (last) {
            if (code >= 400) {
                errorCode_ = code;
                errorText_ = reply_;
            }
            reply_.clear();
            // The reply after the message's end is the server's word on it: a positive one
            // means the message is the server's, whatever becomes of the connection.
            if (code == 354) {
                sentData_ = true;
            } else if (sentData_) {
                sentData_ = false;
                if (code >= 200 && code < 300 && !reported_)
                    Accept();
            }
        }
    }

    void Accept()
    {
        {
            std::lock_guard lock(book_->mutex);
            book_->accepted.insert(send_);
        }
        QueueProgress(100, uploaded_);
        Report(Outcome::Success, "");
    }

    TacSendMail* owner_;
    std::shared_ptr<TacSendMail::Book> book_;
    int send_;
    bool sentData_ = false;
    bool reported_ = false;
    mailmsg::Message message_;
    std::string url_, mailFrom_, body_;
    CurlSlist rcpt_, headers_;
    curl_mime* mime_ = nullptr;
    std::string reply_;
    int errorCode_ = 0;
    AnsiString errorText_;
    curl_off_t lastBytes_ = 0;
    curl_off_t uploaded_ = 0;
    curl_off_t estimatedSize_ = 0;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace

TacSendMail::TacSendMail(TComponent* AOwner)
    : TComponent(AOwner), attach_(new TStringList), worker_(new TCurlWorker), book_(std::make_shared<Book>())
{
}

TacSendMail::~TacSendMail()
{
    worker_.reset();  // aborts and joins before the fields go
    delete attach_;
}

int TacSendMail::Send()
{
    mailmsg::Message m;
    m.Host = SMTPHost.str();
    m.Port = SMTPPort;
    m.ToAddr = ToAddr.str();
    m.ToBCC = ToBCC.str();
    m.Subject = MsgSubject.str();
    m.Body = MsgBody.str();
    m.FromAddress = FromAddress.str();
    m.FromName = FromName.str();
    m.AuthEnabled = Authentication.Enabled;
    if (m.AuthEnabled) {
        m.Username = Authentication.Username.str();
        m.Password = Authentication.Password.str();
    }
    for (int i = 0; i < attach_->Count(); ++i)
        if (!attach_->Strings(i).IsEmpty())
            m.Attachments.push_back(attach_->Strings(i).str());
    m.CAFile = TestCAFile.str();
    m.ConnectTimeoutMs = ConnectTimeoutMs;
    m.WaitTimeoutMs = WaitTimeoutMs;
    const int send = ++sends_;
    worker_->Post(std::make_shared<SmtpTransfer>(this, book_, send, std::move(m)));
    return send;
}

void TacSendMail::Abort() { worker_->AbortAll(); }

bool TacSendMail::GiveUp(int waitMs)
{
    worker_->AbortAll();
    return worker_->WaitIdle(waitMs);
}

bool TacSendMail::Accepted(int send) const
{
    std::lock_guard lock(book_->mutex);
    return book_->accepted.count(send) > 0;
}

int TacSendMail::PendingSends() const { return worker_->Pending(); }
