// Every GStreamer call of the media library. Callbacks from GStreamer's streaming threads only
// copy what they got and queue it for the GUI thread; they raise nothing.
#include "platform/media/GStreamer.h"

#include "platform/core/Threads.h"
#include "platform/media/GStreamerLibrary.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace media {

namespace {

bool StartGStreamer(AnsiString& error) {
    try {
        Gst();
    } catch (const ELibraryMissing& missing) {
        error = missing.Message;
        return false;
    }
    static std::once_flag once;
    static bool started = false;
    static AnsiString* why = nullptr;  // never freed: read by late callers at exit
    std::call_once(once, [] {
        GError* e = nullptr;
        started = Gst().gst_init_check(nullptr, nullptr, &e);
        if (!started) why = new AnsiString(e ? e->message : "GStreamer could not start.");
        if (e) Gst().g_error_free(e);
    });
    if (!started) error = *why;
    return started;
}

// The type tests of GObject's macros, through the table.
bool IsA(gpointer instance, GType type) {
    return instance && Gst().g_type_check_instance_is_a(static_cast<GTypeInstance*>(instance), type);
}

bool Holds(const GValue* value, GType type) { return value && Gst().g_type_check_value_holds(value, type); }

std::mutex g_audioLock;
AnsiString g_audioSink;  // under g_audioLock

// The named sink, else the desktop's output when it opens, else a fake one.
GstElement* MakeAudioSink() {
    AnsiString name;
    {
        std::lock_guard guard(g_audioLock);
        name = g_audioSink;
    }
    if (name.IsEmpty()) {
        if (GstElement* desktop = Gst().gst_element_factory_make("autoaudiosink", nullptr)) {
            Gst().gst_object_ref_sink(desktop);
            const bool opens = Gst().gst_element_set_state(desktop, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            Gst().gst_element_set_state(desktop, GST_STATE_NULL);
            if (opens) return desktop;
            Gst().gst_object_unref(desktop);
        }
    } else if (GstElement* named = Gst().gst_element_factory_make(name.c_str(), nullptr)) {
        return GST_ELEMENT(Gst().gst_object_ref_sink(named));
    }
    GstElement* fake = Gst().gst_element_factory_make("fakesink", nullptr);
    if (fake) {
        Gst().gst_object_ref_sink(fake);
        Gst().g_object_set(fake, "sync", TRUE, nullptr);
    }
    return fake;
}

// ---- formats -----------------------------------------------------------------------------

constexpr std::pair<int, int> kUsualSizes[] = {{160, 120}, {320, 240}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}};

// Whether the field's value (an integer, a range or a list of them) allows v.
bool Accepts(const GValue* value, int v) {
    if (Holds(value, G_TYPE_INT)) return Gst().g_value_get_int(value) == v;
    if (Holds(value, Gst().gst_int_range_get_type())) {
        const int lo = Gst().gst_value_get_int_range_min(value), hi = Gst().gst_value_get_int_range_max(value);
        const int step = std::max(1, Gst().gst_value_get_int_range_step(value));
        return v >= lo && v <= hi && (v - lo) % step == 0;
    }
    if (Holds(value, Gst().gst_value_list_get_type()))
        for (guint i = 0; i < Gst().gst_value_list_get_size(value); ++i)
            if (Accepts(Gst().gst_value_list_get_value(value, i), v)) return true;
    return false;
}

// The integers of a plain value or a list of them; false when it holds a range.
bool DiscreteInts(const GValue* value, std::vector<int>& ints) {
    if (Holds(value, G_TYPE_INT)) {
        ints.push_back(Gst().g_value_get_int(value));
        return true;
    }
    if (!Holds(value, Gst().gst_value_list_get_type())) return false;
    for (guint i = 0; i < Gst().gst_value_list_get_size(value); ++i)
        if (!DiscreteInts(Gst().gst_value_list_get_value(value, i), ints)) return false;
    return true;
}

std::vector<std::pair<int, int>> SizesOf(const GstStructure* s) {
    std::vector<std::pair<int, int>> sizes;
    const GValue* w = Gst().gst_structure_get_value(s, "width");
    const GValue* h = Gst().gst_structure_get_value(s, "height");
    if (!w || !h) return sizes;
    std::vector<int> widths, heights;
    if (DiscreteInts(w, widths) && DiscreteInts(h, heights)) {
        for (const int width : widths)
            for (const int height : heights) sizes.emplace_back(width, height);
    } else {
        for (const auto& [width, height] : kUsualSizes)
            if (Accepts(w, width) && Accepts(h, height)) sizes.emplace_back(width, height);
    }
    return sizes;
}

std::vector<AnsiString> FormatNamesOf(const GstStructure* s) {
    std::vector<AnsiString> names;
    if (Gst().gst_structure_has_name(s, "image/jpeg")) {
        names.emplace_back("MJPG");
    } else if (Gst().gst_structure_has_name(s, "video/x-raw")) {
        const GValue* format = Gst().gst_structure_get_value(s, "format");
        if (format && Holds(format, G_TYPE_STRING)) {
            names.emplace_back(Gst().g_value_get_string(format));
        } else if (format && Holds(format, Gst().gst_value_list_get_type())) {
            for (guint i = 0; i < Gst().gst_value_list_get_size(format); ++i) {
                const GValue* one = Gst().gst_value_list_get_value(format, i);
                if (Holds(one, G_TYPE_STRING)) names.emplace_back(Gst().g_value_get_string(one));
            }
        }
    }
    return names;
}

std::vector<TVideoFormat> FormatsOf(const GstCaps* caps) {
    std::vector<TVideoFormat> formats;
    if (!caps || Gst().gst_caps_is_any(caps)) return formats;
    for (guint i = 0; i < Gst().gst_caps_get_size(caps); ++i) {
        const GstStructure* s = Gst().gst_caps_get_structure(caps, i);
        const auto sizes = SizesOf(s);
        for (const AnsiString& name : FormatNamesOf(s))
            for (const auto& [width, height] : sizes) {
                const TVideoFormat format{name, width, height};
                if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
            }
    }
    return formats;
}

// The pictures a capture asks for: the format when one is named, else raw ones first and then
// each other kind the device offers; the size on each when one is given.
GstCaps* PictureFilter(GstDevice* device, int width, int height, const AnsiString& format) {
    GstCaps* filter = Gst().gst_caps_new_empty();
    const auto add = [&](const char* name) {
        for (guint i = 0; i < Gst().gst_caps_get_size(filter); ++i)
            if (Gst().gst_structure_has_name(Gst().gst_caps_get_structure(filter, i), name)) return;
        GstStructure* s = Gst().gst_structure_new_empty(name);
        if (width > 0 && height > 0) Gst().gst_structure_set(s, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
        Gst().gst_caps_append_structure(filter, s);
    };
    if (format == "MJPG") {
        add("image/jpeg");
    } else if (!format.IsEmpty()) {
        add("video/x-raw");
        Gst().gst_caps_set_simple(filter, "format", G_TYPE_STRING, format.c_str(), nullptr);
    } else {
        add("video/x-raw");
        if (GstCaps* offered = Gst().gst_device_get_caps(device)) {
            for (guint i = 0; i < Gst().gst_caps_get_size(offered); ++i)
                add(Gst().gst_structure_get_name(Gst().gst_caps_get_structure(offered, i)));
            Gst().gst_caps_unref(offered);
        }
    }
    return filter;
}

AnsiString ErrorText(GstMessage* message) {
    GError* e = nullptr;
    gchar* debug = nullptr;
    Gst().gst_message_parse_error(message, &e, &debug);
    AnsiString text(e && e->message ? e->message : "The video pipeline failed.");
    if (e) Gst().g_error_free(e);
    Gst().g_free(debug);
    return text;
}

GstColorBalance* BalanceOf(GstElement* source) {
    if (!source) return nullptr;
    if (IsA(source, Gst().gst_color_balance_get_type())) return GST_COLOR_BALANCE(Gst().gst_object_ref(source));
    if (IsA(source, Gst().gst_bin_get_type()))
        if (GstElement* e = Gst().gst_bin_get_by_interface(GST_BIN(source), Gst().gst_color_balance_get_type()))
            return GST_COLOR_BALANCE(e);
    return nullptr;
}

}  // namespace

void UseAudioSink(const AnsiString& elementName) {
    std::lock_guard guard(g_audioLock);
    g_audioSink = elementName;
}

std::vector<TVideoFormat> VideoFormatsOfCaps(const AnsiString& caps) {
    AnsiString error;
    if (!StartGStreamer(error)) return {};
    GstCaps* parsed = Gst().gst_caps_from_string(caps.c_str());
    std::vector<TVideoFormat> formats = FormatsOf(parsed);
    if (parsed) Gst().gst_caps_unref(parsed);
    return formats;
}

// ---- devices -----------------------------------------------------------------------------

struct TVideoDevice::Impl {
    GstDevice* device = nullptr;
    ~Impl() {
        if (device) Gst().gst_object_unref(device);
    }
};

TVideoDevice::~TVideoDevice() = default;

bool ListVideoDevices(std::vector<std::shared_ptr<TVideoDevice>>& devices, AnsiString& error) {
    devices.clear();
    if (!StartGStreamer(error)) return false;
    // A monitor of its own for each list, never started: the providers probe what is attached
    // now (those registered since the last list included), and no bus waits to be drained.
    GstDeviceMonitor* monitor = Gst().gst_device_monitor_new();
    Gst().gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    GList* found = Gst().gst_device_monitor_get_devices(monitor);
    Gst().gst_object_unref(monitor);
    for (GList* l = found; l; l = l->next) {
        auto device = std::shared_ptr<TVideoDevice>(new TVideoDevice);
        device->impl_ = std::make_unique<TVideoDevice::Impl>();
        device->impl_->device = GST_DEVICE(l->data);  // takes the list's reference
        gchar* name = Gst().gst_device_get_display_name(device->impl_->device);
        device->displayName_ = name ? name : "";
        Gst().g_free(name);
        if (GstCaps* caps = Gst().gst_device_get_caps(device->impl_->device)) {
            device->formats_ = FormatsOf(caps);
            Gst().gst_caps_unref(caps);
        }
        devices.push_back(std::move(device));
    }
    Gst().g_list_free(found);
    return true;
}

// ---- capture -----------------------------------------------------------------------------

struct TVideoCapture::Impl {
    explicit Impl(TVideoCapture* capture) : owner(capture) {}
    ~Impl() {
        if (pipeline) Gst().gst_object_unref(pipeline);
        if (newest) Gst().gst_sample_unref(newest);
    }

