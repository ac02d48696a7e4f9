#include "platform/system/Sound.h"

#include "platform/system/FileUri.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <atomic>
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

    bool Start(const std::string& uri, std::string sink) {
        GstElement* bin = gst_element_factory_make("playbin", nullptr);
        if (!bin) return false;
        g_object_set(bin, "uri", uri.c_str(), nullptr);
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
