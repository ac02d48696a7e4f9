#include "platform/net/CurlWorker.h"

#include "platform/net/HttpClient.h"

#include <utility>

void CurlSafeSetup(CURL* h, const char* protocols, char* errorBuffer)
{
    errorBuffer[0] = 0;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
}

namespace {

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) noexcept
{
    auto* transfer = static_cast<TCurlTransfer*>(user);
    if (transfer->Aborted())
        return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    try {
        transfer->Progress(dlTotal, dlNow, ulTotal, ulNow);
    } catch (...) {
    }
    return transfer->Aborted() ? 1 : 0;
}

}  // namespace

TCurlWorker::~TCurlWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& t : queue_)
            t->Abort();
        if (current_)
            current_->Abort();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TCurlWorker::Post(std::shared_ptr<TCurlTransfer> transfer)
{
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(transfer));
    if (!thread_.joinable())
        thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void TCurlWorker::AbortAll()
{
    std::lock_guard lock(mutex_);
    for (auto& t : queue_)
        t->Abort();
    if (current_)
        current_->Abort();
}

int TCurlWorker::Pending() const
{
    std::lock_guard lock(mutex_);
    return int(queue_.size()) + (current_ ? 1 : 0);
}

void TCurlWorker::Run()
{
    CURL* handle = nullptr;
    for (;;) {
        std::shared_ptr<TCurlTransfer> transfer;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                break;
            transfer = queue_.front();
            queue_.pop_front();
            current_ = transfer;
        }
        try {
            if (transfer->Aborted())
                transfer->Finish(nullptr, CURLE_ABORTED_BY_CALLBACK, "aborted");
            else
                Perform(handle, *transfer);
        } catch (...) {
        }
        if (handle && !keepHandle_) {
            curl_easy_cleanup(handle);
            handle = nullptr;
        }
        std::lock_guard lock(mutex_);
        current_.reset();
    }
    if (handle)
        curl_easy_cleanup(handle);
}

void TCurlWorker::Perform(CURL*& handle, TCurlTransfer& transfer)
{
    if (!NetGlobalInit()) {
        transfer.Finish(nullptr, CURLE_FAILED_INIT, "the network library could not be initialised");
        return;
    }
    if (handle)
        curl_easy_reset(handle);
    else
        handle = curl_easy_init();
    if (!handle) {
        transfer.Finish(nullptr, CURLE_FAILED_INIT, "the network library could not create a transfer");
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    CurlSafeSetup(handle, "http,https", errorBuffer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    if (!transfer.Prepare(handle)) {
        transfer.Finish(handle, CURLE_FAILED_INIT, errorBuffer[0] ? errorBuffer : "the transfer could not be set up");
        return;
    }
    const CURLcode code = curl_easy_perform(handle);
    const char* text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    transfer.Finish(handle, code, code == CURLE_OK ? "" : text);
    // The handle must not point at the finished transfer's buffers.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
}