    TVideoCapture* owner;
    GstElement* pipeline = nullptr;
    GstElement* source = nullptr;  // inside the pipeline
    mutable std::mutex lock;
    GstSample* newest = nullptr;  // under lock
    AnsiString failure;           // the first error or end, under lock
    std::vector<int> events;      // of a file, under lock
    bool file = false;            // a file plays: its end is an event
    std::atomic<bool> accepting{false};  // notices go to the GUI thread
    std::atomic<bool> framePending{false};
    std::atomic<bool> stopPending{false};
    std::atomic<bool> eventPending{false};

    void Event(int code) noexcept {
        try {
            {
                std::lock_guard guard(lock);
                events.push_back(code);
            }
            if (!accepting || eventPending.exchange(true)) return;
            TVideoCapture* capture = owner;
            TThread::ForceQueue(nullptr, [capture] {
                capture->impl_->eventPending = false;
                if (capture->OnEvent) capture->OnEvent();
            }, capture);
        } catch (...) {
            eventPending = false;
        }
    }

    void Store(GstSample* sample) noexcept {
        if (!sample) return;
        GstSample* old = nullptr;
        {
            std::lock_guard guard(lock);
            old = newest;
            newest = sample;
        }
        if (old) Gst().gst_sample_unref(old);
        if (!accepting || framePending.exchange(true)) return;
        TVideoCapture* capture = owner;
        try {
            TThread::ForceQueue(nullptr, [capture] {
                capture->impl_->framePending = false;
                if (capture->OnNewFrame) capture->OnNewFrame();
            }, capture);
        } catch (...) {
            framePending = false;
        }
    }

