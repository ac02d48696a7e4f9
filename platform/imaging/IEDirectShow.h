#pragma once
// The video object of an image view (TImageEnIO::DShowParams): the video inputs of the
// system and their formats, one graph for the chosen input or for a video file (FileInput),
// its state, and the newest frame copied into a bitmap. The graph is a GStreamer pipeline
// (platform/media); nothing of GStreamer runs before the first list of inputs or the first
// Connect.
//
// A file counts in frames (TimeFormat tfFrame): a frame number is the time times the video's
// frame rate, rounded to the nearest (a stream without a fixed rate counts 25 a second);
// setting Position seeks there and shows that frame as a new frame. In tfTime positions are
// in units of 100 ns. Stop keeps the position and reports gsStopped (the pipeline stays
// paused inside), so Pause or Run goes on from there; Disconnect releases the graph. The end
// of the file is event code 1 (GetEventCode), announced by the view's OnDShowEvent.
//
// With the sample grabber on, every frame notice raises the attached view's OnDShowNewFrame
// on the GUI thread; a GUI slower than the camera gets one notice for the frames it missed.
// Disconnect and the object's end drop the notices still queued. GUI thread only.

#include "platform/core/AnsiString.h"
#include "platform/core/TObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class TIEBitmap;
class TImageEnIO;
class TStrings;
class TStringList;
namespace media {
class TVideoCapture;
class TVideoDevice;
}

enum TIEDirectShowState { gsStopped, gsPaused, gsRunning };
enum TIETimeFormat { tfNone, tfFrame, tfSample, tfField, tfByte, tfTime };

// GetEventCode's code for a file that played to its end.
constexpr int IEEC_COMPLETE = 1;

// iepVideoInputSource: the source's picture controls (brightness, contrast, saturation, hue,
// where the device has them), one slider each. iepVideoInput, the capture format's page, has
// no counterpart here (the formats are chosen from VideoFormats): it never exists.
enum TIEPropertyPages { iepVideoInput, iepVideoInputSource };
enum TIEPropertyPagesType { ietFilter, ietInput, ietOutput };

struct TIEVideoFormat {
    AnsiString Name;  // "YUY2", "MJPG", ...
    int Width = 0, Height = 0;
};

class TIEDirectShow : public TObject {
public:
    explicit TIEDirectShow(TImageEnIO* io);
    ~TIEDirectShow() override;

    // The names of the video inputs attached now, read anew at each call (GStreamer starts at
    // the first). SetVideoInput's index counts in the latest list.
    TStrings* VideoInputs();
    // The formats of the chosen input.
    int VideoFormatsCount() const;
    TIEVideoFormat VideoFormats(int index) const;  // raises EListError outside the list
    // The input of the next Connect: an index of VideoInputs; the picture's width and height
    // (0, 0: the device's choice); subType, a format name ("" for any). Every input of the
    // list is one device: instance is kept but selects nothing.
    void SetVideoInput(int index, int instance = 0, int width = 0, int height = 0, const AnsiString& subType = "");
    // The input line of a capture card. The sources here have one line each: kept only.
    void SetInputSource(int index) { inputSource_ = index; }
    int InputSource() const { return inputSource_; }
    bool EnableSampleGrabber() const { return enableSampleGrabber_; }
    void SetEnableSampleGrabber(bool v) { enableSampleGrabber_ = v; }
    // The video file of the next Connect in place of the input; empty for the input.
    const AnsiString& FileInput() const { return fileInput_; }
    void SetFileInput(const AnsiString& v) { fileInput_ = v; }
    // The file's sound goes to the desktop's output (a fake sink where it has none).
    bool RenderAudio() const { return renderAudio_; }
    void SetRenderAudio(bool v) { renderAudio_ = v; }
    // Only tfFrame and tfTime count; the others read as tfTime.
    TIETimeFormat TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(TIETimeFormat v) { timeFormat_ = v; }

    // Builds the graph of the chosen input and brings it to paused (see media::TVideoCapture);
    // a failure raises an Exception with GStreamer's message and leaves no graph.
    void Connect();
    // Frames start flowing; a failure raises and leaves the graph stopped.
    void Run();
    // Frames stop where they are; without a graph raises.
    void Pause();
    // As Pause, reported as gsStopped; without a graph nothing happens.
    void Stop();
    // In the time format; 0 without a graph. SetPosition seeks (a file only).
    int64_t Position() const;
    void SetPosition(int64_t v);
    int64_t Duration() const;
    // The oldest waiting event of the file; false when none waits.
    bool GetEventCode(int& code);
    // Stops and releases the graph.
    void Disconnect();
    bool GraphCreated() const;
    TIEDirectShowState State() const;
    // Why the running graph stopped by itself (the device failed or ended); empty otherwise.
    const AnsiString& LastError() const { return lastError_; }

    // The newest frame into bitmap as 24 bits. resize: the bitmap takes the frame's size;
    // otherwise a frame of another size leaves it alone. False when no frame came or it was
    // left alone.
    bool GetSample(TIEBitmap* bitmap, bool resize = true);

    // Whether the graph's source has the page (checkOnly), or shows it modally. False when
    // it has none (or no graph exists).
    bool ShowPropertyPages(TIEPropertyPages page, TIEPropertyPagesType type, bool checkOnly = false);

private:
    void FrameNotice();
    void EventNotice();
    double FromNs(int64_t ns) const;
    TImageEnIO* io_;
    std::unique_ptr<TStringList> inputs_;
    std::vector<std::shared_ptr<media::TVideoDevice>> devices_;
    std::unique_ptr<media::TVideoCapture> capture_;
    int input_ = -1, inputSource_ = 0, width_ = 0, height_ = 0;
    AnsiString subType_;
    bool enableSampleGrabber_ = false;
    AnsiString fileInput_;
    bool renderAudio_ = false;
    TIETimeFormat timeFormat_ = tfFrame;
    AnsiString lastError_;
};

// A frame of BGRx rows into bitmap as 24 bits; the bitmap takes the frame's size.
void IECopyBGRxFrame(const uint8_t* pixels, int width, int height, int stride, TIEBitmap* bitmap);
