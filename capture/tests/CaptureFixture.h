#pragma once
// A capture component on a fake desktop: two monitors side by side, a screen picture in
// which every pixel tells where it is, and a record of the component's events.

#include "capture/ZIDCapture.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<desktop::FakeDesktop>();
        fake_ = fake.get();
        previous_ = desktop::Desktop::Replace(std::move(fake));
        fake_->SetMonitors({{Bounds(0, 0, 640, 480), Bounds(0, 0, 640, 450), true, "A"},
                            {Bounds(640, 0, 400, 300), Bounds(640, 20, 400, 280), false, "B"}});
        Screen->RefreshMonitors();
        PaintScreen();
        capture_ = new TASGScreenCapture(nullptr);
        capture_->SetDelay(0);
        capture_->SetAuto(false);
        capture_->OnCapture = TNotifyEvent::FromFunction([this](TObject*) { Record("capture"); });
        capture_->OnCaptureError = TNotifyEvent::FromFunction([this](TObject*) { Record("error:" + std::string(capture_->LastCaptureError().c_str())); });
    }
    void TearDown() override {
        delete capture_;
        if (Application && Application->IsMinimized()) Application->Restore();
        desktop::Desktop::Replace(std::move(previous_));
        Screen->RefreshMonitors();
    }

    // Pixel (x, y) of the screen is 0x00RRGGBB with R = x & 0xFF, G = y & 0xFF, B = x >> 8.
    static uint32_t ScreenColor(int x, int y) { return uint32_t((x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8)); }
    void PaintScreen() {
        TBitmap& s = fake_->ScreenPixels();
        for (int y = 0; y < s.Height(); ++y) {
            uint8_t* row = s.ScanLine(y);
            for (int x = 0; x < s.Width(); ++x) {
                const uint32_t c = ScreenColor(x, y);
                row[x * 4] = uint8_t(c);
                row[x * 4 + 1] = uint8_t(c >> 8);
                row[x * 4 + 2] = uint8_t(c >> 16);
                row[x * 4 + 3] = 0;
            }
        }
    }
    // The bitmap shows the screen from (left, top) on.
    static ::testing::AssertionResult ShowsScreenAt(const TBitmap& b, int left, int top) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.PixelRGB(x, y) != ScreenColor(left + x, top + y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
    HWND AddWindow(const TRect& client, const char* title = "Window") {
        desktop::FakeWindow w;
        w.Rect = client;
        w.Title = title;
        w.ClassName = "TestClass";
        return fake_->AddWindow(w);
    }
    void Record(const std::string& event) {
        events_.push_back(event);
        minimizedDuringEvent_.push_back(Application->IsMinimized());
    }
    static TRect ObjectRect(const TASGScreenCapture& c) {
        return Bounds(c.ObjectLeft(), c.ObjectTop(), c.ObjectWidth(), c.ObjectHeight());
    }
    static TRect ObjectRRect(const TASGScreenCapture& c) {
        return Bounds(c.ObjectRLeft(), c.ObjectRTop(), c.ObjectRWidth(), c.ObjectRHeight());
    }

    desktop::FakeDesktop* fake_ = nullptr;
    TASGScreenCapture* capture_ = nullptr;
    std::vector<std::string> events_;
    std::vector<bool> minimizedDuringEvent_;

private:
    std::unique_ptr<desktop::IDesktop> previous_;
};

inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
    return os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
