#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WindowRace.h"
#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/Window.h"
#include "settings/QualityManager.h"
#include "state/GameManager.h"

namespace {

using cw::bench::Percentile;

constexpr int kRounds = 10;          // each quality, taking turns
constexpr int kFramesPerBlock = 30;  // half a second of a scene
const std::array<const char*, 3> kQualities = {"High", "Medium", "Low"};

// One frame in the window (pump, frame, draw, swap) of a scene at each of the settings screen's
// qualities, chosen as the screen chooses them. The three take turns in blocks of half a second
// over the same stretch, so all see alike views; the counters are each quality's median and 99th
// percentile in milliseconds, and Low's share of High.
void QualityFrames(benchmark::State& state, const char* scene) {
  cw::bench::WindowRace race;
  cw::Prefs::SetString("PlayerName", "Bench");
  cw::Prefs::SetString("InstructionShown", "Done");
  if (!race.Open(state, scene)) return;
  auto frame = [&] { race.Frame(); };
  for (int i = 0; i < 240; ++i) frame();  // past the start, every picture made

  std::array<std::vector<double>, 3> times;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t q = 0; q < kQualities.size(); ++q) {
        cw::QualityManager::Choose(kQualities[q]);
        frame();  // the switch itself is not measured
        for (int i = 0; i < kFramesPerBlock; ++i) {
          auto start = std::chrono::steady_clock::now();
          frame();
          std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
          times[q].push_back(took.count());
        }
      }
    }
  }
  for (std::size_t q = 0; q < kQualities.size(); ++q) {
    state.counters[std::string(kQualities[q]) + "_median_ms"] = Percentile(times[q], 0.5);
    state.counters[std::string(kQualities[q]) + "_p99_ms"] = Percentile(times[q], 0.99);
  }
  state.counters["low_to_high_median"] = Percentile(times[2], 0.5) / Percentile(times[0], 0.5);
  state.counters["low_to_high_p99"] = Percentile(times[2], 0.99) / Percentile(times[0], 0.99);
}

void BM_QualityMenuFrame(benchmark::State& state) {
  QualityFrames(state, "NewMenu");
}

void BM_QualityRaceFrame(benchmark::State& state) {
  QualityFrames(state, "Track1");
}

BENCHMARK(BM_QualityMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QualityRaceFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
