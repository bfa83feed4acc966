#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
  return fs::temp_directory_path() / ("cw-store-bench-" + std::to_string(getpid()));
}

// What a frame that changed one value costs at its end: one key through a full transaction.
void BM_StoreSetIntCommit(benchmark::State& state) {
  fs::path folder = BenchFolder();
  {
    auto store = cw::SettingsStore::Open(cw::SettingsStore::FileIn(folder.string()));
    if (!store) {
      state.SkipWithError("cannot open a store in the temporary folder");
      return;
    }
    int lap = 0;
    for (auto _ : state) {
      store->SetInt("race.lap", ++lap);
      if (!store->Commit()) {
        state.SkipWithError("commit failed");
        break;
      }
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_StoreSetIntCommit)->MinTime(0.2);

void BM_StoreGetInt(benchmark::State& state) {
  auto store = cw::SettingsStore::InMemory();
  // A save of realistic size, so the lookup walks a tree of some depth.
  for (int i = 0; i < 500; ++i) store->SetInt("career.track" + std::to_string(i) + ".best", i);
  const std::string key = "career.track250.best";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_StoreGetInt)->MinTime(0.2);

}  // namespace