    void Failed(const AnsiString& text) noexcept {
        try {
            {
                std::lock_guard guard(lock);
                if (failure.IsEmpty()) failure = text;
            }
            if (!accepting || stopPending.exchange(true)) return;
            TVideoCapture* capture = owner;
            TThread::ForceQueue(nullptr, [capture, text] { capture->StreamStopped(text); }, capture);
        } catch (...) {
        }
    }

    AnsiString Failure() const {
        std::lock_guard guard(lock);
        return failure;
    }

    static GstFlowReturn NewSample(GstAppSink* sink, gpointer data) noexcept {
        static_cast<Impl*>(data)->Store(Gst().gst_app_sink_pull_sample(sink));
        return GST_FLOW_OK;
    }
    static GstFlowReturn NewPreroll(GstAppSink* sink, gpointer data) noexcept {
        static_cast<Impl*>(data)->Store(Gst().gst_app_sink_pull_preroll(sink));
        return GST_FLOW_OK;
    }
    static GstBusSyncReply BusMessage(GstBus*, GstMessage* message, gpointer data) noexcept {
        auto* impl = static_cast<Impl*>(data);
        try {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) impl->Failed(ErrorText(message));
            else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && impl->file) impl->Event(kVideoEventComplete);
            else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) impl->Failed("The video source ended.");
        } catch (...) {
        }
        return GST_BUS_DROP;
    }
    bool Preroll(GstElement* sink, bool sync, const AnsiString& what, const AnsiString& notStarted, AnsiString& error);
    // The decoder's output appears once it knows what the source sends.
    static void PadAdded(GstElement*, GstPad* pad, gpointer convert) noexcept {
        GstPad* sink = Gst().gst_element_get_static_pad(GST_ELEMENT(convert), "sink");
        if (sink && !Gst().gst_pad_is_linked(sink)) Gst().gst_pad_link(pad, sink);
        if (sink) Gst().gst_object_unref(sink);
    }
};

