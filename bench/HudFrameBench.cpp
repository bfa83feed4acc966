#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/window/Window.h"
#include "state/GameManager.h"

namespace {

constexpr int kBlocks = 20;          // each side, taking turns
constexpr int kFramesPerBlock = 30;  // half a second of race

double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// One frame of Track1 in the window (pump, frame, draw, swap) under the autopilot, with the
// radar and the minimap and without them. The two take turns in blocks of half a second over
// the same stretch of race, so both see alike views; the counters are the medians and 99th
// percentiles in milliseconds and their ratios.
void BM_RaceFrameWithRadarAndMiniMap(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  cw::RegisterGameComponents();
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  cw::GameManager::GameType = cw::GameManager::kMission;
  cw::AIDriver::autopilot = true;
  cw::Engine::Options options;
  options.headless = false;
  cw::Engine engine(options);
  cw::Random::InitState(7);
  cw::WindowOptions w;
  w.vsync = false;
  w.audio = false;
  w.quality = 1;
  std::unique_ptr<cw::Window> window = cw::Window::Open(w);
  if (!window) {
    state.SkipWithError("no window opened");
    cw::Prefs::Use(nullptr);
    return;
  }
  engine.SetPresent([&] { window->Present(engine); });
  engine.SetSceneSource(&loader);
  cw::PhysicsWorld::Install(engine);
  std::string error;
  if (!engine.LoadSceneNow("Track1", &error)) {
    state.SkipWithError(error.c_str());
    cw::Prefs::Use(nullptr);
    return;
  }
  std::vector<cw::GameObject*> hud = {engine.FindPath("Canvas/TopBar/Radar"),
                                      engine.FindPath("Canvas/TopBar/MiniMap"),
                                      engine.FindPath("MiniMap Camera")};
  auto frame = [&] {
    window->PumpEvents(engine);
    engine.Frame(1.0 / 60.0);
  };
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
  cw::AIDriver::autopilot = false;
  window.reset();
  cw::Prefs::Use(nullptr);
}

BENCHMARK(BM_RaceFrameWithRadarAndMiniMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
