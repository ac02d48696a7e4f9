// Video files and animated GIFs in the editor: opening them, the strip's buttons and track
// bar, the frames and events of the view, saving the shown frame and the outside video
// editor. A video plays through the view's video object (positions in frames), a GIF through
// the view's frame playback (positions are its frame index).
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "capturectl/VideoStrip.h"
#include "files/SaveCallers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TrackBar.h"
#include "vector/TImageEnVideoView.h"

namespace {

constexpr const char* kVideoExtensions[] = {".mpg", ".avi", ".mpeg", ".wmv", ".asf", ".mkv",
                                            ".flv", ".webm", ".dv",  ".mp4", ".mov"};

}  // namespace

AnsiString VideoDurationText(int64_t milliseconds) {
    AnsiString text;
    if (milliseconds < 60000) text.sprintf("%2.02f secs.", double(milliseconds) / 1000.0);
    else if (milliseconds < 7200000) text.sprintf("%2.02f mins.", double(milliseconds) / 60000.0);
    else text.sprintf("%2.02f hours.", double(milliseconds) / 3600000.0);
    return text;
}

void SetUpVideoTrackBar(TTrackBar* bar, int64_t frames) {
    bar->SetTickStyle(tsNone);
    bar->SetMax(int(frames - 1));
    const int frequency = int(frames / 100);
    bar->SetFrequency(frequency == 0 ? 1 : frequency);
    bar->SetPageSize(10);
    bar->SetTickStyle(tsAuto);
}

bool TMainForm::IsVideoFileName(const AnsiString& name) {
    const AnsiString ext = ExtractFileExt(name).LowerCase();
    for (const char* e : kVideoExtensions)
        if (ext == e) return true;
    return false;
}

bool TMainForm::IsGifFileName(const AnsiString& name) { return ExtractFileExt(name).LowerCase() == ".gif"; }

void TMainForm::UpdateVideoControlsVisibility() { Panel_VideoControls->SetVisible(DocumentKind == 2); }

AnsiString TMainForm::AdjustSaveExtension(const AnsiString& extension) {
    if (DocumentKind == 3) return "jpg";
    if (IsVideoFileName("DUMMY." + extension)) return "png";
    return extension;
}

// ---- the four measures and the primitives ----------------------------------------------

int64_t TMainForm::VideoPosition() {
    if (IsCurrentFileGif()) return ImageEnWin->IO()->Params.ImageIndex;
    return ImageEnWin->IO()->DShowParams()->Position();
}

int64_t TMainForm::VideoFrameCount() {
    if (IsCurrentFileGif()) return ImageEnWin->IO()->Params.ImageCount;
    return ImageEnWin->IO()->DShowParams()->Duration();
}

bool TMainForm::IsVideoPlaying() {
    if (IsCurrentFileGif()) return ImageEnWin->Playing();
    return ImageEnWin->IO()->DShowParams()->State() == gsRunning;
}

int64_t TMainForm::VideoDurationMs() {
    const TIOParams& params = ImageEnWin->IO()->Params;
    if (IsCurrentFileGif()) return int64_t(params.ImageCount) * params.GIF_DelayTime * 10;
    TIEDirectShow* video = ImageEnWin->IO()->DShowParams();
    video->SetTimeFormat(tfTime);
    const int64_t ms = video->Duration() / 10000;
    video->SetTimeFormat(tfFrame);
    return ms;
}

void TMainForm::StartVideoPlayback() {
    VideoEnded = false;
    if (IsCurrentFileGif()) ImageEnWin->SetPlaying(true);
    else ImageEnWin->IO()->DShowParams()->Run();
}

void TMainForm::PauseVideoPlayback() {
    if (IsCurrentFileGif()) ImageEnWin->SetPlaying(false);
    else ImageEnWin->IO()->DShowParams()->Pause();
}

void TMainForm::StopVideoPlayback() {
    if (IsCurrentFileGif()) {
        ImageEnWin->SetPlaying(false);
        return;
    }
    TIEDirectShow* video = ImageEnWin->IO()->DShowParams();
    if (video->GraphCreated() && video->State() != gsStopped) video->Stop();
}

void TMainForm::SeekVideoFrame(int64_t frame) {
    if (IsCurrentFileGif()) {
        ImageEnWin->SetPlaying(false);
        ImageEnWin->IO()->Params.ImageIndex = int(frame);
        ImageEnWin->IO()->LoadFromFile(CurrentFile);
    } else {
        TIEDirectShow* video = ImageEnWin->IO()->DShowParams();
        if (video->State() == gsStopped) {
            if (!video->GraphCreated()) video->Connect();
            video->Pause();
        }
        video->SetPosition(frame);
    }
    ImageEnWin->Update();
}

