#include "platform/system/Sound.h"

#include "platform/system/FileUri.h"
#include "platform/system/GStreamerSound.h"
#include "platform/system/PulseSimple.h"
#include "platform/system/WavPlayer.h"
#include "platform/system/WavReader.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

bool IsFile(const AnsiString& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// False, as for a sound GStreamer cannot play, while GStreamer is not installed.
bool GstReady() {
    try {
        static const bool ready = GstSound().gst_init_check(nullptr, nullptr, nullptr);
        return ready;
    } catch (const ELibraryMissing&) {
        return false;
    }
}

// Where no sound server answers, GStreamer could still reach a sound card directly; with no
// card it could not play either, and loading it would only cost memory.
bool SoundCardPresent() {
    glob_t found{};
    const bool any = ::glob("/dev/snd/pcmC*D*p", GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    return any;
}

bool FileLooksLikeWav(const AnsiString& fileName) {
    uint8_t head[12];
    std::ifstream in(fileName.c_str(), std::ios::binary);
    return in.read(reinterpret_cast<char*>(head), sizeof head) && LooksLikeWav(head, sizeof head);
}

// Null when the file cannot be read or is larger than any sound played.
std::shared_ptr<const TSoundData> ReadSoundFile(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || st.st_size <= 0 || size_t(st.st_size) > kWavMaxFileBytes) return nullptr;
    TSoundData bytes(size_t(st.st_size));
    std::ifstream in(fileName, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return std::make_shared<const TSoundData>(std::move(bytes));
}

pa_sample_format_t PulseFormat(TWavSampleType type) {
    switch (type) {
    case TWavSampleType::UInt8: return PA_SAMPLE_U8;
    case TWavSampleType::Int16: return PA_SAMPLE_S16LE;
    case TWavSampleType::Int24: return PA_SAMPLE_S24LE;
    case TWavSampleType::Int32: return PA_SAMPLE_S32LE;
    case TWavSampleType::Float32: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// The running players; threads are joined before the process ends, never detached.
class Players {
public:
    ~Players() { Wait(true); }

    // With data, the player reads those bytes instead of the uri.
    bool Start(const std::string& uri, const std::string& sink, std::shared_ptr<const TSoundData> data = nullptr) {
        GstElement* bin = MakeBin(uri, sink, std::move(data));
        if (!bin) return false;
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, bin] { Play(bin); });
        return true;
    }

    // A WAV: the worker gets the bytes from load, so that not even reading the file keeps
    // the caller waiting.
    void StartWav(std::function<std::shared_ptr<const TSoundData>()> load) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, load = std::move(load)]() noexcept {
            try {
                PlayWav(load());
            } catch (...) {
                // Out of memory or libpulse-simple missing: silent, like a failure while playing.
            }
        });
    }

    int Wait(bool stop) {
        if (stop) stop_ = true;
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
        stop_ = false;
        return finished_.exchange(0);
    }

private:
    static GstElement* MakeBin(const std::string& uri, const std::string& sink, std::shared_ptr<const TSoundData> data) {
        GstElement* bin = GstSound().gst_element_factory_make("playbin", nullptr);
        if (!bin) return nullptr;
        GstSound().g_object_set(bin, "uri", data ? "appsrc://" : uri.c_str(), nullptr);
        if (data)
            GstSound().g_signal_connect_data(bin, "source-setup", G_CALLBACK(FeedSource),
                                  new std::shared_ptr<const TSoundData>(std::move(data)), DropConnection, GConnectFlags(0));
        if (!sink.empty()) {
            GstElement* out = GstSound().gst_element_factory_make(sink.c_str(), nullptr);
            if (!out) {
                GstSound().gst_object_unref(bin);
                return nullptr;
            }
            GstSound().g_object_set(bin, "audio-sink", out, nullptr);  // playbin takes the reference
        }
        if (GstElement* video = GstSound().gst_element_factory_make("fakesink", nullptr)) GstSound().g_object_set(bin, "video-sink", video, nullptr);
        return bin;
    }

    // The whole sound goes into the source at once; the buffer keeps its own reference to
    // the bytes, so they live as long as GStreamer needs them.
    static void FeedSource(GstElement*, GstElement* source, gpointer user) {
        auto* data = static_cast<std::shared_ptr<const TSoundData>*>(user);
        const TSoundData& bytes = **data;
        GstSound().g_object_set(source, "format", GST_FORMAT_BYTES, "size", gint64(bytes.size()), nullptr);
        GstBuffer* buffer = GstSound().gst_buffer_new_wrapped_full(
            GST_MEMORY_FLAG_READONLY, const_cast<uint8_t*>(bytes.data()), bytes.size(), 0, bytes.size(),
            new std::shared_ptr<const TSoundData>(*data), DropData);
        GstFlowReturn result = GST_FLOW_OK;
        GstSound().g_signal_emit_by_name(source, "push-buffer", buffer, &result);
        GstSound().gst_buffer_unref(buffer);
        GstSound().g_signal_emit_by_name(source, "end-of-stream", &result);
    }
    static void DropData(gpointer user) { delete static_cast<std::shared_ptr<const TSoundData>*>(user); }
    static void DropConnection(gpointer user, GClosure*) { DropData(user); }

    void Play(GstElement* bin) noexcept {
        GstBus* bus = GstSound().gst_element_get_bus(bin);
        if (GstSound().gst_element_set_state(bin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
            // Polls so that a stop at exit is seen within a tenth of a second.
            while (!stop_) {
                GstMessage* msg = GstSound().gst_bus_timed_pop_filtered(
                    bus, 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
                if (!msg) continue;
                if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) ++finished_;
                GstSound().gst_message_unref(msg);
                break;
            }
        }
        GstSound().gst_element_set_state(bin, GST_STATE_NULL);
        GstSound().gst_object_unref(bus);
        GstSound().gst_object_unref(bin);
    }

    // A WAV this program does not read stays silent, as GStreamer leaves a file it cannot
    // decode.
    void PlayWav(std::shared_ptr<const TSoundData> data) {
        if (!data) return;
        const std::optional<TWavPcm> pcm = ReadWavPcm(data->data(), data->size());
        if (!pcm) return;
        bool served = false;
        try {
            served = PlayToServer(*pcm);
        } catch (const ELibraryMissing&) {
            // as if no server answered
        }
        if (served) return;
        if (SoundCardPresent() && GstReady())
            if (GstElement* bin = MakeBin("", "", std::move(data))) Play(bin);
    }

    // False when no server took the stream.
    bool PlayToServer(const TWavPcm& pcm) {
        const TPulseSimpleApi& pulse = LazyTable<TPulseSimpleApi>();
        const pa_sample_spec spec{PulseFormat(pcm.type), pcm.rate, uint8_t(pcm.channels)};
        // A tenth of a second queued at the server: a stop is heard that soon, and the
        // final drain waits no longer.
        const uint32_t chunk = std::max(1u, pcm.rate / 10) * pcm.frameBytes;
        const pa_buffer_attr buffer{uint32_t(-1), chunk, uint32_t(-1), uint32_t(-1), uint32_t(-1)};
        int error = 0;
        pa_simple* stream =
            pulse.simple_new(nullptr, "Pictavo", PA_STREAM_PLAYBACK, nullptr, "Sound", &spec, nullptr, &buffer, &error);
        if (!stream) return false;
        bool ok = true;
        for (size_t at = 0; ok && at < pcm.size && !stop_; at += chunk)
            ok = pulse.simple_write(stream, pcm.samples + at, std::min<size_t>(chunk, pcm.size - at), &error) == 0;
        if (stop_)
            pulse.simple_flush(stream, &error);
        else if (ok && pulse.simple_drain(stream, &error) == 0)
            ++finished_;
        pulse.simple_free(stream);
        return true;
    }

    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
};

