// Selecting every file of a large folder in the shell list, as the browser's Ctrl+A does
// (the selection cleared, then each file's path added in one update), and listing the
// selection path by path, as a multi-picture export reads it. Baseline in the same run: a
// full refresh of the same list, which reads the folder and fills the list. "ratio" is the
// select-and-list time over the refresh time; it stays about the same from 2,000 to 20,000
// files when both grow in proportion to the files (it grew a hundredfold when every added
// path counted the selection anew).

#include "bench/BenchSupport.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/JamShellList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void BM_SelectAllAndList(benchmark::State& state) {
    const int files = int(state.range(0));
    const std::string folder = bench::ScratchFolder("bench-browser-select");
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    for (int i = 0; i < files; ++i) std::ofstream(folder + "/Screenshot " + std::to_string(100000 + i) + ".png") << "x";
    std::filesystem::create_directory(folder + "/sub");
    TForm* form = CreateComponent<TForm>(Application);
    auto* list = new TJamShellList(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 300, 600);
    list->SetViewStyle(vsIcon);
    list->SetPath(folder.c_str());

    TStrings* selected = list->SelectedFiles();
    size_t listed = 0;
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { list->FullRefresh(); });
        work += bench::Seconds([&] {
            selected->BeginUpdate();
            selected->Clear();
            for (int i = 0; i < list->ItemCount(); ++i)
                if (!list->IsFolder(i)) selected->Add(list->GetPath(i));
            selected->EndUpdate();
            TStringList names;
            for (int i = 0; i < selected->Count(); ++i) names.Add(selected->Strings(i));
            listed = size_t(names.Count());
        });
        selected->Clear();
    }
    if (listed != size_t(files)) state.SkipWithError("not every file was selected");
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["select_ms"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["refresh_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    form->Free();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SelectAllAndList)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
