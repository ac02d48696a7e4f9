// Resident memory a process gains by playing the capture sound once, the WAV path against
// GStreamer's player of the same file in the same run. Each play runs in a fresh child, so
// neither finds the other's libraries loaded. Without a sound server the WAV path loads
// libpulse-simple, finds no server and stays silent; GStreamer's player is given its
// default output and decodes the file either way.
#include "bench/BenchSupport.h"
#include "platform/system/Sound.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Half a second of a 44.1 kHz stereo 16-bit tone, about the length of a shutter sound.
void WriteCaptureSound(const std::string& path) {
    constexpr uint32_t rate = 44100, frames = rate / 2, bytes = frames * 4;
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 2);
    u32(f, rate);
    u32(f, rate * 4);
    u16(f, 4);
    u16(f, 16);
    f.write("data", 4);
    u32(f, bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const uint16_t v = uint16_t((i * 440 * 2 * 65536 / rate) & 0xFFFF) >> 3;  // a quiet saw
        u16(f, v);
        u16(f, v);
    }
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The growth in KiB of a child that plays once and waits for the end; -1 on failure.
long GrowthInChild(const std::function<void()>& play) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const long before = ResidentKiB();
        play();
        WaitForSounds();
        const long growth = ResidentKiB() - before;
        (void)!write(fds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(fds[1]);
    long growth = -1;
    if (read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

void BM_CaptureSoundResidentGrowth(benchmark::State& state) {
    const std::string folder = bench::ScratchFolder("pictavo-bench-sound");
    const std::string wav = folder + "/capture.wav";
    WriteCaptureSound(wav);
    double gst = 0, played = 0;
    int runs = 0;
    for (auto _ : state) {
        const long base = GrowthInChild([&] { PlaySoundWithGStreamer(wav.c_str(), nullptr); });
        const long now = GrowthInChild([&] { PlaySoundAsync(wav.c_str()); });
        if (base < 0 || now < 0) {
            state.SkipWithError("a child failed");
            break;
        }
        gst += double(base);
        played += double(now);
        ++runs;
    }
    if (runs) {
        state.counters["gstreamer_MiB"] = gst / runs / 1024;
        state.counters["wav_MiB"] = played / runs / 1024;
        state.counters["ratio"] = gst > 0 ? played / gst : 0;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CaptureSoundResidentGrowth)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
