#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace {

// One frame of a headless race on Track1 under the autopilot, a few seconds after the go, with
// and without the cop chase. With it, both laps' police sets are brought out at once: eight
// police cars on their computer drivers beside the player and the rival.
void BM_RaceFrame(benchmark::State& state, bool police) {
  cw::RegisterGameComponents();
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Random::InitState(7);
  cw::GameManager::ResetForNewLaunch();
  cw::GameManager::GameType = cw::GameManager::kMultiplayer;
  cw::GameManager::isCop = police;
  cw::HandOver::PlayerIndex = 2;
  cw::AIDriver::autopilot = true;
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  cw::Prefs::SetString(cw::ProgressKeys::InstructionShown, cw::ProgressKeys::Done);
  {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    cw::PhysicsWorld::Install(engine);
    std::string error;
    if (!engine.LoadSceneNow("Track1", &error)) {
      state.SkipWithError(error.c_str());
    } else {
      if (police) engine.Find("CopManager")->SendMessage(cw::msg::LapTwo);
      auto cars = engine.FindAllWithTag("Police").size();
      engine.RunFor(12.0);  // the intro, the countdown and the first seconds of racing
      for (auto _ : state) engine.Frame();
      state.counters["police"] = static_cast<double>(cars);
    }
  }
  cw::Prefs::Use(nullptr);
  cw::AIDriver::autopilot = false;
  cw::GameManager::ResetForNewLaunch();
  cw::HandOver::PlayerIndex = 0;
}

// Twenty seconds of racing at most, so that the second lap's change never comes in between.
BENCHMARK_CAPTURE(BM_RaceFrame, WithoutPolice, false)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaceFrame, WithEightPoliceCars, true)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
