// Recorded input as the X server sends it, through the hook libraries' decoding and their
// key and mouse translation.
#include "hooks/common/RecordedInput.h"
#include "hooks/keyhook/KeyTranslator.h"
#include "hooks/mousehook/MouseMessages.h"
#include "platform/desktop/VirtualKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace vthooks;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void CheckKeystroke(const Keystroke& k) {
    Check((k.Flags & desktop::kKeyRepeatCountMask) == 1);
    Check(k.Message >= desktop::WM_KEYDOWN && k.Message <= desktop::WM_SYSKEYUP);
    // A release always says the key was down.
    Check(!(k.Flags & desktop::kKeyTransitionBit) || (k.Flags & desktop::kKeyPreviousDownBit));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyTranslator keys;
    Keystroke out[2];
    for (size_t at = 0; at < size; at += 32) {
        const size_t length = std::min<size_t>(32, size - at);
        RecordedInput in;
        if (!DecodeRecordedInput(data + at, length, data[at + length - 1] & 1, in)) continue;
        if (in.Type == kKeyPress || in.Type == kKeyRelease) {
            // The virtual key and the injected flag come from elsewhere; take them from the event.
            const KeyInput key{in.Type == kKeyPress, in.Detail, in.Time, uint8_t(in.State), (in.State & 0x100) != 0};
            const int n = keys.Feed(key, out);
            Check(n >= 0 && n <= 2);
            for (int i = 0; i < n; ++i) CheckKeystroke(out[i]);
            Check(desktop::KeyNameFromKeystrokeFlags(uint32_t(in.State) << 16 | in.Detail << 24) != nullptr);
        } else {
            const uint32_t message = MouseMessageFor(in.Type, in.Detail);
            Check(message == 0 || (message >= desktop::WM_MOUSEMOVE && message <= desktop::WM_MOUSEHWHEEL));
        }
    }
    if (keys.Flush(out)) CheckKeystroke(out[0]);
    return 0;
}
