#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 on a free port, answers each
// request through a handler on its own thread, one connection at a time, and stops with
// the object. Header-only so that the tests of any library using the network can share it.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

struct HttpRequest {
    std::string Method;
    std::string Path;  // as sent, query included
    std::string Headers;
    std::string Body;  // read up to its Content-Length
};

struct HttpResponse {
    int Status = 200;
    std::string Reason = "OK";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    bool Hang = false;  // send nothing and keep the connection until the client gives up
    bool Truncate = false;  // announce the whole body, send half of it and close
    bool NoLength = false;  // announce no length: the body ends when the connection closes
    // Send the body one byte every TrickleMs milliseconds (0: at once), until the client
    // closes the connection or the server stops.
    int TrickleMs = 0;

    static HttpResponse Text(std::string body) {
        HttpResponse r;
        r.Body = std::move(body);
        return r;
    }
    static HttpResponse Redirect(const std::string& location, int status = 302) {
        HttpResponse r;
        r.Status = status;
        r.Reason = "Found";
        r.Headers.emplace_back("Location", location);
        return r;
    }
    static HttpResponse Error(int status, std::string reason) {
        HttpResponse r;
        r.Status = status;
        r.Reason = std::move(reason);
        r.Body = r.Reason;
        return r;
    }
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        // A proxy from the environment must not see the test's requests.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
            Close();
            throw std::runtime_error("test HTTP server could not listen");
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalHttpServer() {
        if (stop_[1] >= 0) {
            char c = 0;
            [[maybe_unused]] ssize_t n = ::write(stop_[1], &c, 1);
        }
        if (thread_.joinable())
            thread_.join();
        Close();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The paths asked for so far, in order.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Close() {
        for (int* fd : {&listen_, &stop_[0], &stop_[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    void Run() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents)
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0)
                continue;
            const bool stop = Serve(conn);
            ::close(conn);
            if (stop)
                return;
        }
    }

    // Waits for data on conn; false when the server is stopping.
    bool WaitReadable(int conn) {
        pollfd fds[2] = {{conn, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
        }
        return !fds[1].revents;
    }

    static size_t ContentLength(const std::string& headers) {
        std::string lower = headers;
        for (char& c : lower)
            c = char(::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find("content-length:");
        return at == std::string::npos ? 0 : size_t(std::strtoull(lower.c_str() + at + 15, nullptr, 10));
    }

    // Answers one request; true when the server is asked to stop.
    bool Serve(int conn) {
        std::string data;
        char buf[4096];
        while (data.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(conn))
                return true;
            const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            data.append(buf, size_t(n));
        }
        HttpRequest req;
        const size_t lineEnd = data.find("\r\n");
        const std::string line = data.substr(0, lineEnd);
        const size_t sp1 = line.find(' ');
        const size_t sp2 = line.find(' ', sp1 + 1);
        req.Method = line.substr(0, sp1);
        req.Path = line.substr(sp1 + 1, sp2 - sp1 - 1);
        const size_t headEnd = data.find("\r\n\r\n");
        req.Headers = data.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
        req.Body = data.substr(headEnd + 4);
        const size_t length = ContentLength(req.Headers);
        while (req.Body.size() < length) {
            if (!WaitReadable(conn))
                return true;
            const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            req.Body.append(buf, size_t(n));
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(req.Path);
        }
        const HttpResponse resp = handler_(req);
        if (resp.Hang) {
            // Hold the connection until the client closes it or the server stops.
            while (WaitReadable(conn))
                if (::recv(conn, buf, sizeof buf, 0) <= 0)
                    return false;
            return true;
        }
        std::string out = "HTTP/1.1 " + std::to_string(resp.Status) + " " + resp.Reason + "\r\n";
        for (const auto& [name, value] : resp.Headers)
            out += name + ": " + value + "\r\n";
        if (!resp.NoLength)
            out += "Content-Length: " + std::to_string(resp.Body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        const std::string body = req.Method == "HEAD" ? std::string()
                                 : resp.Truncate     ? resp.Body.substr(0, resp.Body.size() / 2)
                                                     : resp.Body;
        if (resp.TrickleMs <= 0) {
            SendAll(conn, out + body);
            return false;
        }
        if (!SendAll(conn, out))
            return false;
        for (char c : body) {
            // Waits the byte's time; a closed connection (readable, then nothing) ends it.
            pollfd fds[2] = {{conn, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, resp.TrickleMs) > 0) {
                if (fds[1].revents)
                    return true;
                const ssize_t n = ::recv(conn, buf, sizeof buf, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                    return false;
            }
            if (!SendAll(conn, std::string(1, c)))
                return false;
        }
        return false;
    }

    static bool SendAll(int conn, const std::string& out) {
        size_t sent = 0;
        while (sent < out.size()) {
            const ssize_t n = ::send(conn, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    Handler handler_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// The HTTPS server of tls_server.py (in scriptDir) on 127.0.0.1, with a certificate made
// for the run in folder: Port is empty when openssl or python3 is missing.
class TlsTestServer {
public:
    TlsTestServer(const std::string& folder, const std::string& scriptDir) {
        Cert = folder + "/cert.pem";
        const std::string key = folder + "/key.pem", portFile = folder + "/port";
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                 " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + Cert +
                                 "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return;
        const std::string run = "python3 '" + scriptDir + "/tls_server.py' '" + Cert + "' '" + key + "' '" +
                                portFile + "'";
        stdin_ = ::popen(run.c_str(), "w");
        for (int i = 0; stdin_ && i < 1000 && ::access(portFile.c_str(), R_OK) != 0; ++i)
            ::usleep(20000);
        if (FILE* f = std::fopen(portFile.c_str(), "r")) {
            char buf[16] = {};
            if (std::fgets(buf, sizeof buf, f))
                Port = buf;
            std::fclose(f);
        }
    }
    ~TlsTestServer() {
        if (stdin_)
            ::pclose(stdin_);
    }
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + Port + path; }

    std::string Cert;
    std::string Port;

private:
    FILE* stdin_ = nullptr;
};

}  // namespace nettest
