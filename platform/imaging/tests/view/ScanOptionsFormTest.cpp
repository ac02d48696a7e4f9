// The scanner's options offered before a scan (TIEScanOptionsForm), built from the
// descriptors of SANE's test device and driven in code, and the GUI thread's events during a
// scan.
#include "platform/imaging/IEScanOptionsForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/tests/view/ViewTestUtil.h"
#include "platform/media/testing/SaneTestDevice.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

const bool kSane = mediatest::UseSaneTestDevice();

// The test device keeps its options for the whole process: each test uses its own device.
TImageEnIO* ScanIO(viewtest::ViewHost<>& host, const char* device) {
    TImageEnIO* io = host.view->IO();
    EXPECT_TRUE(io->SetSourceByStr(AnsiString("Noname frontend-tester|") + device + "||SNE||SCN"));
    TIEAcquireParams& p = io->AcquireParams;
    p.XResolution = p.YResolution = 50;
    p.PixelType = ieaptGray;
    p.AcquireFrameEnabled = true;
    p.AcquireFrameRight = 1, p.AcquireFrameBottom = 1;
    p.VisibleDialog = true;
    return io;
}

template <class T>
T* Control(TCustomForm* form, const char* option) {
    auto* dialog = dynamic_cast<TIEScanOptionsForm*>(form);
    EXPECT_TRUE(dialog);
    auto* control = dialog ? dynamic_cast<T*>(dialog->OptionControl(option)) : nullptr;
    EXPECT_TRUE(control) << option;
    return control;
}

TEST(ScanOptionsForm, ShowsTheDevicesOptionsAndItsChoicesChangeTheScan) {
    viewtest::ViewHost<> host;
    TImageEnIO* io = ScanIO(host, "test:0");
    uitest::WhenModal([](TCustomForm* form) {
        auto* dialog = static_cast<TIEScanOptionsForm*>(form);
        EXPECT_TRUE(dialog->OptionControl("print-options") == nullptr) << "buttons are left out";
        EXPECT_TRUE(Control<TCheckBox>(form, "hand-scanner"));
        auto* mode = Control<TComboBox>(form, "mode");
        auto* threePass = Control<TCheckBox>(form, "three-pass");
        auto* resolution = Control<TFloatSpinEdit>(form, "resolution");
        auto* right = Control<TFloatSpinEdit>(form, "br-x");
        ASSERT_TRUE(mode && threePass && resolution && right);
        ASSERT_EQ(mode->Items()->Count(), 2);
        EXPECT_EQ((*mode->Items())[1], "Color");
        EXPECT_EQ(mode->Text(), "Gray");
        EXPECT_EQ(resolution->Value(), 50);
        EXPECT_FALSE(threePass->Enabled()) << "grey scans have one pass";

        mode->SetItemIndex(1);  // Color, as the user picks it: the device offers three passes now
        mode->OnChange(mode);
        EXPECT_TRUE(threePass->Enabled());
        right->SetValue(51);  // 2 inches at 50 dpi
        uitest::Click(dialog->ButtonScan);
    });
    ASSERT_TRUE(io->Acquire()) << io->LastError().str();
    EXPECT_EQ(io->IEBitmap()->Width(), 100);
    EXPECT_EQ(io->IEBitmap()->Height(), 49);
    bool colour = false;
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 100; ++x) {
            const TRGB p = io->IEBitmap()->GetPixels(x, y);
            colour = colour || p.r != p.g || p.g != p.b;
        }
    EXPECT_TRUE(colour) << "as chosen in the dialog";

    // Cancel: nothing is read, the image stays.
    uitest::WhenModal([](TCustomForm* form) { uitest::Click(static_cast<TIEScanOptionsForm*>(form)->ButtonCancel); });
    EXPECT_FALSE(io->Acquire());
    EXPECT_FALSE(io->LastError().IsEmpty());
    EXPECT_EQ(io->IEBitmap()->Width(), 100);

    // Without the dialog when asked.
    io->AcquireParams.AcquireFrameRight = 1;
    ASSERT_TRUE(io->Acquire(true));
    EXPECT_EQ(io->IEBitmap()->Width(), 49);
}

// The scan is read on a worker: the GUI thread's timers keep running until it ends.
TEST(ScanOptionsForm, TheGuiThreadRunsDuringASlowScan) {
    viewtest::ViewHost<> host;
    TImageEnIO* io = ScanIO(host, "test:1");
    uitest::WhenModal([](TCustomForm* form) {
        auto* delay = Control<TCheckBox>(form, "read-delay");
        auto* duration = Control<TFloatSpinEdit>(form, "read-delay-duration");
        ASSERT_TRUE(delay && duration);
        EXPECT_FALSE(duration->Enabled());
        delay->SetChecked(true);  // fires OnClick, as a click does
        EXPECT_TRUE(duration->Enabled());
        duration->SetValue(20000);  // µs a read
        uitest::Click(static_cast<TIEScanOptionsForm*>(form)->ButtonScan);
    });
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(1);
    timer.OnTimer = TNotifyEvent::FromFunction([&ticks](TObject*) { ++ticks; });
    ASSERT_TRUE(io->Acquire()) << io->LastError().str();
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(io->IEBitmap()->Width(), 49);
}

}  // namespace
