// Module-text reading throughput on generated item rows.
#include <benchmark/benchmark.h>

#include "reader/module_text.hpp"
#include "item_rows.hpp"
#include "null_host.hpp"

using namespace gamelayer;

// Times the reader on generated item rows: two benchmarks run the text in a new runtime on each
// pass, and the third only parses it. The text is made before the loop, so generating it is not
// timed, and its size times the iterations gives the throughput. The memory peak belongs to the
// whole process, so a benchmark can report a peak that an earlier one reached.
static void BM_ReadItemRows(benchmark::State& state) {
    const std::string text = bench::item_rows_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new runtime per pass keeps the rows of the last pass out of this one; making and
        // destroying it is timed too.
        Runtime rt;
        run_module_text(rt, text, "items.tbl");
        benchmark::DoNotOptimize(rt.global("gdItems").table()->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    // Counted in units of 1e6 bytes, whereas peak_MB divides kilobytes by 1024.
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_ReadItemRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows with a description and a name of their own in every row.
static void BM_ReadItemRowsUniqueTexts(benchmark::State& state) {
    const std::string text = bench::item_rows_text(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        Runtime rt;
        run_module_text(rt, text, "items.tbl");
        benchmark::DoNotOptimize(rt.global("gdItems").table()->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_ReadItemRowsUniqueTexts)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reading alone (no run): the syntax pass that guards every load.
static void BM_ReadOnly(benchmark::State& state) {
    const std::string text = bench::item_rows_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Nothing is executed, so no runtime is needed; DoNotOptimize keeps the otherwise unused
        // result from being optimized away.
        ProgramPtr p = read_module_text(text, "items.tbl");
        benchmark::DoNotOptimize(p.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