void TMainForm::RewindVideo() {
    SeekVideoFrame(0);
    TrackBar_Video->SetPosition(0);
}

void TMainForm::SyncVideoTrackBar() { TrackBar_Video->SetPosition(int(VideoPosition())); }

bool TMainForm::IsVideoAtEnd() { return VideoEnded || VideoPosition() >= VideoFrameCount() - 1; }

// ---- opening -----------------------------------------------------------------------------

bool TMainForm::OpenVideoOrAnimation(bool alreadyLoaded) {
    VideoEnded = false;
    if (IsCurrentFileGif()) {
        ImageEnWin->PlayLoop = false;
        if (!alreadyLoaded) ImageEnWin->IO()->LoadFromFile(CurrentFile);
        RewindVideo();
        StartVideoPlayback();
    } else {
        TIEDirectShow* video = ImageEnWin->IO()->DShowParams();
        video->SetTimeFormat(tfFrame);
        video->SetFileInput(CurrentFile);
        video->SetEnableSampleGrabber(true);
        video->SetRenderAudio(true);
        try {
            video->Connect();
        } catch (...) {
            Application->HandleException(this);
        }
        video->SetTimeFormat(tfFrame);
        RewindVideo();
        PauseVideoPlayback();
        ImageEnWinDShowNewFrame(ImageEnWin);
    }
    SetUpVideoTrackBar(TrackBar_Video, VideoFrameCount());
    LabelVideoInfo_Duration->SetCaption(VideoDurationText(VideoDurationMs()));
    return true;
}

// ---- the strip -------------------------------------------------------------------------

void TMainForm::Button_VideoPlayClick(TObject*) {
    if (IsVideoPlaying()) {
        StopVideoPlayback();
        RewindVideo();
    } else if (IsVideoAtEnd()) {
        RewindVideo();
    }
    StartVideoPlayback();
}

void TMainForm::Button_VideoPauseClick(TObject*) {
    if (IsVideoPlaying()) PauseVideoPlayback();
    else StartVideoPlayback();
}

void TMainForm::Button_VideoStopClick(TObject*) { StopVideoPlayback(); }

void TMainForm::TrackBar_VideoChange(TObject*) {
    if (!IsVideoPlaying()) SeekVideoFrame(TrackBar_Video->Position());
}

AnsiString TMainForm::VideoFrameTargetName() {
    AnsiString tag;
    tag.sprintf("frame%06ld", long(VideoPosition() + 1));
    AnsiString folder, name, ext, arguments;
    SplitCommandLineExecutable(CurrentFile, folder, name, ext, arguments);
    const AnsiString typed = NameEdit->Text();
    return !typed.IsEmpty() && typed != name ? typed : name + "_" + tag;
}

void TMainForm::Button_VideoSaveFrameClick(TObject*) {
    const AnsiString target = VideoFrameTargetName();
    SetCaptureSourceInfo("Extracted from video frame");
    MarkModifiedForSave();
    if (ConditionallySaveCurrentFile(savecallers::VideoFrame, AnsiString(), target)) SetDirty(false);
}

void TMainForm::Button_VideoMovieEditClick(TObject*) {
    const AnsiString editor = OptionsForm->EditCustomVideoEditor->Text();
    if (editor.IsEmpty()) {
        ShowMessageGuarded("This button will open the video file in a video file editor, \r\n"
                           "but you must first configure one in the options.");
        return;
    }
    LaunchFileBrowser(editor, CurrentFile, AnsiString());
}

// ---- the view's events -----------------------------------------------------------------

void TMainForm::ImageEnWinDShowNewFrame(TObject*) {
    TIEBitmap* bitmap = ImageEnWin->IEBitmap();
    const int width = bitmap->Width(), height = bitmap->Height();
    ImageEnWin->IO()->DShowParams()->GetSample(bitmap, true);
    if (bitmap->Width() != width || bitmap->Height() != height) ImageEnWin->ImageChange();
    else ImageEnWin->Update();
    SyncVideoTrackBar();
}

void TMainForm::ImageEnWinDShowEvent(TObject*) {
    TIEDirectShow* video = ImageEnWin->IO()->DShowParams();
    if (!video->GraphCreated()) return;
    int code = 0;
    while (video->GetEventCode(code)) {
        if (code == IEEC_COMPLETE) {
            StopVideoPlayback();
            SyncVideoTrackBar();
            VideoEnded = true;
        }
    }
}

void TMainForm::ImageEnWinSeekFrame(TObject*) {
    if (DocumentKind == 2 && IsCurrentFileGif()) SyncVideoTrackBar();
}
