#pragma once
// The desktop layer's private Xlib connection. Protocol errors are caught on this
// connection only (the process's error handler stays as it is) and answered per request
// through ErrorTrap; a lost server marks the connection broken instead of ending the
// process, and every call after that fails quietly.

#include <cstdint>

struct _XDisplay;

namespace desktop {

class XConnection {
public:
    XConnection() = default;
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() { Close(); }

    // Opens $DISPLAY; false when there is none.
    bool Open();
    void Close();
    _XDisplay* get() const { return display_; }
    bool Usable() const { return display_ && !broken_; }

    // Catches errors again: an extension claims its error codes when first used, so this
    // runs once every extension was queried.
    void CatchErrors();

private:
    static void LostServer(_XDisplay* display, void* connection);
    _XDisplay* display_ = nullptr;
    bool broken_ = false;
};

// Notes the first error of the requests made on the connection while it lives.
class ErrorTrap {
public:
    explicit ErrorTrap(XConnection& connection);
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap();

    // Makes a round trip, then answers whether every request since the trap was set
    // succeeded.
    bool Ok();
    // The same without the round trip, for requests whose reply already came back.
    bool OkSoFar() const;
    int Code() const;  // the first error's code, 0 when none

private:
    XConnection& connection_;
    unsigned long start_;
};

}  // namespace desktop
