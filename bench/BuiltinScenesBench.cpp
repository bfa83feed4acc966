#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace {

// Loading a built-in scene as the game does: the file read and built, the scene made live
// (tracks build their road, scenery and sensors then) and its first frame run.
void BM_LoadBuiltinScene(benchmark::State& state, const char* scene) {
  cw::RegisterGameComponents();
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  for (auto _ : state) {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    cw::PhysicsWorld::Install(engine);
    std::string error;
    if (!engine.LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.Frame();
  }
  cw::Prefs::Use(nullptr);
}

#define CW_SCENE_BENCH(name) \
  BENCHMARK_CAPTURE(BM_LoadBuiltinScene, name, #name)->Unit(benchmark::kMillisecond)
CW_SCENE_BENCH(Logo);
CW_SCENE_BENCH(Splash);
CW_SCENE_BENCH(Loading);
CW_SCENE_BENCH(NewMenu);
CW_SCENE_BENCH(Menu);
CW_SCENE_BENCH(TestScreen);
CW_SCENE_BENCH(Track1);
CW_SCENE_BENCH(NewLevel);
CW_SCENE_BENCH(Dunes);
CW_SCENE_BENCH(Level);
CW_SCENE_BENCH(Career);

}  // namespace
