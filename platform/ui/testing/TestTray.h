#pragma once
// A tray on the test's display (trayer, top right, 64 pixels wide) for tests of the tray
// icon on a real desktop; it is stopped when the object goes.

#include <memory>

class QProcess;

namespace uitest {

class TestTray {
public:
    TestTray();
    ~TestTray();
    TestTray(const TestTray&) = delete;
    TestTray& operator=(const TestTray&) = delete;

    // Starts the tray and waits until it takes icons. Skips the test where trayer is not
    // installed or another tray runs; fails it where the tray does not come up. Callers
    // wrap it in ASSERT_NO_FATAL_FAILURE and return when the test is skipped.
    void Start();
    void Stop();

private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace uitest
