#pragma once
// The mouse hook's shared record: 44 bytes, little-endian, unaligned, fields at fixed offsets.
//   0 HookHandle (4)  4 WindowHandle (4)  8 UserHookMsg (4)
//  12 DisableMouse  13 HidePointer  14 InvertPointer  15 WrapPointer          (flag word 1)
//  16 BlockLeftButton  17 BlockRightButton  18 BlockMiddleButton  19 BlockWheel (flag word 2)
//  20 SwapButtons  21 LastEvent (20: pt.x, pt.y, hwnd, wHitTestCode, dwExtraInfo)  41 reserved (3)

#include "platform/desktop/InputHooks.h"

#include <cstddef>
#include <cstdint>

namespace vthooks::mouserecord {

inline constexpr char kName[] = "MMF_PVMHOOK";
inline constexpr uint32_t kSize = 44;

inline constexpr size_t kHookHandle = 0;
inline constexpr size_t kWindowHandle = 4;
inline constexpr size_t kUserHookMsg = 8;
inline constexpr size_t kFlagWord1 = 12;
inline constexpr size_t kDisableMouse = 12;
inline constexpr size_t kHidePointer = 13;
inline constexpr size_t kInvertPointer = 14;
inline constexpr size_t kWrapPointer = 15;
inline constexpr size_t kFlagWord2 = 16;
inline constexpr size_t kBlockLeftButton = 16;
inline constexpr size_t kBlockRightButton = 17;
inline constexpr size_t kBlockMiddleButton = 18;
inline constexpr size_t kBlockWheel = 19;
inline constexpr size_t kSwapButtons = 20;
inline constexpr size_t kLastEvent = 21;

// The flags of the start and update exports, byte by byte.
inline void WriteFlags(uint8_t* record, uint32_t flags1, uint32_t flags2, uint8_t swapButtons) {
    desktop::WriteLE32(record + kFlagWord1, flags1);
    desktop::WriteLE32(record + kFlagWord2, flags2);
    record[kSwapButtons] = swapButtons;
}

inline void WriteSettings(uint8_t* record, uint32_t window, uint32_t msg, uint32_t flags1, uint32_t flags2,
                          uint8_t swapButtons) {
    desktop::WriteLE32(record + kWindowHandle, window);
    desktop::WriteLE32(record + kUserHookMsg, msg);
    WriteFlags(record, flags1, flags2, swapButtons);
}

}  // namespace vthooks::mouserecord
