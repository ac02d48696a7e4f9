#pragma once
// What the scrolling capture's tests share: a fake desktop whose screen shows the scroll
// document's window scrolled as the synthetic input so far asks, capture steps that record
// their waits instead of sleeping, blocks cut from the document, and a fixture with the
// program's forms, the wizard form and both fakes in place.

#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureSteps.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "scrolling/tests/fixture/ScrollDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TScrollingCaptureForm;

namespace scrolltest {

using scrollfixture::ScrollDocument;

// The document's window at window.TopLeft(): its pixels on the screen (black elsewhere and
// past the screen's edges, which SetMonitors may move), with the document scrolled from its
// given offset by the keys pressed so far (Home and Ctrl+Home alike) and the wheel notches
// turned while the pointer was over the window. The window can be moved (MoveWindowDeluxe),
// as its user may.
class DocumentDesktop : public desktop::FakeDesktop {
public:
    DocumentDesktop(const ScrollDocument& doc, TPoint where);
    HWND Window() const { return window_; }
    TRect WindowRect() const;
    // The document as the input so far left it.
    ScrollDocument Scrolled() const;
    // Wheel input while the pointer was off the window.
    int StrayWheels() const;
    bool GrabScreen(const TRect& rect, TBitmap& bitmap) override;
    bool MoveWindowDeluxe(HWND wnd, int left, int top) override;
    // The server refuses every grab from now on.
    bool GrabsFail = false;

private:
    ScrollDocument doc_;
    TPoint where_;
    HWND window_ = 0;
    // The input before the last move is in doc_ and strayBefore_ already.
    size_t inputBefore_ = 0;
    int strayBefore_ = 0;
};

// The input as short words: "+Next" / "-Next" a key down / up (by its name), "w-120" or
// "h1200" vertical or horizontal wheel input, "@c" a warp to the point given, "@p" a warp off
// the desktop, "@x,y" any other warp; moves and buttons are left out.
std::string InputWords(const std::vector<desktop::FakeInput>& input, TPoint centre);

class RecordingSteps : public ICaptureSteps {
public:
    void Sleep(int ms) override {
        sleeps.push_back(ms);
        if (onSleep) onSleep(ms);
    }
    std::vector<int> sleeps;
    std::function<void(int ms)> onSleep;
};

// A 24-bit block of the document's window scrolled to (docX, docY).
TBitmap* DocumentBlock(const ScrollDocument& doc, int docX, int docY);
// Pixel (x, y) of a 24-bit bitmap as 0x00RRGGBB.
uint32_t Pixel24(const TBitmap& b, int x, int y);
// The wizard's assembled preview against a text view's text, row by row from the first row
// the margins leave to the last: every line once, in order. Only the caret may stand before a
// line's text.
void ExpectPreviewIsText(TScrollingCaptureForm* form, const ScrollDocument& doc);

// The program's forms, a wizard form (form) and the recording steps; Show puts the document's
// window on the fake screen as the wizard's target.
class ScrollingCaptureTest : public ProgramFormsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    DocumentDesktop& Show(const ScrollDocument& doc, TPoint where = TPoint(100, 80));
    TPoint TargetCentre() const;

    TScrollingCaptureForm* form = nullptr;
    DocumentDesktop* desk = nullptr;
    RecordingSteps steps;

private:
    std::unique_ptr<desktop::IDesktop> programFake_;
    ICaptureSteps* previousSteps_ = nullptr;
};

}  // namespace scrolltest
