#include "scrolling/tests/ScrollingTestSupport.h"

#include "app/MainForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/SpinEdit.h"
#include "scrolling/ScrollingCaptureForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace scrolltest {

DocumentDesktop::DocumentDesktop(const ScrollDocument& doc, TPoint where) : doc_(doc), where_(where) {
    desktop::FakeWindow w;
    w.Rect = WindowRect();
    w.ClassName = "ScrollDocument";
    w.Title = "scroll document";
    window_ = AddWindow(w);
}

TRect DocumentDesktop::WindowRect() const { return TRect(where_.x, where_.y, where_.x + doc_.W, where_.y + doc_.H); }

ScrollDocument DocumentDesktop::Scrolled() const {
    using namespace desktop;
    ScrollDocument doc = doc_;
    const TRect r = WindowRect();
    for (size_t k = inputBefore_; k < Input().size(); ++k) {
        const FakeInput& i = Input()[k];
        if (i.What == FakeInput::Key && i.Down) {
            static const std::map<int, scrollfixture::Key> keys{
                {VK_NEXT, scrollfixture::Key::PageDown}, {VK_PRIOR, scrollfixture::Key::PageUp},
                {VK_DOWN, scrollfixture::Key::Down},     {VK_UP, scrollfixture::Key::Up},
                {VK_RIGHT, scrollfixture::Key::Right},   {VK_LEFT, scrollfixture::Key::Left},
                {VK_HOME, scrollfixture::Key::Home}};
            if (auto k = keys.find(i.Code); k != keys.end()) doc.Press(k->second);
        } else if (i.What == FakeInput::Wheel && PtInRect(r, i.Where)) {
            const int button = i.Down ? (i.Code > 0 ? 7 : 6) : (i.Code > 0 ? 4 : 5);
            for (int n = 0; n < std::abs(i.Code) / 120; ++n) doc.Wheel(button);
        }
    }
    return doc;
}

int DocumentDesktop::StrayWheels() const {
    int stray = strayBefore_;
    for (size_t k = inputBefore_; k < Input().size(); ++k)
        stray += Input()[k].What == desktop::FakeInput::Wheel && !PtInRect(WindowRect(), Input()[k].Where);
    return stray;
}

bool DocumentDesktop::MoveWindowDeluxe(HWND wnd, int left, int top) {
    if (wnd == window_) {
        doc_ = Scrolled();
        strayBefore_ = StrayWheels();
        inputBefore_ = Input().size();
        where_ = TPoint(left, top);
    }
    return FakeDesktop::MoveWindowDeluxe(wnd, left, top);
}

bool DocumentDesktop::GrabScreen(const TRect& rect, TBitmap& bitmap) {
    if (GrabsFail || !FakeDesktop::GrabScreen(rect, bitmap)) return false;
    const ScrollDocument doc = Scrolled();
    // Past the screen's edge nothing is shown: black, as the server reads it.
    TRect on;
    if (!IntersectRect(on, rect, ScreenRect())) return true;
    for (int y = std::max(on.Top, where_.y); y < std::min(on.Bottom, where_.y + doc.H); ++y) {
        uint8_t* row = bitmap.ScanLine(y - rect.Top);
        for (int x = std::max(on.Left, where_.x); x < std::min(on.Right, where_.x + doc.W); ++x) {
            const uint32_t p = doc.Pixel(x - where_.x, y - where_.y);
            uint8_t* q = row + size_t(x - rect.Left) * 4;
            q[0] = uint8_t(p), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p >> 16), q[3] = 0;
        }
    }
    return true;
}

