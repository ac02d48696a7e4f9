#pragma once
// Tests of the program's forms on the real desktop (Xvfb + openbox) with a window client of
// their own; the tray stays a fake one. The forms are made and initialised (without the
// quick-capture bar), and everything goes again at the end.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/tests/X11TestClient.h"

#include <gtest/gtest.h>

#include <memory>

class X11ProgramTest : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        desktop::Desktop::Replace(nullptr);
        fake_ = nullptr;
        ASSERT_STREQ(Desk().BackendName(), "x11") << "the x11 label runs under Xvfb";
        client_ = std::make_unique<desktoptest::Client>();
        CreateForms();
        // The quick-capture bar would cover the test's windows; its own tests show it.
        WriteSettings(kNoQuickCaptureBar);
        MainForm->DoInitialize();
    }
    void TearDown() override {
        FreeProgramForms();
        client_.reset();
        ProgramFormsTest::TearDown();
    }
    static constexpr const char* kNoQuickCaptureBar =
        "[OptionsForm.rsPropSaver2]\nCheckBoxEnableQuickCaptureBar.Checked=False\n";
    static desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }
    // A managed window of the test's client, shown where asked.
    HWND Make(const TRect& r, uint32_t colour, const char* title) {
        desktoptest::WindowSpec spec;
        spec.Client = r;
        spec.Colour = colour;
        spec.Title = title;
        return HWND(client_->MakeWindow(spec));
    }

    std::unique_ptr<desktoptest::Client> client_;
};
