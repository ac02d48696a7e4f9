// Settings file costs as ratios to moving the same bytes raw, timed in the same iterations:
//  - load: the store reads and parses a settings file of 2,000 keys in 20 sections;
//    baseline: read the file's bytes into memory;
//  - save: the store formats and writes that file; baseline: write the same bytes.
// The same for the sizes users reach (10,000 entries): a list of 10,000 e-mail targets in one
// value (about 700 KB), 10,000 keys in one section and 10,000 sections, each written in the
// reverse of the store's order (a file edited by hand or by another program); and a string
// list of 10,000 lines stored as keys and read back (baseline: copying the lines).
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"

#include "platform/core/Streams.h"
#include "platform/core/Strings.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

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

constexpr int kEntries = 10000;

std::string Target(int i) {
    char line[128];
    std::snprintf(line, sizeof line, "toname=Person %05d | toemail=person%05d@example.com | message= |", i, i);
    return line;
}

// The e-mail targets as the options' memo keeps them: one value, a line each.
void FillLongList(TrsStorage& store) {
    std::string lines;
    for (int i = 0; i < kEntries; ++i) lines += Target(i) + "\r\n";
    store.WriteString("\\OptionsForm.rsPropSaver2\\MemoSendTo.Lines", AnsiString(lines));
}

// Text as another writer left it: keys or sections in the reverse of the store's order.
std::string ReversedKeys() {
    std::string text = "[Lists]\r\n";
    for (int i = kEntries - 1; i >= 0; --i) text += "Key" + std::to_string(100000 + i) + "=\"" + Target(i) + "\"\r\n";
    return text;
}

std::string ReversedSections() {
    std::string text;
    for (int i = kEntries - 1; i >= 0; --i)
        text += "[Section" + std::to_string(100000 + i) + "]\r\nKey=\"" + Target(i) + "\"\r\n";
    return text;
}

struct Setup {
    explicit Setup(void (*fill)(TrsStorage&) = Fill, const std::string& text = std::string())
        : path(TempPath("settings.ini")), rawPath(TempPath("raw.ini")) {
        ini.SetFileDir(fdCustom);
        ini.SetOptions(TrsStreamDataOptions());
        ini.SetFileName(path.c_str());
        store.SetStorageData(&ini);
        if (text.empty()) {
            fill(store);
            store.Save();
        } else {
            WriteRaw(path, text);
        }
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

void Load(benchmark::State& state, Setup& s, int keys) {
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
    if (s.store.KeyItemCount() != keys) state.SkipWithError("the file did not load whole");
    state.counters["bytes"] = double(s.bytes.size());
    state.counters["ratio_to_raw_read"] = measured / baseline;
}

void Save(benchmark::State& state, Setup& s) {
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

void BM_SettingsLoad(benchmark::State& state) {
    Setup s;
    Load(state, s, 2000);
}
BENCHMARK(BM_SettingsLoad);

void BM_SettingsSave(benchmark::State& state) {
    Setup s;
    Save(state, s);
}
BENCHMARK(BM_SettingsSave);

void BM_LongListLoad(benchmark::State& state) {
    Setup s(FillLongList);
    Load(state, s, 1);
}
BENCHMARK(BM_LongListLoad)->Unit(benchmark::kMillisecond);

void BM_LongListSave(benchmark::State& state) {
    Setup s(FillLongList);
    Save(state, s);
}
BENCHMARK(BM_LongListSave)->Unit(benchmark::kMillisecond);

void BM_ReversedKeysLoad(benchmark::State& state) {
    Setup s(nullptr, ReversedKeys());
    Load(state, s, kEntries);
}
BENCHMARK(BM_ReversedKeysLoad)->Unit(benchmark::kMillisecond);

void BM_ReversedSectionsLoad(benchmark::State& state) {
    Setup s(nullptr, ReversedSections());
    Load(state, s, kEntries);
}
BENCHMARK(BM_ReversedSectionsLoad)->Unit(benchmark::kMillisecond);

void BM_StringListKeys(benchmark::State& state) {
    TStringList lines, back;
    for (int i = 0; i < kEntries; ++i) lines.Add(AnsiString(Target(i)));
    TrsStorage store{nullptr};
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        store.ClearAll();
        auto t0 = Clock::now();
        std::vector<std::string> copy;
        for (int i = 0; i < lines.Count(); ++i) copy.push_back(lines.Strings(i).str());
        benchmark::DoNotOptimize(copy.data());
        auto t1 = Clock::now();
        store.WriteStrings("\\Lists\\Recent", &lines);
        store.ReadStrings("\\Lists\\Recent", &back);
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    if (back.Count() != kEntries) state.SkipWithError("the lines did not come back whole");
    state.counters["ratio_to_copy"] = measured / baseline;
}
BENCHMARK(BM_StringListKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
