#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace {

// A career in its second season: the Rookie Cup and two Harbour Series rivals beaten, the
// season's boss to beat.
std::unique_ptr<cw::SettingsStore> MidCareer() {
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  for (const char* rival : {"Rusty Pell", "Nell Sparks", "Dax Brenner", "Mira Kade", "Tobi Lark"})
    store->SetString(rival, "Win");
  store->SetInt("Mission", 1);
  return store;
}

// Opening the career screen as the loading screen does: the scene file read and built, made
// live (every season final, drag mission and rival node reads the store and the current
// mission chooses itself) and its first frame run. Goal: under one frame at 60 fps.
void BM_OpenCareerScreen(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = MidCareer();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  for (auto _ : state) {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    cw::PhysicsWorld::Install(engine);
    std::string error;
    if (!engine.LoadSceneNow("Career", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.Frame();
  }
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_OpenCareerScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Showing the screen again (back from a race): the panel restarter recomputes the whole ladder.
void BM_ReshowCareerLadder(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = MidCareer();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  cw::PhysicsWorld::Install(engine);
  std::string error;
  if (!engine.LoadSceneNow("Career", &error)) state.SkipWithError(error.c_str());
  cw::GameObject* screen = engine.FindPath("Career");
  for (auto _ : state) {
    if (!screen) break;
    screen->SetActive(false);
    screen->SetActive(true);
    engine.Frame();
  }
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_ReshowCareerLadder)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
