// Acquisition from scanners and cameras through SANE (platform/media): the sources, the
// parameters of a scan as device options, the device's own options dialog, and the scan read
// on a worker thread while the GUI thread keeps handling events.
#include "platform/imaging/ImageEnIO.h"

#include "platform/core/Strings.h"
#include "platform/core/Threads.h"
#include "platform/imaging/IEScanOptionsForm.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/media/Sane.h"
#include "platform/ui/Application.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr double kMmPerInch = 25.4;

// Markers of a source text: the interfaces, then the kinds of device.
constexpr const char* kInterfaceMarkers[] = {"||TWN", "||WIA", "||DCM||", "||SNE"};
constexpr char kSane[] = "||SNE";

bool HasOption(media::TSaneDevice& device, const char* name, media::TSaneOption& option) {
    return device.FindOption(name, option) && option.Active;
}

// The resolution the device uses along one axis: its own option for the axis, else the
// common one; 0 when it has neither.
double AxisResolution(media::TSaneDevice& device, const char* axisOption) {
    media::TSaneOption o;
    if (HasOption(device, axisOption, o) || HasOption(device, "resolution", o)) return o.Number;
    return 0;
}

// "Lineart" where the device lists it, else grey at one bit where it offers that.
void SetPixelType(media::TSaneDevice& device, TIEAcquirePixelType type) {
    media::TSaneOption mode, depth;
    if (type == ieaptUnchanged || !HasOption(device, "mode", mode)) return;
    const auto offers = [&mode](const char* value) {
        for (const AnsiString& s : mode.Strings)
            if (s == value) return true;
        return false;
    };
    const auto depthOffers = [&](double bits) {
        if (!HasOption(device, "depth", depth)) return false;
        for (const double w : depth.Words)
            if (w == bits) return true;
        return depth.Constraint == media::TSaneConstraint::Range && bits >= depth.Min && bits <= depth.Max;
    };
    if (type == ieaptBlackWhite) {
        if (offers("Lineart")) {
            device.SetText("mode", "Lineart");
        } else if (offers("Gray") && depthOffers(1)) {
            device.SetText("mode", "Gray");
            device.SetNumber("depth", 1);
        }
        return;
    }
    const char* wanted = type == ieaptGray ? "Gray" : "Color";
    if (!offers(wanted)) return;
    device.SetText("mode", wanted);
    // Undo the one bit of a black-and-white scan made in grey.
    if (depthOffers(8) && depth.Number == 1) device.SetNumber("depth", 8);
}

// One edge of the scan area: inches into the option's unit, or the option's end of its
// range when the frame is off.
void SetEdge(media::TSaneDevice& device, const char* name, bool frame, double inches, double dpi, bool far) {
    media::TSaneOption o;
    if (!HasOption(device, name, o)) return;
    if (!frame) {
        if (o.Constraint == media::TSaneConstraint::Range) device.SetNumber(name, far ? o.Max : o.Min);
        return;
    }
    device.SetNumber(name, o.Unit == media::TSaneUnit::Pixel ? inches * dpi : inches * kMmPerInch);
}

void ApplyAcquireParams(media::TSaneDevice& device, const TIEAcquireParams& p) {
    media::TSaneOption o;
    if (p.XResolution >= 0 && HasOption(device, "resolution", o)) device.SetNumber("resolution", p.XResolution);
    if (p.XResolution >= 0 && HasOption(device, "x-resolution", o)) device.SetNumber("x-resolution", p.XResolution);
    if (p.YResolution >= 0 && HasOption(device, "y-resolution", o)) device.SetNumber("y-resolution", p.YResolution);
    SetPixelType(device, p.PixelType);
    const double dpiX = AxisResolution(device, "x-resolution"), dpiY = AxisResolution(device, "y-resolution");
    const bool frame = p.AcquireFrameEnabled;
    // The near edges twice: a device may refuse a near edge beyond the far edge it had.
    for (int pass = 0; pass < 2; ++pass) {
        SetEdge(device, "tl-x", frame, p.AcquireFrameLeft, dpiX, false);
        SetEdge(device, "tl-y", frame, p.AcquireFrameTop, dpiY, false);
        if (pass == 1) break;
        SetEdge(device, "br-x", frame, p.AcquireFrameRight, dpiX, true);
        SetEdge(device, "br-y", frame, p.AcquireFrameBottom, dpiY, true);
    }
}

