#pragma once
// SANE's test backend as the only scanner a test process sees. SANE reads its configuration
// once, at the first use in a process, so a test program registers this before its tests run:
//
//     const bool registered = mediatest::UseSaneTestDevice();   // in one test file
//
// SANE_CONFIG_DIR then points at a folder of the test's own whose dll.conf names only "test"
// and whose test.conf gives two devices ("test:0", "test:1") drawing the "Color pattern"
// picture, resolutions from 25 to 1200 dpi in steps of 25 (so 90 dpi becomes 100), and a scan
// area of 0 to 200 mm with 80 x 100 mm chosen.

namespace mediatest {

// Registers the GoogleTest environment that writes the folder; true.
bool UseSaneTestDevice();

}  // namespace mediatest
