#pragma once
// The libpulse-simple functions the sound player calls, loaded with the first WAV played:
// most runs play no sound, and the library with the client stack under it stays out of the
// start. Talks to PulseAudio or to PipeWire's pulse server. Only Sound.cpp includes it.

#include "platform/core/LazyLibrary.h"

#include <pulse/simple.h>

struct TPulseSimpleApi {
    TLazyLibrary lib{"libpulse-simple", {"libpulse-simple.so.0"}};
    PICTAVO_LAZY_FUNCTION(lib, simple_new, pa_simple_new);
    PICTAVO_LAZY_FUNCTION(lib, simple_write, pa_simple_write);
    PICTAVO_LAZY_FUNCTION(lib, simple_drain, pa_simple_drain);
    PICTAVO_LAZY_FUNCTION(lib, simple_flush, pa_simple_flush);
    PICTAVO_LAZY_FUNCTION(lib, simple_free, pa_simple_free);
};
