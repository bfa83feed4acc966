#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace {

// Baking the navigation mesh of a track scene as it stands once loaded: every fixed collider
// read (road, ground, barriers, whatever the scene adds), voxelised and made into polygons,
// and the crowd set up on it. The scene is loaded once; each iteration is one bake.
void BM_BakeTrackNavMesh(benchmark::State& state, const char* scene) {
  cw::RegisterGameComponents();
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  cw::PhysicsWorld::Install(engine);
  std::string error;
  if (!engine.LoadSceneNow(scene, &error)) {
    state.SkipWithError(error.c_str());
    cw::Prefs::Use(nullptr);
    return;
  }
  engine.Frame();
  cw::NavMesh& mesh = cw::NavMesh::Of(engine);
  for (auto _ : state) {
    if (!mesh.Bake()) {
      state.SkipWithError("nothing walkable was baked");
      break;
    }
  }
  state.counters["polygons"] = mesh.lastBake().polygons;
  state.counters["triangles"] = static_cast<double>(mesh.lastBake().triangles);
  cw::Prefs::Use(nullptr);
}

// Medians of five repetitions (the library's own aggregate).
#define CW_BAKE_BENCH(name)                           \
  BENCHMARK_CAPTURE(BM_BakeTrackNavMesh, name, #name) \
      ->Unit(benchmark::kMillisecond)                 \
      ->Repetitions(5)                                \
      ->ReportAggregatesOnly(true)
CW_BAKE_BENCH(Track1);
CW_BAKE_BENCH(NewLevel);
CW_BAKE_BENCH(Dunes);
CW_BAKE_BENCH(Level);

// What a race pays when one fixed collider comes or goes under a baked mesh (a barrier taken
// away at the start, a roadblock put up): only the tiles round it are made again.
void BM_RebakeAfterOneCollider(benchmark::State& state, const char* scene) {
  cw::RegisterGameComponents();
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::InMemory();
  cw::Prefs::Use(store.get());
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  std::string error;
  if (!engine.LoadSceneNow(scene, &error)) {
    state.SkipWithError(error.c_str());
    cw::Prefs::Use(nullptr);
    return;
  }
  engine.Frame();
  cw::GameObject* block = engine.CreateObject("Roadblock");
  // On the first waypoint: on the road.
  cw::GameObject* waypoint = engine.FindPath("Track/WayPoint Container/Waypoint 0");
  block->transform().localPosition =
      (waypoint ? waypoint->transform().position() : cw::Vector3(0.0f)) + cw::Vector3(0, 1, 0);
  block->AddComponent<cw::BoxCollider>()->size = {8.0f, 2.0f, 1.0f};
  cw::NavMesh& mesh = cw::NavMesh::Of(engine);
  if (!mesh.EnsureBaked()) state.SkipWithError("nothing walkable was baked");
  // `range(0)` 1: the object that comes and goes has no collider, so the check finds the
  // fixed colliders as they were and bakes nothing.
  cw::GameObject* toggled = state.range(0) == 1 ? engine.CreateObject("Plain") : block;
  for (auto _ : state) {
    toggled->SetActive(!toggled->activeSelf());
    mesh.EnsureBaked();
  }
  state.counters["polygons"] = mesh.lastBake().polygons;
  cw::Prefs::Use(nullptr);
}
#define CW_REBAKE_BENCH(name)                               \
  BENCHMARK_CAPTURE(BM_RebakeAfterOneCollider, name, #name) \
      ->Arg(0)                                              \
      ->Arg(1)                                              \
      ->Unit(benchmark::kMillisecond)                       \
      ->Repetitions(5)                                      \
      ->ReportAggregatesOnly(true)
CW_REBAKE_BENCH(Track1);
CW_REBAKE_BENCH(Dunes);

}  // namespace
