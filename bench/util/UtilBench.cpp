// Utility costs as ratios to a plain baseline timed in the same iterations:
//  - listing a folder of 2000 files with a mask (the collector's inner loop); baseline:
//    readdir + fnmatch with case folding + stat of each match;
//  - the quick existence test of a relative name, which must not touch the disk;
//    baseline: one stat of the same name;
//  - replacing every line end of a text of 10,000 lines (a list as a window's details give it);
//    baseline: copying the text;
//  - the recursive collector over one folder of 50,000 files, every entry kept with the check
//    for equal labels on and no bounds (goal: within a few times the baseline, growing as the
//    files do); baseline: readdir + stat of each entry.
#include "util/HxConfigManager.h"
#include "util/Hxutils.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

class Folder {
public:
    explicit Folder(int files)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/util-bench.XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        for (int i = 0; i < files; ++i)
            std::ofstream(path_ + "/shot" + std::to_string(i) + (i % 2 ? ".png" : ".jpg")) << "x";
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The baseline of a listing: readdir, and a stat of each entry whose name the mask (case folded)
// takes (every entry without one); the entries counted.
size_t ReaddirAndStat(const std::string& folder, const char* mask = nullptr)
{
    size_t found = 0;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* e = readdir(dir)) {
        if (mask && fnmatch(mask, e->d_name, FNM_CASEFOLD) != 0) continue;
        struct stat st {};
        stat((folder + "/" + e->d_name).c_str(), &st);
        ++found;
    }
    closedir(dir);
    return found;
}

void BM_FindFilesWithMask(benchmark::State& state)
{
    Folder folder(int(state.range(0)));
    double baseline = 0, measured = 0;
    size_t found = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        found += ReaddirAndStat(folder.path(), "*.PNG");
        auto t1 = Clock::now();
        found += HX_FindFiles(folder.path() + "/*.PNG").size();
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(found);
    state.counters["ratio_to_readdir_fnmatch"] = measured / baseline;
}
BENCHMARK(BM_FindFilesWithMask)->Arg(2000);

void BM_FileExistsOfARelativeName(benchmark::State& state)
{
    double baseline = 0, measured = 0;
    size_t yes = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            struct stat st {};
            yes += stat("Pictavo.ini", &st) == 0;
        }
        auto t1 = Clock::now();
        for (int i = 0; i < 1000; ++i) yes += HX_FileExists("Pictavo.ini");
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(yes);
    state.counters["ratio_to_stat"] = measured / baseline;
}
BENCHMARK(BM_FileExistsOfARelativeName);

void BM_ReplaceAllInALongText(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "toname=Person " + std::to_string(i) + " | toemail=person" + std::to_string(i) + "@example.com |\r\n";
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
        auto t1 = Clock::now();
        if (HX_ReplaceAll(copy, "\r\n", "\n") != 10000) state.SkipWithError("not every line end was replaced");
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_copy"] = measured / baseline;
}
BENCHMARK(BM_ReplaceAllInALongText)->Unit(benchmark::kMillisecond);

void BM_CollectorOneLargeFolder(benchmark::State& state)
{
    Folder folder(int(state.range(0)));
    double baseline = 0, measured = 0;
    size_t found = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        found += ReaddirAndStat(folder.path());
        auto t1 = Clock::now();
        HxConfigEntryManager m;
        m.SetFileFilter("*.*", false, true);
        m.SetSearchFolders(folder.path());
        m.timeLimit = m.folderLimit = m.itemLimit = 0;
        m.Scan(true);
        found += size_t(m.GetEntryCount());
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(found);
    state.counters["ratio_to_readdir_stat"] = measured / baseline;
    state.counters["scan_ms"] = measured * 1000 / double(state.iterations());
}
BENCHMARK(BM_CollectorOneLargeFolder)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
