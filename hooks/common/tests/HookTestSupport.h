#pragma once
// What the x11 tests of the hook libraries share: loading a library as the program does,
// X clients with windows of their own, input through XTest, the window messages a window
// receives, and the checks that a test left no grab and no window behind.

#include "hooks/common/MMFUnit.h"
#include "platform/desktop/WindowMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace hooktest {

using namespace std::chrono_literals;

// A hook library opened with dlopen by file name from the program's folder.
class Library {
public:
    explicit Library(const char* file);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { Unload(); }

    bool Loaded() const { return handle_ != nullptr; }
    void* Symbol(const char* name) const;
    template <class F>
    F Bind(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }
    void Unload();
    const std::string& Path() const { return path_; }
    // Whether the file is still mapped into the process.
    bool StillMapped() const;

private:
    std::string path_;
    void* handle_ = nullptr;
};

// One X client of the test: its own connection and the windows it made.
class Client {
public:
    Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    _XDisplay* get() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }

    // A top-level window at a known place, selecting eventMask; mapped ones are waited for.
    uint32_t MakeWindow(int x, int y, int width, int height, long eventMask, bool map);
    // Gives the window the input focus and waits until it has it.
    bool Focus(uint32_t window);

    // The next window message to the window, dropping other events; nothing at the deadline.
    std::optional<desktop::WindowMessage> NextMessage(uint32_t window, std::chrono::milliseconds limit = 3s);
    // The next window message whose wParam is not in `skip`.
    std::optional<desktop::WindowMessage> NextMessageExcept(uint32_t window, uint32_t skip,
                                                            std::chrono::milliseconds limit = 3s);
    // Waits for an event of the type on the window.
    [[nodiscard]] bool WaitForEvent(uint32_t window, int type, std::chrono::milliseconds limit = 3s);
    // After a round trip: how many events of the type reached the window (and drops them).
    int CountEvents(uint32_t window, int type);

private:
    _XDisplay* display_ = nullptr;
    std::vector<uint32_t> windows_;
    unsigned long messageAtom_ = 0;
};

// Input through XTest on a connection of its own, each call completed by a round trip.
// Keys and buttons still down at the end are released.
class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();
    void Key(uint32_t keysym, bool press);
    void Tap(uint32_t keysym);
    void MoveTo(int x, int y);
    void Button(unsigned button, bool press);
    void Click(unsigned button);
    int KeyCodeOf(uint32_t keysym) const;

private:
    _XDisplay* display_ = nullptr;
    std::vector<int> keysDown_;
    std::vector<unsigned> buttonsDown_;
};

// Takes DISPLAY away for its lifetime.
class NoDisplay {
public:
    NoDisplay();
    ~NoDisplay();
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    std::optional<std::string> saved_;
};

// Whether a shared record of that name (as a library names it) exists.
bool RecordExists(const char* recordName);
// The size of the record of that name; -1 when there is none.
long RecordSize(const char* recordName);

// The record of that name as another reader sees it (OpenMMF, MapMMF), held until the end.
class RecordView {
public:
    explicit RecordView(const char* recordName);
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
    ~RecordView();
    // Null when the record could not be opened or mapped.
    const uint8_t* get() const { return view_; }

private:
    vthooks::HMMF handle_ = nullptr;
    uint8_t* view_ = nullptr;
};

// Starts the hook of `kind` ("key" or "mouse") of the library from a process of its own;
// the exit code: 0 started, 1 refused, 2 not loaded.
int StartFromAnotherProcess(const std::string& libraryPath, const char* kind);

// A new client can take and give back both the keyboard and the pointer.
bool NobodyHoldsAGrab();
// The number of top-level windows (the window manager's frames included).
int TopLevelWindowCount();
// Waits until the number is back at `count`.
bool TopLevelWindowsBackTo(int count, std::chrono::milliseconds limit = 3s);

// The frame of a library's x11 tests: the library, a client standing in for the program
// with the window the hook notifies, a client for input, room for a second client, and the
// checks that the test left no hook, record, grab or window behind.
class HookTest : public ::testing::Test {
protected:
    HookTest(const char* libraryFile, const char* recordName) : lib_(libraryFile), recordName_(recordName) {}

    void SetUp() override;
    void TearDown() override;
    // Stops the hook, if one runs.
    virtual void StopHook() = 0;

    Library lib_;
    const char* recordName_;
    std::unique_ptr<Client> program_, victim_;
    std::unique_ptr<Input> input_;
    uint32_t window_ = 0;
    int baseline_ = 0;
};

}  // namespace hooktest
