#pragma once
// The GStreamer functions the media library calls, loaded with the first device list, capture
// or playback: most runs use no camera or video, and GStreamer with the libraries under it
// (GObject, ORC, the unwinder) would otherwise load and relocate at every start. GLib and
// GObject functions come through GStreamer, which depends on them. Casts compile unchecked
// (G_DISABLE_CAST_CHECKS), and type tests go through the table, so that no GStreamer symbol
// is linked. Only GStreamer.cpp includes it.

#define G_DISABLE_CAST_CHECKS 1

#include "platform/core/LazyLibrary.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/colorbalance.h>
#include <gst/video/video.h>

struct TGstApi {
    TLazyLibrary gst{"GStreamer (libgstreamer-1.0)", {"libgstreamer-1.0.so.0"}};
    TLazyLibrary app{"GStreamer's app library (libgstapp-1.0)", {"libgstapp-1.0.so.0"}};
    TLazyLibrary video{"GStreamer's video library (libgstvideo-1.0)", {"libgstvideo-1.0.so.0"}};
    PICTAVO_LAZY_FUNCTION(gst, g_error_free, g_error_free);
    PICTAVO_LAZY_FUNCTION(gst, g_free, g_free);
    PICTAVO_LAZY_FUNCTION(gst, g_list_free, g_list_free);
    PICTAVO_LAZY_FUNCTION(gst, g_object_get, g_object_get);
    PICTAVO_LAZY_FUNCTION(gst, g_object_set, g_object_set);
    PICTAVO_LAZY_FUNCTION(gst, g_signal_connect_data, g_signal_connect_data);
    PICTAVO_LAZY_FUNCTION(gst, g_type_check_instance_is_a, g_type_check_instance_is_a);
    PICTAVO_LAZY_FUNCTION(gst, g_type_check_value_holds, g_type_check_value_holds);
    PICTAVO_LAZY_FUNCTION(gst, g_value_get_int, g_value_get_int);
    PICTAVO_LAZY_FUNCTION(gst, g_value_get_string, g_value_get_string);
    PICTAVO_LAZY_FUNCTION(app, gst_app_sink_pull_preroll, gst_app_sink_pull_preroll);
    PICTAVO_LAZY_FUNCTION(app, gst_app_sink_pull_sample, gst_app_sink_pull_sample);
    PICTAVO_LAZY_FUNCTION(app, gst_app_sink_set_callbacks, gst_app_sink_set_callbacks);
    PICTAVO_LAZY_FUNCTION(gst, gst_bin_add, gst_bin_add);
    PICTAVO_LAZY_FUNCTION(gst, gst_bin_get_by_interface, gst_bin_get_by_interface);
    PICTAVO_LAZY_FUNCTION(gst, gst_bin_get_type, gst_bin_get_type);
    PICTAVO_LAZY_FUNCTION(gst, gst_bus_set_sync_handler, gst_bus_set_sync_handler);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_append_structure, gst_caps_append_structure);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_from_string, gst_caps_from_string);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_get_size, gst_caps_get_size);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_get_structure, gst_caps_get_structure);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_is_any, gst_caps_is_any);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_new_empty, gst_caps_new_empty);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_new_simple, gst_caps_new_simple);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_set_simple, gst_caps_set_simple);
    PICTAVO_LAZY_FUNCTION(gst, gst_caps_unref, gst_caps_unref);
    PICTAVO_LAZY_FUNCTION(video, gst_color_balance_get_type, gst_color_balance_get_type);
    PICTAVO_LAZY_FUNCTION(video, gst_color_balance_get_value, gst_color_balance_get_value);
    PICTAVO_LAZY_FUNCTION(video, gst_color_balance_list_channels, gst_color_balance_list_channels);
    PICTAVO_LAZY_FUNCTION(video, gst_color_balance_set_value, gst_color_balance_set_value);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_create_element, gst_device_create_element);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_get_caps, gst_device_get_caps);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_get_display_name, gst_device_get_display_name);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_monitor_add_filter, gst_device_monitor_add_filter);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_monitor_get_devices, gst_device_monitor_get_devices);
    PICTAVO_LAZY_FUNCTION(gst, gst_device_monitor_new, gst_device_monitor_new);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_factory_make, gst_element_factory_make);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_get_bus, gst_element_get_bus);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_get_state, gst_element_get_state);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_get_static_pad, gst_element_get_static_pad);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_link, gst_element_link);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_link_many, gst_element_link_many);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_query_duration, gst_element_query_duration);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_query_position, gst_element_query_position);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_seek_simple, gst_element_seek_simple);
    PICTAVO_LAZY_FUNCTION(gst, gst_element_set_state, gst_element_set_state);
    PICTAVO_LAZY_FUNCTION(gst, gst_filename_to_uri, gst_filename_to_uri);
    PICTAVO_LAZY_FUNCTION(gst, gst_init_check, gst_init_check);
    PICTAVO_LAZY_FUNCTION(gst, gst_int_range_get_type, gst_int_range_get_type);
    PICTAVO_LAZY_FUNCTION(gst, gst_message_parse_error, gst_message_parse_error);
    PICTAVO_LAZY_FUNCTION(gst, gst_object_ref, gst_object_ref);
    PICTAVO_LAZY_FUNCTION(gst, gst_object_ref_sink, gst_object_ref_sink);
    PICTAVO_LAZY_FUNCTION(gst, gst_object_unref, gst_object_unref);
    PICTAVO_LAZY_FUNCTION(gst, gst_pad_is_linked, gst_pad_is_linked);
    PICTAVO_LAZY_FUNCTION(gst, gst_pad_link, gst_pad_link);
    PICTAVO_LAZY_FUNCTION(gst, gst_pipeline_new, gst_pipeline_new);
    PICTAVO_LAZY_FUNCTION(gst, gst_sample_get_buffer, gst_sample_get_buffer);
    PICTAVO_LAZY_FUNCTION(gst, gst_sample_get_caps, gst_sample_get_caps);
    PICTAVO_LAZY_FUNCTION(gst, gst_sample_get_segment, gst_sample_get_segment);
    PICTAVO_LAZY_FUNCTION(gst, gst_sample_ref, gst_sample_ref);
    PICTAVO_LAZY_FUNCTION(gst, gst_sample_unref, gst_sample_unref);
    PICTAVO_LAZY_FUNCTION(gst, gst_segment_to_stream_time, gst_segment_to_stream_time);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_get_fraction, gst_structure_get_fraction);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_get_name, gst_structure_get_name);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_get_value, gst_structure_get_value);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_has_name, gst_structure_has_name);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_new_empty, gst_structure_new_empty);
    PICTAVO_LAZY_FUNCTION(gst, gst_structure_set, gst_structure_set);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_get_int_range_max, gst_value_get_int_range_max);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_get_int_range_min, gst_value_get_int_range_min);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_get_int_range_step, gst_value_get_int_range_step);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_list_get_size, gst_value_list_get_size);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_list_get_type, gst_value_list_get_type);
    PICTAVO_LAZY_FUNCTION(gst, gst_value_list_get_value, gst_value_list_get_value);
    PICTAVO_LAZY_FUNCTION(video, gst_video_frame_map, gst_video_frame_map);
    PICTAVO_LAZY_FUNCTION(video, gst_video_frame_unmap, gst_video_frame_unmap);
    PICTAVO_LAZY_FUNCTION(video, gst_video_info_from_caps, gst_video_info_from_caps);
};

// The table, GStreamer loaded by the first call; throws ELibraryMissing when it cannot be, and
// the next call tries again.
inline const TGstApi& Gst() { return LazyTable<TGstApi>(); }
