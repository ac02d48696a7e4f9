#include "hooks/mousehook/MouseMessages.h"
#include "hooks/mousehook/UMouseHook.h"

#include <gtest/gtest.h>

using namespace vthooks;
using namespace desktop;

namespace {

TEST(MouseHookSharedData, FieldsSitAtTheirUnalignedOffsetsLittleEndian) {
    uint8_t record[sizeof(MouseHookSharedData) + 4] = {};
    auto* r = reinterpret_cast<MouseHookSharedData*>(record);
    r->WindowHandle = 0x04030201;
    r->UserHookMsg = 1224;
    r->SetFlags(PackMouseFlags(true, false, true, false), PackMouseFlags(false, true, true, false), 1);
    WriteMouseLastEvent(r->LastEvent, {-2, 0x0102, 0x0A0B0C0D, HTCLIENT, 1});
    const uint8_t expected[48] = {
        0,    0,    0,    0,    0x01, 0x02, 0x03, 0x04, 0xC8, 0x04, 0, 0,  // handle, window, 1224
        1,    0,    1,    0,                                                  // flag word 1
        0,    1,    1,    0,                                                  // flag word 2
        1,                                                                    // swap buttons
        0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0,    0,                          // pt.x = -2, pt.y
        0x0D, 0x0C, 0x0B, 0x0A, 1,    0,    0,    0,    1, 0, 0, 0,            // hwnd, hit test, extra
        0,    0,    0,                                                        // reserved
        0,    0,    0,    0};                                                 // past the record
    for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(record[i], expected[i]) << "byte " << i;
    const MouseLastEvent e = ReadMouseLastEvent(record + 21);
    EXPECT_EQ(e.X, -2);
    EXPECT_EQ(e.Wnd, 0x0A0B0C0Du);
}

TEST(MouseMessages, ButtonsAndWheelBecomeMouseMessages) {
    const struct {
        uint8_t Type, Button;
        uint32_t Message;
    } rows[] = {
        {kMotionNotify, 0, WM_MOUSEMOVE},       {kButtonPress, 1, WM_LBUTTONDOWN}, {kButtonRelease, 1, WM_LBUTTONUP},
        {kButtonPress, 3, WM_RBUTTONDOWN},      {kButtonRelease, 3, WM_RBUTTONUP}, {kButtonPress, 2, WM_MBUTTONDOWN},
        {kButtonRelease, 2, WM_MBUTTONUP},      {kButtonPress, 4, WM_MOUSEWHEEL},  {kButtonRelease, 4, 0},
        {kButtonPress, 5, WM_MOUSEWHEEL},       {kButtonRelease, 5, 0},            {kButtonPress, 6, WM_MOUSEHWHEEL},
        {kButtonPress, 8, WM_XBUTTONDOWN},      {kButtonRelease, 9, WM_XBUTTONUP}, {kButtonPress, 10, 0},
        {kKeyPress, 1, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MouseMessageFor(r.Type, r.Button), r.Message) << int(r.Type) << "/" << int(r.Button);
}

}  // namespace
