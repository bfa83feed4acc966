#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "garage/CarManager.h"
#include "garage/SetGetColor.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/HandOver.h"

namespace {

// A player who owns every car and has fitted, painted and raised each of them.
std::unique_ptr<cw::SettingsStore> FullGarage() {
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  for (const char* car : {"SpeedBolt", "Copperhead", "Tidewater", "Ridgeback", "Emberline",
                          "Nightjar", "Quillstorm", "Halcyon"}) {
    std::string name = car;
    store->SetString(name, "Unlocked");
    store->SetInt(name + "_Color", 5);
    for (const char* family : {"Kit", "Rim", "Tire", "Spoiler"}) {
      store->SetString(name + family + "2", "UnLocked");
      store->SetInt(name + "Selected" + family, 2);
    }
  }
  return store;
}

// The garage's "next car" button: every model and spec panel put away, the next car's shown,
// and its panel (owned) selecting it, repainting it and fitting its parts from the store.
// Goal: well under one frame at 60 fps.
void BM_GarageShowNextCar(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = FullGarage();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  std::string error;
  if (!engine.LoadSceneNow("Garage", &error)) state.SkipWithError(error.c_str());
  engine.Frame();
  auto* manager = engine.FindPath("Garage")->GetComponent<cw::CarManager>();
  for (auto _ : state) {
    manager->fwd();
    benchmark::DoNotOptimize(manager->shown());
  }
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_GarageShowNextCar)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Dressing the player's race car on the track as it is created: paint from its palette onto
// body, bonnet and painted parts, and kit, rims and tires on all four wheels and spoiler fitted
// from the store. Goal: well under one frame at 60 fps.
void BM_RaceCarDressedFromStore(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = FullGarage();
  cw::Prefs::Use(store.get());
  cw::HandOver::PlayerIndex = 3;
  cw::GameManager::CarName = "Ridgeback";
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  cw::PhysicsWorld::Install(engine);
  std::string error;
  if (!engine.LoadSceneNow("Track1", &error)) state.SkipWithError(error.c_str());
  auto* look = engine.FindPath("PlayerCars/Ridgeback")->GetComponent<cw::SetGetColor>();
  // Each turn fits the other of two stored sets, so every part really changes (the four stored
  // choices written each turn are part of the figure).
  int turn = 0;
  for (auto _ : state) {
    int part = 1 + (++turn & 1);
    for (const char* family : {"Kit", "Rim", "Tire", "Spoiler"})
      store->SetInt(std::string("RidgebackSelected") + family, part);
    store->SetInt("Ridgeback_Color", 3 + part);
    look->Awake();
    benchmark::DoNotOptimize(look->SelectedKit);
  }
  cw::HandOver::PlayerIndex = 0;
  cw::GameManager::ResetForNewLaunch();
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_RaceCarDressedFromStore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole player's car holder coming alive on a track with a dressed car: the track scene
// built and made live, which creates the car, reads its top speed and dresses it. For scale
// against the two above, not a goal of its own.
void BM_TrackLoadWithDressedCar(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = FullGarage();
  cw::Prefs::Use(store.get());
  cw::HandOver::PlayerIndex = 3;
  cw::GameManager::CarName = "Ridgeback";
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  for (auto _ : state) {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    cw::PhysicsWorld::Install(engine);
    std::string error;
    if (!engine.LoadSceneNow("Track1", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  cw::HandOver::PlayerIndex = 0;
  cw::GameManager::ResetForNewLaunch();
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_TrackLoadWithDressedCar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

namespace {

// Opening the garage as the loading screen does: the scene file read and built, made live (the
// selected car shown, its panel selecting and dressing it) and its first frame run. For scale,
// not a goal of its own.
void BM_OpenGarage(benchmark::State& state) {
  cw::RegisterGameComponents();
  auto store = FullGarage();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  for (auto _ : state) {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    std::string error;
    if (!engine.LoadSceneNow("Garage", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.Frame();
  }
  cw::Prefs::Use(nullptr);
}
BENCHMARK(BM_OpenGarage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
