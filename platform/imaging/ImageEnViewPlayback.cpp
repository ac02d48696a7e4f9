// The view's frame playback of animated GIFs: the file is decoded once when playing starts
// and each step composes the next frame onto the one shown (codecs/Codec.h, IEGifAnimation),
// so a step costs about one pass over the frame's pixels.
#include "platform/imaging/ImageEnView.h"

#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/ui/Timer.h"

struct TImageEnView::Playback {
    AnsiString fileName;
    std::unique_ptr<IEGifAnimation> animation;
};

namespace {

// Hundredths of a second a frame stays; 0 and 1 play as 10 as common viewers do.
int ShownDelay(int stored) { return stored <= 1 ? 10 : stored; }

}  // namespace

void TImageEnView::SetPlaying(bool playing) {
    if (!playing) {
        playing_ = false;
        if (playTimer_) playTimer_->SetEnabled(false);
        return;
    }
    const TIOParams& params = IO()->Params;
    if (params.FileType != ioGIF || params.FileName.IsEmpty()) return;
    if (!playback_ || playback_->fileName != params.FileName || !playback_->animation) {
        auto p = std::make_shared<Playback>();
        p->fileName = params.FileName;
        try {
            TFileStream stream(params.FileName, fmOpenRead | fmShareDenyWrite);
            p->animation = std::make_unique<IEGifAnimation>(stream);
        } catch (const std::exception&) {
            return;  // nothing plays, as for a still image
        }
        playback_ = std::move(p);
    }
    if (playback_->animation->FrameCount() < 2) return;
    // The view's picture came from a load: the frames compose anew from the first.
    playback_->animation->Forget();
    if (!playTimer_) {
        playTimer_ = new TTimer(this);
        playTimer_->SetEnabled(false);
        playTimer_->OnTimer = TNotifyEvent(this, &TImageEnView::PlaybackTimer);
    }
    playing_ = true;
    playTimer_->SetInterval(10 * ShownDelay(playback_->animation->Delay(params.ImageIndex)));
    playTimer_->SetEnabled(true);
}

void TImageEnView::PlaybackTimer(TObject*) { PlayNextFrame(); }

void TImageEnView::PlayNextFrame() {
    if (!playback_ || !playback_->animation) return;
    IEGifAnimation& a = *playback_->animation;
    TIOParams& params = IO()->Params;
    const int count = a.FrameCount();
    const int next = (params.ImageIndex + 1) % count;
    // The picture the animation left is still the one shown unless another frame was loaded.
    if (a.Shown() != params.ImageIndex) {
        a.Forget();
        a.Show(params.ImageIndex, *IEBitmap());
    }
    a.Show(next, *IEBitmap());
    params.ImageIndex = next;
    params.ImageCount = count;
    params.GIF_DelayTime = a.Delay(next);
    ImageChange();
    const bool last = next == count - 1;
    if (playing_) {
        if (last && !PlayLoop) SetPlaying(false);
        else if (playTimer_) playTimer_->SetInterval(10 * ShownDelay(a.Delay(next)));
    }
    FireEvent(this, OnSeekFrame, this);
}
