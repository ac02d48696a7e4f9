#include "platform/media/testing/PlaybackTestFiles.h"

#include <gif_lib.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mediatest {

namespace {

[[noreturn]] void Abort(const std::string& why) {
    std::fprintf(stderr, "The test media could not be written: %s\n", why.c_str());
    std::abort();
}

}  // namespace

void WriteTestVideo(const std::string& path, int frames, bool sound) {
    gst_init(nullptr, nullptr);
    constexpr int kWidth = 32, kHeight = 24, kRate = 25, kAudioRate = 44100;
    gchar* location = g_strescape(path.c_str(), nullptr);
    std::string description = "appsrc name=video format=time caps=video/x-raw,format=BGRx,width=" +
                              std::to_string(kWidth) + ",height=" + std::to_string(kHeight) +
                              ",framerate=" + std::to_string(kRate) + "/1 ! videoconvert ! avimux name=mux ! filesink location=\"" +
                              location + "\"";
    g_free(location);
    if (sound)
        description += " audiotestsrc wave=sine num-buffers=" + std::to_string(frames) +
                       " samplesperbuffer=" + std::to_string(kAudioRate / kRate) +
                       " ! audio/x-raw,format=S16LE,rate=" + std::to_string(kAudioRate) + ",channels=1 ! mux.";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline || error) Abort(error ? error->message : description);
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "video");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int f = 0; f < frames; ++f) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size_t(kWidth * kHeight * 4), nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        std::memset(map.data, TestVideoGrey(f), map.size);
        gst_buffer_unmap(buffer, &map);
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(f), GST_SECOND, kRate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, kRate);
        if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) != GST_FLOW_OK) Abort("the muxer took no frame");
    }
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    std::string why = " did not end";
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* e = nullptr;
        gst_message_parse_error(message, &e, nullptr);
        if (e) why = std::string(": ") + e->message;
        if (e) g_error_free(e);
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!ended) Abort(path + why);
}

void WriteTestGif(const std::string& path, int width, int height, const std::vector<TTestGifFrame>& frames) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) Abort(path);
    EGifSetGifVersion(gif, true);
    // Index 0 black (the background), then one colour per frame.
    GifColorType colours[256] = {};
    for (size_t i = 0; i < frames.size() && i < 255; ++i)
        colours[i + 1] = {GifByteType(frames[i].Colour >> 16), GifByteType(frames[i].Colour >> 8),
                          GifByteType(frames[i].Colour)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR;
    for (size_t i = 0; ok && i < frames.size(); ++i) {
        const TTestGifFrame& f = frames[i];
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.DelayTime = f.Delay;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR &&
             EGifPutImageDesc(gif, f.Left, f.Top, f.Width, f.Height, false, nullptr) != GIF_ERROR;
        std::vector<GifPixelType> row(size_t(f.Width), GifPixelType(i + 1));
        for (int y = 0; ok && y < f.Height; ++y) ok = EGifPutLine(gif, row.data(), f.Width) != GIF_ERROR;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !ok) Abort(path);
}

}  // namespace mediatest
