#include "platform/imaging/IEDirectShow.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEColorBalanceForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/media/GStreamer.h"

#include <cmath>
#include <cstring>

void IECopyBGRxFrame(const uint8_t* pixels, int width, int height, int stride, TIEBitmap* bitmap) {
    if (bitmap->Width() != width || bitmap->Height() != height || bitmap->PixelFormat() != ie24RGB)
        bitmap->Allocate(width, height, ie24RGB);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = pixels + size_t(y) * size_t(stride);
        uint8_t* d = bitmap->Scanline(y);
        // Whole words while a fourth byte of room is left behind the last pixel's three.
        int x = 0;
        for (; x + 1 < width; ++x, s += 4, d += 3) std::memcpy(d, s, 4);
        for (; x < width; ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

TIEDirectShow* TImageEnIO::DShowParams() {
    if (!dshow_) dshow_ = std::make_unique<TIEDirectShow>(this);
    return dshow_.get();
}

TIEDirectShow::TIEDirectShow(TImageEnIO* io) : io_(io) {}

TIEDirectShow::~TIEDirectShow() = default;

TStrings* TIEDirectShow::VideoInputs() {
    if (!inputs_) inputs_ = std::make_unique<TStringList>();
    inputs_->Clear();
    AnsiString error;
    media::ListVideoDevices(devices_, error);
    for (const auto& d : devices_) inputs_->Add(d->DisplayName());
    return inputs_.get();
}

int TIEDirectShow::VideoFormatsCount() const {
    return input_ >= 0 && input_ < int(devices_.size()) ? int(devices_[size_t(input_)]->Formats().size()) : 0;
}

TIEVideoFormat TIEDirectShow::VideoFormats(int index) const {
    if (index < 0 || index >= VideoFormatsCount())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    const media::TVideoFormat& f = devices_[size_t(input_)]->Formats()[size_t(index)];
    return {f.Name, f.Width, f.Height};
}

void TIEDirectShow::SetVideoInput(int index, int, int width, int height, const AnsiString& subType) {
    if (devices_.empty()) VideoInputs();
    input_ = index;
    width_ = width;
    height_ = height;
    subType_ = subType;
}

void TIEDirectShow::Connect() {
    Disconnect();
    const bool file = !fileInput_.IsEmpty();
    if (!file && (input_ < 0 || input_ >= int(devices_.size()))) throw Exception("No video input is chosen.");
    capture_ = std::make_unique<media::TVideoCapture>();
    capture_->OnNewFrame = [this] { FrameNotice(); };
    capture_->OnEvent = [this] { EventNotice(); };
    capture_->OnStopped = [this](const AnsiString& why) { lastError_ = why; };
    AnsiString error;
    const bool opened = file ? capture_->OpenFile(fileInput_, renderAudio_, error)
                             : capture_->Open(*devices_[size_t(input_)], width_, height_, subType_, error);
    if (!opened) {
        capture_.reset();
        throw Exception(error);
    }
}

void TIEDirectShow::Run() {
    if (!capture_) throw Exception("No video input is connected.");
    lastError_ = "";
    AnsiString error;
    if (!capture_->Play(error)) throw Exception(error);
}

void TIEDirectShow::Pause() {
    if (!capture_) throw Exception("No video input is connected.");
    AnsiString error;
    if (!capture_->Pause(error)) throw Exception(error);
}

void TIEDirectShow::Stop() {
    if (capture_) capture_->Stop();
}

double TIEDirectShow::FromNs(int64_t ns) const {
    if (timeFormat_ == tfFrame) return double(ns) * capture_->FrameRate() / 1e9;
    return double(ns) / 100.0;
}

int64_t TIEDirectShow::Position() const {
    const int64_t ns = capture_ ? capture_->PositionNs() : -1;
    return ns < 0 ? 0 : std::llround(FromNs(ns));
}

int64_t TIEDirectShow::Duration() const {
    const int64_t ns = capture_ ? capture_->DurationNs() : -1;
    return ns < 0 ? 0 : std::llround(FromNs(ns));
}

void TIEDirectShow::SetPosition(int64_t v) {
    if (!capture_) return;
    const double ns = timeFormat_ == tfFrame ? double(v) * 1e9 / capture_->FrameRate() : double(v) * 100.0;
    AnsiString error;
    if (!capture_->Seek(std::llround(ns), error)) throw Exception(error);
}

bool TIEDirectShow::GetEventCode(int& code) { return capture_ && capture_->NextEvent(code); }

void TIEDirectShow::EventNotice() {
    TImageEnView* view = io_->AttachedImageEnView();
    if (view && view->OnDShowEvent) view->OnDShowEvent(view);
}

void TIEDirectShow::Disconnect() {
    capture_.reset();
    lastError_ = "";
}

bool TIEDirectShow::GraphCreated() const { return capture_ != nullptr; }

TIEDirectShowState TIEDirectShow::State() const {
    if (!capture_) return gsStopped;
    switch (capture_->State()) {
    case media::TVideoState::Playing: return gsRunning;
    case media::TVideoState::Paused: return gsPaused;
    default: return gsStopped;
    }
}

void TIEDirectShow::FrameNotice() {
    if (!enableSampleGrabber_) return;
    TImageEnView* view = io_->AttachedImageEnView();
    if (view && view->OnDShowNewFrame) view->OnDShowNewFrame(view);
}

bool TIEDirectShow::GetSample(TIEBitmap* bitmap, bool resize) {
    if (!capture_ || !bitmap) return false;
    bool copied = false;
    capture_->ReadNewestFrame([&](const media::TVideoFrameView& f) {
        if (!resize && (bitmap->Width() != f.Width || bitmap->Height() != f.Height)) return;
        IECopyBGRxFrame(f.Pixels, f.Width, f.Height, f.Stride, bitmap);
        copied = true;
    });
    return copied;
}

bool TIEDirectShow::ShowPropertyPages(TIEPropertyPages page, TIEPropertyPagesType, bool checkOnly) {
    if (page != iepVideoInputSource || !capture_) return false;
    const auto channels = capture_->ColorBalanceChannels();
    if (channels.empty()) return false;
    if (checkOnly) return true;
    auto* form = CreateComponent<TIEColorBalanceForm>(nullptr, channels);
    form->OnChannelChange = [this](const AnsiString& label, int value) {
        if (capture_) capture_->SetColorBalance(label, value);
    };
    form->ShowModal();
    form->Free();
    return true;
}
