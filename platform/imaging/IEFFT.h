#pragma once
// Frequency filtering through the fast Fourier transform (FFTW, single precision), for the
// FFT page of the effects previews and TImageEnProc::FFTFilter.
//
// Frequencies are counted in cycles per picture: (kx, ky), kx from -W/2 to W/2 across a
// picture W pixels wide. A mask is made on a reduced copy of the picture (its grid is that
// copy's size) and applies unchanged to the full picture, because a pattern has as many
// cycles across the copy as across the original: the preview of the copy and the result on
// the original cut the same detail. Frequencies beyond the grid are kept by a high-pass
// mask and by painting, and dropped by a low-pass mask. Every mask keeps a frequency and its
// mirror (-kx, -ky) together, so the filtered picture stays real.
//
// GUI thread only (FFTW's planner is not thread-safe).

#include "platform/imaging/IEBitmap.h"

#include <cstdint>
#include <vector>

enum TIEFFTMaskMode { ieffNone, ieffLowPass, ieffHighPass };

struct TIEFFTMask {
    TIEFFTMaskMode Mode = ieffNone;
    // The ring's radius as a fraction of the grid's half size: 1 reaches the grid's edge along
    // both axes (an ellipse on a grid that is not square). A low pass keeps what lies inside
    // the ring, a high pass what lies outside it and the mean (frequency 0), so the picture
    // keeps its brightness.
    double Radius = 0.5;
    // The grid (normally the spectrum picture's size) and its painted cells, GridWidth x
    // GridHeight bytes, cell (GridWidth / 2 + kx, GridHeight / 2 + ky) for frequency (kx, ky);
    // a painted cell removes its frequency. May be empty (nothing painted).
    int GridWidth = 1, GridHeight = 1;
    std::vector<uint8_t> Painted;

    bool Keeps(int kx, int ky) const;
    // Paints (or clears) the cells within radius cells of grid cell (cx, cy).
    void Paint(int cx, int cy, int radius, bool removed = true);
    bool IsIdentity() const;
};

// Forward transform of a plane of width x height values, the mask, and the inverse, in
// place; values are rounded and clamped to 0..255 by the caller. False when the plane is
// empty or memory runs out (the plane unchanged).
bool IEFFTFilterPlane(std::vector<float>& plane, int width, int height, const TIEFFTMask& mask);

// The grey-value spectrum of bitmap as a picture of its size: log(1 + |F|) scaled to 0..255,
// frequency 0 in the middle (cell GridWidth / 2, GridHeight / 2 of a mask of that size).
bool IEFFTSpectrum(const TIEBitmap& bitmap, TIEBitmap& spectrum);
