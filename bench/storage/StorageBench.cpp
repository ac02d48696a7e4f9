// Settings file costs as ratios to moving the same bytes raw, timed in the same iterations:
//  - load: the store reads and parses a settings file of 2,000 keys in 20 sections;
//    baseline: read the file's bytes into memory;
//  - save: the store formats and writes that file; baseline: write the same bytes.
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"

#include "platform/core/Streams.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string TempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/pictavo-bench-" + std::to_string(getpid()) + "-" + name;
}

// 20 sections of 100 keys of the kinds the property savers write.
void Fill(TrsStorage& store) {
    for (int s = 0; s < 20; ++s) {
        const AnsiString section = "\\Form" + AnsiString(s) + ".rsPropSaver1\\";
        for (int k = 0; k < 100; ++k) {
            const AnsiString key = section + "Control" + AnsiString(k);
            switch (k % 5) {
            case 0: store.WriteString(key + ".Text", "Some text value " + AnsiString(k)); break;
            case 1: store.WriteInteger(key + ".Position", k * 37); break;
            case 2: store.WriteString(key + ".Checked", k % 2 ? "True" : "False"); break;
            case 3: store.WriteFloat(key + ".Ratio", k / 7.0); break;
            default: store.WriteString(key + ".Items", "line one\r\nline two $\r\n"); break;
            }
        }
    }
}

std::string ReadRaw(const std::string& path) {
    TFileStream in(path.c_str(), fmOpenRead);
    std::string bytes(size_t(in.Size()), '\0');
    in.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    TFileStream out(path.c_str(), fmCreate);
    out.WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

struct Setup {
    Setup() : path(TempPath("settings.ini")), rawPath(TempPath("raw.ini")) {
        ini.SetFileDir(fdCustom);
        ini.SetOptions(TrsStreamDataOptions());
        ini.SetFileName(path.c_str());
        store.SetStorageData(&ini);
        Fill(store);
        store.Save();
        bytes = ReadRaw(path);
    }
    ~Setup() {
        ::unlink(path.c_str());
        ::unlink(rawPath.c_str());
    }
    std::string path, rawPath, bytes;
    TrsIniData ini{nullptr};
    TrsStorage store{nullptr};
};

void BM_SettingsLoad(benchmark::State& state) {
    Setup s;
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string raw = ReadRaw(s.path);
        benchmark::DoNotOptimize(raw.data());
        auto t1 = Clock::now();
        s.store.Load();
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    if (s.store.KeyItemCount() != 2000) state.SkipWithError("the file did not load whole");
    state.counters["bytes"] = double(s.bytes.size());
    state.counters["ratio_to_raw_read"] = measured / baseline;
}
BENCHMARK(BM_SettingsLoad);

void BM_SettingsSave(benchmark::State& state) {
    Setup s;
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        WriteRaw(s.rawPath, s.bytes);
        auto t1 = Clock::now();
        s.store.Save();
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_raw_write"] = measured / baseline;
}
BENCHMARK(BM_SettingsSave);

}  // namespace

BENCHMARK_MAIN();
