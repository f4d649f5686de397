// Start-up and reload over the shipped content.
#include <benchmark/benchmark.h>

#include <memory>

#include "null_host.hpp"

using namespace gamelayer;

// Times a whole start-up, where each pass builds, starts and destroys its own runtime, and a
// reload, where one runtime made before the loop is reloaded over and over, so each reload begins
// from the state the last one left.
static void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const std::unique_ptr<Runtime> rt(bench::new_runtime());  // started and, at the end, destroyed
        benchmark::DoNotOptimize(rt->globals().size());
    }
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

static void BM_Reload(benchmark::State& state) {
    const std::unique_ptr<Runtime> rt(bench::new_runtime());
    for (auto _ : state) rt->call("reload_client_data");
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
