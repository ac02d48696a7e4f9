#pragma once
// Another program's clipboard for the x11 tests: a client of its own (its own connection, on
// a thread of its own) that owns CLIPBOARD and answers each request for one of its targets
// with the bytes given, as `xclip -selection clipboard -t image/png -i file` does. Kept apart
// from the layer's headers: Xlib's names clash with the class library's.

#include <atomic>
#include <future>
#include <map>
#include <string>
#include <thread>

class X11SelectionOwner {
public:
    // targets: MIME type ("image/png") to the bytes offered for it.
    explicit X11SelectionOwner(std::map<std::string, std::string> targets);
    ~X11SelectionOwner();
    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    // True once the selection is ours (false when the display could not be opened).
    bool Owning() const { return owning_; }
    // Requests answered with bytes so far.
    int Served() const { return served_; }

private:
    void Serve();
    std::map<std::string, std::string> targets_;
    std::atomic<bool> owning_{false}, stop_{false};
    std::atomic<int> served_{0};
    std::promise<void> ready_;
    std::thread thread_;
};
