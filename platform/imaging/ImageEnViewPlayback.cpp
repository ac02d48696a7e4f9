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
    // Decodes the GIF the view loaded last when fresh or not decoded yet; false when it
    // cannot play.
    static bool Prepare(TImageEnView& view, bool fresh);
};

namespace {

// Hundredths of a second a frame stays; 0 and 1 play as 10 as common viewers do.
int ShownDelay(int stored) { return stored <= 1 ? 10 : stored; }

}  // namespace

bool TImageEnView::Playback::Prepare(TImageEnView& view, bool fresh) {
    const TIOParams& params = view.IO()->Params;
    auto& slot = view.playback_;
    if (params.FileType != ioGIF || params.FileName.IsEmpty()) return false;
    // A start decodes anew, so a file rewritten under the same name plays as it now is.
    if (fresh || !slot || slot->fileName != params.FileName || !slot->animation) {
        auto p = std::make_shared<Playback>();
        p->fileName = params.FileName;
        try {
            TFileStream stream(params.FileName, fmOpenRead | fmShareDenyWrite);
            p->animation = std::make_unique<IEGifAnimation>(stream);
        } catch (const std::exception&) {
            slot.reset();
            return false;  // nothing plays, as for a still image
        }
        slot = std::move(p);
    }
    return slot->animation->FrameCount() >= 2;
}

void TImageEnView::SetPlaying(bool playing) {
    if (!playing) {
        playing_ = false;
        if (playTimer_) playTimer_->SetEnabled(false);
        return;
    }
    if (!Playback::Prepare(*this, true)) return;
    if (!playTimer_) {
        playTimer_ = new TTimer(this);
        playTimer_->SetEnabled(false);
        playTimer_->OnTimer = TNotifyEvent(this, &TImageEnView::PlaybackTimer);
    }
    playing_ = true;
    playTimer_->SetInterval(10 * ShownDelay(playback_->animation->Delay(IO()->Params.ImageIndex)));
    playTimer_->SetEnabled(true);
}

void TImageEnView::PlaybackTimer(TObject*) { PlayNextFrame(); }

void TImageEnView::PlayNextFrame() {
    if (!Playback::Prepare(*this, false)) return;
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
