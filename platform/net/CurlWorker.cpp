#include "platform/net/CurlWorker.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

void CurlSafeSetup(CURL* h, const char* protocols, char* errorBuffer)
{
    errorBuffer[0] = 0;
    Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
    Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    Curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
}

void TCurlTransfer::Abort()
{
    aborted_ = true;
    std::lock_guard lock(socketsMutex_);
    for (const curl_socket_t s : sockets_)
        ::shutdown(s, SHUT_RDWR);
}

void TCurlTransfer::ShutDownOnAbort(CURL* h)
{
    Curl().easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &TCurlTransfer::OpenSocket);
    Curl().easy_setopt(h, CURLOPT_OPENSOCKETDATA, this);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &TCurlTransfer::CloseSocket);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    // A connection kept for a later transfer would close through this one's callbacks.
    Curl().easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
}

curl_socket_t TCurlTransfer::OpenSocket(void* user, curlsocktype, curl_sockaddr* address) noexcept
{
    auto* transfer = static_cast<TCurlTransfer*>(user);
    if (!transfer)
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    std::lock_guard lock(transfer->socketsMutex_);
    // Under the lock: an abort either sees this socket or has already been seen here.
    if (transfer->aborted_)
        return CURL_SOCKET_BAD;
    const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD) {
        try {
            transfer->sockets_.push_back(s);
        } catch (...) {
            ::close(s);
            return CURL_SOCKET_BAD;
        }
    }
    return s;
}

int TCurlTransfer::CloseSocket(void* user, curl_socket_t s) noexcept
{
    auto* transfer = static_cast<TCurlTransfer*>(user);
    if (!transfer)
        return ::close(s);
    std::lock_guard lock(transfer->socketsMutex_);
    std::erase(transfer->sockets_, s);
    return ::close(s);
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

bool TCurlWorker::WaitIdle(int ms)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)),
                          [this] { return queue_.empty() && !current_; });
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
            Curl().easy_cleanup(handle);
            handle = nullptr;
        }
        std::lock_guard lock(mutex_);
        current_.reset();
        if (queue_.empty())
            idle_.notify_all();
    }
    if (handle)
        Curl().easy_cleanup(handle);
}

void TCurlWorker::Perform(CURL*& handle, TCurlTransfer& transfer)
{
    if (std::string why; !NetGlobalInit(&why)) {
        transfer.Finish(nullptr, CURLE_FAILED_INIT, why.c_str());
        return;
    }
    if (handle)
        Curl().easy_reset(handle);
    else
        handle = Curl().easy_init();
    if (!handle) {
        transfer.Finish(nullptr, CURLE_FAILED_INIT, "the network library could not create a transfer");
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    CurlSafeSetup(handle, "http,https", errorBuffer);
    Curl().easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Curl().easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    if (!transfer.Prepare(handle)) {
        transfer.Finish(handle, CURLE_FAILED_INIT, errorBuffer[0] ? errorBuffer : "the transfer could not be set up");
        return;
    }
    const CURLcode code = Curl().easy_perform(handle);
    const char* text = errorBuffer[0] ? errorBuffer : Curl().easy_strerror(code);
    transfer.Finish(handle, code, code == CURLE_OK ? "" : text);
    // The handle must not point at the finished transfer's buffers.
    Curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    Curl().easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
    Curl().easy_setopt(handle, CURLOPT_OPENSOCKETDATA, nullptr);
    Curl().easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, nullptr);
}