TVideoCapture::TVideoCapture() = default;

TVideoCapture::~TVideoCapture() { Close(); }

bool TVideoCapture::IsOpen() const { return impl_ != nullptr; }

bool TVideoCapture::Open(const TVideoDevice& device, int width, int height, const AnsiString& format,
                         AnsiString& error) {
    Close();
    if (!StartGStreamer(error)) return false;
    auto impl = std::make_shared<Impl>(this);
    impl->pipeline = Gst().gst_pipeline_new(nullptr);
    Gst().gst_object_ref_sink(impl->pipeline);
    GstElement* source = Gst().gst_device_create_element(device.impl_->device, nullptr);
    if (!source) {
        error = "The video device \"" + device.DisplayName() + "\" gave no source to capture from.";
        return false;
    }
    impl->source = source;
    const bool sized = width > 0 && height > 0;
    const bool filtered = sized || !format.IsEmpty();
    GstElement* filter = filtered ? Gst().gst_element_factory_make("capsfilter", nullptr) : nullptr;
    GstElement* decode = Gst().gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = Gst().gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = Gst().gst_element_factory_make("appsink", nullptr);
    Gst().gst_bin_add(GST_BIN(impl->pipeline), source);
    for (GstElement* e : {filter, decode, convert, sink})
        if (e) Gst().gst_bin_add(GST_BIN(impl->pipeline), e);
    if ((filtered && !filter) || !decode || !convert || !sink) {
        error = "GStreamer lacks an element of the video pipeline (decodebin, videoconvert, appsink).";
        return false;
    }
    if (filter) {
        GstCaps* caps = PictureFilter(device.impl_->device, width, height, format);
        Gst().g_object_set(filter, "caps", caps, nullptr);
        Gst().gst_caps_unref(caps);
    }
    const bool linked = (filter ? Gst().gst_element_link_many(source, filter, decode, nullptr)
                                : Gst().gst_element_link(source, decode)) &&
                        Gst().gst_element_link(convert, sink);
    if (!linked) {
        AnsiString what = format.IsEmpty() ? AnsiString("picture") : format + " picture";
        if (sized) what += " of " + AnsiString(width) + "x" + AnsiString(height);
        error = "The video device \"" + device.DisplayName() + "\" offers no " + what + ".";
        return false;
    }
    Gst().g_signal_connect_data(decode, "pad-added", G_CALLBACK(&Impl::PadAdded), convert, nullptr, GConnectFlags(0));
    const AnsiString name = "\"" + device.DisplayName() + "\"";
    if (!impl->Preroll(sink, false, name, "The video device " + name + " could not be started.", error)) return false;
    impl_ = std::move(impl);
    state_ = TVideoState::Paused;
    return true;
}

