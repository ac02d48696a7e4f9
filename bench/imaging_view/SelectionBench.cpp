// The view's selection tools on a 3840 x 2160 picture, each beside its baseline in the same
// run ("ratio" is the tool's time over the baseline's):
// - the magic wand, global and exclusive (4-connected), against one plain pass that reads
//   every pixel and compares it with the seed colour;
// - one step of the marching outline around a selection of half the picture at 100 %, against
//   a full repaint of the same view without a selection.

#include "ViewBench.h"
#include "platform/imaging/IEVectorize.h"

#include <cmath>
#include <cstdlib>

// Named apart from the repaint benchmark's file-local names: the two may share a unity batch.
namespace selection_bench {

using namespace viewbench;

// A desktop-like picture: a plain background with windows of other colours, their title
// bars, and text-like specks, so the wand's region has many holes and edges.
void FillDesktop(TIEBitmap* b) {
    b->Allocate(kImageW, kImageH);
    b->Fill(RGB(58, 110, 165));
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, int(seed >> 8); };
    for (int w = 0; w < 40; ++w) {
        const int x = next() % (kImageW - 400), y = next() % (kImageH - 300);
        const int width = 200 + next() % 600, height = 150 + next() % 400;
        b->FillRect(x, y, std::min(x + width, kImageW - 1), std::min(y + height, kImageH - 1), RGB(240, 240, 240));
        b->FillRect(x, y, std::min(x + width, kImageW - 1), std::min(y + 24, kImageH - 1), RGB(0, 84, 166));
    }
    for (int s = 0; s < 200000; ++s) {
        const int x = next() % kImageW, y = next() % kImageH;
        b->SetPixels(x, y, TRGB{20, 20, 20});
    }
}

int g_plainMatches = 0;

// The baseline: every pixel read and compared with the seed colour.
void PlainPass(const TIEBitmap* b, TRGB ref, int tolerance) {
    int matches = 0;
    for (int y = 0; y < b->Height(); ++y) {
        const uint8_t* p = b->Scanline(y);
        for (int x = 0; x < b->Width(); ++x, p += 3)
            matches += std::abs(p[0] - ref.b) <= tolerance && std::abs(p[1] - ref.g) <= tolerance &&
                       std::abs(p[2] - ref.r) <= tolerance;
    }
    g_plainMatches = matches;
}

void Wand(benchmark::State& state, bool global) {
    TIEBitmap picture;
    FillDesktop(&picture);
    const TRGB ref = picture.GetPixels(5, 5);
    TIEMask mask;
    double base = 0, work = 0;
    for (auto _ : state) {
        base += Seconds([&] { PlainPass(&picture, ref, 15); });
        work += Seconds([&] { MakeMagicWandMask(&picture, 5, 5, false, 15, global, &mask); });
    }
    benchmark::DoNotOptimize(g_plainMatches);
    ReportRatio(state, work, base, "wand");
}

void BM_MagicWandGlobal(benchmark::State& state) { Wand(state, true); }
void BM_MagicWandExclusive(benchmark::State& state) { Wand(state, false); }
BENCHMARK(BM_MagicWandGlobal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWandExclusive)->Unit(benchmark::kMillisecond);

TCountingView* ShowView(TForm*& form) {
    auto* view = MakeView<TCountingView>(form);
    FillDesktop(view->IEBitmap());
    view->ImageChange();
    view->SetViewXY(400, 300);
    form->Show();
    Application->ProcessMessages();
    view->Update();
    return view;
}

void BM_MarchingOutlineStep(benchmark::State& state) {
    TForm *plainForm = nullptr, *antsForm = nullptr;
    TCountingView* plain = ShowView(plainForm);
    TCountingView* ants = ShowView(antsForm);
    // Half the picture's area, centred.
    const int w = int(kImageW / std::sqrt(2.0)), h = int(kImageH / std::sqrt(2.0));
    ants->SetSelectionBase(iesbBitmap);
    ants->Select((kImageW - w) / 2, (kImageH - h) / 2, (kImageW + w) / 2, (kImageH + h) / 2);
    ants->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
    ants->Update();
    Application->ProcessMessages();
    ants->StepSelectionAnimation();  // the band is found once per selection and view
    const int antsBefore = ants->paints;
    double base = 0, work = 0;
    for (auto _ : state) {
        base += Seconds([&] { plain->Update(); });
        work += Seconds([&] { ants->StepSelectionAnimation(); });
    }
    if (ants->paints == antsBefore) state.SkipWithError("the outline did not repaint");
    ReportRatio(state, work, base, "step");
    plainForm->Hide();
    antsForm->Hide();
    plainForm->Free();
    antsForm->Free();
}
BENCHMARK(BM_MarchingOutlineStep)->Unit(benchmark::kMillisecond);

}  // namespace selection_bench