std::string InputWords(const std::vector<desktop::FakeInput>& input, TPoint centre) {
    using namespace desktop;
    static const std::map<int, const char*> names{{VK_NEXT, "Next"},   {VK_PRIOR, "Prior"}, {VK_HOME, "Home"},
                                                  {VK_CONTROL, "Ctrl"}, {VK_DOWN, "Down"},   {VK_UP, "Up"},
                                                  {VK_RIGHT, "Right"},  {VK_LEFT, "Left"}};
    std::string words;
    const auto add = [&words](const std::string& w) { words += (words.empty() ? "" : " ") + w; };
    for (const FakeInput& i : input) {
        switch (i.What) {
            case FakeInput::Key: {
                const auto name = names.find(i.Code);
                add((i.Down ? "+" : "-") + (name != names.end() ? std::string(name->second) : std::to_string(i.Code)));
                break;
            }
            case FakeInput::Wheel:
                add((i.Down ? "h" : "w") + std::to_string(i.Code));
                break;
            case FakeInput::Warp:
                if (i.Where == centre) add("@c");
                else if (i.Where.x < 0 && i.Where.y < 0) add("@p");
                else add("@" + std::to_string(i.Where.x) + "," + std::to_string(i.Where.y));
                break;
            default:
                break;
        }
    }
    return words;
}

TBitmap* DocumentBlock(const ScrollDocument& doc, int docX, int docY) {
    auto* b = new TBitmap(doc.W, doc.H, pf24bit);
    for (int y = 0; y < doc.H; ++y) {
        uint8_t* row = b->ScanLine(y);
        for (int x = 0; x < doc.W; ++x) {
            const uint32_t p = doc.Pixel(x, y, docX, docY);
            row[x * 3] = uint8_t(p);
            row[x * 3 + 1] = uint8_t(p >> 8);
            row[x * 3 + 2] = uint8_t(p >> 16);
        }
    }
    return b;
}

uint32_t Pixel24(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + size_t(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void ExpectPreviewIsText(TScrollingCaptureForm* form, const ScrollDocument& doc) {
    const int L = form->SpinEdit_WindowMargin_Left->Value(), T = form->SpinEdit_WindowMargin_Top->Value();
    const int R = form->SpinEdit_WindowMargin_Right->Value(), B = form->SpinEdit_WindowMargin_Bottom->Value();
    constexpr int kFrame = ScrollDocument::kFrame;
    TIEBitmap* image = form->ImageEnViewPreview->IEBitmap();
    ASSERT_EQ(image->Width(), doc.W - L - R);
    ASSERT_EQ(image->Height(), doc.DocH - (T - kFrame) - (B - kFrame));
    for (int y = 0; y < image->Height(); ++y) {
        const uint8_t* row = image->Scanline(y);
        for (int x = 0; x < image->Width(); ++x) {
            const uint32_t p = uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
            const int tx = x + L - kFrame, ty = y + T - kFrame;
            if (tx >= 0 && tx < ScrollDocument::kCaret && p == ScrollDocument::kInk) continue;
            ASSERT_EQ(p, doc.TextPixel(tx, ty)) << x << "," << y << " of the text's row " << ty;
        }
    }
}

void ScrollingCaptureTest::SetUp() {
    ProgramFormsTest::SetUp();
    CreateForms();
    previousSteps_ = SetCaptureSteps(&steps);
    form = CreateComponent<TScrollingCaptureForm>(nullptr);
    ScrollingCaptureForm = form;
}

void ScrollingCaptureTest::TearDown() {
    SetCaptureSteps(previousSteps_);
    form->Free();
    ScrollingCaptureForm = nullptr;
    FreeProgramForms();
    // The program's own fake goes back before the base puts back what came before it.
    if (programFake_) desktop::Desktop::Replace(std::move(programFake_));
    desk = nullptr;
    ProgramFormsTest::TearDown();
}

DocumentDesktop& ScrollingCaptureTest::Show(const ScrollDocument& doc, TPoint where) {
    auto shown = std::make_unique<DocumentDesktop>(doc, where);
    desk = shown.get();
    auto previous = desktop::Desktop::Replace(std::move(shown));
    if (!programFake_) programFake_ = std::move(previous);
    form->TargetWindow = desk->Window();
    form->TargetRect = desk->WindowRect();
    // As a pick does: a window of an earlier desktop may have had its id and another place.
    form->NoteTargetPlace();
    return *desk;
}

TPoint ScrollingCaptureTest::TargetCentre() const {
    return TPoint((form->TargetRect.Left + form->TargetRect.Right) / 2,
                  (form->TargetRect.Top + form->TargetRect.Bottom) / 2);
}

}  // namespace scrolltest
