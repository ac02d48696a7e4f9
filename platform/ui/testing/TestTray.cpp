#include "platform/ui/testing/TestTray.h"

#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

namespace uitest {

TestTray::TestTray() : process_(std::make_unique<QProcess>()) {}

TestTray::~TestTray() { Stop(); }

void TestTray::Start() {
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty()) GTEST_SKIP() << "trayer is not installed (scripts/install-deps)";
    if (TTrayIcon::IsTrayAvailable()) GTEST_SKIP() << "another tray runs on this display";
    process_->start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64"});
    ASSERT_TRUE(process_->waitForStarted(5000)) << "trayer starts";
    ASSERT_TRUE(WaitUntil([] { return TTrayIcon::IsTrayAvailable(); }, 10000)) << "the tray came up";
}

void TestTray::Stop() {
    if (process_->state() == QProcess::NotRunning) return;
    process_->terminate();
    if (!process_->waitForFinished(5000)) process_->kill();
    process_->waitForFinished(5000);
    // Until the program has seen the tray go, the next test of the process would find it.
    EXPECT_TRUE(WaitUntil([] { return !TTrayIcon::IsTrayAvailable(); }, 5000))
        << "the program still sees a tray after the test's tray ended";
}

}  // namespace uitest
