// Lists of 10,000 entries in the controls that hold them, as the settings fill them (the whole
// text at once), as code fills them (line by line, with and without an update bracket), and as
// the program reads them back (line by line, and the whole text for the settings file). An
// entry is an e-mail target line of about 70 bytes, so the list's text is about 700 KB.
// Baseline in the same run: the list's text turned into the toolkit's text and back once.
// "ratio" is an operation's time over the baseline's.

#include "bench/BenchSupport.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ValueListEditor.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdio>
#include <functional>

namespace {

constexpr int kEntries = 10000;

AnsiString Entry(int i) {
    char line[128];
    std::snprintf(line, sizeof line, "toname=Person %05d | toemail=person%05d@example.com | message= |", i, i);
    return line;
}

const TStringList& Entries() {
    static TStringList list;
    if (list.Count() == 0)
        for (int i = 0; i < kEntries; ++i) list.Add(Entry(i));
    return list;
}

const AnsiString& EntriesText() {
    static const AnsiString text = Entries().Text();
    return text;
}

void Baseline() {
    const QString wide = QString::fromUtf8(EntriesText().c_str(), qsizetype(EntriesText().Length()));
    benchmark::DoNotOptimize(wide.toUtf8());
}

// A form holding one control of each kind, made and freed around each measured step.
struct Holder {
    TForm* form = CreateComponent<TForm>(Application);
    template <class T>
    T* Make() {
        auto* c = new T(form);
        c->SetParent(form);
        return c;
    }
    ~Holder() { form->Free(); }
};

void Measure(benchmark::State& state, const std::function<void(Holder&)>& prepare,
             const std::function<void(Holder&)>& step) {
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds(Baseline);
        Holder h;
        prepare(h);
        work += bench::Seconds([&] { step(h); });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["seconds"] = work / double(state.iterations());
}

TMemo* g_memo = nullptr;

void MakeMemo(Holder& h) { g_memo = h.Make<TMemo>(); }
void FillMemo(Holder& h) {
    MakeMemo(h);
    g_memo->Lines()->SetText(EntriesText());
}

void BM_MemoSetText(benchmark::State& state) {
    Measure(state, MakeMemo, [](Holder&) { g_memo->Lines()->SetText(EntriesText()); });
}

void BM_MemoAssign(benchmark::State& state) {
    Measure(state, MakeMemo, [](Holder&) { g_memo->Lines()->Assign(const_cast<TStringList*>(&Entries())); });
}

void BM_MemoAddInUpdate(benchmark::State& state) {
    Measure(state, MakeMemo, [](Holder&) {
        TStrings* lines = g_memo->Lines();
        lines->BeginUpdate();
        for (int i = 0; i < kEntries; ++i) lines->Add(Entries().Strings(i));
        lines->EndUpdate();
    });
}

// A log that grows a line at a time.
void BM_MemoAddOneByOne(benchmark::State& state) {
    Measure(state, MakeMemo, [](Holder&) {
        for (int i = 0; i < kEntries; ++i) g_memo->Lines()->Add(Entries().Strings(i));
    });
}

// Trimming every line in place, as the favourite folders are tidied.
void BM_MemoPutEach(benchmark::State& state) {
    Measure(state, FillMemo, [](Holder&) {
        TStrings* lines = g_memo->Lines();
        for (int i = 0; i < lines->Count(); ++i) lines->SetString(i, lines->Strings(i) + " ");
    });
}

// A menu built from the lines, then the text for the settings file.
void BM_MemoReadBack(benchmark::State& state) {
    Measure(state, FillMemo, [](Holder&) {
        TStrings* lines = g_memo->Lines();
        size_t bytes = 0;
        for (int i = 0; i < lines->Count(); ++i) bytes += size_t(lines->Strings(i).Length());
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(lines->Text());
    });
}

TListBox* g_list = nullptr;

void BM_ListBoxAddOneByOne(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_list = h.Make<TListBox>(); },
            [](Holder&) {
                for (int i = 0; i < kEntries; ++i) g_list->Items()->Add(Entries().Strings(i));
            });
}

void BM_ListBoxSetText(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_list = h.Make<TListBox>(); },
            [](Holder&) { g_list->Items()->SetText(EntriesText()); });
}

TComboBox* g_combo = nullptr;

void BM_ComboAddOneByOne(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_combo = h.Make<TComboBox>(); },
            [](Holder&) {
                for (int i = 0; i < kEntries; ++i) g_combo->Items()->Add(Entries().Strings(i));
            });
}

void BM_ComboSetText(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_combo = h.Make<TComboBox>(); },
            [](Holder&) { g_combo->Items()->SetText(EntriesText()); });
}

TValueListEditor* g_values = nullptr;

void BM_ValueListAddOneByOne(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_values = h.Make<TValueListEditor>(); },
            [](Holder&) {
                for (int i = 0; i < kEntries; ++i) g_values->Strings()->Add("key" + AnsiString(i) + "=value");
            });
}

void BM_ValueListSetText(benchmark::State& state) {
    Measure(state, [](Holder& h) { g_values = h.Make<TValueListEditor>(); },
            [](Holder&) {
                AnsiString text;
                for (int i = 0; i < kEntries; ++i) text += "key" + AnsiString(i) + "=value\r\n";
                g_values->Strings()->SetText(text);
            });
}

}  // namespace

BENCHMARK(BM_MemoSetText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoAssign)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoAddInUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoAddOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoPutEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoReadBack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListBoxAddOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListBoxSetText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ComboAddOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ComboSetText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ValueListAddOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ValueListSetText)->Unit(benchmark::kMillisecond)->Iterations(3);
