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

constexpr int kRounds = 10;          // each of the four ways, taking turns
constexpr int kFramesPerBlock = 30;  // half a second of race

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One frame of the wet night track (NewLevel: blob shadows, lamp flares, the mirroring ground
// and the colour grade) in the window under the autopilot, at quality 3 and 0, each with its
// decoration object on and off. The four take turns in half-second blocks over the same stretch
// of race; the counters are the median frames in milliseconds and what the decoration adds.
void BM_RaceFrameDecorationHighVsLow(benchmark::State& state) {
  cw::bench::WindowRace race;
  if (!race.Open(state, "NewLevel")) return;
  cw::Engine& engine = race.engine();
  cw::Window* window = &race.window();
  cw::GameObject* decoration = engine.FindPath("WetNightTrackDecor");
  auto frame = [&] { race.Frame(); };
  for (int i = 0; i < 120; ++i) frame();

  struct Way {
    int quality;
    bool on;
    std::vector<double> took;
  };
  std::vector<Way> ways = {{3, true, {}}, {3, false, {}}, {0, true, {}}, {0, false, {}}};
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (Way& way : ways) {
        window->SetQuality(way.quality);
        if (decoration) decoration->SetActive(way.on);
        frame();  // the switch itself is not measured
        for (int i = 0; i < kFramesPerBlock; ++i) {
          auto start = std::chrono::steady_clock::now();
          frame();
          std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
          way.took.push_back(d.count());
        }
      }
    }
  }
  double highOn = Median(ways[0].took), highOff = Median(ways[1].took);
  double lowOn = Median(ways[2].took), lowOff = Median(ways[3].took);
  state.counters["high_on_ms"] = highOn;
  state.counters["high_off_ms"] = highOff;
  state.counters["low_on_ms"] = lowOn;
  state.counters["low_off_ms"] = lowOff;
  state.counters["high_decoration_ms"] = highOn - highOff;
  state.counters["low_decoration_ms"] = lowOn - lowOff;
}

BENCHMARK(BM_RaceFrameDecorationHighVsLow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
