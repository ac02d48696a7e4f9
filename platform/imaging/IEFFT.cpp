// FFTW stays in this file.
#include "platform/imaging/IEFFT.h"

#include "platform/core/LazyLibrary.h"
#include "platform/imaging/ProcArea.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace {

// Loaded by the first transform, not at start-up.
struct FftwApi {
    TLazyLibrary lib{"FFTW (single precision)", {"libfftw3f.so.3"}};
    PICTAVO_LAZY_FUNCTION(lib, alloc_real, fftwf_alloc_real);
    PICTAVO_LAZY_FUNCTION(lib, alloc_complex, fftwf_alloc_complex);
    PICTAVO_LAZY_FUNCTION(lib, free, fftwf_free);
    PICTAVO_LAZY_FUNCTION(lib, plan_dft_r2c_2d, fftwf_plan_dft_r2c_2d);
    PICTAVO_LAZY_FUNCTION(lib, plan_dft_c2r_2d, fftwf_plan_dft_c2r_2d);
    PICTAVO_LAZY_FUNCTION(lib, execute, fftwf_execute);
    PICTAVO_LAZY_FUNCTION(lib, destroy_plan, fftwf_destroy_plan);
};

// Throws ELibraryMissing when FFTW cannot be loaded: the command that wanted it reports it.
const FftwApi& Fftw() { return LazyTable<FftwApi>(); }

struct FreeFloats {
    void operator()(void* p) const { Fftw().free(p); }
};
using Floats = std::unique_ptr<float[], FreeFloats>;
using Complexes = std::unique_ptr<fftwf_complex[], FreeFloats>;

struct Plan {
    fftwf_plan p = nullptr;
    explicit Plan(fftwf_plan plan) : p(plan) {}
    ~Plan() {
        if (p) Fftw().destroy_plan(p);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// The half spectrum FFTW's real transforms use: rows 0..h-1, columns 0..w/2.
struct HalfSpectrum {
    int w, h, cols;
    Complexes data;
    HalfSpectrum(int width, int height)
        : w(width), h(height), cols(width / 2 + 1),
          data(Fftw().alloc_complex(size_t(height) * size_t(width / 2 + 1))) {}
    // Frequency of row i, column j.
    int Ky(int i) const { return i <= h / 2 ? i : i - h; }
};

// Forward transform of plane into a new half spectrum; null when memory runs out.
std::unique_ptr<HalfSpectrum> Forward(const float* plane, int w, int h) {
    auto s = std::make_unique<HalfSpectrum>(w, h);
    Floats in(Fftw().alloc_real(size_t(w) * size_t(h)));
    if (!s->data || !in) return nullptr;
    Plan plan(Fftw().plan_dft_r2c_2d(h, w, in.get(), s->data.get(), FFTW_ESTIMATE));
    if (!plan.p) return nullptr;
    std::copy_n(plane, size_t(w) * size_t(h), in.get());
    Fftw().execute(plan.p);
    return s;
}

}  // namespace

// ---- masks ----------------------------------------------------------------------------------

bool TIEFFTMask::Keeps(int kx, int ky) const {
    if (Mode != ieffNone) {
        const double fx = 2.0 * kx / std::max(GridWidth, 1), fy = 2.0 * ky / std::max(GridHeight, 1);
        const double rho = std::sqrt(fx * fx + fy * fy);
        if (Mode == ieffLowPass && rho > Radius) return false;
        if (Mode == ieffHighPass && rho < Radius && (kx != 0 || ky != 0)) return false;
    }
    if (Painted.size() != size_t(GridWidth) * size_t(GridHeight)) return true;
    auto painted = [&](int x, int y) {
        const int cx = GridWidth / 2 + x, cy = GridHeight / 2 + y;
        return cx >= 0 && cy >= 0 && cx < GridWidth && cy < GridHeight && Painted[size_t(cy) * size_t(GridWidth) + size_t(cx)];
    };
    return !painted(kx, ky) && !painted(-kx, -ky);
}

void TIEFFTMask::Paint(int cx, int cy, int radius, bool removed) {
    if (GridWidth < 1 || GridHeight < 1) return;
    Painted.resize(size_t(GridWidth) * size_t(GridHeight));
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, GridHeight - 1); ++y)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, GridWidth - 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                Painted[size_t(y) * size_t(GridWidth) + size_t(x)] = removed;
}

bool TIEFFTMask::IsIdentity() const {
    return (Mode == ieffNone || (Mode == ieffLowPass && Radius >= 1.5) || (Mode == ieffHighPass && Radius <= 0)) &&
           std::none_of(Painted.begin(), Painted.end(), [](uint8_t p) { return p != 0; });
}

// ---- transforms -----------------------------------------------------------------------------

bool IEFFTFilterPlane(std::vector<float>& plane, int w, int h, const TIEFFTMask& mask) {
    if (w < 1 || h < 1 || plane.size() < size_t(w) * size_t(h)) return false;
    auto s = Forward(plane.data(), w, h);
    if (!s) return false;
    if (!mask.IsIdentity())
        for (int i = 0; i < h; ++i) {
            fftwf_complex* row = s->data.get() + size_t(i) * size_t(s->cols);
            for (int j = 0; j < s->cols; ++j)
                if (!mask.Keeps(j, s->Ky(i))) row[j][0] = row[j][1] = 0;
        }
    Floats out(Fftw().alloc_real(size_t(w) * size_t(h)));
    if (!out) return false;
    Plan plan(Fftw().plan_dft_c2r_2d(h, w, s->data.get(), out.get(), FFTW_ESTIMATE));
    if (!plan.p) return false;
    Fftw().execute(plan.p);
    const float scale = 1.0f / (float(w) * float(h));
    for (size_t k = 0; k < size_t(w) * size_t(h); ++k) plane[k] = out[k] * scale;
    return true;
}

bool IEFFTSpectrum(const TIEBitmap& bitmap, TIEBitmap& spectrum) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (bitmap.IsEmpty()) return false;
    std::vector<float> grey(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TRGB p = bitmap.GetPixels(x, y);
            grey[size_t(y) * size_t(w) + size_t(x)] = IEGrey(p.r, p.g, p.b);
        }
    auto s = Forward(grey.data(), w, h);
    if (!s || !spectrum.Allocate(w, h, ie8g)) return false;
    // |F(-k)| = |F(k)|: the half FFTW leaves out is the mirror of the half it gives.
    std::vector<float> mag(size_t(w) * size_t(h));
    float top = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int kx = x - w / 2, ky = y - h / 2;
            if (kx < 0) kx = -kx, ky = -ky;
            const int row = ky < 0 ? ky + h : ky;
            const fftwf_complex& c = s->data[size_t(row) * size_t(s->cols) + size_t(kx)];
            const float m = std::log1p(std::hypot(c[0], c[1]));
            mag[size_t(y) * size_t(w) + size_t(x)] = m;
            top = std::max(top, m);
        }
    for (int y = 0; y < h; ++y) {
        uint8_t* row = spectrum.Scanline(y);
        for (int x = 0; x < w; ++x)
            row[x] = top > 0 ? uint8_t(std::lround(mag[size_t(y) * size_t(w) + size_t(x)] / top * 255)) : 0;
    }
    return true;
}
