// Host calls by name and store operations over the started layer.
#include <benchmark/benchmark.h>

#include "null_host.hpp"

using namespace gamelayer;

namespace {

// Times calls into one layer that is started once, on first use, and shared by the benchmarks that
// go through started(), so start-up stays outside the timed loops. That runtime is kept until the
// process ends, and what BM_StoreWriteRead puts in the store stays there. BM_TableGetText needs no
// runtime and works on a table of its own.
Runtime& started() {
    static Runtime* rt = bench::new_runtime();
    return *rt;
}

}  // namespace

static void BM_CallByName(benchmark::State& state) {
    Runtime& rt = started();
    const Values args{Value(5)};
    for (auto _ : state) benchmark::DoNotOptimize(rt.call("init_table_safely", args));
}
BENCHMARK(BM_CallByName);

static void BM_CallDottedName(benchmark::State& state) {
    Runtime& rt = started();
    // A layer without the store is reported as an error with its reason, and the return keeps the
    // timed loop from being entered.
    if (!rt.lookup("gdtolvik.get_data").is_function()) {
        state.SkipWithError("the store is not loaded");
        return;
    }
    const Values args{Value("hero"), Value("level")};
    for (auto _ : state) benchmark::DoNotOptimize(rt.call("gdtolvik.get_data", args));
}
BENCHMARK(BM_CallDottedName);

// The host's call of a content function by its dotted name, and through a resolved handle.
static void BM_CallTeamRewardExp(benchmark::State& state) {
    Runtime& rt = started();
    const Values args{Value(3), Value(1000)};
    for (auto _ : state) benchmark::DoNotOptimize(rt.call("gdGame.getTeamRewardExp", args));
}
BENCHMARK(BM_CallTeamRewardExp);

static void BM_CallTeamRewardExpResolved(benchmark::State& state) {
    Runtime& rt = started();
    // The name is resolved once, before the loop. The arguments match those of
    // BM_CallTeamRewardExp, so the difference between the two times is the cost of finding the
    // function by its name.
    Runtime::Resolved handle = rt.resolve("gdGame.getTeamRewardExp");
    const Values args{Value(3), Value(1000)};
    for (auto _ : state) benchmark::DoNotOptimize(rt.call(handle, args));
}
BENCHMARK(BM_CallTeamRewardExpResolved);

static void BM_StoreWriteRead(benchmark::State& state) {
    Runtime& rt = started();
    if (!rt.lookup("gdtolvik.set_sub_data").is_function()) {
        state.SkipWithError("the store is not loaded");
        return;
    }
    const Value set = rt.lookup("gdtolvik.set_sub_data"), get = rt.lookup("gdtolvik.get_sub_data");
    double i = 0;
    for (auto _ : state) {
        // The number grows by one each pass while the path stays the same. Building both argument
        // lists is part of the measured time.
        set.function()->call(rt, {Value("event"), Value("msg.finish"), Value(1), Value("value_1"), Value(i)});
        benchmark::DoNotOptimize(get.function()->call(rt, {Value("event"), Value("msg.finish"), Value(1), Value("value_1")}));
        i += 1;
    }
}
BENCHMARK(BM_StoreWriteRead);

static void BM_TableGetText(benchmark::State& state) {
    TableRef t = Table::make();
    for (int i = 0; i < 64; ++i) t->set(Value("key" + std::to_string(i)), Value(i));
    // Made outside the loop so that building the text is not timed; key37 is one of key0 to key63,
    // so the lookup finds it.
    const Value key("key37");
    for (auto _ : state) benchmark::DoNotOptimize(t->get(key));
}
BENCHMARK(BM_TableGetText);

BENCHMARK_MAIN();
