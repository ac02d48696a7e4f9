#pragma once
// One worker thread that runs libcurl transfers one after another, for the clients that
// must not block the GUI thread (the SMTP client, the uploader's HTTP client). Each
// transfer is prepared and finished on the worker; it reports to the GUI thread itself
// (TThread::Queue with its component as owner). Only code of this library includes this
// header: it names libcurl's types.

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The set-up every transfer of the program shares: only the given protocols (also after a
// redirect), certificates and host names verified, no signals, libcurl's reason kept in
// errorBuffer (CURL_ERROR_SIZE bytes, owned by the caller for the handle's life).
void CurlSafeSetup(CURL* h, const char* protocols, char* errorBuffer);

// One transfer. Prepare and Finish run on the worker thread, in that order, exactly once
// each, unless the transfer was aborted while still queued: then only Finish runs, with
// CURLE_ABORTED_BY_CALLBACK and a null handle.
class TCurlTransfer {
public:
    virtual ~TCurlTransfer() = default;

    // Sets the transfer's own options on a handle that already has CurlSafeSetup and the
    // worker's progress callback. False fails the transfer with CURLE_FAILED_INIT.
    virtual bool Prepare(CURL* h) = 0;
    // The outcome; h (null when nothing ran) still answers curl_easy_getinfo.
    virtual void Finish(CURL* h, CURLcode code, const char* errorText) = 0;
    // Transfer counters, often: keep the work small.
    virtual void Progress(curl_off_t /*dlTotal*/, curl_off_t /*dlNow*/, curl_off_t /*ulTotal*/,
                          curl_off_t /*ulNow*/) {}

    // From any thread: the transfer stops at its next progress call and ends aborted; with
    // ShutDownOnAbort at once.
    void Abort();
    bool Aborted() const { return aborted_; }

protected:
    // For Prepare: the transfer knows its sockets, and an abort shuts them down, so that a
    // wait for a server that reads or answers slowly, or never, ends with it (libcurl calls
    // no progress while it waits for a reply); once aborted it gets no connection. Its
    // connection is not kept past it.
    void ShutDownOnAbort(CURL* h);

private:
    static curl_socket_t OpenSocket(void* transfer, curlsocktype purpose, curl_sockaddr* address) noexcept;
    static int CloseSocket(void* transfer, curl_socket_t socket) noexcept;

    std::atomic<bool> aborted_{false};
    std::mutex socketsMutex_;
    std::vector<curl_socket_t> sockets_;
};

class TCurlWorker {
public:
    TCurlWorker() = default;
    // Aborts what runs and what waits (each still gets its Finish) and joins the thread.
    ~TCurlWorker();
    TCurlWorker(const TCurlWorker&) = delete;
    TCurlWorker& operator=(const TCurlWorker&) = delete;

    // Queues a transfer; the thread starts with the first one.
    void Post(std::shared_ptr<TCurlTransfer> transfer);
    // Aborts the running transfer and every queued one.
    void AbortAll();
    // Waits until no transfer runs or waits, at most ms; true when none does.
    bool WaitIdle(int ms);
    // Keep one easy handle (and so its connections) from one transfer to the next.
    void SetKeepHandle(bool keep) { keepHandle_ = keep; }
    // Transfers posted and not yet finished.
    int Pending() const;

private:
    void Run();
    void Perform(CURL*& handle, TCurlTransfer& transfer);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<TCurlTransfer>> queue_;
    std::shared_ptr<TCurlTransfer> current_;
    bool stopping_ = false;
    std::atomic<bool> keepHandle_{false};
    std::thread thread_;
};
