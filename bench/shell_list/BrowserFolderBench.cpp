// The browser on the program's forms over a screenshot folder of 50,000 pictures (a tenth
// with their object files beside them), each step as a ratio ("ratio") to the least the step
// must do, timed in the same iterations:
// - a switch into the folder, sorted by modification date and by name, against a bare walk
//   of the folder with one stat per entry (the list must read each file once);
// - the list's own refresh after 1,000 of its files were deleted from outside, and the
//   browser's full refresh after the program's own delete, against the same walk;
// - a change of the sort option (date to name and back) against the same walk;
// - deleting 1,000 selected files to the trash and moving 5,000 into another folder with
//   "Move to", against renaming the same files into another folder;
// - the selection's bookkeeping: the first selected index before a delete with 1,000
//   selected near the end, a try of the pending selection for a file not listed yet, and
//   select-all, against one pass over the list reading each item's path;
// - adding a favourite folder to 10,000 of them (a folder switch does), against reading them.
// Each ratio stays about the same whatever the number of files when the step grows in
// proportion to them; the milliseconds say what the window is held.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/core/SysUtils.h"
#include "platform/system/Trash.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 50000;

std::string ShotName(int i) { return "Screenshot " + std::to_string(100000 + i) + ".png"; }

// Screenshots written in shuffled order of their times, every tenth with its object file,
// and one sub-folder. Made once for the whole run and removed at its end (a few hundred MB).
const std::string& BigFolder() {
    static const std::string folder = [] {
        const std::string f = bench::ScratchFolder("bench-browser-folder");
        if (f.empty()) return f;
        // Its own copy of the name: the handler runs after the statics are gone.
        static const std::string* const made = new std::string(f);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*made, ignored);
        });
        std::vector<int> order(kFiles);
        for (int i = 0; i < kFiles; ++i) order[size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = f + "/" + ShotName(i);
            std::ofstream(name) << "png";
            const timespec t[2] = {{1700000000 + order[size_t(i)] * 60, 0}, {1700000000 + order[size_t(i)] * 60, 0}};
            utimensat(AT_FDCWD, name.c_str(), t, 0);
            if (i % 10 == 0) std::ofstream(name + ".objects") << "o";
        }
        fs::create_directory(f + "/OLDER");
        return f;
    }();
    return folder;
}

// What reading the folder costs at the least.
void BareWalk(const std::string& folder) {
    size_t n = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            struct stat st {};
            if (e->d_name[0] != '.' && stat((folder + "/" + e->d_name).c_str(), &st) == 0) ++n;
        }
        closedir(dir);
    }
    benchmark::DoNotOptimize(n);
}

// Every step-th screenshot's path, count of them, from first.
std::vector<std::string> Spread(const std::string& folder, int count, int first, int step) {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back(folder + "/" + ShotName(first + k * step));
    return out;
}

void MoveAll(const std::vector<std::string>& files, const std::string& to) {
    for (const std::string& f : files) ::rename(f.c_str(), (to + "/" + fs::path(f).filename().string()).c_str());
}

// The program shown, its browser in thumbnails sorted by sort option, in the big folder.
class BrowserForms : public bench::Forms {
public:
    explicit BrowserForms(int sortOption) {
        MainForm->Initialized = true;
        MainForm->BrowserSelectLoads = true;
        // As the options leave it: the list shows every file, the browser's handler filters.
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
        MainForm->JamShellList->SetFilter("");
        OptionsForm->ViewModeComboBox->SetItemIndex(0);
        OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(sortOption);
        MainForm->SetScreenshotPanelMode();
        MainForm->Show();
        Application->ProcessMessages();
        empty_ = bench::ScratchFolder("bench-browser-empty");
        side_ = bench::ScratchFolder("bench-browser-side");
    }
    ~BrowserForms() override {
        fs::remove_all(empty_);
        fs::remove_all(side_);
    }
    TJamShellList* List() const { return MainForm->JamShellList; }
    // Into folder, until the window has shown it.
    void Switch(const std::string& folder) {
        MainForm->SetCurrentScreenshotPath(folder.c_str());
        Application->ProcessMessages();
    }
    bool Listed() const { return List()->ItemCount() >= kFiles; }

    std::string empty_, side_;
};

void Counters(benchmark::State& state, double base, double work) {
    const double n = state.iterations() ? double(state.iterations()) : 1;
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms"] = work * 1000 / n;
    state.counters["base_ms"] = base * 1000 / n;
}

void BM_SwitchIntoFolder(benchmark::State& state) {
    const std::string& folder = BigFolder();
    BrowserForms forms(int(state.range(0)));
    double base = 0, work = 0;
    for (auto _ : state) {
        forms.Switch(forms.empty_);
        base += bench::Seconds([&] { BareWalk(folder); });
        work += bench::Seconds([&] { forms.Switch(folder); });
        if (!forms.Listed()) state.SkipWithError("the folder was not listed");
    }
    Counters(state, base, work);
}
BENCHMARK(BM_SwitchIntoFolder)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg 0: the list's own (automatic) refresh; 1: the browser's full refresh after the
// program's delete.
void BM_RefreshAfterDelete(benchmark::State& state) {
    const std::string& folder = BigFolder();
    BrowserForms forms(0);
    forms.Switch(folder);
    const std::vector<std::string> gone = Spread(folder, 1000, 17, 47);
    double base = 0, work = 0;
    for (auto _ : state) {
        MoveAll(gone, forms.side_);
        base += bench::Seconds([&] { BareWalk(folder); });
        work += bench::Seconds([&] {
            if (state.range(0) == 0) {
                forms.List()->SmartRefresh();
            } else {
                MainForm->FullRefreshPending = true;
                MainForm->LastRedrawTime = 0;
                MainForm->DoRedrawTimer();
            }
            Application->ProcessMessages();
        });
        if (forms.List()->ItemCount() >= kFiles) state.SkipWithError("the deleted files are still listed");
        for (const std::string& f : gone) ::rename((forms.side_ + "/" + fs::path(f).filename().string()).c_str(), f.c_str());
        forms.List()->SmartRefresh();
    }
    Counters(state, base, work);
}
BENCHMARK(BM_RefreshAfterDelete)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChangeSortOption(benchmark::State& state) {
    const std::string& folder = BigFolder();
    BrowserForms forms(0);
    forms.Switch(folder);
    double base = 0, work = 0;
    int option = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { BareWalk(folder); });
        option = option == 0 ? 2 : 0;
        work += bench::Seconds([&] {
            OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(option);
            MainForm->SetScreenshotPanelMode();
            Application->ProcessMessages();
        });
    }
    Counters(state, base, work);
}
BENCHMARK(BM_ChangeSortOption)->Unit(benchmark::kMillisecond)->Iterations(4);

