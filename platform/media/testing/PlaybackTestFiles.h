#pragma once
// Small media files that tests write for themselves: an AVI of raw frames whose grey level
// tells the frame's number, optionally with a sine sound track, and an animated GIF.

#include <string>
#include <vector>

namespace mediatest {

// The grey level of frame f of WriteTestVideo's files (0, 5, 10, ...).
constexpr int TestVideoGrey(int frame) { return (frame * 5) % 256; }

// Writes an AVI of frames raw 32x24 pictures at 25 frames a second (frame f all of
// TestVideoGrey(f)) with a sine sound track of the same length when sound; aborts the test
// process when GStreamer cannot.
void WriteTestVideo(const std::string& path, int frames, bool sound = false);

struct TTestGifFrame {
    unsigned Colour;   // 0xRRGGBB of the frame's square
    int Left, Top, Width, Height;  // of the square on the picture
    int Delay;         // hundredths of a second
};

// Writes an animated GIF of width x height (background black, transparent index none) whose
// frames each paint their square and are disposed to the background.
void WriteTestGif(const std::string& path, int width, int height, const std::vector<TTestGifFrame>& frames);

}  // namespace mediatest
