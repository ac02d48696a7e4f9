#include "platform/net/acHTTP.h"

#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/net/HttpClient.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlWorker.h"

#include <algorithm>
#include <chrono>
#include <mutex>

PICTAVO_CLASS_INFO(TacHTTP, TComponent)

namespace {

using Clock = std::chrono::steady_clock;

// The cookies of one component, kept between its transfers. Made by the first transfer that
// keeps cookies, on the worker, once libcurl is loaded: a component that never sends does not
// load it.
struct CookieJar {
    std::mutex mutex;
    CURLSH* share = nullptr;
    CURLSH* Share() {
        std::lock_guard lock(mutex);
        if (!share) {
            share = Curl().share_init();
            if (share) Curl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        }
        return share;
    }
    ~CookieJar() {
        if (share) Curl().share_cleanup(share);
    }
};

THttpTransfer::TOutcome Classify(CURLcode code) {
    switch (code) {
        case CURLE_ABORTED_BY_CALLBACK: return THttpTransfer::Aborted;
        case CURLE_PARTIAL_FILE: return THttpTransfer::Interrupted;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return THttpTransfer::HostUnreachable;
        case CURLE_OPERATION_TIMEDOUT: return THttpTransfer::TimedOut;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING: return THttpTransfer::ConnLost;
        case CURLE_PEER_FAILED_VERIFICATION: return THttpTransfer::CertificateError;
        case CURLE_FILESIZE_EXCEEDED: return THttpTransfer::ReplyTooLarge;
        default: return THttpTransfer::OtherError;
    }
}

// One transfer on the component's curl worker.
class CurlHttpTransfer : public TCurlTransfer {
public:
    explicit CurlHttpTransfer(std::shared_ptr<THttpTransfer> t) : t_(std::move(t)) {}
    ~CurlHttpTransfer() override {
        // Both are made only once libcurl is loaded.
        if (mime_) Curl().mime_free(mime_);
        if (headers_) Curl().slist_free_all(headers_);
    }