Players& ThePlayers() {
    static Players players;
    return players;
}

TSoundPlayer& InstalledPlayer() {
    static TSoundPlayer player;
    return player;
}

TSoundDataPlayer& InstalledDataPlayer() {
    static TSoundDataPlayer player;
    return player;
}

}  // namespace

bool PlaySoundWithGStreamer(const AnsiString& fileName, const char* sinkName) {
    if (!IsFile(fileName) || !GstReady()) return false;
    return ThePlayers().Start(FileUriFromPath(fileName).c_str(), sinkName ? sinkName : "");
}

int WaitForSounds(bool stop) { return ThePlayers().Wait(stop); }

bool PlaySoundAsync(const AnsiString& fileName) {
    if (const TSoundPlayer& player = InstalledPlayer()) return player(fileName);
    if (!IsFile(fileName)) return false;
    if (!FileLooksLikeWav(fileName)) return PlaySoundWithGStreamer(fileName, nullptr);
    ThePlayers().StartWav([name = std::string(fileName.c_str())] { return ReadSoundFile(name); });
    return true;
}

TSoundPlayer SetSoundPlayer(TSoundPlayer player) {
    TSoundPlayer previous = std::move(InstalledPlayer());
    InstalledPlayer() = std::move(player);
    return previous;
}

bool PlaySoundDataWithGStreamer(std::shared_ptr<const TSoundData> data, const char* sinkName) {
    if (!data || data->empty() || !GstReady()) return false;
    return ThePlayers().Start("", sinkName ? sinkName : "", std::move(data));
}

bool PlaySoundDataAsync(std::shared_ptr<const TSoundData> data) {
    if (!data || data->empty()) return false;
    if (const TSoundDataPlayer& player = InstalledDataPlayer()) return player(*data);
    if (!LooksLikeWav(data->data(), data->size())) return PlaySoundDataWithGStreamer(std::move(data), nullptr);
    ThePlayers().StartWav([data = std::move(data)] { return data; });
    return true;
}

TSoundDataPlayer SetSoundDataPlayer(TSoundDataPlayer player) {
    TSoundDataPlayer previous = std::move(InstalledDataPlayer());
    InstalledDataPlayer() = std::move(player);
    return previous;
}

PICTAVO_CLASS_INFO(TacWavPlayer, TComponent)

TacWavPlayer::TacWavPlayer(TComponent* AOwner) : TComponent(AOwner), data_(std::make_shared<const TSoundData>()) {}

void TacWavPlayer::SetData(TSoundData data) { data_ = std::make_shared<const TSoundData>(std::move(data)); }

bool TacWavPlayer::LoadFromFile(const AnsiString& fileName) {
    if (!IsFile(fileName)) {
        lastError_ = "Cannot open the sound file " + fileName;
        return false;
    }
    std::ifstream in(fileName.c_str(), std::ios::binary);
    TSoundData bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        lastError_ = "Cannot read the sound file " + fileName;
        return false;
    }
    data_ = std::make_shared<const TSoundData>(std::move(bytes));
    lastError_ = "";
    return true;
}

bool TacWavPlayer::Play() { return PlaySoundDataAsync(data_); }
