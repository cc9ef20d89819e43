// What a save costs the frame: KeyValueStore::SaveNow (the old path: the
// transaction and its fsync on the calling thread) against Save (a copy of
// the values handed to the writer thread), on a store file of 20 keys in the
// temp folder. Each iteration changes a value and saves, as the game does.
// Goal: the writer-thread save costs the frame under 0.2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/goal.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"

using namespace platform;

namespace {

constexpr double kFrameGoalUs = 200.0;

struct Store {
    std::string dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<KeyValueStore> store;
    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quellix-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        Log::SetEchoToStderr(false);
        EventStream::SetCapture(false);
        db = Database::Open(DatabaseFile(dir));
        store = std::make_unique<KeyValueStore>(*db);
        for (int i = 0; i < 20; ++i) store->SetInt("KEY_" + std::to_string(i), i);
        store->SaveNow();
    }
    ~Store() {
        store.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveOnTheFrame_OldSynchronous(benchmark::State& state) {
    Store s;
    int n = 0;
    for (auto _ : state) {
        s.store->SetInt("LEVEL", ++n);
        benchmark::DoNotOptimize(s.store->SaveNow());
        Log::Clear();
    }
}
BENCHMARK(BM_SaveOnTheFrame_OldSynchronous)->Unit(benchmark::kMicrosecond);

void BM_SaveOnTheFrame_WriterThread(benchmark::State& state) {
    Store s;
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.store->SetInt("LEVEL", ++n);
        benchmark::DoNotOptimize(s.store->Save());
        s.store->Poll();  // the frame's report of finished commits
        Log::Clear();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    bench::Goals(state).AtMost("us_per_save", us / double(state.iterations()), kFrameGoalUs);
    s.store->Flush();  // after the timed loop
}
BENCHMARK(BM_SaveOnTheFrame_WriterThread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
