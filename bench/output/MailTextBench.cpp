// The text of a mail on the window's thread: a target line's message turned into the mail's
// body, the body written back into a target line, and the command-line mailer's arguments,
// for a message of 10,000 lines as a ratio to one of 1,000 lines (10 where the work grows
// with the text; 100 where it grows with its square).
#include "bench/BenchSupport.h"
#include "output/EmailTarget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Lines(int count, const char* lineEnd) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Line " + std::to_string(i) + " of what the screenshot shows, and why" + lineEnd;
    return text;
}

void Compare(benchmark::State& state, const std::function<void(const std::string&)>& work, const char* lineEnd) {
    const std::string small = Lines(1000, lineEnd), large = Lines(10000, lineEnd);
    bench::Ratio(state, [&] { work(small); }, [&] { work(large); });
}

void BM_MessageOfATargetLine(benchmark::State& state) {
    Compare(state, [](const std::string& m) { benchmark::DoNotOptimize(email::UnescapeMessage(m.c_str())); }, "\\r\\n");
}

void BM_MessageIntoATargetLine(benchmark::State& state) {
    Compare(state, [](const std::string& m) { benchmark::DoNotOptimize(email::EscapeMessage(m.c_str())); }, "\r\n");
}

void BM_MailerArguments(benchmark::State& state) {
    Compare(state,
            [](const std::string& m) {
                email::TMailerValues v;
                v.Body = m.c_str();
                benchmark::DoNotOptimize(email::MailerArguments("sendemail -u %subject% -m %body%", v,
                                                                [](const AnsiString& t) { return t; }));
            },
            "\r\n");
}

}  // namespace

BENCHMARK(BM_MessageOfATargetLine)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MessageIntoATargetLine)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MailerArguments)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
