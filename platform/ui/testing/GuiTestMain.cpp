// main() of test programs with forms: the application runs offscreen (unless a display is
// given) with a fixed style, font and locale, message boxes answer from the test's script
// and modal loops run the test's actions.
#include "platform/ui/Application.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QLocale>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Application->Initialize();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
    Application->SetTitle("Pictavo Test");
    uitest::InstallTestHooks();
    const int rc = RUN_ALL_TESTS();
    DoneApplication();
    return rc;
}