// The sink takes BGRx frames into newest; the pipeline goes to paused and its first frame is
// waited for. False, with the pipeline released, when that fails.
bool TVideoCapture::Impl::Preroll(GstElement* sink, bool sync, const AnsiString& what, const AnsiString& notStarted,
                                  AnsiString& error) {
    Impl* impl = this;
    GstCaps* bgrx = Gst().gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    Gst().g_object_set(sink, "caps", bgrx, "max-buffers", 1u, "drop", TRUE, "sync", sync ? TRUE : FALSE, nullptr);
    Gst().gst_caps_unref(bgrx);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &Impl::NewPreroll;
    callbacks.new_sample = &Impl::NewSample;
    Gst().gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, impl, nullptr);
    GstBus* bus = Gst().gst_element_get_bus(impl->pipeline);
    Gst().gst_bus_set_sync_handler(bus, &Impl::BusMessage, impl, nullptr);
    Gst().gst_object_unref(bus);

    GstStateChangeReturn result = Gst().gst_element_set_state(impl->pipeline, GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_ASYNC)
        result = Gst().gst_element_get_state(impl->pipeline, nullptr, nullptr, GstClockTime(kPrerollTimeoutMs) * GST_MSECOND);
    AnsiString failure = impl->Failure();
    if (failure.IsEmpty() && result == GST_STATE_CHANGE_ASYNC) failure = "No picture came from " + what + " in time.";
    if (failure.IsEmpty() && result == GST_STATE_CHANGE_FAILURE) failure = notStarted;
    if (!failure.IsEmpty()) {
        Gst().gst_element_set_state(impl->pipeline, GST_STATE_NULL);
        error = failure;
        return false;
    }
    impl->accepting = true;
    return true;
}

bool TVideoCapture::OpenFile(const AnsiString& fileName, bool audio, AnsiString& error) {
    Close();
    // The file source would wait for ever for the writer of a named pipe.
    struct stat st{};
    if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "\"" + fileName + "\" is no file.";
        return false;
    }
    if (!StartGStreamer(error)) return false;
    GError* e = nullptr;
    gchar* uri = Gst().gst_filename_to_uri(fileName.c_str(), &e);
    if (!uri) {
        error = e && e->message ? AnsiString(e->message) : "\"" + fileName + "\" is no file name.";
        if (e) Gst().g_error_free(e);
        return false;
    }
    auto impl = std::make_shared<Impl>(this);
    impl->file = true;
    impl->pipeline = Gst().gst_element_factory_make("playbin", nullptr);
    GstElement* sink = Gst().gst_element_factory_make("appsink", nullptr);
    if (!impl->pipeline || !sink) {
        if (sink) Gst().gst_object_unref(Gst().gst_object_ref_sink(sink));
        Gst().g_free(uri);
        error = "GStreamer lacks an element of the video player (playbin, appsink).";
        return false;
    }
    Gst().gst_object_ref_sink(impl->pipeline);
    Gst().g_object_set(impl->pipeline, "uri", uri, "video-sink", sink, nullptr);
    Gst().g_free(uri);
    if (audio) {
        if (GstElement* out = MakeAudioSink()) {
            Gst().g_object_set(impl->pipeline, "audio-sink", out, nullptr);
            Gst().gst_object_unref(out);
        }
    } else {
        // Without the audio flag (GST_PLAY_FLAG_AUDIO) the sound is not decoded at all.
        guint flags = 0;
        Gst().g_object_get(impl->pipeline, "flags", &flags, nullptr);
        Gst().g_object_set(impl->pipeline, "flags", flags & ~guint(1u << 1), nullptr);
    }
    const AnsiString name = "\"" + fileName + "\"";
    if (!impl->Preroll(sink, true, name, "The video file " + name + " could not be played.", error)) return false;
    impl_ = std::move(impl);
    state_ = TVideoState::Paused;
    return true;
}

