// Stream costs as ratios to a plain baseline timed in the same iterations:
//  - an object stream is read field by field (4-byte reads) through the decompression
//    stream; baseline: inflate the whole block at once and copy the fields out of memory;
//  - the same fields written through the compression stream; baseline: one-shot compress;
//  - records are written in small pieces to a memory stream; baseline: std::vector append.
#include "platform/core/Streams.h"
#include "platform/core/ZStreams.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Records(size_t count)
{
    std::vector<uint8_t> plain(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = uint32_t(i * 2654435761u) >> (i % 24);  // compressible but not trivial
        std::memcpy(&plain[i * 4], &v, 4);
    }
    return plain;
}

void BM_FieldReadsThroughDecompressionStream(benchmark::State& state)
{
    const size_t fields = size_t(state.range(0));
    const std::vector<uint8_t> packed = ZCompressBuf(Records(fields).data(), fields * 4);
    TMemoryStream source;
    source.WriteBuffer(packed.data(), int32_t(packed.size()));
    double baseline = 0, measured = 0;
    uint32_t sink = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::vector<uint8_t> all = ZDecompressBuf(packed.data(), packed.size());
        for (size_t i = 0; i < fields; ++i) {
            uint32_t v;
            std::memcpy(&v, &all[i * 4], 4);
            sink += v;
        }
        auto t1 = Clock::now();
        source.SetPosition(0);
        TDecompressionStream z(&source);
        for (size_t i = 0; i < fields; ++i) {
            uint32_t v;
            z.ReadBuffer(&v, 4);
            sink += v;
        }
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["ratio_to_one_shot"] = measured / baseline;
}
BENCHMARK(BM_FieldReadsThroughDecompressionStream)->Arg(1 << 10)->Arg(1 << 18);

void BM_FieldWritesThroughCompressionStream(benchmark::State& state)
{
    const size_t fields = size_t(state.range(0));
    const std::vector<uint8_t> plain = Records(fields);
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::vector<uint8_t> packed = ZCompressBuf(plain.data(), plain.size());
        benchmark::DoNotOptimize(packed.data());
        auto t1 = Clock::now();
        TMemoryStream dest;
        {
            TCompressionStream z(clDefault, &dest);
            for (size_t i = 0; i < fields; ++i) z.WriteBuffer(&plain[i * 4], 4);
        }
        benchmark::DoNotOptimize(dest.Memory());
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_one_shot"] = measured / baseline;
}
BENCHMARK(BM_FieldWritesThroughCompressionStream)->Arg(1 << 10)->Arg(1 << 18);

void BM_SmallWritesToMemoryStream(benchmark::State& state)
{
    const size_t writes = size_t(state.range(0));
    const uint8_t piece[6] = {1, 2, 3, 4, 5, 6};
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::vector<uint8_t> v;
        for (size_t i = 0; i < writes; ++i) v.insert(v.end(), piece, piece + sizeof piece);
        benchmark::DoNotOptimize(v.data());
        auto t1 = Clock::now();
        TMemoryStream m;
        for (size_t i = 0; i < writes; ++i) m.WriteBuffer(piece, int32_t(sizeof piece));
        benchmark::DoNotOptimize(m.Memory());
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_vector"] = measured / baseline;
}
BENCHMARK(BM_SmallWritesToMemoryStream)->Arg(1 << 16);

}  // namespace

BENCHMARK_MAIN();
