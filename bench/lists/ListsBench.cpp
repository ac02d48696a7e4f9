// A settings file whose SendTo list holds 10,000 e-mail targets (about 700 KB) and whose
// favourite folders are 10,000, and a tools file of 10,000 tools, on the program's forms, each
// step as a ratio ("ratio") to the store's own parse of the settings file timed in the same
// iterations:
// - the settings load of start-up (the store, then every form's saver, the lists going into
//   the options' memos);
// - the SendTo menu built from the list, and the Move-to and Go-to menus from the folders;
// - the settings save of the end (the savers, the tools file, then the settings file written);
// - the tools file read and its menu built.
// "seconds" is the step's own time.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "output/ToolsManager.h"
#include "platform/ui/Memo.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "storage/rsStorage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kEntries = 10000;

std::string SettingsText() {
    std::string text = "[OptionsForm.rsPropSaver2]\r\nMemoFavoriteFolders.Lines=text:\"";
    for (int i = 0; i < kEntries; ++i) text += "/home/someone/Pictures/Projects/Folder " + std::to_string(i) + "$0D$0A";
    text += "\"\r\nMemoSendTo.Lines=text:\"";
    for (int i = 0; i < kEntries; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "toname=Person %05d | toemail=person%05d@example.com | message= |$0D$0A", i,
                      i);
        text += line;
    }
    return text + "\"\r\n\r\n";
}

// The tools as the tools editor keeps them, written to the tools file.
void WriteTools(int count) {
    for (int i = 0; i < count; ++i)
        MainForm->ToolsManager->AddManualTool("Tool " + AnsiString(i), "/usr/bin/tool" + AnsiString(i), "", "",
                                              "%file%", "/tmp");
    MainForm->SaveToolsFile();
}

// The program with the settings file read, and with tools tools in its tools file.
void Measure(benchmark::State& state, const std::function<void()>& step, int tools = 0) {
    bench::Forms forms;
    std::string settings = SettingsText();
    WriteFileText((MainForm->ConfigFolder + "Pictavo.ini").str(), settings);
    MainForm->LoadSettings();
    MainForm->LoadPostDisplaySettings();
    if (OptionsForm->MemoSendTo->Lines()->Count() != kEntries) state.SkipWithError("the list did not load whole");
    WriteTools(tools);
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([] { MainForm->rsStorage1->Load(); });
        work += bench::Seconds(step);
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["seconds"] = work / double(state.iterations());
}

void BM_LoadSettings(benchmark::State& state) {
    Measure(state, [] {
        MainForm->LoadSettings();
        MainForm->LoadPostDisplaySettings();
    });
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BuildSendToMenu(benchmark::State& state) {
    Measure(state, [] { MainForm->BuildSendToMenu(); });
}
BENCHMARK(BM_BuildSendToMenu)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveSettings(benchmark::State& state) {
    Measure(state, [] { MainForm->SaveSettings(); }, int(state.range(0)));
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(0)->Arg(kEntries);

void BM_FillMoveToMenu(benchmark::State& state) {
    Measure(state, [] { MainForm->FillMoveToMenu(); });
}
BENCHMARK(BM_FillMoveToMenu)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadTools(benchmark::State& state) {
    Measure(state, [] { MainForm->LoadToolsFile(); }, int(state.range(0)));
}
BENCHMARK(BM_LoadTools)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(kEntries);

}  // namespace
