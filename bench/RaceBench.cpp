#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"

namespace {

// A whole headless two-lap race under the autopilot, from the scene load (intro flight and
// countdown included) until the player's car has finished. The counter "realtime" is how many
// times faster than real time the race ran.
void BM_HeadlessRace(benchmark::State& state, const char* scene) {
  cw::RegisterGameComponents();
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  double gameSeconds = 0;
  for (auto _ : state) {
    cw::Random::InitState(7);
    cw::GameManager::GameType = cw::GameManager::kMission;
    cw::HandOver::PlayerIndex = 2;
    cw::AIDriver::autopilot = true;
    std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
    cw::Prefs::Use(store.get());
    // A later race: the instructions of a first one would hold the clock until closed.
    cw::Prefs::SetString(cw::ProgressKeys::InstructionShown, cw::ProgressKeys::Done);
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    cw::PhysicsWorld::Install(engine);
    std::string error;
    if (!engine.LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const auto* player = engine.FindWithTag("Player")->GetComponent<cw::CarLaps>();
    // The race ends with the player's finish: the finish screen takes the cars' controls away
    // then, so a rival still behind never crosses the line and frames past it measure nothing.
    while (engine.time() < 300 && !player->finished) engine.Frame();
    gameSeconds += engine.time();
    cw::Prefs::Use(nullptr);
  }
  cw::AIDriver::autopilot = false;
  cw::HandOver::PlayerIndex = 0;
  state.counters["realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

#define CW_RACE_BENCH(name) \
  BENCHMARK_CAPTURE(BM_HeadlessRace, name, #name)->Unit(benchmark::kMillisecond)
CW_RACE_BENCH(Track1);
CW_RACE_BENCH(NewLevel);
CW_RACE_BENCH(Dunes);
CW_RACE_BENCH(Level);

}  // namespace
