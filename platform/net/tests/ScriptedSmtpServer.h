#pragma once
// An SMTP server for tests that misbehaves on purpose: listens on 127.0.0.1 on a free port,
// serves one connection at a time on its own thread as its script says, and stops with the
// object. Plain text only (no STARTTLS offered). Header-only so that the tests of any library
// that sends mail can share it.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace nettest {

class ScriptedSmtpServer {
public:
    enum class Script {
        Accept,            // takes every message
        Silent,            // never says a word, not even its greeting
        RejectRecipient,   // answers each RCPT with the reply given
        CloseAfterData,    // closes the connection once it has said 354
        StallData,         // says 354 and then reads nothing more
        AcceptThenSilent,  // takes the message and never answers what follows (QUIT)
    };

    // rejectReply: what RejectRecipient answers to RCPT.
    explicit ScriptedSmtpServer(Script script, std::string rejectReply = "550 5.1.1 no such user here")
        : script_(script), rejectReply_(std::move(rejectReply)) {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            ::pipe2(stop_, O_CLOEXEC) != 0) {
            Close();
            throw std::runtime_error("test SMTP server could not listen");
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptedSmtpServer() {
        if (stop_[1] >= 0) {
            char c = 0;
            [[maybe_unused]] ssize_t n = ::write(stop_[1], &c, 1);
        }
        if (thread_.joinable()) thread_.join();
        Close();
    }
    ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
    ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

    int Port() const { return port_; }

    // Whether a client has connected, the server has said 354 to a DATA, and it has taken a
    // message (said 250 to its end); the waits give up at the deadline.
    bool WaitForConnection(std::chrono::milliseconds most) {
        return WaitUntil(most, [this] { return connections_ > 0; });
    }
    bool WaitForData(std::chrono::milliseconds most) { return WaitUntil(most, [this] { return data_ > 0; }); }
    bool WaitForMessage(std::chrono::milliseconds most) { return WaitUntil(most, [this] { return taken_ > 0; }); }
    int MessagesTaken() const {
        std::lock_guard lock(mutex_);
        return taken_;
    }
    // The last message taken, as its lines came (dot-stuffing undone, CR LF kept).
    std::string LastMessage() const {
        std::lock_guard lock(mutex_);
        return message_;
    }

private:
    template <class Pred>
    bool WaitUntil(std::chrono::milliseconds most, Pred pred) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, most, pred);
    }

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
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            Note(connections_);
            const bool stop = Serve(conn);
            ::close(conn);
            if (stop) return;
        }
    }

    // Waits for data on conn; false when the server stops.
    bool WaitReadable(int conn) {
        pollfd fds[2] = {{conn, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
        }
        return !fds[1].revents;
    }

    // Holds the connection without reading until the client closes it or the server stops;
    // true when the server stops.
    bool Hold(int conn) {
        for (;;) {
            pollfd fds[2] = {{conn, POLLRDHUP, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return true;
            if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) return false;
        }
    }

    // The next line, CR LF included; false when the connection ends or the server stops.
    bool ReadLine(int conn, std::string& buffer, std::string& line, bool& stop) {
        for (;;) {
            const size_t end = buffer.find("\r\n");
            if (end != std::string::npos) {
                line = buffer.substr(0, end + 2);
                buffer.erase(0, end + 2);
                return true;
            }
            if (!WaitReadable(conn)) {
                stop = true;
                return false;
            }
            char chunk[65536];
            const ssize_t n = ::recv(conn, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, size_t(n));
        }
    }

    static void Say(int conn, const std::string& reply) {
        const std::string out = reply + "\r\n";
        [[maybe_unused]] ssize_t n = ::send(conn, out.data(), out.size(), MSG_NOSIGNAL);
    }

    void Note(int& counter) {
        {
            std::lock_guard lock(mutex_);
            ++counter;
        }
        changed_.notify_all();
    }

    // One connection; true when the server stops.
    bool Serve(int conn) {
        if (script_ == Script::Silent) return Hold(conn);
        Say(conn, "220 scripted.test ESMTP");
        std::string buffer, line;
        bool stop = false;
        while (ReadLine(conn, buffer, line, stop)) {
            std::string verb = line.substr(0, 4);
            for (char& c : verb) c = char(::toupper(static_cast<unsigned char>(c)));
            if (verb == "EHLO" || verb == "HELO") {
                Say(conn, "250 scripted.test");
            } else if (verb == "RCPT") {
                Say(conn, script_ == Script::RejectRecipient ? rejectReply_ : "250 OK");
            } else if (verb == "DATA") {
                Say(conn, "354 End data with <CR><LF>.<CR><LF>");
                Note(data_);
                if (script_ == Script::CloseAfterData) return false;
                if (script_ == Script::StallData) return Hold(conn);
                std::string message;
                while (ReadLine(conn, buffer, line, stop) && line != ".\r\n")
                    message += line.compare(0, 2, "..") == 0 ? line.substr(1) : line;
                if (stop) return true;
                {
                    std::lock_guard lock(mutex_);
                    message_ = message;
                }
                Say(conn, "250 2.0.0 taken");
                Note(taken_);
                if (script_ == Script::AcceptThenSilent) return Hold(conn);
            } else if (verb == "QUIT") {
                Say(conn, "221 bye");
                return false;
            } else {
                Say(conn, "250 OK");
            }
        }
        return stop;
    }

    Script script_;
    std::string rejectReply_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int connections_ = 0;
    int data_ = 0;
    int taken_ = 0;
    std::string message_;
};

}  // namespace nettest
