#!/usr/bin/env python3
"""Fails when the program's executable loads at start a library that it loads on first use.

Those libraries (GStreamer, exiv2, Qt PrintSupport and the print stack, libcurl, libsodium, FFTW,
SANE, PulseAudio, the image codecs other than libpng) are reached through tables or modules
loaded when a command first needs them; linking one of them again by accident would bring it,
and all it pulls in, back into every start.
"""
import re
import subprocess
import sys

ON_FIRST_USE = ["libgstreamer", "libgstapp", "libgstvideo", "libgstbase", "libexiv2", "libcups",
                "libcurl", "libsodium", "libfftw3", "libsane", "libpulse", "libQt6PrintSupport",
                "libtiff", "libturbojpeg", "libjpeg", "libopenjp2", "libdeflate", "libgif"]


def main(program):
    listed = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    loaded = [line.split()[0] for line in listed.splitlines() if line.strip()]
    found = [name for name in loaded if any(re.match(re.escape(lib) + r"[-.]", name) for lib in ON_FIRST_USE)]
    if found:
        print("loaded at start:", " ".join(found))
        return 1
    print(f"{len(loaded)} libraries at start, none of those loaded on first use")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
