#pragma once
// Window messages between processes (the hook notifications, the quit protocol) travel as
// X11 ClientMessage events of one named type, format 32:
//   l[0] message number, l[1] wParam, l[2] low 32 bits of lParam, l[3] high 32 bits.
// Senders and receivers use these helpers so the layout lives in one place. Constants and
// inline functions only: including this links nothing.

#include <cstdint>

namespace desktop {

inline constexpr const char kWindowMessageAtomName[] = "_PICTAVO_WINDOW_MESSAGE";
inline constexpr int kWindowMessageFormat = 32;

struct WindowMessage {
    uint32_t Msg = 0;
    uint32_t WParam = 0;
    uint64_t LParam = 0;  // a low-level hook passes a 64-bit pointer here
};

// Word is `long` for Xlib's XClientMessageEvent::data.l, uint32_t for xcb's data32.
template <class Word>
void EncodeWindowMessage(const WindowMessage& m, Word (&words)[5]) {
    words[0] = static_cast<Word>(m.Msg);
    words[1] = static_cast<Word>(m.WParam);
    words[2] = static_cast<Word>(static_cast<uint32_t>(m.LParam));
    words[3] = static_cast<Word>(static_cast<uint32_t>(m.LParam >> 32));
    words[4] = 0;
}

// Xlib sign-extends format-32 words into its longs: only the low 32 bits are data.
template <class Word>
WindowMessage DecodeWindowMessage(const Word (&words)[5]) {
    WindowMessage m;
    m.Msg = static_cast<uint32_t>(words[0]);
    m.WParam = static_cast<uint32_t>(words[1]);
    m.LParam = static_cast<uint64_t>(static_cast<uint32_t>(words[2])) |
               (static_cast<uint64_t>(static_cast<uint32_t>(words[3])) << 32);
    return m;
}

}  // namespace desktop
