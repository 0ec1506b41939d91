#include "engine/core/log.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/pref_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One busy frame: a few dozen keys change, then the frame loop flushes them to a real prefs.json
// (temp file, fsync, rename, folder fsync).
void BM_PrefsSetFlush(benchmark::State& state)
{
    engine::Log::SetQuiet(true);
    const auto folder =
        std::filesystem::temp_directory_path() / ("sandmarch_bench_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const int keyCount = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i) keys.push_back("BENCHKEY" + std::to_string(i));
    {
        engine::PrefStore store(std::make_unique<engine::FilePrefBackend>(folder.string()));
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (const auto& key : keys) store.SetInt(key, round);
            if (!store.Flush()) state.SkipWithError("flush failed");
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSetFlush)->Arg(40)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