bool TVideoCapture::Pause(AnsiString& error) {
    if (!impl_) {
        error = "No video pipeline is open.";
        return false;
    }
    if (Gst().gst_element_set_state(impl_->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        const AnsiString failure = impl_->Failure();
        error = failure.IsEmpty() ? AnsiString("The video pipeline could not pause.") : failure;
        return false;
    }
    state_ = TVideoState::Paused;
    return true;
}

void TVideoCapture::Stop() {
    AnsiString ignored;
    if (Pause(ignored)) state_ = TVideoState::Stopped;
}

bool TVideoCapture::Seek(int64_t nanoseconds, AnsiString& error) {
    if (!impl_) {
        error = "No video pipeline is open.";
        return false;
    }
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!Gst().gst_element_seek_simple(impl_->pipeline, GST_FORMAT_TIME, flags, std::max<int64_t>(nanoseconds, 0))) {
        error = "The video cannot seek there.";
        return false;
    }
    Gst().gst_element_get_state(impl_->pipeline, nullptr, nullptr, GstClockTime(kPrerollTimeoutMs) * GST_MSECOND);
    return true;
}

int64_t TVideoCapture::PositionNs() const {
    if (!impl_) return -1;
    GstSample* sample = nullptr;
    {
        std::lock_guard guard(impl_->lock);
        if (impl_->newest) sample = Gst().gst_sample_ref(impl_->newest);
    }
    gint64 position = -1;
    if (sample) {
        GstBuffer* buffer = Gst().gst_sample_get_buffer(sample);
        const GstSegment* segment = Gst().gst_sample_get_segment(sample);
        if (buffer && GST_BUFFER_PTS_IS_VALID(buffer)) {
            const guint64 t = segment ? Gst().gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer))
                                      : GST_BUFFER_PTS(buffer);
            if (t != GST_CLOCK_TIME_NONE) position = gint64(t);
        }
        Gst().gst_sample_unref(sample);
    }
    if (position < 0 && !Gst().gst_element_query_position(impl_->pipeline, GST_FORMAT_TIME, &position)) return -1;
    return position;
}

int64_t TVideoCapture::DurationNs() const {
    gint64 duration = -1;
    if (!impl_ || !Gst().gst_element_query_duration(impl_->pipeline, GST_FORMAT_TIME, &duration)) return -1;
    return duration;
}

double TVideoCapture::FrameRate() const {
    constexpr double kVariableRate = 25;
    if (!impl_) return kVariableRate;
    GstSample* sample = nullptr;
    {
        std::lock_guard guard(impl_->lock);
        if (impl_->newest) sample = Gst().gst_sample_ref(impl_->newest);
    }
    double rate = kVariableRate;
    if (sample) {
        gint n = 0, d = 0;
        const GstCaps* caps = Gst().gst_sample_get_caps(sample);
        if (caps && Gst().gst_caps_get_size(caps) > 0 &&
            Gst().gst_structure_get_fraction(Gst().gst_caps_get_structure(caps, 0), "framerate", &n, &d) && n > 0 && d > 0)
            rate = double(n) / double(d);
        Gst().gst_sample_unref(sample);
    }
    return rate;
}