    bool Prepare(CURL* h) override {
        THttpTransfer& t = *t_;
        if (t.AbortRequested) return false;
        const bool https = t.Url.size() >= 6 && (t.Url.compare(0, 6, "https:") == 0 || t.Url.compare(0, 6, "HTTPS:") == 0);
        Curl().easy_setopt(h, CURLOPT_URL, t.Url.c_str());
        // Once protected, a transfer stays protected.
        if (https) Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // A form goes to the address given and nowhere else: followed, a redirect would send it
        // again, the service's credentials with it, to wherever the answer points, or turn it
        // into a GET without the file whose answer would pass for the service's.
        Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, t.Method == rmPOST ? 0L : 1L);
        Curl().easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        if (!t.CAFile.empty()) Curl().easy_setopt(h, CURLOPT_CAINFO, t.CAFile.c_str());
        Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, t.WaitTimeoutMs);
        // Slower than the least rate for the wait time-out (whole seconds, at least one) ends
        // the transfer: a reply that trickles in a byte at a time is as stuck as one that
        // sends nothing.
        Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, t.MinRate));
        Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, (t.WaitTimeoutMs + 999) / 1000));
        if (!t.KeepConnection) Curl().easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
        auto jar = std::static_pointer_cast<CookieJar>(t.CookieStore);
        Curl().easy_setopt(h, CURLOPT_SHARE, t.Cookies && jar ? jar->Share() : nullptr);
        if (t.Cookies && jar) Curl().easy_setopt(h, CURLOPT_COOKIEFILE, "");
        if (!t.Agent.empty()) Curl().easy_setopt(h, CURLOPT_USERAGENT, t.Agent.c_str());
        // A reply that announces too large a length is refused before its body comes; one
        // that does not is cut off in OnBody.
        if (t.MaxReplyBytes >= 0) Curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.MaxReplyBytes));
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
        Curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
        // The body follows the headers at once, with no wait for "100 Continue".
        headers_ = Curl().slist_append(nullptr, "Expect:");
        if (headers_) Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers_);
        if (t.Method == rmPOST) {
            if (!t.Fields.empty()) {
                mime_ = Curl().mime_init(h);
                for (const THttpTransfer::Field& f : t.Fields) {
                    curl_mimepart* part = Curl().mime_addpart(mime_);
                    Curl().mime_name(part, f.Name.c_str());
                    Curl().mime_data(part, f.Value.data(), f.Value.size());
                    if (!f.FileName.empty()) Curl().mime_filename(part, f.FileName.c_str());
                }
                Curl().easy_setopt(h, CURLOPT_MIMEPOST, mime_);
            } else {
                Curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.PostData.size()));
                Curl().easy_setopt(h, CURLOPT_COPYPOSTFIELDS, t.PostData.c_str());
            }
        }
        return true;
    }

    void Progress(curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) override {
        THttpTransfer& t = *t_;
        if (t.AbortRequested) {
            Abort();
            return;
        }
        if (!t.Report) return;
        const uint32_t elapsed =
            uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
        if (ulTotal > 0 && ulNow != lastUp_) {
            lastUp_ = ulNow;
            t.Report(true, ulTotal, ulNow, elapsed);
        }
        if (dlNow > 0 && dlNow != lastDown_) {
            lastDown_ = dlNow;
            t.Report(false, dlTotal, dlNow, elapsed);
        }
    }

    void Finish(CURL* h, CURLcode code, const char* errorText) override {
        THttpTransfer& t = *t_;
        if (h) {
            Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &t.Status);
            char* type = nullptr;
            if (Curl().easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) t.ContentType = type;
            // The kept handle must not hold this transfer's cookie store or headers.
            Curl().easy_setopt(h, CURLOPT_SHARE, nullptr);
            Curl().easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
            // Nor the cookie file name that turned the engine on: a kept handle would leak it.
            Curl().easy_setopt(h, CURLOPT_COOKIEFILE, nullptr);
        }
        // A redirect not followed is no answer of the service's.
        if (code == CURLE_OK)
            t.Outcome = t.Status >= 300 ? THttpTransfer::HttpError : THttpTransfer::Done;
        else {
            t.Outcome = Classify(code);
            t.Error = errorText ? errorText : "";
        }
        if (tooLarge_) t.Outcome = THttpTransfer::ReplyTooLarge;
        if (t.Outcome == THttpTransfer::ReplyTooLarge) std::string().swap(t.Body);
        if (t.AbortRequested || Aborted()) t.Outcome = THttpTransfer::Aborted;
        if (t.Finish) t.Finish();
    }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
        auto* self = static_cast<CurlHttpTransfer*>(user);
        std::string& body = self->t_->Body;
        const size_t n = size * count;
        const int64_t limit = self->t_->MaxReplyBytes;
        if (limit >= 0 && int64_t(body.size() + n) > limit) {
            self->tooLarge_ = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        try {
            body.append(data, n);
        } catch (...) {
            return 0;
        }
        return n;
    }

    std::shared_ptr<THttpTransfer> t_;
    curl_mime* mime_ = nullptr;
    curl_slist* headers_ = nullptr;
    Clock::time_point start_ = Clock::now();
    curl_off_t lastUp_ = -1, lastDown_ = -1;
    bool tooLarge_ = false;
};

}  // namespace

TacHTTP::TacHTTP(TComponent* AOwner)
    : TComponent(AOwner), life_(std::make_shared<Life>()), worker_(std::make_unique<TCurlWorker>()),
      cookies_(std::make_shared<CookieJar>()) {
    TCurlWorker* worker = worker_.get();
    transport_ = [worker](std::shared_ptr<THttpTransfer> t) {
        worker->SetKeepHandle(t->KeepConnection);
        worker->Post(std::make_shared<CurlHttpTransfer>(std::move(t)));
    };
}

TacHTTP::~TacHTTP() {
    life_->alive = false;
    Abort();
    worker_.reset();  // aborts and joins before the component's state goes
    RemoveQueuedEvents(this);
}

std::shared_ptr<THttpTransfer> TacHTTP::NewTransfer(TacHTTPRequestMethod method) {
    auto t = std::make_shared<THttpTransfer>();
    t->Id = ++lastId_;
    t->Url = URL.str();
    t->Agent = Agent.str();
    t->Method = method;
    t->KeepConnection = InternetOptions.Contains(ioKeepConnection);
    t->Cookies = !InternetOptions.Contains(ioNoCookies);
    t->WaitTimeoutMs = long(WaitTimeout);
    t->MinRate = long(MinTransferRate);
    t->MaxReplyBytes = MaxReplySize;
    t->CAFile = CAFile.str();
    t->CookieStore = cookies_;
    return t;
}

