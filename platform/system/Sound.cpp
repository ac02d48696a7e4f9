#include "platform/system/Sound.h"

#include "platform/system/FileUri.h"
#include "platform/system/WavPlayer.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool IsFile(const AnsiString& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GstReady() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    return ready;
}

// The running players; threads are joined before the process ends, never detached.
class Players {
public:
    ~Players() { Wait(true); }

    // With data, the player reads those bytes instead of the uri.
    bool Start(const std::string& uri, std::string sink, std::shared_ptr<const TSoundData> data = nullptr) {
        GstElement* bin = gst_element_factory_make("playbin", nullptr);
        if (!bin) return false;
        g_object_set(bin, "uri", data ? "appsrc://" : uri.c_str(), nullptr);
        if (data)
            g_signal_connect_data(bin, "source-setup", G_CALLBACK(FeedSource),
                                  new std::shared_ptr<const TSoundData>(std::move(data)), DropConnection, GConnectFlags(0));
        if (!sink.empty()) {
            GstElement* out = gst_element_factory_make(sink.c_str(), nullptr);
            if (!out) {
                gst_object_unref(bin);
                return false;
            }
            g_object_set(bin, "audio-sink", out, nullptr);  // playbin takes the reference
        }
        if (GstElement* video = gst_element_factory_make("fakesink", nullptr)) g_object_set(bin, "video-sink", video, nullptr);
        std::lock_guard lock(mutex_);
        threads_.emplace_back([this, bin] { Play(bin); });
        return true;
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
    // The whole sound goes into the source at once; the buffer keeps its own reference to
    // the bytes, so they live as long as GStreamer needs them.
    static void FeedSource(GstElement*, GstElement* source, gpointer user) {
        auto* data = static_cast<std::shared_ptr<const TSoundData>*>(user);
        const TSoundData& bytes = **data;
        g_object_set(source, "format", GST_FORMAT_BYTES, "size", gint64(bytes.size()), nullptr);
        GstBuffer* buffer = gst_buffer_new_wrapped_full(
            GST_MEMORY_FLAG_READONLY, const_cast<uint8_t*>(bytes.data()), bytes.size(), 0, bytes.size(),
            new std::shared_ptr<const TSoundData>(*data), DropData);
        GstFlowReturn result = GST_FLOW_OK;
        g_signal_emit_by_name(source, "push-buffer", buffer, &result);
        gst_buffer_unref(buffer);
        g_signal_emit_by_name(source, "end-of-stream", &result);
    }
    static void DropData(gpointer user) { delete static_cast<std::shared_ptr<const TSoundData>*>(user); }
    static void DropConnection(gpointer user, GClosure*) { DropData(user); }

    void Play(GstElement* bin) noexcept {
        GstBus* bus = gst_element_get_bus(bin);
        if (gst_element_set_state(bin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
            // Polls so that a stop at exit is seen within a tenth of a second.
            while (!stop_) {
                GstMessage* msg = gst_bus_timed_pop_filtered(
                    bus, 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
                if (!msg) continue;
                if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) ++finished_;
                gst_message_unref(msg);
                break;
            }
        }
        gst_element_set_state(bin, GST_STATE_NULL);
        gst_object_unref(bus);
        gst_object_unref(bin);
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
    return PlaySoundWithGStreamer(fileName, nullptr);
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
    return PlaySoundDataWithGStreamer(std::move(data), nullptr);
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
