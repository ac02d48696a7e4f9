#pragma once
// The GStreamer functions the sound player calls for sounds other than WAV (and for a WAV when
// no sound server answers), loaded with the first such sound: most runs play none, and
// GStreamer with the libraries under it would otherwise load at every start. Only Sound.cpp
// includes it.

#define G_DISABLE_CAST_CHECKS 1

#include "platform/core/LazyLibrary.h"

#include <gst/gst.h>

struct TGstSoundApi {
    TLazyLibrary gst{"GStreamer (libgstreamer-1.0)", {"libgstreamer-1.0.so.0"}};
    PICTAVO_LAZY_FUNCTION(gst, g_object_set, g_object_set);
    PICTAVO_LAZY_FUNCTION(gst, g_signal_connect_data, g_signal_connect_data);
    PICTAVO_LAZY_FUNCTION(gst, g_signal_emit_by_name, g_signal_emit_by_name);
    PICTAVO_LAZY_FUNCTION(gst, gst_buffer_new_wrapped_full, gst_buffer_new_wrapped_full);
    PICTAVO_LAZY_FUNCTION(gst, gst_buffer_unref, gst_buffer_unref);
    PICTAVO_LAZY_FUNCTION(gst, gst_bus_timed_pop_filtered, gst_bus_timed_pop_filtered);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_factory_make, gst_element_factory_make);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_get_bus, gst_element_get_bus);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_set_state, gst_element_set_state);
    PICTAVO_LAZY_FUNCTION(gst, gst_init_check, gst_init_check);
    PICTAVO_LAZY_FUNCTION(gst, gst_message_unref, gst_message_unref);
    PICTAVO_LAZY_FUNCTION(gst, gst_object_unref, gst_object_unref);
};

// The table, GStreamer loaded by the first call; throws ELibraryMissing when it cannot be, and
// the next call tries again.
inline const TGstSoundApi& GstSound() { return LazyTable<TGstSoundApi>(); }
