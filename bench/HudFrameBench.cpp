#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/Window.h"
#include "state/GameManager.h"

namespace {

using cw::bench::Percentile;

constexpr int kBlocks = 20;          // each side, taking turns
constexpr int kFramesPerBlock = 30;  // half a second of race

// One frame of Track1 in the window (pump, frame, draw, swap) under the autopilot, with the
// radar and the minimap and without them. The two take turns in blocks of half a second over
// the same stretch of race, so both see alike views; the counters are the medians and 99th
// percentiles in milliseconds and their ratios.
void BM_RaceFrameWithRadarAndMiniMap(benchmark::State& state) {
  cw::bench::WindowRace race;
  if (!race.Open(state, "Track1")) return;
  cw::Engine& engine = race.engine();
  std::vector<cw::GameObject*> hud = {engine.FindPath("Canvas/TopBar/Radar"),
                                      engine.FindPath("Canvas/TopBar/MiniMap"),
                                      engine.FindPath("MiniMap Camera")};
  auto frame = [&] { race.Frame(); };
  for (int i = 0; i < 120; ++i) frame();  // the cars under way, every picture made

  std::vector<double> with, without;
  for (auto _ : state) {
    for (int block = 0; block < 2 * kBlocks; ++block) {
      bool on = block % 2 == 0;
      for (cw::GameObject* o : hud)
        if (o) o->SetActive(on);
      frame();  // the switch itself is not measured
      for (int i = 0; i < kFramesPerBlock; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        (on ? with : without).push_back(took.count());
      }
    }
  }
  double m1 = Percentile(with, 0.5), m0 = Percentile(without, 0.5);
  double p1 = Percentile(with, 0.99), p0 = Percentile(without, 0.99);
  state.counters["with_median_ms"] = m1;
  state.counters["without_median_ms"] = m0;
  state.counters["with_p99_ms"] = p1;
  state.counters["without_p99_ms"] = p0;
  state.counters["median_ratio"] = m1 / m0;
  state.counters["p99_ratio"] = p1 / p0;
}

BENCHMARK(BM_RaceFrameWithRadarAndMiniMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
