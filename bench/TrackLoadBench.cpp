#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackPackage.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/GameObject.h"
#include "platform/SceneLoader.h"

namespace {

// A scene holding only the track and the tracker its sensor rows go under, so the figure is
// the track package's own: reading the file, walking the centre line and building every piece.
std::string TrackScene(const std::string& track) {
  return R"({ "objects": [
    { "name": "Track", "components": [ { "type": "TrackBuilder", "track": ")" +
         track + R"(", "tracker": { "ref": "RacePositions", "component": "RaceTracker" } } ] },
    { "name": "RacePositions", "components": [ { "type": "RaceTracker" } ] } ] })";
}

void BM_LoadAndBuildTrack(benchmark::State& state, const std::string& track) {
  cw::RegisterEngineComponents();
  cw::RegisterTrackPackage();
  cw::SceneLoader loader({CW_BUILTIN_ASSETS});
  const std::string text = TrackScene(track);
  for (auto _ : state) {
    cw::Engine engine;
    engine.SetSceneSource(&loader);
    std::string error;
    auto contents = loader.BuildFromText("Bench", text, "bench.json", &error);
    if (!contents) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.SwitchTo(std::move(contents));
    cw::GameObject* built = engine.FindPath("Track");
    auto* builder = built ? built->GetComponent<cw::TrackBuilder>() : nullptr;
    if (!builder || !builder->built()) {
      state.SkipWithError(("track " + track + " was not built").c_str());
      break;
    }
    benchmark::DoNotOptimize(builder);
  }
}

BENCHMARK_CAPTURE(BM_LoadAndBuildTrack, Meadow, std::string("Meadow"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LoadAndBuildTrack, Docks, std::string("Docks"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LoadAndBuildTrack, Dunes, std::string("Dunes"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LoadAndBuildTrack, TestLoop, std::string("TestLoop"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
