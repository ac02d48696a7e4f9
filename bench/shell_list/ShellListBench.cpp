// Filling the shell list from a folder of 5,000 screenshot files, as the browser shows it
// (thumbnail view, the browser's mask, an item filter, a comparison by date with folders in
// front), until its items are ready and sorted. Baseline in the same run: a bare walk of the
// same folder with one stat per file. "ratio" is the fill's time over the walk's (goal: 2 at
// most).

#include "bench/BenchSupport.h"
#include "platform/core/FileMask.h"
#include "platform/core/StrUtils.h"
#include "platform/system/FileTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/JamShellList.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kFiles = 5000;
const char* const kMask = "*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.tif;*.tiff;*.pcx;*.bmp;*.emf;*.wbmp;*.pxm;*.ppm;*.pgm;"
                          "*.pbm;*.tga;*.jp2;*.j2k;*.jpc;*.j2c;*.pdf";

// Screenshots with their object files beside some of them, write times in shuffled order.
std::string MakeFolder() {
    const std::string folder = bench::ScratchFolder("bench-shell-list");
    if (folder.empty()) return folder;
    std::vector<int> order(kFiles);
    for (int i = 0; i < kFiles; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = folder + "/Screenshot " + std::to_string(100000 + i) + (i % 3 ? ".png" : ".jpg");
        std::ofstream(name) << std::string(200 + i % 50, 'x');
        const timespec t[2] = {{1700000000 + order[size_t(i)] * 60, 0}, {1700000000 + order[size_t(i)] * 60, 0}};
        utimensat(AT_FDCWD, name.c_str(), t, 0);
        if (i % 10 == 0) std::ofstream(name + ".objects") << "o";
    }
    std::filesystem::create_directory(folder + "/OLDER");
    return folder;
}

void BM_FillFolder(benchmark::State& state) {
    const std::string folder = MakeFolder();
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    TForm* form = CreateComponent<TForm>(Application);
    auto* list = new TJamShellList(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 200, 600);
    list->SetViewStyle(vsIcon);
    list->SetThumbnails(true);
    list->SetShowParentFolder(true);
    list->SetFilter(kMask);
    list->OnAddItem = TJamAddItemEvent::FromFunction([](TObject*, const TJamShellListItem* item, bool& canAdd) {
        const AnsiString ext = AnsiLowerCase(ExtractFileExt(item->Caption()));
        canAdd = item->IsFolder() || ext == ".png" || ext == ".jpg";
    });
    list->OnCompare = TJamCompareEvent::FromFunction(
        [](TObject*, const TJamShellListItem* a, const TJamShellListItem* b, int, int& compare) {
            if (a->IsFolder() != b->IsFolder()) {
                compare = a->IsFolder() ? -1 : 1;
                return;
            }
            const uint64_t ta = FileTimeToUInt64(a->LastWriteTime()), tb = FileTimeToUInt64(b->LastWriteTime());
            compare = ta < tb ? -1 : ta > tb ? 1 : 0;
        });
    list->SetPath(folder.c_str());

    // The same walk without the list: names through the same mask, one stat each.
    const TFileMask png("*.png"), jpg("*.jpg");
    double base = 0, work = 0;
    size_t walked = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] {
            std::vector<std::pair<std::string, struct stat>> entries;
            if (DIR* dir = opendir(folder.c_str())) {
                while (const dirent* e = readdir(dir)) {
                    if (e->d_name[0] == '.') continue;
                    struct stat st {};
                    const std::string full = folder + "/" + e->d_name;
                    if (stat(full.c_str(), &st) == 0) entries.emplace_back(e->d_name, st);
                }
                closedir(dir);
            }
            walked = entries.size();
            benchmark::DoNotOptimize(entries.data());
        });
        work += bench::Seconds([&] { list->FullRefresh(); });
    }
    if (list->ItemCount() != kFiles + 2) state.SkipWithError("the list did not show every screenshot");
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["fill_ms"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["walk_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    state.counters["entries"] = double(walked);
    form->Free();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FillFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