class TScanThread : public TThread {
public:
    explicit TScanThread(std::shared_ptr<media::TSaneDevice> device) : device_(std::move(device)) {}
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool ok = false;
    media::TSaneImage image;

protected:
    void Execute() override {
        ok = device_->Scan(image, &cancel);
        done = true;
        Queue([] {});  // wakes the waiting GUI thread
    }

private:
    std::shared_ptr<media::TSaneDevice> device_;
};

}  // namespace

bool TImageEnIO::FillListWithSources(TStrings* list, bool) {
    list->Clear();
    std::vector<media::TSaneDeviceInfo> devices;
    AnsiString error;
    if (!media::ListSaneDevices(devices, error)) return false;
    for (const media::TSaneDeviceInfo& d : devices) {
        const bool camera = d.Type.LowerCase().Pos("camera") > 0;
        list->Add(d.Vendor + " " + d.Model + "|" + d.Name + kSane + (camera ? "||CAM" : "||SCN"));
    }
    return true;
}

bool TImageEnIO::IsAcquireSourceStr(const AnsiString& text) {
    if (text.Pos("|") == 0) return false;
    for (const char* marker : kInterfaceMarkers)
        if (text.Pos(marker) > 0) return true;
    return false;
}

bool TImageEnIO::SetSourceByStr(const AnsiString& text) {
    lastError_ = "";
    device_.reset();
    const int bar = text.Pos("|"), sane = text.Pos(kSane);
    if (!IsAcquireSourceStr(text) || sane <= bar) {
        lastError_ = "No device of this system answers to \"" + text + "\".";
        return false;
    }
    AnsiString error;
    auto device = media::TSaneDevice::Open(text.SubString(bar + 1, sane - bar - 1), error);
    if (!device) {
        lastError_ = error;
        return false;
    }
    device_ = std::move(device);
    return true;
}

bool TImageEnIO::Acquire(bool hideDialog) {
    lastError_ = "";
    if (!device_) {
        lastError_ = "No scanner or camera is selected.";
        return false;
    }
    const std::shared_ptr<media::TSaneDevice> device = device_;
    ApplyAcquireParams(*device, AcquireParams);
    if (AcquireParams.VisibleDialog && !hideDialog) {
        auto* dialog = CreateComponent<TIEScanOptionsForm>(nullptr, device);
        const TModalResult result = dialog->ShowModal();
        dialog->Free();
        if (result != mrOk) {
            lastError_ = "The scan was cancelled.";
            return false;
        }
    }

    TScanThread scan(device);
    scan.Start();
    if (Application && Application->Initialized() && IsMainThread()) {
        while (!scan.done) {
            if (Application->Terminated()) {
                scan.cancel = true;
                break;
            }
            try {
                Application->HandleMessage();
            } catch (...) {
                Application->HandleException(nullptr);
            }
        }
    }
    scan.WaitFor();
    if (!scan.ok) {
        lastError_ = device->LastError();
        return false;
    }

    const media::TSaneImage& image = scan.image;
    if (!bitmap_->Allocate(image.Width, image.Height, ie24RGB)) {
        lastError_ = "Not enough memory for the scanned image.";
        return false;
    }
    for (int y = 0; y < image.Height; ++y) {
        const uint8_t* in = image.Rgb.data() + size_t(y) * image.Width * 3;
        uint8_t* out = bitmap_->Scanline(y);
        for (int x = 0; x < image.Width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    Params.Width = image.Width;
    Params.Height = image.Height;
    Params.BitsPerSample = 8;
    Params.SamplesPerPixel = 3;
    Params.DPIX = int(std::lround(AxisResolution(*device, "x-resolution")));
    Params.DPIY = int(std::lround(AxisResolution(*device, "y-resolution")));
    if (view_) {
        view_->SetDPIX(Params.DPIX);
        view_->SetDPIY(Params.DPIY);
    }
    return true;
}
