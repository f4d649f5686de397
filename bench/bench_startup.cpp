// Start-up and reload over the shipped content.
#include <benchmark/benchmark.h>

#include "null_host.hpp"

using namespace gamelayer;

static void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        RuntimeOptions o;
        o.content_dir = GAMELAYER_CONTENT_DIR;
        Runtime rt(o);
        bench::install_null_host(rt);
        rt.start();
        rt.call("main_initialize");
        benchmark::DoNotOptimize(rt.globals().size());
    }
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

static void BM_Reload(benchmark::State& state) {
    RuntimeOptions o;
    o.content_dir = GAMELAYER_CONTENT_DIR;
    Runtime rt(o);
    bench::install_null_host(rt);
    rt.start();
    rt.call("main_initialize");
    for (auto _ : state) rt.call("reload_client_data");
    state.counters["peak_MB"] = bench::peak_memory_mb();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