// Arg 0: Delete of 1,000 selected files (to the trash); 1: "Move to" of 5,000 into another
// folder. Both with the refresh that follows them.
void BM_DeleteAndMoveTo(benchmark::State& state) {
    const std::string& folder = BigFolder();
    BrowserForms forms(0);
    forms.Switch(folder);
    const bool moving = state.range(0) == 1;
    const std::vector<std::string> chosen = moving ? Spread(folder, 5000, 3, 9) : Spread(folder, 1000, 5, 43);
    const std::string target = bench::ScratchFolder("bench-browser-target");
    const std::string trash = GetTrashFolder().str();
    const char* sandbox = std::getenv("PICTAVO_TEST_SANDBOX");
    if (!moving && (!sandbox || trash.rfind(sandbox, 0) != 0)) {
        state.SkipWithError("the trash is not the benchmark's own");
        return;
    }
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { MoveAll(chosen, forms.side_); });
        for (const std::string& f : chosen)
            ::rename((forms.side_ + "/" + fs::path(f).filename().string()).c_str(), f.c_str());
        TStrings* selected = forms.List()->SelectedFiles();
        selected->BeginUpdate();
        selected->Clear();
        for (const std::string& f : chosen) selected->Add(f.c_str());
        selected->EndUpdate();
        work += bench::Seconds([&] {
            if (moving) MainForm->MoveScreenshotsToFolder(target.c_str(), true, false, true, 0, "", false, false, false, true);
            else MainForm->MoveScreenshotsToFolder("_delete_", false, false, false, 0, "", false, false, false, true);
            MainForm->LastRedrawTime = 0;
            MainForm->DoRedrawTimer();
            Application->ProcessMessages();
        });
        if (forms.List()->ItemCount() >= kFiles) state.SkipWithError("the files are still listed");
        const std::string from = moving ? target : trash + "/files";
        for (const std::string& f : chosen) ::rename((from + "/" + fs::path(f).filename().string()).c_str(), f.c_str());
        fs::remove_all(trash);
        forms.List()->SmartRefresh();
    }
    fs::remove_all(target);
    Counters(state, base, work);
}
BENCHMARK(BM_DeleteAndMoveTo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// One pass over the list reading each item's path: the least a look at the list costs.
void ReadEveryPath(TJamShellList* list) {
    size_t n = 0;
    for (int i = 0; i < list->ItemCount(); ++i) n += list->GetPath(i).Length();
    benchmark::DoNotOptimize(n);
}

// Arg 0: the first selected index with 1,000 selected near the end; 1: a try of the pending
// selection for a file not listed; 2: select-all.
void BM_SelectionBookkeeping(benchmark::State& state) {
    const std::string& folder = BigFolder();
    BrowserForms forms(2);
    forms.Switch(folder);
    TJamShellList* list = forms.List();
    TStrings* selected = list->SelectedFiles();
    if (state.range(0) == 0) {
        selected->BeginUpdate();
        selected->Clear();
        for (int i = list->ItemCount() - 1000; i < list->ItemCount(); ++i) selected->Add(list->GetPath(i));
        selected->EndUpdate();
    }
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { ReadEveryPath(list); });
        work += bench::Seconds([&] {
            switch (state.range(0)) {
                case 0: MainForm->RememberFirstSelectedIndex(); break;
                case 1:
                    MainForm->RequestFileHighlight((folder + "/not yet there.png").c_str(), true, false, true);
                    MainForm->HighlightPendingFileInBrowser();
                    break;
                default: MainForm->SelectAllFilesInBrowser(); break;
            }
        });
    }
    MainForm->ClearPendingFileForBrowser();
    Counters(state, base, work);
}
BENCHMARK(BM_SelectionBookkeeping)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// A folder switch adds the folder to the favourites (the option is on by default) and builds
// the Move-to and Go-to menus again: with 10,000 favourites, against reading them once.
void BM_AddFavoriteFolder(benchmark::State& state) {
    bench::Forms forms;
    MainForm->Initialized = true;
    TStrings* lines = OptionsForm->MemoFavoriteFolders->Lines();
    AnsiString text;
    for (int i = 0; i < 10000; ++i) text += "/home/user/Pictures/folder " + IntToStr(i) + "\n";
    lines->SetText(text);
    double base = 0, work = 0;
    int n = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { benchmark::DoNotOptimize(lines->Text()); });
        work += bench::Seconds([&] { MainForm->AddFavoriteFolder(("/home/user/new " + IntToStr(n++)).c_str(), -1); });
    }
    Counters(state, base, work);
}
BENCHMARK(BM_AddFavoriteFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
