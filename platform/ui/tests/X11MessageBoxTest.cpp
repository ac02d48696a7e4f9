// The layer's own message box on a real X server with a window manager: once the box is
// framed, its client still has the room its text needs.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(X11MessageBox, AFramedBoxShowsItsWholeText) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    bool whole = false;
    uitest::WhenModal([&](TCustomForm* box) {
        const QLabel* label = box->Widget()->findChild<QLabel*>();
        const QPushButton* button = box->Widget()->findChild<QPushButton*>();
        ASSERT_TRUE(label && button);
        whole = uitest::WaitUntil([&] {
            const std::vector<long> e = x.FrameExtents(box->Handle());  // left, right, top, bottom
            const bool framed = e.size() == 4 && e[2] > 0 && box->Widget()->height() + e[2] + e[3] == box->Height();
            return framed && label->height() >= label->heightForWidth(label->width()) &&
                   label->geometry().bottom() < button->geometry().top();
        });
        uitest::KeyStroke(box, 0x0D);
    });
    ShowMessage("The first line.\r\n\r\nA second line long enough to wrap at the width of a message box, and "
                "then some more words so that it takes a few lines.");
    EXPECT_TRUE(whole) << "the frame took room from the text";
    SetMessageBoxHandler(script);
}

// A line the label cannot break, among others that wrap: the box grows to the line, and the
// whole text lies inside the box above its button.
TEST(X11MessageBox, ABoxGrowsToALineItCannotBreak) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    const QString path = "/home/someone/Documents/Vantrell/Pictavo/Screenshots/older/2024-01-31/"
                         "screenshot_of_a_window_with_a_long_name_0001.png";
    bool fits = false;
    uitest::WhenModal([&](TCustomForm* box) {
        const QLabel* label = box->Widget()->findChild<QLabel*>();
        const QPushButton* button = box->Widget()->findChild<QPushButton*>();
        ASSERT_TRUE(label && button);
        fits = uitest::WaitUntil([&] {
            const std::vector<long> e = x.FrameExtents(box->Handle());
            const bool framed = e.size() == 4 && e[2] > 0 && box->Widget()->height() + e[2] + e[3] == box->Height();
            const QRect client = box->Widget()->rect();
            return framed && label->width() >= label->fontMetrics().horizontalAdvance(path) &&
                   client.contains(label->geometry()) && label->height() >= label->heightForWidth(label->width()) &&
                   label->geometry().bottom() < button->geometry().top();
        });
        uitest::KeyStroke(box, 0x0D);
    });
    ShowMessage(("Error loading the file\r\n" + path +
                 "\r\n\r\nThe file may be damaged, or of a kind that cannot be read. A second paragraph long "
                 "enough to wrap when the box is narrow, with some more words after it.")
                    .toStdString()
                    .c_str());
    EXPECT_TRUE(fits) << "the text does not fit its box";
    SetMessageBoxHandler(script);
}

// A value of a megabyte that nothing can break, among thousands of lines, as a settings file
// gone wrong gives them: the box, its text and its button stay on the screen.
TEST(X11MessageBox, ABoxOfAnyTextStaysOnTheScreen) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    std::string text = "Some settings could not be read and keep their default values:\n[OptionsForm.rsPropSaver1] "
                       "NumberEditRegionSizeY.Value='" +
                       std::string(1 << 20, 'Q') + "' is not a valid integer value";
    for (int i = 0; i < 3000; ++i) text += "\n[Section" + std::to_string(i) + "] Key=value";
    bool onScreen = false;
    QRect shown;
    uitest::WhenModal([&](TCustomForm* box) {
        const QLabel* label = box->Widget()->findChild<QLabel*>();
        const QPushButton* button = box->Widget()->findChild<QPushButton*>();
        ASSERT_TRUE(label && button);
        const QRect screen = box->Widget()->screen()->geometry();
        onScreen = uitest::WaitUntil([&] {
            const std::vector<long> e = x.FrameExtents(box->Handle());
            const bool framed = e.size() == 4 && e[2] > 0 && box->Widget()->height() + e[2] + e[3] == box->Height();
            shown = QRect(box->Left(), box->Top(), box->Width(), box->Height());
            const QRect buttonOnScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            return framed && screen.contains(shown) && screen.contains(buttonOnScreen) &&
                   box->Widget()->rect().contains(label->geometry()) &&
                   label->geometry().bottom() < button->geometry().top();
        });
        uitest::KeyStroke(box, 0x0D);
    });
    ShowMessage(text.c_str());
    EXPECT_TRUE(onScreen) << "the box lies at " << shown.x() << "," << shown.y() << " size " << shown.width() << "x"
                          << shown.height();
    SetMessageBoxHandler(script);
}

// Two boxes in a row from one handler, as a failed save shows its cause and then its own box,
// the first answered before the window manager framed it: the first box's window outlives its
// form until the handler ends, and the look for its frame must not reach the form that is gone.
TEST(X11MessageBox, ABoxAnsweredAtOnceInsideAHandler) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    TMessageBoxHandler script = SetMessageBoxHandler(nullptr);
    uitest::WhenModal([](TCustomForm* box) { uitest::KeyStroke(box, 0x0D); });
    bool framed = false;
    uitest::WhenModal([&](TCustomForm* box) {
        // Timers fire in the order they are due: once this one has, so has the first box's
        // first look for its frame.
        bool later = false;
        TTimer after(nullptr);
        after.SetInterval(20);
        after.OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
            after.SetEnabled(false);
            later = true;
        });
        after.SetEnabled(true);
        framed = uitest::WaitUntil([&] {
            const std::vector<long> e = x.FrameExtents(box->Handle());
            return later && e.size() == 4 && e[2] > 0 && box->Widget()->height() + e[2] + e[3] == box->Height();
        });
        uitest::KeyStroke(box, 0x0D);
    });
    bool done = false;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        timer.SetEnabled(false);
        ShowMessage("ERROR Saving file: the cause");
        ShowMessage("The program's own box.");
        done = true;
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(uitest::WaitUntil([&] { return done; }));
    EXPECT_TRUE(framed);
    uitest::ProcessEvents();
    SetMessageBoxHandler(script);
}

}  // namespace
