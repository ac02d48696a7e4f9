#pragma once
// Video sources and their live pictures through GStreamer. GStreamer starts on first use (the
// first device list or capture) and never at program start; every GStreamer call of this
// library is made in GStreamer.cpp.
//
// Devices are what a device monitor with the class "Video/Source" finds, in its order, probed
// anew at every list. A device's formats come from its capabilities: a raw structure
// gives its format name ("YUY2", "NV12", ...), a JPEG one "MJPG"; one entry per discrete
// width x height (lists expanded; a range gives the usual sizes 160x120, 320x240, 640x480,
// 800x600, 1280x720 and 1920x1080 that fall inside it), in the device's order, without
// duplicates.
//
// A capture runs the device's source, a size filter (any format, raw preferred), a decoder
// and a conversion to 32-bit BGRx, into a sink that keeps only the newest frame. Frames and
// failures reach the GUI thread through platform/core's thread queue (TThread::ForceQueue,
// with the capture as owner): at most one frame notice waits at a time, so a slow GUI skips
// frames instead of queueing them, and Close drops what is still queued. The capture object
// belongs to the GUI thread.
//
// A file plays through playbin (OpenFile): its video into the same BGRx sink, its sound into
// the desktop's audio output, or into a fake sink when no output can be opened (a machine
// without sound) or UseAudioSink names one, so a file with sound still plays. Frame notices
// come on the paused pipeline too (after opening and after each seek). The end of the file is
// an event (NextEvent), not a failure.
//
// Failures never raise: a false result with GStreamer's own message.

#include "platform/core/AnsiString.h"
#include "platform/core/TObject.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace media {

struct TVideoFormat {
    AnsiString Name;  // "YUY2", "MJPG", ...
    int Width = 0, Height = 0;
    friend bool operator==(const TVideoFormat&, const TVideoFormat&) = default;
};

// The formats that a capabilities text (GStreamer's caps syntax) describes, by the rules above.
std::vector<TVideoFormat> VideoFormatsOfCaps(const AnsiString& caps);

class TVideoDevice {
public:
    ~TVideoDevice();
    TVideoDevice(const TVideoDevice&) = delete;
    TVideoDevice& operator=(const TVideoDevice&) = delete;

    const AnsiString& DisplayName() const { return displayName_; }
    const std::vector<TVideoFormat>& Formats() const { return formats_; }

private:
    friend class TVideoCapture;
    friend bool ListVideoDevices(std::vector<std::shared_ptr<TVideoDevice>>&, AnsiString&);
    TVideoDevice() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AnsiString displayName_;
    std::vector<TVideoFormat> formats_;
};

// The video sources attached now; false with the reason when GStreamer cannot start.
bool ListVideoDevices(std::vector<std::shared_ptr<TVideoDevice>>& devices, AnsiString& error);

// A frame's pixels: Height rows of Width BGRx pixels, Stride bytes apart.
struct TVideoFrameView {
    const uint8_t* Pixels = nullptr;
    int Width = 0, Height = 0, Stride = 0;
};

// A colour-balance control of a source (brightness, contrast, saturation, hue, ...).
struct TColorBalanceChannel {
    AnsiString Label;
    int Min = 0, Max = 0, Value = 0;
};

enum class TVideoState { Stopped, Paused, Playing };

// The audio output of the files opened from now on: an element name ("fakesink"), or empty
// for the desktop's.
void UseAudioSink(const AnsiString& elementName);

// Events of a playing file, as NextEvent hands them out.
constexpr int kVideoEventComplete = 1;  // the file played to its end

class TVideoCapture : public TObject {
public:
    TVideoCapture();
    ~TVideoCapture() override;

    // On the GUI thread: a newer frame is there (ReadNewestFrame reads it).
    std::function<void()> OnNewFrame;
    // On the GUI thread: the running pipeline failed or its source ended; the capture is
    // stopped (still open) and the text says why.
    std::function<void(const AnsiString&)> OnStopped;

    // Builds the pipeline for device, with the picture's width and height when both are above
    // 0 and of the format (a name of Formats, "" for any) when given, and brings it to paused:
    // a source that prerolls has given its first frame (or the time limit passed), a live
    // camera has been opened. The capture open before is closed.
    bool Open(const TVideoDevice& device, int width, int height, const AnsiString& format, AnsiString& error);
    // Opens a file for playback with or without its sound, and brings it to paused with its
    // first frame (or the time limit passed). The capture open before is closed.
    bool OpenFile(const AnsiString& fileName, bool audio, AnsiString& error);
    // Frames start flowing.
    bool Play(AnsiString& error);
    // Frames stop; the position stays. Stop does the same and reports Stopped, so a later
    // Play or Pause goes on from there.
    bool Pause(AnsiString& error);
    void Stop();
    // A file's flushing, accurate seek; returns once the frame there came (or the time
    // limit passed).
    bool Seek(int64_t nanoseconds, AnsiString& error);
    // The stream time of the newest frame (or the pipeline's position before one came), and
    // the file's duration; -1 when unknown.
    int64_t PositionNs() const;
    int64_t DurationNs() const;
    // Frames a second of the video; 25 for streams without a fixed rate.
    double FrameRate() const;
    // On the GUI thread: an event of the playing file waits (NextEvent reads it).
    std::function<void()> OnEvent;
    // The oldest waiting event; false when none waits.
    bool NextEvent(int& code);
    // Stops and releases the pipeline; frame notices still queued are dropped.
    void Close();
    bool IsOpen() const;
    TVideoState State() const { return state_; }

    // Calls use with the newest frame while it is held; false when no frame has come yet.
    bool ReadNewestFrame(const std::function<void(const TVideoFrameView&)>& use) const;

    // The open source's colour-balance controls; empty when it has none.
    std::vector<TColorBalanceChannel> ColorBalanceChannels() const;
    // Sets the control with this label; false when the source has none such.
    bool SetColorBalance(const AnsiString& label, int value);

    // Milliseconds that Open waits for a prerolling source's first frame.
    static constexpr int kPrerollTimeoutMs = 8000;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    TVideoState state_ = TVideoState::Stopped;
    void StreamStopped(const AnsiString& reason);
};

}  // namespace media
