#pragma once
// What an acquisition from a scanner or camera asks of the device (TImageEnIO::Acquire).
//
// Sources are SANE devices. A source's text is "<vendor> <model>|<SANE device name>||SNE"
// followed by "||SCN" for a scanner or "||CAM" for a still or video camera; texts of the other
// acquisition interfaces ("||TWN", "||WIA", "||DCM||") are source texts too, but no device
// answers to them here.

#include <map>

// The colour mode of the scan: black and white (SANE's "Lineart", else "Gray" at one bit),
// grey, or colour; Unchanged leaves the device's mode.
enum TIEAcquirePixelType { ieaptUnchanged, ieaptBlackWhite, ieaptGray, ieaptRGB };

struct TIEAcquireParams {
    // Dots per inch, each passed to the device, which takes its nearest allowed value; below
    // 0 the device keeps its own.
    double XResolution = -1, YResolution = -1;
    TIEAcquirePixelType PixelType = ieaptUnchanged;
    // The scanned area in inches from the top-left corner of the device's area; without it
    // the whole area.
    bool AcquireFrameEnabled = false;
    double AcquireFrameLeft = 0, AcquireFrameTop = 0, AcquireFrameRight = 0, AcquireFrameBottom = 0;
    // The device's options are offered in a dialog before the scan.
    bool VisibleDialog = false;

    // Properties of a WIA item by number (6151 the horizontal extent, 6152 the vertical one).
    // They are kept here; SANE devices have no such properties and never see them.
    void SetItemProperty(int id, int value) { itemProperties_[id] = value; }
    // 0 when never set.
    int ItemProperty(int id) const {
        const auto it = itemProperties_.find(id);
        return it == itemProperties_.end() ? 0 : it->second;
    }

private:
    std::map<int, int> itemProperties_;
};