bool TVideoCapture::NextEvent(int& code) {
    if (!impl_) return false;
    std::lock_guard guard(impl_->lock);
    if (impl_->events.empty()) return false;
    code = impl_->events.front();
    impl_->events.erase(impl_->events.begin());
    return true;
}

bool TVideoCapture::Play(AnsiString& error) {
    if (!impl_) {
        error = "No video pipeline is open.";
        return false;
    }
    {
        std::lock_guard guard(impl_->lock);
        impl_->failure = "";
    }
    impl_->stopPending = false;
    if (Gst().gst_element_set_state(impl_->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        const AnsiString failure = impl_->Failure();
        error = failure.IsEmpty() ? AnsiString("The video pipeline could not start playing.") : failure;
        Gst().gst_element_set_state(impl_->pipeline, GST_STATE_NULL);
        state_ = TVideoState::Stopped;
        return false;
    }
    state_ = TVideoState::Playing;
    return true;
}

void TVideoCapture::Close() {
    if (impl_) {
        impl_->accepting = false;
        // Waits for the streaming threads, so no callback runs after it.
        Gst().gst_element_set_state(impl_->pipeline, GST_STATE_NULL);
        impl_.reset();
    }
    RemoveQueuedEvents(this);
    state_ = TVideoState::Stopped;
}

void TVideoCapture::StreamStopped(const AnsiString& reason) {
    if (!impl_) return;
    Gst().gst_element_set_state(impl_->pipeline, GST_STATE_NULL);
    state_ = TVideoState::Stopped;
    if (OnStopped) OnStopped(reason);
}

bool TVideoCapture::ReadNewestFrame(const std::function<void(const TVideoFrameView&)>& use) const {
    if (!impl_) return false;
    GstSample* sample = nullptr;
    {
        std::lock_guard guard(impl_->lock);
        if (impl_->newest) sample = Gst().gst_sample_ref(impl_->newest);
    }
    if (!sample) return false;
    GstVideoInfo info;
    GstVideoFrame frame;
    bool mapped = false;
    if (GstCaps* caps = Gst().gst_sample_get_caps(sample); caps && Gst().gst_video_info_from_caps(&info, caps))
        mapped = Gst().gst_video_frame_map(&frame, &info, Gst().gst_sample_get_buffer(sample), GST_MAP_READ);
    if (!mapped) {
        Gst().gst_sample_unref(sample);
        return false;
    }
    const TVideoFrameView view{static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                               GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                               GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)};
    struct Release {
        GstVideoFrame* frame;
        GstSample* sample;
        ~Release() {
            Gst().gst_video_frame_unmap(frame);
            Gst().gst_sample_unref(sample);
        }
    } release{&frame, sample};
    use(view);
    return true;
}

std::vector<TColorBalanceChannel> TVideoCapture::ColorBalanceChannels() const {
    std::vector<TColorBalanceChannel> channels;
    GstColorBalance* balance = impl_ ? BalanceOf(impl_->source) : nullptr;
    if (!balance) return channels;
    for (const GList* l = Gst().gst_color_balance_list_channels(balance); l; l = l->next) {
        auto* c = GST_COLOR_BALANCE_CHANNEL(l->data);
        channels.push_back({c->label ? c->label : "", c->min_value, c->max_value, Gst().gst_color_balance_get_value(balance, c)});
    }
    Gst().gst_object_unref(balance);
    return channels;
}

bool TVideoCapture::SetColorBalance(const AnsiString& label, int value) {
    GstColorBalance* balance = impl_ ? BalanceOf(impl_->source) : nullptr;
    if (!balance) return false;
    bool found = false;
    for (const GList* l = Gst().gst_color_balance_list_channels(balance); l && !found; l = l->next) {
        auto* c = GST_COLOR_BALANCE_CHANNEL(l->data);
        if (label == (c->label ? c->label : "")) {
            Gst().gst_color_balance_set_value(balance, c, std::clamp(value, c->min_value, c->max_value));
            found = true;
        }
    }
    Gst().gst_object_unref(balance);
    return found;
}

}  // namespace media
