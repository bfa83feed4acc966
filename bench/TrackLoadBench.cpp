#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackPackage.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace {

// A scene holding only the track and the tracker its sensor rows go under, so the figure is
// the track package's own: reading the file, walking the centre line and building every piece.
std::string TrackScene(const std::string& track) {
  return R"({ "objects": [
    { "name": "Track", "components": [ { "type": "TrackBuilder", "track": ")" +
         track + R"(", "tracker": { "ref": "RacePositions", "component": "RaceTracker" } } ] },
    { "name": "RacePositions", "components": [ { "type": "RaceTracker" } ] } ] })";
}

// A folder of tracks made here: one at every count the limits allow at once (a ring of a
// 19 km lap, 1000 checkpoints, sensor rows, pickups and places, about 4700 trees), and one
// refused for a single coordinate far out, whose cost is the reading up to that point.
std::string MadeTracks() {
  static const std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() / "cw-track-bench";
    std::filesystem::create_directories(dir / "tracks");
    std::string ring, spots;
    for (int i = 0; i < 400; ++i) {
      double a = i * 2.0 * 3.14159265358979 / 400;
      ring += (i ? ", [" : "[") + std::to_string(3000 * std::sin(a)) + ", 0, " +
              std::to_string(3000 * std::cos(a)) + "]";
    }
    for (int i = 0; i < 1000; ++i)
      spots +=
          std::string(i ? ", " : "") + R"({"name": "P", "at": )" + std::to_string(i / 1000.0) + "}";
    std::ofstream(dir / "tracks" / "AtTheLimits.json")
        << R"({"centre": [)" << ring
        << R"(], "checkpoints": 1000, "sensorRows": 1000, "pickups": [)" << spots
        << R"(], "places": [)" << spots
        << R"(], "scenery": [{"kind": "tree", "every": 8, "distance": 5}]})";
    std::ofstream(dir / "tracks" / "FarOut.json")
        << R"({"centre": [)" << ring << R"(, [4e9, 0, 0]]})";
    return dir.string();
  }();
  return folder;
}

void BM_LoadAndBuildTrack(benchmark::State& state, const std::string& track) {
  cw::RegisterEngineComponents();
  cw::RegisterTrackPackage();
  cw::SceneLoader loader({CW_BUILTIN_ASSETS, MadeTracks()});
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

BENCHMARK_CAPTURE(BM_LoadAndBuildTrack, AtTheLimits, std::string("AtTheLimits"))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A refused file: the scene's load fails with the file's error.
void BM_RefuseTrack(benchmark::State& state) {
  cw::RegisterEngineComponents();
  cw::RegisterTrackPackage();
  cw::SceneLoader loader({MadeTracks()});
  const std::string text = TrackScene("FarOut");
  cw::Engine engine;
  engine.SetSceneSource(&loader);
  for (auto _ : state) {
    std::string error;
    auto contents = loader.BuildFromText("Bench", text, "bench.json", &error);
    if (contents || error.find("past the limit") == std::string::npos) {
      state.SkipWithError(("the far-out track was not refused: " + error).c_str());
      break;
    }
    benchmark::DoNotOptimize(error);
  }
}
BENCHMARK(BM_RefuseTrack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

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