void TacHTTP::Upload(int FieldCount) {
    auto t = NewTransfer(RequestMethod);
    for (int i = 0; i < FieldCount; ++i) {
        TMemoryStream stream;
        AnsiString name, fileName;
        OnUploadFieldRequest(this, t->Id, i, &stream, name, fileName);
        THttpTransfer::Field field;
        field.Name = name.str();
        field.FileName = fileName.str();
        field.Value.assign(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
        t->Fields.push_back(std::move(field));
    }
    if (FieldCount <= 0) t->PostData = POSTData.str();
    Start(std::move(t));
}

void TacHTTP::Get() { Start(NewTransfer(rmGET)); }

void TacHTTP::Abort() {
    for (const auto& weak : running_)
        if (auto t = weak.lock()) t->AbortRequested = true;
    if (worker_) worker_->AbortAll();
}

void TacHTTP::Start(std::shared_ptr<THttpTransfer> t) {
    std::shared_ptr<Life> life = life_;
    // Progress is passed on a few times a second, and always at its end.
    struct Pace {
        std::mutex m;
        Clock::time_point last[2];
    };
    auto pace = std::make_shared<Pace>();
    const uint64_t id = t->Id;
    t->Report = [this, life, pace, id](bool upload, int64_t total, int64_t now, uint32_t elapsed) {
        {
            std::lock_guard lock(pace->m);
            Clock::time_point& last = pace->last[upload ? 0 : 1];
            const bool end = total > 0 && now >= total;
            if (!end && Clock::now() - last < std::chrono::milliseconds(250)) return;
            last = Clock::now();
        }
        TThread::Queue(nullptr, [this, life, id, upload, total, now, elapsed] {
            if (!life->alive) return;
            const double percent = total > 0 ? 100.0 * double(now) / double(total) : 0.0;
            const uint32_t rate = elapsed ? uint32_t(now * 1000 / elapsed) : 0;
            const uint32_t left = rate && total > now ? uint32_t((total - now) * 1000 / rate) : 0;
            (upload ? OnUploadProgress : OnProgress)(this, id, total, now, elapsed, left, percent, rate);
        }, this);
    };
    std::weak_ptr<THttpTransfer> weak = t;
    t->Finish = [this, life, weak] {
        std::shared_ptr<THttpTransfer> done = weak.lock();
        if (!done) return;
        TThread::Queue(nullptr, [this, life, done] {
            if (!life->alive) return;
            Deliver(*done);
        }, this);
    };
    // Forget transfers that ended.
    std::erase_if(running_, [](const std::weak_ptr<THttpTransfer>& w) { return w.expired(); });
    running_.push_back(t);
    ++busy_;
    transport_(std::move(t));
}

void TacHTTP::Deliver(THttpTransfer& t) {
    --busy_;
    const uint64_t id = t.Id;
    TMemoryStream body;
    if (!t.Body.empty()) body.WriteBuffer(t.Body.data(), int32_t(t.Body.size()));
    body.Seek(0, soBeginning);
    switch (t.Outcome) {
        case THttpTransfer::Done:
            OnDone(this, id, AnsiString(t.ContentType), int64_t(t.Body.size()), &body);
            return;
        case THttpTransfer::Interrupted: OnDoneInterrupted(this, id); return;
        case THttpTransfer::Aborted: OnAborted(this, id); return;
        case THttpTransfer::HttpError:
            if (t.Status == 401) OnPasswordRequest(this, id);
            if (t.Status == 407) OnProxyAuthenticationRequest(this, id);
            if (t.Status == 504) OnUploadCGITimeoutFailed(this, id);
            OnHTTPError(this, id, int(t.Status), &body);
            break;
        case THttpTransfer::HostUnreachable: OnHostUnreachable(this, id); break;
        case THttpTransfer::TimedOut: OnWaitTimeoutExpired(this, id); break;
        case THttpTransfer::ConnLost: OnConnLost(this, id); break;
        case THttpTransfer::CertificateError: OnCertificateError(this, id); break;
        case THttpTransfer::ReplyTooLarge: OnReplyTooLarge(this, id); break;
        case THttpTransfer::OtherError: break;
    }
    OnAnyError(this, id);
}
