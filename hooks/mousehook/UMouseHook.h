#pragma once
// UMouseHook, the mouse hook library: its shared record. MouseHookSharedData lies in the
// record "MMF_PVMHOOK" (MMFUnit): 44 bytes, little-endian, unaligned, created zero-filled.
// The two flag words of the start and update exports fill bytes 12 to 19, least
// significant byte first.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vthooks {

inline constexpr char kMouseHookRecordName[] = "MMF_PVMHOOK";

#pragma pack(push, 1)
struct MouseHookSharedData {
    uint32_t HookHandle;    // the running hook's record context
    uint32_t WindowHandle;  // the window that receives the notifications
    uint32_t UserHookMsg;   // their message number
    // Flag word 1.
    uint8_t DisableMouse;   // nonzero: everything is swallowed, moves too
    uint8_t HidePointer;    // stored only
    uint8_t InvertPointer;  // stored only
    uint8_t WrapPointer;    // stored only
    // Flag word 2: the buttons and the wheel whose messages are swallowed.
    uint8_t BlockLeftButton;
    uint8_t BlockRightButton;
    uint8_t BlockMiddleButton;
    uint8_t BlockWheel;
    uint8_t SwapButtons;  // stored only
    // The last event: pt.x, pt.y, hwnd, wHitTestCode, dwExtraInfo (desktop::WriteMouseLastEvent).
    uint8_t LastEvent[20];
    uint8_t Reserved[3];

    // The flags of the start and update exports, byte by byte.
    void SetFlags(uint32_t flags1, uint32_t flags2, uint8_t swapButtons) {
        DisableMouse = uint8_t(flags1);
        HidePointer = uint8_t(flags1 >> 8);
        InvertPointer = uint8_t(flags1 >> 16);
        WrapPointer = uint8_t(flags1 >> 24);
        BlockLeftButton = uint8_t(flags2);
        BlockRightButton = uint8_t(flags2 >> 8);
        BlockMiddleButton = uint8_t(flags2 >> 16);
        BlockWheel = uint8_t(flags2 >> 24);
        SwapButtons = swapButtons;
    }
};
#pragma pack(pop)

static_assert(sizeof(MouseHookSharedData) == 44);
static_assert(offsetof(MouseHookSharedData, DisableMouse) == 12);
static_assert(offsetof(MouseHookSharedData, BlockLeftButton) == 16);
static_assert(offsetof(MouseHookSharedData, SwapButtons) == 20);
static_assert(offsetof(MouseHookSharedData, LastEvent) == 21);
static_assert(std::endian::native == std::endian::little, "the record's fields are little-endian");

}  // namespace vthooks
