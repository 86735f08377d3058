// The game's start should feel immediate: from the application's construction to the end of
// loading the resource group "Game" from main.pak (the framework's start-up, the groups
// "Init" and "TitleScreen", the string table, the title screen, then every resource of
// "Game" on the loading thread), headless. The goal is under one second.
//
// A first start also decodes every compressed sound into the sound cache of the
// application-data folder; later starts read the cache. Each is measured from a data folder
// in that state. Its own program, since a process holds one application at a time.

#include "bench/BenchGameApp.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Bench::BenchGameApp;

// Starts the game and waits for the loading thread; the application is handed back so that
// its destruction is not measured.
std::unique_ptr<BenchGameApp> StartAndLoad(benchmark::State& state)
{
    auto app = std::make_unique<BenchGameApp>();
    Bench::StartAndLoad(*app, state);
    return app;
}

void BM_StartToGameLoaded(benchmark::State& state)
{
    const bool firstStart = state.range(0) == 1;
    Bench::Folders& folders = Bench::Folders::Get();
    // One start before the measured ones fills the cache that later starts read.
    if (!firstStart)
        StartAndLoad(state);
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            folders.ForgetData();
            state.ResumeTiming();
        }
        std::unique_ptr<BenchGameApp> app = StartAndLoad(state);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToGameLoaded)
    ->ArgName("first_start")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
