// Store operations one by one, and the save of a large module.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "null_host.hpp"

using namespace gamelayer;

namespace {

// The start-up module and the store alone.
Runtime& store_runtime() {
    // Built on first use and shared by the benchmarks here until the process ends, so what one
    // writes is still there for the next. Because a module is named, new_runtime loads it after
    // start() and does not call main_initialize.
    static Runtime* rt = bench::new_runtime({"script/game_module_fun"});
    return *rt;
}

}  // namespace

static void BM_StoreSetSubData(benchmark::State& state) {
    Runtime& rt = store_runtime();
    const Value set = rt.lookup("gdtolvik.set_sub_data");
    double i = 0;
    for (auto _ : state) {
        set.function()->call(rt, {Value("event"), Value("msg.finish"), Value(1), Value("value_1"), Value(i)});
        i += 1;
    }
}
BENCHMARK(BM_StoreSetSubData);

static void BM_StoreGetSubData(benchmark::State& state) {
    Runtime& rt = store_runtime();
    rt.call("gdtolvik.set_sub_data", {Value("event"), Value("msg_finish"), Value(1), Value("value_1"), Value(280)});
    const Value get = rt.lookup("gdtolvik.get_sub_data");
    // The arguments are built once, while BM_StoreSetSubData builds its list on every pass to
    // change the number; the two times therefore differ by more than the store's own work.
    const Values args{Value("event"), Value("msg.finish"), Value(1), Value("value_1")};
    for (auto _ : state) benchmark::DoNotOptimize(get.function()->call(rt, args));
}
BENCHMARK(BM_StoreGetSubData);

// A module of 10,000 records of five fields each, saved to a temporary file.
static void BM_StoreSaveModule(benchmark::State& state) {
    Runtime& rt = store_runtime();
    const Value set = rt.lookup("gdtolvik.set_sub_data");
    // The library may run this function several times to settle its iteration count, and the store
    // outlives each run, so the module is emptied before it is filled.
    rt.call("gdtolvik.clear_module", {Value("bench")});
    for (int id = 1; id <= 10000; ++id) {
        set.function()->call(rt, {Value("bench"), Value("records"), Value(id), Value("level"), Value(id % 100)});
        // Most rates are fractions with many digits, which the save has to write out: id 1 gives
        // 0.142857..., while id 7 gives exactly 1.
        set.function()->call(rt, {Value("bench"), Value("records"), Value(id), Value("rate"), Value(id / 7.0)});
        // The quotes inside the name, as in record "5" for id 5, make the save handle characters
        // that need escaping.
        set.function()->call(rt, {Value("bench"), Value("records"), Value(id), Value("name"), Value("record \"" + std::to_string(id) + "\"")});
        set.function()->call(rt, {Value("bench"), Value("records"), Value(id), Value("flag"), Value(true)});
        set.function()->call(rt, {Value("bench"), Value("records"), Value(id), Value("pos.x"), Value(id * 3)});
    }
    const std::string path = (std::filesystem::temp_directory_path() / "gamelayer-bench-store.tbl").string();
    const Values args{Value("bench"), Value(path)};
    const Value save = rt.lookup("gdtolvik.save_module");
    for (auto _ : state) save.function()->call(rt, args);
    std::error_code ec;
    // Read after the loop, so it is the size of the last save. The forms taking an error code do
    // not throw when the file cannot be measured or removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_StoreSaveModule)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
