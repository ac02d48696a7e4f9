#pragma once
// The video-capture object of an image view (TImageEnIO::DShowParams): the video inputs of
// the system and their formats, one capture graph for the chosen input, its state, and the
// newest frame copied into a bitmap. The graph is a GStreamer pipeline (platform/media);
// nothing of GStreamer runs before the first list of inputs or the first Connect.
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

    // Builds the graph of the chosen input and brings it to paused (see media::TVideoCapture);
    // a failure raises an Exception with GStreamer's message and leaves no graph.
    void Connect();
    // Frames start flowing; a failure raises and leaves the graph stopped.
    void Run();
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
    TImageEnIO* io_;
    std::unique_ptr<TStringList> inputs_;
    std::vector<std::shared_ptr<media::TVideoDevice>> devices_;
    std::unique_ptr<media::TVideoCapture> capture_;
    int input_ = -1, inputSource_ = 0, width_ = 0, height_ = 0;
    AnsiString subType_;
    bool enableSampleGrabber_ = false;
    AnsiString lastError_;
};

// A frame of BGRx rows into bitmap as 24 bits; the bitmap takes the frame's size.
void IECopyBGRxFrame(const uint8_t* pixels, int width, int height, int stride, TIEBitmap* bitmap);
